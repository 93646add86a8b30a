/*
 * Runs a modal font and start-up editor. Loading fills working_ from the caller's record, the font
 * buttons change working_ through FontOf, and accepting copies it back whole, so the record must
 * outlive the dialog.
 */
#include "league/preferences_dialog.h"

#include "framework/window_preferences.h"
#include "platform/qt/control.h"
#include "platform/qt/qt_printer.h"

namespace kt {
namespace {

// Screen, small, printer.
constexpr std::array<int, 3> kTextIds{101, 301, 201};
// Parallel to kTextIds; the shared index is the font kind.
constexpr std::array<int, 3> kSetIds{102, 302, 202};
constexpr int kMaximized = 401;

// Returns a reference into r, so assigning to the result changes the record itself. A kind other
// than 0 or 1 gives the printer font.
TLogFont& FontOf(TPreferencesRecord& r, int kind) {
  return kind == 0 ? r.screenFont : (kind == 1 ? r.smallFont : r.printerFont);
}

}  // namespace

TPreferencesDialog::TPreferencesDialog(TWindow* parent, TPreferencesRecord* record)
    : THelpDialog(parent, "SCREEN", dpFarEdge, 0, dpOrigin, 0, "CORVA", kLeaguePreferencesHelp),
      record_(record) {
  for (int k = 0; k < 3; ++k) {
    texts_[k] = Bind<TStatic>(kTextIds[k]);
    OnCommand(kSetIds[k], [this, k](TMessage&) { ChooseFont(k); });
  }
  maximized_ = Bind<TCheckBox>(kMaximized);
}

void TPreferencesDialog::ShowFont(int kind) {
  texts_[kind]->SetText(FontDescription(FontOf(working_, kind), kind == 2));
}

void TPreferencesDialog::TransferData(TTransferDirection direction) {
  if (direction == TTransferDirection::setData) {
    working_ = *record_;
    for (int k = 0; k < 3; ++k) ShowFont(k);
    maximized_->SetCheck(working_.runMaximized ? BF_CHECKED : BF_UNCHECKED);
    return;
  }
  working_.runMaximized = maximized_->GetCheck() == BF_CHECKED;
  *record_ = working_;
}

void TPreferencesDialog::ChooseFont(int kind) {
  TLogFont& font = FontOf(working_, kind);
  TFontSpec chosen = CreateFontIndirect(font);
  // Only kind 2 chooses against a printer device; the other kinds pass null to the font dialog.
  // Cancelling there leaves the working font as it was.
  std::unique_ptr<TDC> printer = kind == 2 ? FontDevice(true) : nullptr;
  if (!ChooseFontDialog(Widget(), chosen, printer.get())) return;
  font = LogFontFromSpec(chosen, font);
  ShowFont(kind);
}

int EditPreferences(TWindow* parent, TPreferencesRecord& record) {
  TPreferencesDialog dialog(parent, &record);
  return dialog.Execute();
}

}  // namespace kt
