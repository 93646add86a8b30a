/*
 * Declares the suite's drawing context on top of QPainter, and the conversions of colours and
 * fonts between the suite and the toolkit. A context either borrows a painter, which must outlive
 * its use, or owns one on a tiny image for measuring. Both kinds draw through painter_ and keep in
 * state_ the settings that QPainter lacks or that later calls need to read back.
 */
#pragma once
// The drawing interface over a QPainter.

#include <memory>
#include <vector>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

#include "platform/draw.h"

class QPaintDevice;

namespace kt {

QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);
// The toolkit font for a description, measured for `device` (nullptr: the screen).
QFont ToQFont(const TFontSpec& font, const QPaintDevice* device = nullptr);
TFontSpec FromQFont(const QFont& font);

class TQtDC : public TDC {
 public:
  // Draws with `painter` (not owned), starting with `font`.
  TQtDC(QPainter* painter, const TFontSpec& font);
  // A context that only measures (it draws into a 1x1 image).
  explicit TQtDC(const TFontSpec& font, int dpi = 96);
  ~TQtDC() override;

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

  // Settings changed directly on this painter bypass state_; Rectangle, for instance, still uses
  // the pen given to SetPen.
  QPainter* qpainter() const { return painter_; }

 private:
  // What SaveDC has to keep besides the painter's own state. The pen and brush are held here too
  // because Rectangle and Ellipse read them.
  struct State {
    TFontSpec font;
    TColor textColor = RGB(0, 0, 0);
    TColor bkColor = RGB(255, 255, 255);
    TBkMode bkMode = TBkMode::opaque;
    unsigned align = taLeft | taTop;
    QPen pen;
    QBrush brush;
    QPoint pos;
    TPoint origin;
  };
  void ApplyFont();
  void DrawTextAt(int x, int y, std::string_view text);

  // Set only in a measuring context. The painter is declared after its image so that it is
  // destroyed first, while the image still exists.
  std::unique_ptr<QImage> image_;
  std::unique_ptr<QPainter> ownPainter_;
  QPainter* painter_ = nullptr;
  State state_;
  // Holds one entry for each painter save() made by SaveDC and not yet restored.
  std::vector<State> saved_;
};

}  // namespace kt
