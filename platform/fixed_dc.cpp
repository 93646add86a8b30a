/*
 * Turns drawing calls into a list of records that can be inspected afterwards. Setters change one
 * current state, and a drawing call copies the parts it needs from that state into its record, so
 * later changes of font, colour or origin leave earlier records as they were. Text measurement is
 * plain arithmetic on the selected font's height and the vertical resolution, with no font lookup.
 * The provider at the end hands out such contexts for a screen and, when one is configured, a
 * printer.
 */
#include "platform/fixed_dc.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <strings.h>

namespace kt {

TFixedDC::TFixedDC(TSize deviceSize, int dpi) {
  caps_[dcDriverVersion] = 0x0300;
  caps_[dcTechnology] = dtRasDisplay;
  caps_[dcHorzRes] = deviceSize.cx;
  caps_[dcVertRes] = deviceSize.cy;
  caps_[dcBitsPixel] = 8;
  caps_[dcPlanes] = 1;
  caps_[dcRasterCaps] = rcBitBlt | rcBitmap64 | rcDiBitmap | rcDibToDev | rcStretchBlt;
  caps_[dcLogPixelsX] = dpi;
  caps_[dcLogPixelsY] = dpi;
  caps_[dcColorRes] = 18;
}

// Integer division truncates throughout. For height 16, internal is 2 and c is 14, so tm.height is
// 16 again, descent 3, ascent 13 and the average width 7. For height -13, c is 13, internal 2 and
// tm.height 15. Only height 0 makes the result depend on dpi.
TTextMetrics TFixedDC::MetricsOf(const TFontSpec& font, int dpi) {
  int h = font.height;
  int c = 0;
  int internal = 0;
  if (h < 0) {
    c = -h;
    internal = c / 5;
  } else if (h > 0) {
    internal = h / 6;
    c = h - internal;
  } else {
    // At 96 dpi this is 13.33, rounded to 13; at 300 dpi it is 41.67, rounded to 42.
    c = static_cast<int>(std::lround(10.0 * dpi / 72.0));
    internal = c / 5;
  }
  TTextMetrics tm;
  tm.height = c + internal;
  tm.descent = tm.height / 5;
  tm.ascent = tm.height - tm.descent;
  tm.internalLeading = internal;
  tm.externalLeading = c / 8;
  tm.aveCharWidth = std::max(1, (c + 1) / 2);
  tm.maxCharWidth = std::max(1, c);
  tm.weight = font.weight;
  tm.italic = font.italic;
  tm.underlined = font.underline;
  tm.struckOut = font.strikeOut;
  return tm;
}

TFontSpec TFixedDC::SelectFont(const TFontSpec& font) {
  TFontSpec old = state_.font;
  state_.font = font;
  return old;
}

TColor TFixedDC::SetTextColor(TColor color) { return std::exchange(state_.textColor, color); }
TColor TFixedDC::SetBkColor(TColor color) { return std::exchange(state_.bkColor, color); }
TBkMode TFixedDC::SetBkMode(TBkMode mode) { return std::exchange(state_.bkMode, mode); }
unsigned TFixedDC::SetTextAlign(unsigned align) { return std::exchange(state_.align, align); }

// The width is dropped, and of the style only null or not null is kept.
void TFixedDC::SetPen(TColor color, int, TPenStyle style) {
  state_.penColor = color;
  state_.nullPen = style == TPenStyle::null;
}

void TFixedDC::SetBrush(TColor color) { state_.brush = color; }
void TFixedDC::SetNullBrush() { state_.brush.reset(); }

// The copy covers the whole state, including pen position and window origin; recorded operations
// and device capabilities are not part of it.
void TFixedDC::SaveDC() { saved_.push_back(state_); }

void TFixedDC::RestoreDC() {
  // A restore without a matching save leaves the state unchanged.
  if (saved_.empty()) return;
  state_ = saved_.back();
  saved_.pop_back();
}

void TFixedDC::IntersectClipRect(const TRect&) {}

TDrawOp TFixedDC::TextOp(int x, int y, std::string_view text) const {
  TDrawOp op;
  op.kind = TDrawOp::text;
  op.at = Dev(x, y);
  op.str = std::string(text);
  op.color = state_.textColor;
  op.bkColor = state_.bkColor;
  op.bkMode = state_.bkMode;
  op.align = state_.align;
  op.font = state_.font;
  return op;
}

void TFixedDC::TextOut(int x, int y, std::string_view text) { ops_.push_back(TextOp(x, y, text)); }

void TFixedDC::ExtTextOut(int x, int y, const TRect& clip, std::string_view text, bool opaque) {
  TDrawOp op = TextOp(x, y, text);
  op.rect = Dev(clip);
  op.opaque = opaque;
  ops_.push_back(op);
}

void TFixedDC::DrawText(std::string_view text, const TRect& rect, unsigned format) {
  TDrawOp op = TextOp(rect.left, rect.top, text);
  op.rect = Dev(rect);
  // Replaces the alignment that TextOp copied from the state: for this call the field holds the
  // format flags.
  op.align = format;
  ops_.push_back(op);
}

TSize TFixedDC::GetTextExtent(std::string_view text) {
  TTextMetrics tm = GetTextMetrics();
  // The length counts bytes, so a character encoded in several bytes is measured as several
  // widths.
  return {static_cast<int>(text.size()) * tm.aveCharWidth, tm.height};
}

TTextMetrics TFixedDC::GetTextMetrics() { return MetricsOf(state_.font, LogPixelsY()); }

void TFixedDC::MoveTo(int x, int y) { state_.pos = {x, y}; }

void TFixedDC::LineTo(int x, int y) {
  if (!state_.nullPen) {
    TDrawOp op;
    op.kind = TDrawOp::line;
    op.from = Dev(state_.pos.x, state_.pos.y);
    op.to = Dev(x, y);
    op.color = state_.penColor;
    ops_.push_back(op);
  }
  // The position advances even with a null pen, so a following LineTo starts at the right point.
  state_.pos = {x, y};
}

void TFixedDC::Rectangle(const TRect& rect) {
  TDrawOp op;
  op.kind = TDrawOp::rectangle;
  op.rect = Dev(rect);
  op.color = state_.penColor;
  op.bkColor = state_.brush.value_or(0);
  // Tells a missing brush apart from a brush of colour 0, since both leave bkColor at 0.
  op.opaque = state_.brush.has_value();
  ops_.push_back(op);
}

void TFixedDC::Ellipse(const TRect& rect) {
  // Relies on Rectangle appending exactly one record, which is then relabelled.
  Rectangle(rect);
  ops_.back().kind = TDrawOp::ellipse;
}

void TFixedDC::FillRect(const TRect& rect, TColor color) {
  TDrawOp op;
  op.kind = TDrawOp::fill;
  op.rect = Dev(rect);
  op.color = color;
  ops_.push_back(op);
}

void TFixedDC::FrameRect(const TRect& rect, TColor color) {
  TDrawOp op;
  op.kind = TDrawOp::frame;
  op.rect = Dev(rect);
  op.color = color;
  ops_.push_back(op);
}

void TFixedDC::InvertRect(const TRect& rect) {
  TDrawOp op;
  op.kind = TDrawOp::invert;
  op.rect = Dev(rect);
  ops_.push_back(op);
}

void TFixedDC::DrawFocusRect(const TRect& rect) {
  TDrawOp op;
  op.kind = TDrawOp::focus;
  op.rect = Dev(rect);
  ops_.push_back(op);
}

int TFixedDC::LogPixelsX() const { return GetDeviceCaps(dcLogPixelsX); }
int TFixedDC::LogPixelsY() const { return GetDeviceCaps(dcLogPixelsY); }

int TFixedDC::GetDeviceCaps(int index) const {
  auto it = caps_.find(index);
  // A capability that was never set reads as 0.
  return it == caps_.end() ? 0 : it->second;
}

std::string TFixedDC::GetTextFace() {
  return state_.font.faceName.empty() ? std::string("System") : state_.font.faceName;
}

// With origin (10, 20), the point (15, 50) is recorded as (5, 30).
TPoint TFixedDC::SetWindowOrg(TPoint origin) { return std::exchange(state_.origin, origin); }

std::unique_ptr<TDC> TFixedDeviceProvider::ScreenDC() {
  return std::make_unique<TFixedDC>(screenSize, screenDpi);
}

std::unique_ptr<TDC> TFixedDeviceProvider::CreateIC(std::string_view, std::string_view device,
                                                    std::string_view) {
  if (!hasPrinter) return nullptr;
  // An empty name on either side matches; otherwise the names must agree in length and, ignoring
  // case, in content. The length check comes first because string views need not end in a null.
  bool match = device.empty() || printerName.empty() ||
               (device.size() == printerName.size() &&
                strncasecmp(device.data(), printerName.data(), device.size()) == 0);
  if (!match) return nullptr;
  auto dc = std::make_unique<TFixedDC>(printerSize, printerDpi);
  // The constructor has marked the context as a display, so this must follow it.
  dc->SetDeviceCaps(dcTechnology, dtRasPrinter);
  return dc;
}

}  // namespace kt
