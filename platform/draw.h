#pragma once
// The drawing interface: what windows, list rows and reports draw through.
// No toolkit here; platform/qt implements it over QPainter.
//
// Coordinates are device pixels, y downwards. Colours are 0x00BBGGRR.
// Text is Windows-1252 bytes, as everywhere in the model.

#include <cstdint>
#include <string>
#include <string_view>

namespace kt {

using TColor = std::uint32_t;

constexpr TColor RGB(int r, int g, int b) {
  return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(TColor c) { return c & 0xFF; }
constexpr int GetGValue(TColor c) { return (c >> 8) & 0xFF; }
constexpr int GetBValue(TColor c) { return (c >> 16) & 0xFF; }

struct TPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TSize {
  int cx = 0;
  int cy = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

// Right and bottom are outside the rectangle.
struct TRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(TPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  TRect Inflated(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
  TRect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

// A font as a description; the device makes the real font. An empty face
// name is the system font.
struct TFontSpec {
  std::string faceName;
  int height = 0;  // pixels: negative = character height, positive = cell height, 0 = default
  int weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  friend bool operator==(const TFontSpec&, const TFontSpec&) = default;
};

struct TTextMetrics {
  int height = 0;  // ascent + descent
  int ascent = 0;
  int descent = 0;
  int internalLeading = 0;
  int externalLeading = 0;
  int aveCharWidth = 0;
  int maxCharWidth = 0;
  int weight = 400;
  bool italic = false;
  bool underlined = false;
  bool struckOut = false;
};

// GetDeviceCaps indexes.
enum TDeviceCap : int {
  dcDriverVersion = 0,
  dcTechnology = 2,   // 0 plotter, 1 raster display, 2 raster printer, ...
  dcHorzRes = 8,      // width of the drawing surface in pixels
  dcVertRes = 10,     // height in pixels
  dcBitsPixel = 12,
  dcPlanes = 14,
  dcRasterCaps = 38,
  dcLogPixelsX = 88,
  dcLogPixelsY = 90,
  dcColorRes = 108,
};

// Technology codes.
inline constexpr int dtRasDisplay = 1;
inline constexpr int dtRasPrinter = 2;

// Raster capability bits.
inline constexpr int rcBitBlt = 0x0001;
inline constexpr int rcBitmap64 = 0x0008;
inline constexpr int rcDiBitmap = 0x0080;
inline constexpr int rcPalette = 0x0100;
inline constexpr int rcDibToDev = 0x0200;
inline constexpr int rcStretchBlt = 0x0800;
inline constexpr int rcStretchDib = 0x2000;

// Text alignment for TextOut (one horizontal or-ed with one vertical value).
enum TTextAlign : unsigned {
  taLeft = 0,
  taRight = 2,
  taCenter = 6,
  taTop = 0,
  taBottom = 8,
  taBaseline = 24,
};

// DrawText formats.
enum TDrawTextFormat : unsigned {
  dtLeft = 0x0000,
  dtCenter = 0x0001,
  dtRight = 0x0002,
  dtVCenter = 0x0004,
  dtBottom = 0x0008,
  dtSingleLine = 0x0020,
  dtNoPrefix = 0x0800,
};

enum class TBkMode { transparent, opaque };
enum class TPenStyle { solid, dash, dot, null };

// A device context. Pen, brush, font, colours and alignment are state of the
// context, as the drawing code of the suite expects.
class TDC {
 public:
  virtual ~TDC() = default;

  // State.
  virtual TFontSpec SelectFont(const TFontSpec& font) = 0;  // returns the previous one
  virtual TColor SetTextColor(TColor color) = 0;             // returns the previous one
  virtual TColor SetBkColor(TColor color) = 0;
  virtual TBkMode SetBkMode(TBkMode mode) = 0;
  virtual unsigned SetTextAlign(unsigned align) = 0;
  virtual void SetPen(TColor color, int width = 1, TPenStyle style = TPenStyle::solid) = 0;
  virtual void SetBrush(TColor color) = 0;
  virtual void SetNullBrush() = 0;
  // Saves and restores all of the state above and the clip.
  virtual void SaveDC() = 0;
  virtual void RestoreDC() = 0;
  virtual void IntersectClipRect(const TRect& rect) = 0;

  // Text.
  virtual void TextOut(int x, int y, std::string_view text) = 0;
  // TextOut clipped to `clip`; with `opaque` the clip is first filled with the
  // background colour.
  virtual void ExtTextOut(int x, int y, const TRect& clip, std::string_view text,
                          bool opaque = false) = 0;
  virtual void DrawText(std::string_view text, const TRect& rect, unsigned format) = 0;
  virtual TSize GetTextExtent(std::string_view text) = 0;
  virtual TTextMetrics GetTextMetrics() = 0;

  // Shapes: lines and outlines with the pen, interiors with the brush.
  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
  virtual void Rectangle(const TRect& rect) = 0;
  // The ellipse inside the rectangle.
  virtual void Ellipse(const TRect& rect) = 0;
  virtual void FillRect(const TRect& rect, TColor color) = 0;
  virtual void FrameRect(const TRect& rect, TColor color) = 0;
  virtual void InvertRect(const TRect& rect) = 0;
  virtual void DrawFocusRect(const TRect& rect) = 0;

  // Device facts.
  virtual int LogPixelsX() const = 0;
  virtual int LogPixelsY() const = 0;
  // A fact by TDeviceCap index; 0 for one the device does not know.
  virtual int GetDeviceCaps(int index) const {
    if (index == dcLogPixelsX) return LogPixelsX();
    if (index == dcLogPixelsY) return LogPixelsY();
    return 0;
  }
  // The face name of the font the device realised for the selected one.
  virtual std::string GetTextFace() { return {}; }

  // Logical coordinates: a point (x, y) is drawn at device pixel
  // (x - origin.x, y - origin.y). Scrolling windows move the origin.
  // Saved and restored with the rest of the state.
  virtual TPoint SetWindowOrg(TPoint /*origin*/) { return {}; }  // returns the previous one
  virtual TPoint GetWindowOrg() const { return {}; }
  TRect LPtoDP(const TRect& r) const {
    TPoint o = GetWindowOrg();
    return r.Offset(-o.x, -o.y);
  }
  TRect DPtoLP(const TRect& r) const {
    TPoint o = GetWindowOrg();
    return r.Offset(o.x, o.y);
  }
};

}  // namespace kt
