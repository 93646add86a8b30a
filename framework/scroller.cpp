/*
 * Holds a window's scroll position and range, counted in units of xUnit by yUnit pixels, and keeps
 * two scroll bars in step with them. SetUnits should precede SetRange, which updates the bars and
 * then brings the position back into range. Scroll bar messages are turned into a target position
 * for ScrollTo, which clamps it, moves the bars and repaints the window.
 */
#include "framework/scroller.h"

#include <algorithm>

#include <QApplication>
#include <QScrollBar>
#include <QStyle>

#include "platform/qt/control.h"

namespace kt {
namespace {
constexpr int kHBarId = 0xFE01;
constexpr int kVBarId = 0xFE02;
}  // namespace

TScroller::TScroller(TWindow* window, int xUnit_, int yUnit_, int xRange_, int yRange_)
    : xUnit(std::max(1, xUnit_)), yUnit(std::max(1, yUnit_)), xRange(xRange_), yRange(yRange_),
      window_(window) {}

int TScroller::BarExtent() {
  QStyle* style = QApplication::style();
  return style ? style->pixelMetric(QStyle::PM_ScrollBarExtent) : 16;
}

void TScroller::SetUnits(int x, int y) {
  // At least 1, because XPage and YPage divide by the units.
  xUnit = std::max(1, x);
  yUnit = std::max(1, y);
}

void TScroller::SetRange(int x, int y) {
  xRange = std::max(0, x);
  yRange = std::max(0, y);
  SetSBarRange();
  ScrollTo(xPos, yPos);
}

void TScroller::ScrollTo(int x, int y) {
  x = std::clamp(x, 0, xRange);
  y = std::clamp(y, 0, yRange);
  bool moved = x != xPos || y != yPos;
  xPos = x;
  yPos = y;
  if (hBar_) hBar_->SetPosition(xPos);
  if (vBar_) vBar_->SetPosition(yPos);
  // Repaints just on a real move, so scrolling on at either end causes no redraw.
  if (moved && window_->IsCreated()) window_->Invalidate(true);
}

int TScroller::XPage() const {
  int width = window_->GetClientRect().Width() - (vBar_ && vBar_->IsVisible() ? BarExtent() : 0);
  // At least one unit, so paging still moves in a window smaller than a unit.
  return std::max(1, width / xUnit);
}

int TScroller::YPage() const {
  int height = window_->GetClientRect().Height() - (hBar_ && hBar_->IsVisible() ? BarExtent() : 0);
  return std::max(1, height / yUnit);
}

void TScroller::SetSBarRange() {
  // The bars are child windows, so they are made on the first call after the window exists.
  if (!window_->IsCreated()) return;
  if (!hBar_) {
    hBar_ = window_->MakeChild<TScrollBar>(kHBarId, 0, 0, 0, 0, true);
    vBar_ = window_->MakeChild<TScrollBar>(kVBarId, 0, 0, 0, 0, false);
    if (hBar_) hBar_->menuUpdate = false;
    if (vBar_) vBar_->menuUpdate = false;
  }
  if (!hBar_ || !vBar_) return;
  TRect client = window_->GetClientRect();
  const int extent = BarExtent();
  const bool showH = xRange > 0;
  const bool showV = yRange > 0;
  hBar_->SetRange(0, xRange);
  vBar_->SetRange(0, yRange);
  hBar_->pageMagnitude = XPage();
  vBar_->pageMagnitude = YPage();
  // Qt sizes the slider from the page step, so it shows how much of the report is visible.
  if (auto* bar = qobject_cast<QScrollBar*>(hBar_->Widget())) bar->setPageStep(hBar_->pageMagnitude);
  if (auto* bar = qobject_cast<QScrollBar*>(vBar_->Widget())) bar->setPageStep(vBar_->pageMagnitude);
  // When both bars show, each stops short by one bar width, leaving the corner free.
  hBar_->MoveWindow(0, client.bottom - extent, client.Width() - (showV ? extent : 0), extent);
  vBar_->MoveWindow(client.right - extent, 0, extent, client.Height() - (showH ? extent : 0));
  hBar_->Show(showH ? SW_SHOW : SW_HIDE);
  vBar_->Show(showV ? SW_SHOW : SW_HIDE);
}

// Targets may lie outside the range, as ScrollTo clamps them: page up from 1 with a page of 15
// gives -14 and ends at 0. Other codes leave the position alone.
void TScroller::Scroll(int code, int thumb, bool horizontal) {
  int& pos = horizontal ? xPos : yPos;
  int page = horizontal ? XPage() : YPage();
  int range = horizontal ? xRange : yRange;
  int target = pos;
  switch (code) {
    case SB_LINEUP: target = pos - 1; break;
    case SB_LINEDOWN: target = pos + 1; break;
    case SB_PAGEUP: target = pos - page; break;
    case SB_PAGEDOWN: target = pos + page; break;
    case SB_TOP: target = 0; break;
    case SB_BOTTOM: target = range; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: target = thumb; break;
    default: return;
  }
  if (horizontal) ScrollTo(target, yPos);
  else ScrollTo(xPos, target);
}

void TScroller::HScroll(int code, int thumb) { Scroll(code, thumb, true); }
void TScroller::VScroll(int code, int thumb) { Scroll(code, thumb, false); }

}  // namespace kt
