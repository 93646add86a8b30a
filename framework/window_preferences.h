#pragma once
// The window preferences of the draft and statistics programs' main windows
// (screen and printer fonts, how report windows are arranged, backdrop,
// start maximized, save on exit) and the dialog that edits them.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/fonts.h"
#include "framework/help_dialog.h"

namespace kt {

class TStatic;
class TRadioButton;
class TCheckBox;

// Report window arrangements.
enum TWindowArrangement : std::uint8_t {
  waStandard = 0,
  waCascaded = 1,
  waTiled = 2,
  waFullScreen = 3,
};

struct TWindowPreferences {
  static constexpr std::size_t kSize = 106;

  TLogFont screenFont;
  bool screenFontChanged = false;
  TLogFont printerFont;
  bool printerFontChanged = false;
  std::uint8_t arrangement = waStandard;
  bool displayBackdrop = false;
  bool startMaximized = false;
  bool saveOnExit = false;

  // The 106-byte record (layout in window_preferences.cpp).
  std::array<std::uint8_t, kSize> ToBytes() const;
  static TWindowPreferences FromBytes(const std::uint8_t* bytes);
  friend bool operator==(const TWindowPreferences&, const TWindowPreferences&) = default;
};

// The 50-byte LOGFONT: eight 16-bit and 8-bit fields, then a 32-byte face name.
inline constexpr std::size_t kLogFontSize = 50;
void PutLogFont(const TLogFont& font, std::uint8_t* out);
TLogFont GetLogFont(const std::uint8_t* in);

// The font chooser's description and back.
TLogFont LogFontFromSpec(const TFontSpec& fontSpec, const TLogFont& base);

inline constexpr std::uint16_t kPreferencesHelpContext = 49007;

class TWindowPreferencesDialog : public THelpDialog {
 public:
  // `record` is the caller's, written only when the dialog closes with OK.
  TWindowPreferencesDialog(TWindow* parent, std::uint8_t xMode, int x, std::uint8_t yMode, int y,
                           std::string_view programTitle, TWindowPreferences* record,
                           std::string_view helpFile);

  void SetupWindow() override;
  void TransferData(TTransferDirection direction) override;

  void Reset(TMessage& msg);
  void SetScreenFont(TMessage& msg);
  void SetPrinterFont(TMessage& msg);

  const TWindowPreferences& WorkingCopy() const { return working_; }

 private:
  void ShowFonts();

  std::string programTitle_;
  TWindowPreferences working_;
  TWindowPreferences* record_;
  TStatic* screenText_;
  TStatic* printerText_;
  std::array<TRadioButton*, 4> arrangement_;
  TCheckBox* backdrop_;
  TCheckBox* maximized_;
  TCheckBox* saveOnExit_;
};

}  // namespace kt
