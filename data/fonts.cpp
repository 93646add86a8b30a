/*
 * Converts fonts between LOGFONT records, drawing fonts and the one-line INI text, and measures
 * them on the screen or the default printer. Reading starts from a default font, lets
 * ParseFontSetting overwrite the fields the text supplies, then has FontPointSize put in the face
 * name the device realised. Writing measures first and builds the text from the realised font.
 * Device contexts are held in unique_ptrs and opened for one operation at a time, with nothing
 * kept between calls.
 */
#include "data/fonts.h"

#include <cmath>
#include <cctype>
#include <cstdlib>

#include "data/font_scanner.h"
#include "data/str_utils.h"
#include "platform/draw_ext.h"
#include "platform/profile.h"

namespace kt {

namespace {

// Pascal's Round: halves go away from zero.
int Round(double x) { return static_cast<int>(std::lround(x)); }

std::string CutFace(std::string_view face) {
  return std::string(face.substr(0, std::min(face.size(), kMaxFaceName)));
}

// An unsigned number token, saturated well above every accepted range.
long TokenNumber(const std::string& text) {
  long value = 0;
  for (char c : text) {
    value = value * 10 + (c - '0');
    // Stopping here keeps value from overflowing on long digit strings: it can reach 10000009 at
    // most. The callers' range checks then reject the result.
    if (value > 1000000) return 1000000;
  }
  return value;
}

}  // namespace

TLogFont DefaultScreenFont() {
  TLogFont lf;
  // The minus sign asks for a character height: a screen 600 high gives -15.
  lf.height = static_cast<std::int16_t>(-(Devices().FullScreenHeight() / 40));
  lf.weight = 400;
  lf.quality = 1;
  return lf;
}

TLogFont DefaultPrintFont() {
  TLogFont lf = DefaultScreenFont();
  // Screen pixels are far too small on paper: 9 points on the default printer.
  if (std::unique_ptr<TDC> printer = PrinterIC()) {
    // At 300 dots per inch, 90 x 300 / 720 is 37.5, which rounds to a height of -38.
    const int height = TenthPointsToHeight(*printer, 90);
    // A result of 0 means the printer reports no usable resolution; the screen height then stays.
    if (height != 0) lf.height = static_cast<std::int16_t>(height);
  }
  return lf;
}

// Width, angles, character set, precision, quality and pitch are not carried over.
TFontSpec CreateFontIndirect(const TLogFont& lf) {
  TFontSpec font;
  font.faceName = CutFace(lf.faceName);
  font.height = lf.height;
  font.weight = lf.weight;
  font.italic = lf.italic != 0;
  font.underline = lf.underline != 0;
  font.strikeOut = lf.strikeOut != 0;
  return font;
}

std::unique_ptr<TDC> PrinterIC() {
  // The default of two commas yields three empty names when WIN.INI has no such entry.
  std::string line = GetPrivateProfileString("windows", "device", ",,", 127, "WIN.INI");
  std::string_view rest = line;
  std::string device = NextField(rest, ',', {}, 127);
  std::string driver = NextField(rest, ',', {}, 8);
  std::string port = NextField(rest, ',', {}, 8);
  // The entry lists the device before the driver, while CreateIC takes the driver first.
  return Devices().CreateIC(driver, device, port);
}

std::unique_ptr<TDC> FontDevice(bool forPrinter) {
  return forPrinter ? PrinterIC() : Devices().ScreenDC();
}

int HeightToTenthPoints(TDC& dc, int height) {
  int dpi = dc.GetDeviceCaps(dcLogPixelsY);
  // The sign of height is kept. Rounding makes the way back inexact: -38 at 300 dots per inch
  // gives -91, not -90.
  return dpi > 0 ? Round(height * 720.0 / dpi) : 0;
}

int TenthPointsToHeight(TDC& dc, int tenths) {
  return -Round(tenths * static_cast<double>(dc.GetDeviceCaps(dcLogPixelsY)) / 720.0);
}

int FontPointSize(const TFontSpec* font, TLogFont& lf, TTextMetrics& tm, bool forPrinter) {
  if (!font) return 0;
  std::unique_ptr<TDC> dc = FontDevice(forPrinter);
  if (!dc) return 0;
  // The previous font is kept so that it can be selected again before the context is released.
  TFontSpec old = dc->SelectFont(*font);
  // Height, weight and styles are those requested; only the face name below comes from the device.
  // The remaining fields of lf keep the caller's values.
  lf.height = static_cast<std::int16_t>(font->height);
  lf.weight = static_cast<std::int16_t>(font->weight);
  lf.italic = font->italic;
  lf.underline = font->underline;
  lf.strikeOut = font->strikeOut;
  // Face name and metrics describe the selected font, so both must be read before the old one is
  // put back.
  lf.faceName = CutFace(dc->GetTextFace());
  tm = dc->GetTextMetrics();
  int dpi = dc->GetDeviceCaps(dcLogPixelsY);
  // With height 16, internal leading 3 and 96 dots per inch, 13 x 72 / 96 is 9.75, so 10 points.
  int points = dpi > 0 ? Round((tm.height - tm.internalLeading) * 72.0 / dpi) : 0;
  dc->SelectFont(old);
  return points;
}

std::string FontSettingText(std::size_t size, const TLogFont& lf, int points,
                            const TTextMetrics& tm) {
  // Without this test, size - 1 would wrap around to a huge limit.
  if (size == 0) return {};
  std::size_t limit = size - 1;
  std::string text = QuoteText(lf.faceName, limit);
  text += "," + std::to_string(points);
  // Weight and styles come from the metrics; lf supplies nothing but the face.
  text += "," + std::to_string(tm.weight);
  if (tm.italic) text += ",Italic";
  if (tm.underlined) text += ",Underline";
  if (tm.struckOut) text += ",StrikeOut";
  if (text.size() > limit) text.resize(limit);
  return text;
}

// For "Arial",10,700,Italic at 96 dots per inch the face becomes Arial, the height -Round(13.33) =
// -13, the weight 700 and italic 1. Fields that are absent or don't fit leave lf as it was, so the
// caller's defaults show through.
void ParseFontSetting(TLogFont& lf, std::string_view text, TDC* dc) {
  if (text.empty()) return;
  auto scanner = NewFontScanner();
  TTextSource source{std::string(text)};
  scanner->Attach(&source, false);
  int dpi = dc ? dc->GetDeviceCaps(dcLogPixelsY) : 0;
  // Separators alone advance the field number, so an empty field keeps its place: ",10" skips the
  // face and sets the height.
  int field = 1;
  bool taken = false;
  for (TToken t = scanner->NextToken(); t.kind != kTokenEnd; t = scanner->NextToken()) {
    if (t.kind == kFontSeparator) {
      ++field;
      taken = false;
      continue;
    }
    if (taken) continue;
    if (t.kind == kFontQuoted && field == 1) {
      std::string_view inner(t.text);
      // A quoted token includes both its quotes, which are removed here.
      inner = inner.substr(1, inner.size() >= 2 ? inner.size() - 2 : 0);
      lf.faceName = CutFace(inner.substr(0, std::min<std::size_t>(inner.size(), 127)));
      taken = true;
    } else if (t.kind == kFontNumber && field == 2) {
      long points = TokenNumber(t.text);
      if (points >= 1 && points <= 255)
        lf.height = static_cast<std::int16_t>(-Round(points * static_cast<double>(dpi) / 72.0));
      // The field counts as used even when the number was out of range, so a second number before
      // the next separator is ignored.
      taken = true;
    } else if (t.kind == kFontNumber && field == 3) {
      long weight = TokenNumber(t.text);
      if (weight < 1000) lf.weight = static_cast<std::int16_t>(weight);
      taken = true;
    } else if (field >= 4 && (t.kind == kFontItalic || t.kind == kFontUnderline ||
                              t.kind == kFontStrikeOut)) {
      // Styles are switched on here but not off; a style missing from the text keeps the value lf
      // came with.
      if (t.kind == kFontItalic) lf.italic = 1;
      if (t.kind == kFontUnderline) lf.underline = 1;
      if (t.kind == kFontStrikeOut) lf.strikeOut = 1;
      taken = true;
    }
  }
}

bool WriteFontSetting(std::string_view iniFile, const char* section, const char* key,
                      const TLogFont& logFont, bool forPrinter) {
  TFontSpec font = CreateFontIndirect(logFont);
  // FontPointSize overwrites its record with the realised face, so it gets a copy.
  TLogFont copy = logFont;
  TTextMetrics tm;
  const int points = FontPointSize(&font, copy, tm, forPrinter);
  // Not measured (no device): the stored setting stays; 0 points is never written.
  if (points == 0) return true;
  std::string text = FontSettingText(kFontSettingSize, copy, points, tm);
  return WritePrivateProfileString(section, key, text.c_str(), iniFile);
}

TLogFont ReadFontSetting(bool forPrinter, std::string_view iniFile, const char* section,
                         const char* key) {
  return FontOfSetting(forPrinter, GetPrivateProfileString(section, key, "", 127, iniFile));
}

TLogFont FontOfSetting(bool forPrinter, std::string_view text) {
  TLogFont lf = forPrinter ? DefaultPrintFont() : DefaultScreenFont();
  if (text.empty()) return lf;
  {
    // The block releases this context before FontPointSize opens its own.
    std::unique_ptr<TDC> dc = FontDevice(forPrinter);
    ParseFontSetting(lf, text, dc.get());
  }
  // The request is captured before FontPointSize rewrites lf. If no device is available, lf stays
  // as parsed.
  TFontSpec font = CreateFontIndirect(lf);
  TTextMetrics tm;
  FontPointSize(&font, lf, tm, forPrinter);
  return lf;
}

std::string FontDescription(const TLogFont& logFont, bool forPrinter) {
  TFontSpec font = CreateFontIndirect(logFont);
  TLogFont lf = logFont;
  TTextMetrics tm;
  std::string text;
  // The probe only tells whether a device exists, which selects the wording, and is released
  // before FontPointSize opens another.
  if (std::unique_ptr<TDC> probe = FontDevice(forPrinter)) {
    probe.reset();
    int points = FontPointSize(&font, lf, tm, forPrinter);
    text = lf.faceName + " ";
    if (lf.weight < 0) text += "? ";
    else if (lf.weight < 400) text += "Light ";
    else if (lf.weight > 400) text += "Bold ";
    if (lf.italic) text += "Italic ";
    if (lf.underline) text += "Underline ";
    if (lf.strikeOut) text += "StrikeOut ";
    text += std::to_string(points) + "p";
  } else {
    text = lf.faceName + " " + IntToText(std::abs(lf.height), 2) + "h ";
  }
  if (text.size() > 100) text.resize(100);
  return text;
}

TDeviceCapsInfo DeviceCapsText(TDC* dc) {
  TDeviceCapsInfo info;
  if (!dc) return info;
  info.driverVersion = dc->GetDeviceCaps(dcDriverVersion);
  static const char* const kTechnology[] = {"Vector Plotter", "Raster Display", "Raster Printer",
                                            "Raster Camera",  "Character Stream", "Metafile",
                                            "Display file"};
  int tech = dc->GetDeviceCaps(dcTechnology);
  // The range test guards the index into the seven names.
  info.technology = tech >= 0 && tech <= 6 ? kTechnology[tech] : "(Unknown)";
  info.horzRes = dc->GetDeviceCaps(dcHorzRes);
  info.vertRes = dc->GetDeviceCaps(dcVertRes);
  int bits = dc->GetDeviceCaps(dcBitsPixel) * dc->GetDeviceCaps(dcPlanes);
  // 8 bits on 1 plane give 256 colors; from 16 bits on the count no longer fits the 16-bit field
  // and 0 is reported.
  info.colors = bits >= 0 && bits < 16 ? static_cast<std::uint16_t>(1u << bits) : 0;
  int raster = dc->GetDeviceCaps(dcRasterCaps);
  if (raster & rcPalette) {
    int res = dc->GetDeviceCaps(dcColorRes);
    // A shift by 32 or more would be undefined, hence the upper bound.
    info.paletteColors = res >= 0 && res < 32 ? (std::uint32_t{1} << res) : 0;
  }
  auto trim = [](std::string& s) {
    // Each name is appended with a comma, so one is left over at the end unless the list is empty.
    if (!s.empty() && s.back() == ',') s.pop_back();
  };
  if (raster & rcBitBlt) info.raster += "BLT,";
  if (raster & rcBitmap64) info.raster += "64+,";
  if (raster & rcStretchBlt) info.raster += "STR,";
  trim(info.raster);
  if (raster & rcDiBitmap) info.bitmap += "BMP,";
  if (raster & rcDibToDev) info.bitmap += "DEV,";
  if (raster & rcStretchDib) info.bitmap += "STR,";
  trim(info.bitmap);
  return info;
}

}  // namespace kt
