/*
 * Places one batter per level, depth first, and cuts a branch once its bound falls below the fifth
 * rating kept. Run seats the frozen batters and prepares the best open scores per level. All
 * levels share one order array, which each restores on the way back, while the running prefix sum
 * is copied per branch. Finished orders and cut branches pass through one step counter, where a
 * cancel is raised that ends the loops. Run suits a fresh object, since it does not reset ratings
 * or counts.
 */
#include "draft/model/halvic_search.h"

#include <utility>

namespace kt {

THalvicSearch::THalvicSearch(const HalvicScores& scores, const std::array<bool, 10>& frozen,
                             std::function<bool(std::int32_t)> tick)
    : scores_(scores), tick_(std::move(tick)) {
  for (int b = 1; b <= 9; ++b) fixed_[b] = frozen[b];
}

THalvicSearch::THalvicSearch(const HalvicScores& scores, const std::array<bool, 10>& frozen,
                             TProgressCounter* counter, std::function<bool()> confirm)
    : scores_(scores), counter_(counter), confirm_(std::move(confirm)) {
  for (int b = 1; b <= 9; ++b) fixed_[b] = frozen[b];
}

void THalvicSearch::Run() {
  HalvicOrder order{};
  order[9] = 10;
  for (int b = 1; b <= 9; ++b)
    if (fixed_[b]) {
      order[b - 1] = static_cast<std::uint8_t>(b);
      ++frozenCount_;
    }
  // Batter 1 goes first unless batter 1 or 9 is frozen; levels 2..8 place
  // batters 2..8.
  const bool oneFirst = !(fixed_[1] || fixed_[9]);
  for (int d = 2; d <= 8; ++d)
    for (int q = 1; q <= 9; ++q) {
      // When no batter is left to place, -99999 stays, but then no slot is open that would read
      // it.
      double best = -99999.0;
      for (int b = 1; b <= 9; ++b) {
        const bool placed = fixed_[b] || (b == 1 && oneFirst) || (b >= 2 && b < d);
        if (!placed && scores_[b][q] > best) best = scores_[b][q];
      }
      openBest_[d][q] = best;
    }
  Fold fold;
  Extend(order, fold);
  if (!oneFirst) {
    // Element 0 tells Leaf whom to place last: batter 9 if batter 1 is frozen, batter 1 if only 9
    // is. With both frozen Leaf places nobody.
    fixed_[0] = fixed_[1];
    SearchLevel(order, 2, fold);
    return;
  }
  fixed_[0] = true;
  for (int s = 0; s < 9 && !cancelRequested_; ++s) {
    if (order[s] != 0) continue;
    order[s] = 1;
    Fold f = fold;
    if (s == fold.next) Extend(order, f);
    SearchLevel(order, 2, f);
    order[s] = 0;
  }
}

inline void THalvicSearch::Extend(const HalvicOrder& order, Fold& fold) const {
  while (fold.next < 9 && order[fold.next] != 0) {
    fold.sum += scores_[order[fold.next]][fold.next + 1];
    ++fold.next;
  }
}

inline void THalvicSearch::Evaluate(const HalvicOrder& order, double r) {
  Tick();
  // The order whose step raised the cancel is not entered.
  if (cancelRequested_) return;
  for (int k = 0; k < 5; ++k) {
    if (r > bestRatings_[k]) {
      for (int i = 4; i > k; --i) {
        bestOrders_[i] = bestOrders_[i - 1];
        bestRatings_[i] = bestRatings_[i - 1];
      }
      bestOrders_[k] = order;
      bestRatings_[k] = r;
      return;
    }
  }
}

inline void THalvicSearch::Tick() {
  ++count_;
  if (counter_) {
    if (counter_->Step(count_) && confirm_ && confirm_()) cancelRequested_ = true;
  } else if (tick_ && tick_(count_)) {
    cancelRequested_ = true;
  }
}

// The last batter into the open slot, and the order rated.
inline void THalvicSearch::Leaf(HalvicOrder& order, const Fold& fold) {
  int last = -1;
  if (!(fixed_[1] && fixed_[9])) {
    for (int s = fold.next; s < 9; ++s)
      if (order[s] == 0) {
        last = s;
        order[s] = fixed_[0] ? 9 : 1;
        break;
      }
  }
  Fold whole = fold;
  Extend(order, whole);
  Evaluate(order, whole.sum);
  if (last >= 0) order[last] = 0;
}

// `order` is changed in place and given back as it came.
void THalvicSearch::SearchLevel(HalvicOrder& order, int d, const Fold& fold) {
  if (d == 9) {
    Leaf(order, fold);
    return;
  }
  // The fifth rating starts at 0, so a branch bounded below 0 is cut from the outset. An equal
  // bound is still searched.
  if (bestRatings_[4] > UpperBound(order, d, fold)) {
    Tick();
    return;
  }
  if (fixed_[d]) {
    SearchLevel(order, d + 1, fold);  // batter d sits in slot d since Run
    return;
  }
  for (int s = fold.next; s < 9 && !cancelRequested_; ++s) {
    if (order[s] != 0) continue;
    order[s] = static_cast<std::uint8_t>(d);
    Fold f = fold;
    // Only filling the first open slot can lengthen the prefix; for a later slot Extend would stop
    // at once.
    if (s == fold.next) Extend(order, f);
    if (d == 8) Leaf(order, f);
    else SearchLevel(order, d + 1, f);
    order[s] = 0;
  }
}

// No order in the branch can rate higher, because each open slot takes its best batter on its own,
// even the same one twice. If two batters score 5 and 4, and 3 and 1, in the last two slots, the
// bound adds 9 while the better order adds 7.
double THalvicSearch::UpperBound(const HalvicOrder& order, int d, const Fold& fold) const {
  const std::array<double, 10>& open = openBest_[d];
  double bound = fold.sum;
  for (int q = fold.next + 1; q <= 9; ++q) {
    const int b = order[q - 1];
    bound += b != 0 ? scores_[b][q] : open[q];
  }
  return bound;
}

}  // namespace kt
