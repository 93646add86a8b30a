// TWindowPreferences record, 106 bytes, little-endian:
//   0  50  screen font (LOGFONT)
//  50   1  screen font changed (0/1)
//  51  50  printer font (LOGFONT)
// 101   1  printer font changed
// 102   1  arrangement: 0 standard, 1 cascaded, 2 tiled, 3 full screen
// 103   1  display backdrop
// 104   1  start application maximized
// 105   1  save settings on exit
// LOGFONT, 50 bytes: height, width, escapement, orientation, weight (i16
// each), italic, underline, strikeOut, charSet, outPrecision, clipPrecision,
// quality, pitchAndFamily (u8 each), face name (32 bytes, zero-terminated).

#include "framework/window_preferences.h"

#include <algorithm>
#include <cstring>

#include "platform/qt/control.h"
#include "platform/qt/qt_printer.h"

namespace kt {
namespace {

// Low byte first; -13 is 0xFFF3 and is stored as F3 FF.
void PutI16(std::uint8_t* at, std::int16_t v) {
  at[0] = static_cast<std::uint8_t>(v & 0xFF);
  at[1] = static_cast<std::uint8_t>((static_cast<std::uint16_t>(v) >> 8) & 0xFF);
}

// The bytes join as an int, 65523 for F3 FF, and the cast to 16 bits brings back the sign: -13.
std::int16_t GetI16(const std::uint8_t* at) { return static_cast<std::int16_t>(at[0] | (at[1] << 8)); }

constexpr int kScreenFontText = 100;
constexpr int kPrinterFontText = 105;
constexpr int kScreenFontSet = 110;
constexpr int kPrinterFontSet = 115;
// The four arrangement buttons have ids 120, 130, 140 and 150, in the order of TWindowArrangement.
constexpr int kFirstArrangement = 120;
constexpr int kMaximized = 170;
constexpr int kSaveOnExit = 180;
constexpr int kBackdrop = 190;
constexpr int kReset = 899;

}  // namespace

// `out` must have room for kLogFontSize bytes. Clearing them first leaves zeros behind a short
// face name, so equal fonts give equal bytes whatever the buffer held before.
void PutLogFont(const TLogFont& f, std::uint8_t* out) {
  std::memset(out, 0, kLogFontSize);
  PutI16(out + 0, f.height);
  PutI16(out + 2, f.width);
  PutI16(out + 4, f.escapement);
  PutI16(out + 6, f.orientation);
  PutI16(out + 8, f.weight);
  out[10] = f.italic;
  out[11] = f.underline;
  out[12] = f.strikeOut;
  out[13] = f.charSet;
  out[14] = f.outPrecision;
  out[15] = f.clipPrecision;
  out[16] = f.quality;
  out[17] = f.pitchAndFamily;
  // A longer name is cut here, without notice to the caller.
  std::size_t n = std::min(f.faceName.size(), kMaxFaceName);
  std::memcpy(out + 18, f.faceName.data(), n);
}

TLogFont GetLogFont(const std::uint8_t* in) {
  TLogFont f;
  f.height = GetI16(in + 0);
  f.width = GetI16(in + 2);
  f.escapement = GetI16(in + 4);
  f.orientation = GetI16(in + 6);
  f.weight = GetI16(in + 8);
  f.italic = in[10];
  f.underline = in[11];
  f.strikeOut = in[12];
  f.charSet = in[13];
  f.outPrecision = in[14];
  f.clipPrecision = in[15];
  f.quality = in[16];
  f.pitchAndFamily = in[17];
  const char* face = reinterpret_cast<const char*>(in + 18);
  // strnlen stops at the first zero or at kMaxFaceName, so a name that fills its field without a
  // terminator is still read within bounds.
  f.faceName.assign(face, strnlen(face, kMaxFaceName));
  return f;
}

// The offsets must stay in step with FromBytes and the layout above: the second font starts at 51,
// after the first font's 50 bytes and its flag, and ends just before 101.
std::array<std::uint8_t, TWindowPreferences::kSize> TWindowPreferences::ToBytes() const {
  std::array<std::uint8_t, kSize> b{};
  PutLogFont(screenFont, b.data());
  b[50] = screenFontChanged ? 1 : 0;
  PutLogFont(printerFont, b.data() + 51);
  b[101] = printerFontChanged ? 1 : 0;
  b[102] = arrangement;
  b[103] = displayBackdrop ? 1 : 0;
  b[104] = startMaximized ? 1 : 0;
  b[105] = saveOnExit ? 1 : 0;
  return b;
}

// `b` must hold kSize bytes. Any nonzero flag byte reads as true and is written back as 1, so a
// record with other flag values does not come back byte for byte.
TWindowPreferences TWindowPreferences::FromBytes(const std::uint8_t* b) {
  TWindowPreferences p;
  p.screenFont = GetLogFont(b);
  p.screenFontChanged = b[50] != 0;
  p.printerFont = GetLogFont(b + 51);
  p.printerFontChanged = b[101] != 0;
  // Taken without a range check. A value above 3 matches no radio button in the dialog, and
  // confirming without choosing one then stores waStandard.
  p.arrangement = b[102];
  p.displayBackdrop = b[103] != 0;
  p.startMaximized = b[104] != 0;
  p.saveOnExit = b[105] != 0;
  return p;
}

// Only what the chooser's description covers is replaced; escapement, orientation, character set,
// precisions, quality and pitch come from `base`.
TLogFont LogFontFromSpec(const TFontSpec& fontSpec, const TLogFont& base) {
  TLogFont f = base;
  f.height = static_cast<std::int16_t>(fontSpec.height);
  // The record holds 16-bit fields, hence the narrowing.
  f.width = 0;
  // A width of 0 lets the font mapper pick the width that suits the height, so the old font's
  // width does not distort the new face.
  f.weight = static_cast<std::int16_t>(fontSpec.weight);
  f.italic = fontSpec.italic ? 1 : 0;
  f.underline = fontSpec.underline ? 1 : 0;
  f.strikeOut = fontSpec.strikeOut ? 1 : 0;
  // Cut to the length the record can hold, so the font compares equal after being stored and read
  // back.
  f.faceName = fontSpec.faceName.substr(0, kMaxFaceName);
  return f;
}

// `record` is kept as a pointer, not copied, so it must outlive the dialog; null makes
// TransferData do nothing.
TWindowPreferencesDialog::TWindowPreferencesDialog(TWindow* parent, std::uint8_t xMode, int x,
                                                   std::uint8_t yMode, int y,
                                                   std::string_view programTitle,
                                                   TWindowPreferences* record,
                                                   std::string_view helpFile)
    : THelpDialog(parent, "MDIPreferences", xMode, x, yMode, y, helpFile, kPreferencesHelpContext),
      programTitle_(programTitle),
      record_(record) {
  screenText_ = Bind<TStatic>(kScreenFontText);
  printerText_ = Bind<TStatic>(kPrinterFontText);
  // The index i doubles as the arrangement value, both when the buttons are set and when they are
  // read.
  for (int i = 0; i < 4; ++i) arrangement_[i] = Bind<TRadioButton>(kFirstArrangement + 10 * i);
  backdrop_ = Bind<TCheckBox>(kBackdrop);
  maximized_ = Bind<TCheckBox>(kMaximized);
  saveOnExit_ = Bind<TCheckBox>(kSaveOnExit);
  OnCommand(kReset, &TWindowPreferencesDialog::Reset);
  OnCommand(kScreenFontSet, &TWindowPreferencesDialog::SetScreenFont);
  OnCommand(kPrinterFontSet, &TWindowPreferencesDialog::SetPrinterFont);
}

void TWindowPreferencesDialog::SetupWindow() {
  THelpDialog::SetupWindow();
  SetCaption(programTitle_ + " Preferences");
}

void TWindowPreferencesDialog::ShowFonts() {
  screenText_->SetText(FontDescription(working_.screenFont, false));
  printerText_->SetText(FontDescription(working_.printerFont, true));
}

// setData copies the record into working_ and the controls; any other direction reads the controls
// back and overwrites the record. The fonts need no reading back, since the font commands have
// already put them in working_.
void TWindowPreferencesDialog::TransferData(TTransferDirection direction) {
  if (!record_) return;
  if (direction == TTransferDirection::setData) {
    working_ = *record_;
    // Cleared on each load, so that after OK the flags tell which fonts were chosen since then,
    // not what an earlier session left in the record.
    working_.screenFontChanged = false;
    working_.printerFontChanged = false;
    ShowFonts();
    for (int i = 0; i < 4; ++i)
      arrangement_[i]->SetCheck(i == working_.arrangement ? BF_CHECKED : BF_UNCHECKED);
    backdrop_->SetCheck(working_.displayBackdrop ? BF_CHECKED : BF_UNCHECKED);
    maximized_->SetCheck(working_.startMaximized ? BF_CHECKED : BF_UNCHECKED);
    saveOnExit_->SetCheck(working_.saveOnExit ? BF_CHECKED : BF_UNCHECKED);
    return;
  }
  // Stands if no button is checked.
  working_.arrangement = waStandard;
  for (int i = 0; i < 4; ++i)
    if (arrangement_[i]->GetCheck() == BF_CHECKED) {
      working_.arrangement = static_cast<std::uint8_t>(i);
      break;
    }
  working_.displayBackdrop = backdrop_->GetCheck() == BF_CHECKED;
  working_.startMaximized = maximized_->GetCheck() == BF_CHECKED;
  working_.saveOnExit = saveOnExit_->GetCheck() == BF_CHECKED;
  *record_ = working_;
}

// Loads the untouched record again, which also drops fonts picked since the dialog opened and
// clears their flags.
void TWindowPreferencesDialog::Reset(TMessage&) { TransferData(TTransferDirection::setData); }

// Cancelling the chooser returns before working_ is touched. Accepting sets the flag even if the
// same font was picked again.
void TWindowPreferencesDialog::SetScreenFont(TMessage&) {
  TFontSpec fontSpec = CreateFontIndirect(working_.screenFont);
  if (!ChooseFontDialog(Widget(), fontSpec, nullptr)) return;
  working_.screenFont = LogFontFromSpec(fontSpec, working_.screenFont);
  working_.screenFontChanged = true;
  screenText_->SetText(FontDescription(working_.screenFont, false));
}

void TWindowPreferencesDialog::SetPrinterFont(TMessage&) {
  TFontSpec fontSpec = CreateFontIndirect(working_.printerFont);
  // Owned here until the function returns, so the pointer lent to the chooser stays valid while it
  // is open.
  std::unique_ptr<TDC> printer = FontDevice(true);
  if (!ChooseFontDialog(Widget(), fontSpec, printer.get())) return;
  working_.printerFont = LogFontFromSpec(fontSpec, working_.printerFont);
  working_.printerFontChanged = true;
  printerText_->SetText(FontDescription(working_.printerFont, true));
}

}  // namespace kt
