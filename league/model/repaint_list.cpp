/*
 * Collects the rectangles waiting to be repainted and decides which of them a paint must draw. Add
 * clips and stores them, and Take hands them over and empties the list, so each request is
 * answered once at most.
 */
#include "league/model/repaint_list.h"

#include <algorithm>

namespace kt {

bool Touches(const std::vector<TRect>& areas, const TRect& r) {
  if (r.IsEmpty()) return false;
  for (const TRect& a : areas)
    if (!Intersection(a, r).IsEmpty()) return true;
  return false;
}

TRect Intersection(const TRect& a, const TRect& b) {
  const TRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
  return r.IsEmpty() ? TRect{} : r;
}

TRect Bounds(const std::vector<TRect>& rects) {
  TRect box{};
  bool first = true;
  for (const TRect& r : rects) {
    // An empty rectangle would otherwise stretch the box to its coordinates.
    if (r.IsEmpty()) continue;
    if (first) {
      box = r;
      first = false;
      continue;
    }
    box = {std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
           std::max(box.bottom, r.bottom)};
  }
  return box;
}

void TRepaintList::Add(const TRect& rect, const TRect& client) {
  const TRect r = Intersection(rect, client);
  if (r.IsEmpty()) return;
  rects_.push_back(r);
  // The 65th rectangle merges the whole list into one, trading precision for a bounded list.
  if (rects_.size() > kLimit) rects_ = {Bounds(rects_)};
}

std::vector<TRect> TRepaintList::Take(const TRect& painted) {
  std::vector<TRect> update;
  if (!rects_.empty() && Bounds(rects_) == painted)
    update.swap(rects_);
  else
    update.push_back(painted);
  rects_.clear();
  return update;
}

}  // namespace kt
