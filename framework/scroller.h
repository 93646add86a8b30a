#pragma once
// A window's scroller: the scroll position in units, the range of each
// axis, and the window's scroll bars, shown while their range is above 0.
// The window paints with the origin moved to the scrolled position.

#include "platform/qt/window.h"

namespace kt {

class TScrollBar;

class TScroller {
 public:
  TScroller(TWindow* window, int xUnit, int yUnit, int xRange, int yRange);
  TScroller(const TScroller&) = delete;
  TScroller& operator=(const TScroller&) = delete;

  void SetUnits(int xUnit, int yUnit);
  // Ranges are the largest positions; the position is kept within them.
  void SetRange(int xRange, int yRange);
  void ScrollTo(int x, int y);
  void ScrollBy(int dx, int dy) { ScrollTo(xPos + dx, yPos + dy); }

  // Page and line sizes in units.
  int XPage() const;
  int YPage() const;
  int XLine() const { return 1; }
  int YLine() const { return 1; }
  // The logical point at the client's top-left corner.
  TPoint Origin() const { return {xPos * xUnit, yPos * yUnit}; }

  // WM_HSCROLL / WM_VSCROLL of the window.
  void HScroll(int code, int thumb);
  void VScroll(int code, int thumb);
  // Makes the bars (once the window exists) and places them at its edges.
  void SetSBarRange();
  // Width of a vertical bar, height of a horizontal one.
  static int BarExtent();

  int xUnit, yUnit;
  int xRange, yRange;
  int xPos = 0, yPos = 0;

 private:
  void Scroll(int code, int thumb, bool horizontal);

  TWindow* window_;
  TScrollBar* hBar_ = nullptr;
  TScrollBar* vBar_ = nullptr;
};

}  // namespace kt
