#pragma once
// What a paint of the calendar has to draw. The window keeps the
// rectangles it asked to repaint since its last paint; a paint whose
// rectangle is exactly their bounds is theirs, and only what touches one
// of them is drawn (a running score: the game's two cells). Any other
// paint (a window uncovered, a resize) draws all of its rectangle.

#include <cstddef>
#include <vector>

#include "platform/draw.h"

namespace kt {

// Whether `r` shares a pixel with one of `areas`.
bool Touches(const std::vector<TRect>& areas, const TRect& r);
// The common part of two rectangles; empty when they do not meet.
TRect Intersection(const TRect& a, const TRect& b);
// The smallest rectangle holding all of `rects`.
TRect Bounds(const std::vector<TRect>& rects);

class TRepaintList {
 public:
  // Beyond this many rectangles they are kept as their bounds.
  static constexpr std::size_t kLimit = 64;

  // A repaint asked of `rect`, cut to the client area.
  void Add(const TRect& rect, const TRect& client);
  // What a paint of `painted` draws; the list starts again.
  std::vector<TRect> Take(const TRect& painted);
  bool Empty() const { return rects_.empty(); }

 private:
  std::vector<TRect> rects_;
};

}  // namespace kt
