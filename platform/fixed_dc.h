#pragma once
// A device with fixed, toolkit-free metrics for layout tests and for model
// code that runs without a screen: every character of a font is equally
// wide, and what is drawn is recorded, not shown.
//
// Metrics of a font whose LOGFONT-like height is h, at dpi pixels per inch:
//   character height c: -h when h < 0; h - h/6 when h > 0; Round(10 pt) when 0
//   internal leading: h/6 when h > 0, else c/5; tmHeight = c + internal leading
//   ascent = tmHeight - tmHeight/5; external leading = c/8
//   average character width = (c + 1)/2 (at least 1); maximum = c
//   extent of a text = (length x average width, tmHeight)

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "platform/draw_ext.h"

namespace kt {

// One recorded drawing call, in device pixels (the window origin applied).
struct TDrawOp {
  enum Kind { text, fill, frame, line, rectangle, ellipse, invert, focus };
  Kind kind = text;
  TRect rect;           // text: clip (empty for TextOut); others: the rectangle
  TPoint from, to;      // line
  TPoint at;            // text: reference point before alignment
  std::string str;      // text
  TColor color = 0;     // text colour, fill, frame or pen colour
  TColor bkColor = 0;   // text
  TBkMode bkMode = TBkMode::opaque;
  bool opaque = false;  // ExtTextOut filled the clip first
  unsigned align = 0;
  TFontSpec font;
};

class TFixedDC : public TDC {
 public:
  explicit TFixedDC(TSize deviceSize = {640, 480}, int dpi = 96);

  // The metrics of `font` on a device of `dpi` (see above).
  static TTextMetrics MetricsOf(const TFontSpec& font, int dpi);

  void SetDeviceCaps(int index, int value) { caps_[index] = value; }
  const std::vector<TDrawOp>& Ops() const { return ops_; }
  void ClearOps() { ops_.clear(); }
  const TFontSpec& Font() const { return state_.font; }

  TFontSpec SelectFont(const TFontSpec& font) override;
  TColor SetTextColor(TColor color) override;
  TColor SetBkColor(TColor color) override;
  TBkMode SetBkMode(TBkMode mode) override;
  unsigned SetTextAlign(unsigned align) override;
  void SetPen(TColor color, int width, TPenStyle style) override;
  void SetBrush(TColor color) override;
  void SetNullBrush() override;
  void SaveDC() override;
  void RestoreDC() override;
  void IntersectClipRect(const TRect& rect) override;

  void TextOut(int x, int y, std::string_view text) override;
  void ExtTextOut(int x, int y, const TRect& clip, std::string_view text, bool opaque) override;
  void DrawText(std::string_view text, const TRect& rect, unsigned format) override;
  TSize GetTextExtent(std::string_view text) override;
  TTextMetrics GetTextMetrics() override;

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Rectangle(const TRect& rect) override;
  void Ellipse(const TRect& rect) override;
  void FillRect(const TRect& rect, TColor color) override;
  void FrameRect(const TRect& rect, TColor color) override;
  void InvertRect(const TRect& rect) override;
  void DrawFocusRect(const TRect& rect) override;

  int LogPixelsX() const override;
  int LogPixelsY() const override;
  int GetDeviceCaps(int index) const override;
  std::string GetTextFace() override;
  TPoint SetWindowOrg(TPoint origin) override;
  TPoint GetWindowOrg() const override { return state_.origin; }

 private:
  struct State {
    TFontSpec font;
    TColor textColor = RGB(0, 0, 0);
    TColor bkColor = RGB(255, 255, 255);
    TBkMode bkMode = TBkMode::opaque;
    unsigned align = taLeft | taTop;
    TColor penColor = RGB(0, 0, 0);
    bool nullPen = false;
    std::optional<TColor> brush = RGB(255, 255, 255);
    TPoint pos;
    TPoint origin;
  };
  TDrawOp TextOp(int x, int y, std::string_view text) const;
  TPoint Dev(int x, int y) const { return {x - state_.origin.x, y - state_.origin.y}; }
  TRect Dev(const TRect& r) const { return LPtoDP(r); }

  std::map<int, int> caps_;
  State state_;
  std::vector<State> saved_;
  std::vector<TDrawOp> ops_;
};

// Devices for model code and tests: a screen and, when configured, one
// printer, all with fixed metrics.
class TFixedDeviceProvider : public TDeviceProvider {
 public:
  TSize screenSize{640, 480};
  int screenDpi = 96;
  int fullScreenHeight = 460;
  // The printer; an empty name with hasPrinter also answers the request for
  // the default printer.
  bool hasPrinter = false;
  std::string printerName;
  TSize printerSize{2400, 3150};  // 8 x 10.5 inches at 300 dpi
  int printerDpi = 300;

  std::unique_ptr<TDC> ScreenDC() override;
  std::unique_ptr<TDC> CreateIC(std::string_view driver, std::string_view device,
                                std::string_view port) override;
  int FullScreenHeight() override { return fullScreenHeight; }
};

}  // namespace kt
