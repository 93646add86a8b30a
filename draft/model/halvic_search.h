#pragma once
// The batting-order search of the optimizer: over every order that keeps
// the frozen batters in their slots, the five with the highest ratings (the
// sum of each batter's score in his slot), by branch and bound. Batters are
// placed in the order 1, 2, ..., 9, or with batter 1 last when batter 9 is
// frozen and batter 1 is not; slots are tried in ascending order. An order
// rated equal to a kept one goes behind it; an order rated 0 or less never
// enters.

#include <array>
#include <cstdint>
#include <functional>

#include "draft/model/calc_progress.h"

namespace kt {

// Element s - 1 (s = 1..9): the batter in slot s, 0 while open; element 9 is 10.
using HalvicOrder = std::array<std::uint8_t, 10>;
// Scores[b][q]: batter b (1..9) in slot q (1..9); row and column 0 unused.
using HalvicScores = std::array<std::array<double, 10>, 10>;

class THalvicSearch {
 public:
  // `tick` runs at every progress step (an evaluated order or a pruned
  // partial one) with the step count and answers true to stop the search.
  THalvicSearch(const HalvicScores& scores, const std::array<bool, 10>& frozen,
                std::function<bool(std::int32_t)> tick);
  // The same with a progress counter (nullptr: none) that gets every step
  // through Step: a step stops the search when the counter reports a cancel
  // request and `confirm` agrees.
  THalvicSearch(const HalvicScores& scores, const std::array<bool, 10>& frozen,
                TProgressCounter* counter, std::function<bool()> confirm);

  void Run();

  const std::array<HalvicOrder, 5>& BestOrders() const { return bestOrders_; }
  const std::array<double, 5>& BestRatings() const { return bestRatings_; }
  std::int32_t Count() const { return count_; }
  int FrozenCount() const { return frozenCount_; }
  bool Cancelled() const { return cancelRequested_; }

 private:
  // The scores of slots 1..next summed left to right, where slots 1..next
  // hold batters: every rating and bound of the orders below starts so.
  struct Fold {
    int next = 0;
    double sum = 0.0;
  };
  void Extend(const HalvicOrder& order, Fold& fold) const;
  void SearchLevel(HalvicOrder& order, int d, const Fold& fold);
  void Leaf(HalvicOrder& order, const Fold& fold);
  // The rating of the placed batters plus, for each open slot, the best
  // score of a batter not yet placed at level d, summed slot by slot.
  double UpperBound(const HalvicOrder& order, int d, const Fold& fold) const;
  void Evaluate(const HalvicOrder& order, double rating);
  void Tick();

  const HalvicScores& scores_;
  std::function<bool(std::int32_t)> tick_;
  TProgressCounter* counter_ = nullptr;
  std::function<bool()> confirm_;
  std::array<bool, 11> fixed_{};  // 1..9 frozen batters; 0: batter 9 is placed last
  // openBest_[d][q]: the best score in slot q of the batters still to place
  // when level d (2..8) is entered; which batters those are depends on the
  // level alone.
  std::array<std::array<double, 10>, 9> openBest_{};
  std::array<HalvicOrder, 5> bestOrders_{};
  std::array<double, 5> bestRatings_{};
  std::int32_t count_ = 0;
  int frozenCount_ = 0;
  bool cancelRequested_ = false;
};

}  // namespace kt
