#pragma once
// Fonts as the suite keeps them: LOGFONT records while a program runs, a
// one-line text in the INI file, measured on the screen or on the default
// printer. Also the display facts the about box lists.
//
// The INI text: the face in double quotes, "," points, "," weight, then
// ",Italic", ",Underline", ",StrikeOut" for the styles that are on, e.g.
// "Arial",10,700,Italic. Points, weight and styles are those of the font
// the device realised.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/draw.h"

namespace kt {

inline constexpr std::size_t kMaxFaceName = 31;
inline constexpr std::size_t kFontSettingSize = 64;  // the INI text holds at most 63 characters

// The Windows LOGFONT. Heights are device units; negative = character
// height (without internal leading).
struct TLogFont {
  std::int16_t height = 0;
  std::int16_t width = 0;
  std::int16_t escapement = 0;
  std::int16_t orientation = 0;
  std::int16_t weight = 0;
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strikeOut = 0;
  std::uint8_t charSet = 0;
  std::uint8_t outPrecision = 0;
  std::uint8_t clipPrecision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitchAndFamily = 0;
  std::string faceName;  // at most kMaxFaceName characters; empty = the device's default face
  friend bool operator==(const TLogFont&, const TLogFont&) = default;
};

// Height -(full-screen client height div 40), weight 400, draft quality,
// no face name. The print default is the same with a height of 9 points on
// the default printer when there is one.
TLogFont DefaultScreenFont();
TLogFont DefaultPrintFont();

// The font a LOGFONT describes (CreateFontIndirect).
TFontSpec CreateFontIndirect(const TLogFont& logFont);

// The device fonts are measured on: the default printer's information
// context or the screen. nullptr when there is none.
std::unique_ptr<TDC> FontDevice(bool forPrinter);
// An information context of the printer named by [windows] device= in
// WIN.INI ("name,driver,port"), or nullptr.
std::unique_ptr<TDC> PrinterIC();

// Round(height x 720 / LOGPIXELSY); 0 on a device without a resolution.
int HeightToTenthPoints(TDC& dc, int height);
// -Round(tenths x LOGPIXELSY / 720).
int TenthPointsToHeight(TDC& dc, int tenths);

// The point size of `font` on the screen or the printer:
// Round((tmHeight - tmInternalLeading) x 72 / LOGPIXELSY). Fills `logFont`
// from the font with the realised face name, and `tm`. 0, with neither
// filled, when `font` is null or there is no device.
int FontPointSize(const TFontSpec* font, TLogFont& logFont, TTextMetrics& tm, bool forPrinter);

// The INI text from the face of `logFont` and the points, weight and styles
// given, cut to size - 1 characters (the quotes kept).
std::string FontSettingText(std::size_t size, const TLogFont& logFont, int points,
                            const TTextMetrics& tm);

// Applies the fields of an INI text to `logFont`; only values in range are
// taken (face, 1-255 points measured on `dc`, weight 0-999, style words
// from the fourth field on), one per field. A null `dc` has no resolution.
void ParseFontSetting(TLogFont& logFont, std::string_view text, TDC* dc);

// Writes the font's INI text, measured on the screen or the printer, under
// `key` of `section` in `iniFile` (a profile file name, as for
// WritePrivateProfileString). Without a device to measure on nothing is
// written (a stored setting stays). False when the file cannot be written.
bool WriteFontSetting(std::string_view iniFile, const char* section, const char* key,
                      const TLogFont& logFont, bool forPrinter);
// The font stored under the key, or the default font; refreshed from the
// realised font when a device is available.
TLogFont ReadFontSetting(bool forPrinter, std::string_view iniFile, const char* section,
                         const char* key);
// The same for a setting text already read.
TLogFont FontOfSetting(bool forPrinter, std::string_view text);

// The one-line description of a font shown in preference dialogs
// ("Arial Bold Italic 10p"), at most 100 characters; without a device to
// measure on, the face and the height ("Arial 13h ").
std::string FontDescription(const TLogFont& logFont, bool forPrinter);

// Display facts of a device for the about box. All 0 and empty without a
// device.
struct TDeviceCapsInfo {
  int driverVersion = 0;
  std::string technology;  // "Raster Display", ...
  int horzRes = 0;
  int vertRes = 0;
  std::uint16_t colors = 0;         // 1 shl (bits per pixel x planes), 16-bit
  std::uint32_t paletteColors = 0;  // 2 to the colour resolution on a palette device
  std::string raster;               // "BLT,64+,STR"
  std::string bitmap;               // "BMP,DEV,STR"
};
TDeviceCapsInfo DeviceCapsText(TDC* dc);

}  // namespace kt
