#pragma once
// "Preferences" of the league program: the normal (screen), small and
// printer fonts and whether the program starts maximised. The dialog works
// on a copy; the caller's record changes only on OK.
//
// Entry point for the main window:
//   EditPreferences(parent, record): 1 OK (the record holds the new fonts:
//     the caller rebuilds its font sets), 2 Cancel (record untouched).

#include <array>
#include <cstdint>

#include "data/fonts.h"
#include "framework/help_dialog.h"

namespace kt {

class TCheckBox;
class TStatic;

struct TPreferencesRecord {
  TLogFont screenFont;
  TLogFont smallFont;
  TLogFont printerFont;
  bool runMaximized = false;
  friend bool operator==(const TPreferencesRecord&, const TPreferencesRecord&) = default;
};

inline constexpr std::uint16_t kLeaguePreferencesHelp = 49205;

class TPreferencesDialog : public THelpDialog {
 public:
  // REQUIRES: record not null.
  TPreferencesDialog(TWindow* parent, TPreferencesRecord* record);

  void TransferData(TTransferDirection direction) override;
  const TPreferencesRecord& WorkingCopy() const { return working_; }

 private:
  // kind 0 screen, 1 small, 2 printer.
  void ChooseFont(int kind);
  void ShowFont(int kind);

  TPreferencesRecord* record_;
  TPreferencesRecord working_;
  std::array<TStatic*, 3> texts_{};
  TCheckBox* maximized_;
};

int EditPreferences(TWindow* parent, TPreferencesRecord& record);

}  // namespace kt
