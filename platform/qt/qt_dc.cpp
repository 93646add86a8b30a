/*
 * Carries out the suite's drawing calls with a QPainter. The setters for pen, brush and font
 * record the value in state_ and pass it to the painter at once, while text colours, background
 * mode, alignment and current position live only in state_ and are applied when something is
 * drawn. Drawing methods that need other painter settings put them back afterwards, so one call
 * does not affect the next. SaveDC and RestoreDC move state_ and the painter's own stack together.
 */
#include "platform/qt/qt_dc.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include "platform/qt/ansi_text.h"

namespace kt {

QColor ToQColor(TColor color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }

TColor FromQColor(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

// A negative height is the character size in pixels, a positive one the height of the whole line
// cell, and zero keeps the application font's size.
QFont ToQFont(const TFontSpec& fontSpec, const QPaintDevice* device) {
  QFont font = QGuiApplication::font();
  if (!fontSpec.faceName.empty()) font.setFamily(FromAnsi(fontSpec.faceName));
  if (fontSpec.height < 0) {
    font.setPixelSize(-fontSpec.height);
  } else if (fontSpec.height > 0) {
    // A cell height: find the character height that gives it.
    font.setPixelSize(fontSpec.height);
    int cell = device ? QFontMetrics(font, device).height() : QFontMetrics(font).height();
    // Scales the trial size by wanted over measured height: for 16 with a measured cell of 19, 16
    // * 16 / 19 gives 13 pixels. The lower limit of 1 keeps the size valid for Qt.
    if (cell > 0) font.setPixelSize(std::max(1, fontSpec.height * fontSpec.height / cell));
  }
  font.setWeight(static_cast<QFont::Weight>(std::clamp(fontSpec.weight, 1, 1000)));
  font.setItalic(fontSpec.italic);
  font.setUnderline(fontSpec.underline);
  font.setStrikeOut(fontSpec.strikeOut);
  return font;
}

TFontSpec FromQFont(const QFont& font) {
  TFontSpec fontSpec;
  fontSpec.faceName = ToAnsi(font.family());
  int px = font.pixelSize();
  // pixelSize() is -1 for a font sized in points, which is converted at 96 dpi: 9 points become 12
  // pixels, stored as height -12.
  if (px <= 0) px = static_cast<int>(font.pointSizeF() * 96.0 / 72.0 + 0.5);
  fontSpec.height = -px;
  fontSpec.weight = font.weight();
  fontSpec.italic = font.italic();
  fontSpec.underline = font.underline();
  fontSpec.strikeOut = font.strikeOut();
  return fontSpec;
}

TQtDC::TQtDC(QPainter* painter, const TFontSpec& font) : painter_(painter) {
  state_.font = font;
  state_.pen = QPen(Qt::black);
  state_.brush = QBrush(Qt::white);
  ApplyFont();
  painter_->setPen(state_.pen);
  painter_->setBrush(state_.brush);
}

TQtDC::TQtDC(const TFontSpec& font, int dpi) {
  image_ = std::make_unique<QImage>(1, 1, QImage::Format_RGB32);
  // Images store their resolution in dots per metre: 96 dpi becomes 3780, from which Qt reports 96
  // again to the font metrics.
  int dpm = static_cast<int>(dpi / 0.0254 + 0.5);
  image_->setDotsPerMeterX(dpm);
  image_->setDotsPerMeterY(dpm);
  ownPainter_ = std::make_unique<QPainter>(image_.get());
  painter_ = ownPainter_.get();
  state_.font = font;
  state_.pen = QPen(Qt::black);
  state_.brush = QBrush(Qt::white);
  ApplyFont();
}

TQtDC::~TQtDC() = default;

void TQtDC::ApplyFont() { painter_->setFont(ToQFont(state_.font, painter_->device())); }

TFontSpec TQtDC::SelectFont(const TFontSpec& font) {
  TFontSpec old = state_.font;
  state_.font = font;
  ApplyFont();
  return old;
}

TColor TQtDC::SetTextColor(TColor color) {
  TColor old = state_.textColor;
  state_.textColor = color;
  return old;
}

TColor TQtDC::SetBkColor(TColor color) {
  TColor old = state_.bkColor;
  state_.bkColor = color;
  return old;
}

TBkMode TQtDC::SetBkMode(TBkMode mode) {
  TBkMode old = state_.bkMode;
  state_.bkMode = mode;
  return old;
}

unsigned TQtDC::SetTextAlign(unsigned align) {
  unsigned old = state_.align;
  state_.align = align;
  return old;
}

void TQtDC::SetPen(TColor color, int width, TPenStyle style) {
  QPen pen(ToQColor(color));
  // Qt draws a pen of width 0 one pixel wide whatever the scale, so negative widths end up as that
  // thin line.
  pen.setWidth(std::max(0, width));
  switch (style) {
    case TPenStyle::solid: pen.setStyle(Qt::SolidLine); break;
    case TPenStyle::dash: pen.setStyle(Qt::DashLine); break;
    case TPenStyle::dot: pen.setStyle(Qt::DotLine); break;
    case TPenStyle::null: pen.setStyle(Qt::NoPen); break;
  }
  state_.pen = pen;
  painter_->setPen(pen);
}

void TQtDC::SetBrush(TColor color) {
  state_.brush = QBrush(ToQColor(color));
  painter_->setBrush(state_.brush);
}

void TQtDC::SetNullBrush() {
  state_.brush = QBrush(Qt::NoBrush);
  painter_->setBrush(state_.brush);
}

// The painter's stack also holds the clip region, which state_ does not, so both must be saved.
void TQtDC::SaveDC() {
  saved_.push_back(state_);
  painter_->save();
}

void TQtDC::RestoreDC() {
  // An unmatched call is ignored, which keeps both stacks at the same depth.
  if (saved_.empty()) return;
  state_ = saved_.back();
  saved_.pop_back();
  painter_->restore();
}

void TQtDC::IntersectClipRect(const TRect& r) {
  painter_->setClipRect(QRect(r.left, r.top, r.Width(), r.Height()), Qt::IntersectClip);
}

// Converts the aligned reference point into the top left corner of the text. With a width of 50
// and x = 100, right alignment starts the text at 50 and centring at 75.
void TQtDC::DrawTextAt(int x, int y, std::string_view text) {
  QString s = FromAnsi(text);
  QFontMetrics fm(painter_->font(), painter_->device());
  int width = fm.horizontalAdvance(s);
  unsigned h = state_.align & 6;
  unsigned v = state_.align & 24;
  if (h == taRight) x -= width;
  else if (h == taCenter) x -= width / 2;
  int top = y;
  if (v == taBaseline) top = y - fm.ascent();
  else if (v == taBottom) top = y - fm.height();
  if (state_.bkMode == TBkMode::opaque)
    painter_->fillRect(QRect(x, top, width, fm.height()), ToQColor(state_.bkColor));
  QPen old = painter_->pen();
  painter_->setPen(ToQColor(state_.textColor));
  // QPainter wants the baseline here. For baseline alignment at y = 40 with an ascent of 12, top
  // is 28 and the sum is 40 again.
  painter_->drawText(QPoint(x, top + fm.ascent()), s);
  painter_->setPen(old);
}

void TQtDC::TextOut(int x, int y, std::string_view text) { DrawTextAt(x, y, text); }

// The clip and the painter changes last for this call only. An opaque call fills the whole clip
// rectangle, not just the area behind the text.
void TQtDC::ExtTextOut(int x, int y, const TRect& clip, std::string_view text, bool opaque) {
  painter_->save();
  QRect r(clip.left, clip.top, clip.Width(), clip.Height());
  if (opaque) painter_->fillRect(r, ToQColor(state_.bkColor));
  painter_->setClipRect(r, Qt::IntersectClip);
  DrawTextAt(x, y, text);
  painter_->restore();
}

void TQtDC::DrawText(std::string_view text, const TRect& rect, unsigned format) {
  int flags = 0;
  if (format & dtCenter) flags |= Qt::AlignHCenter;
  else if (format & dtRight) flags |= Qt::AlignRight;
  else flags |= Qt::AlignLeft;
  if (format & dtVCenter) flags |= Qt::AlignVCenter;
  else if (format & dtBottom) flags |= Qt::AlignBottom;
  else flags |= Qt::AlignTop;
  if (!(format & dtSingleLine)) flags |= Qt::TextWordWrap;
  QString s = FromAnsi(text);
  if (!(format & dtNoPrefix)) {
    flags |= Qt::TextShowMnemonic;
  }
  QRect r(rect.left, rect.top, rect.Width(), rect.Height());
  if (state_.bkMode == TBkMode::opaque) {
    QRect used = painter_->boundingRect(r, flags, s);
    painter_->fillRect(used.intersected(r), ToQColor(state_.bkColor));
  }
  QPen old = painter_->pen();
  painter_->setPen(ToQColor(state_.textColor));
  painter_->drawText(r, flags, s);
  painter_->setPen(old);
}

// Measures one unwrapped line and counts ampersands as ordinary characters, unlike DrawText
// without dtNoPrefix. An empty string still has the font's height.
TSize TQtDC::GetTextExtent(std::string_view text) {
  QFontMetrics fm(painter_->font(), painter_->device());
  return {fm.horizontalAdvance(FromAnsi(text)), fm.height()};
}

TTextMetrics TQtDC::GetTextMetrics() {
  QFontMetrics fm(painter_->font(), painter_->device());
  TTextMetrics tm;
  tm.ascent = fm.ascent();
  tm.descent = fm.descent();
  tm.height = fm.height();
  tm.externalLeading = std::max(0, fm.leading());
  tm.internalLeading = std::max(0, fm.height() - painter_->font().pixelSize());
  // A font sized in points has pixelSize() -1, which would make the leading one larger than the
  // height.
  if (painter_->font().pixelSize() <= 0) tm.internalLeading = 0;
  tm.aveCharWidth = fm.averageCharWidth();
  tm.maxCharWidth = fm.maxWidth();
  tm.weight = painter_->font().weight();
  tm.italic = painter_->font().italic();
  tm.underlined = painter_->font().underline();
  tm.struckOut = painter_->font().strikeOut();
  return tm;
}

void TQtDC::MoveTo(int x, int y) { state_.pos = QPoint(x, y); }

void TQtDC::LineTo(int x, int y) {
  painter_->drawLine(state_.pos, QPoint(x, y));
  state_.pos = QPoint(x, y);
}

void TQtDC::Rectangle(const TRect& r) {
  // Outline inside the rectangle, as the suite's drawing code expects.
  int inset = state_.pen.style() == Qt::NoPen ? 0 : std::max(1, state_.pen.width());
  if (state_.brush.style() != Qt::NoBrush)
    painter_->fillRect(QRect(r.left, r.top, r.Width(), r.Height()), state_.brush);
  if (inset > 0 && r.Width() > 0 && r.Height() > 0) {
    painter_->save();
    painter_->setBrush(Qt::NoBrush);
    QPen pen = state_.pen;
    pen.setWidth(inset);
    pen.setJoinStyle(Qt::MiterJoin);
    painter_->setPen(pen);
    // The stroke is centred on its path, so the path moves in by half the pen: a 10 pixel square
    // with a 3 pixel pen gets a 7 pixel path from 1.5 to 8.5, and the ink covers 0 to 10.
    double half = inset / 2.0;
    painter_->drawRect(QRectF(r.left + half, r.top + half, r.Width() - inset, r.Height() - inset));
    painter_->restore();
  }
}

void TQtDC::Ellipse(const TRect& r) {
  if (r.IsEmpty()) return;
  painter_->save();
  // Set between save and restore, so that later lines and rectangles do not inherit the smoothing.
  painter_->setRenderHint(QPainter::Antialiasing);
  painter_->setPen(state_.pen);
  painter_->setBrush(state_.brush);
  // The outline stays inside the rectangle, as with Rectangle.
  const double half = state_.pen.style() == Qt::NoPen ? 0.0 : std::max(1, state_.pen.width()) / 2.0;
  painter_->drawEllipse(QRectF(r.left + half, r.top + half, r.Width() - 2 * half, r.Height() - 2 * half));
  painter_->restore();
}

void TQtDC::FillRect(const TRect& r, TColor color) {
  painter_->fillRect(QRect(r.left, r.top, r.Width(), r.Height()), ToQColor(color));
}

void TQtDC::FrameRect(const TRect& r, TColor color) {
  if (r.IsEmpty()) return;
  QColor c = ToQColor(color);
  painter_->fillRect(QRect(r.left, r.top, r.Width(), 1), c);
  // The right and bottom edges lie just outside the rectangle, so the last row is bottom - 1.
  painter_->fillRect(QRect(r.left, r.bottom - 1, r.Width(), 1), c);
  painter_->fillRect(QRect(r.left, r.top, 1, r.Height()), c);
  painter_->fillRect(QRect(r.right - 1, r.top, 1, r.Height()), c);
}

// XOR with white flips the colour bits, so a second call on the same rectangle restores the
// picture.
void TQtDC::InvertRect(const TRect& r) {
  painter_->save();
  painter_->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter_->fillRect(QRect(r.left, r.top, r.Width(), r.Height()), Qt::white);
  painter_->restore();
}

void TQtDC::DrawFocusRect(const TRect& r) {
  painter_->save();
  QPen pen(Qt::black);
  pen.setStyle(Qt::DotLine);
  painter_->setPen(pen);
  painter_->setBrush(Qt::NoBrush);
  // A one pixel outline covers one pixel more than the size given to drawRect, so a width of 10 is
  // passed as 9.
  painter_->drawRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
  painter_->restore();
}

int TQtDC::LogPixelsX() const { return painter_->device()->logicalDpiX(); }
int TQtDC::LogPixelsY() const { return painter_->device()->logicalDpiY(); }

int TQtDC::GetDeviceCaps(int index) const {
  const QPaintDevice* d = painter_->device();
  bool printer = d->devType() == QInternal::Printer;
  switch (index) {
    case dcDriverVersion: return 0x0300;
    case dcTechnology: return printer ? dtRasPrinter : dtRasDisplay;
    case dcHorzRes: return d->width();
    case dcVertRes: return d->height();
    case dcBitsPixel: return printer ? 24 : std::max(1, d->depth());
    case dcPlanes: return 1;
    case dcRasterCaps:
      return rcBitBlt | rcBitmap64 | rcDiBitmap | rcDibToDev | rcStretchBlt | rcStretchDib;
    case dcLogPixelsX: return LogPixelsX();
    case dcLogPixelsY: return LogPixelsY();
    case dcColorRes: return 24;
    default: return 0;
  }
}

// QFontInfo names the family actually used, which differs from the requested one when that is not
// installed.
std::string TQtDC::GetTextFace() { return ToAnsi(QFontInfo(painter_->font()).family()); }

TPoint TQtDC::SetWindowOrg(TPoint origin) {
  TPoint old = state_.origin;
  // Translates by the difference because the painter already carries the old origin. Going from
  // (0, 0) to (10, 20) moves by (-10, -20), so the logical point (10, 20) falls where (0, 0) was.
  painter_->translate(old.x - origin.x, old.y - origin.y);
  state_.origin = origin;
  return old;
}

}  // namespace kt
