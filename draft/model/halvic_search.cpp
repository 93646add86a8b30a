#include "draft/model/halvic_search.h"

#include <utility>

namespace kt {

THalvicSearch::THalvicSearch(const HalvicScores& scores, const std::array<bool, 10>& frozen,
                             std::function<bool(std::int32_t)> tick)
    : scores_(scores), tick_(std::move(tick)) {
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
  if (fixed_[1] || fixed_[9]) {
    fixed_[0] = fixed_[1];
    SearchLevel(order, 2);
    return;
  }
  fixed_[0] = true;
  for (int s = 1; s <= 9 && !cancelRequested_; ++s) {
    if (fixed_[s]) continue;
    HalvicOrder copy = order;
    copy[s - 1] = 1;
    SearchLevel(copy, 2);
  }
}

void THalvicSearch::SearchLevel(HalvicOrder order, int d) {
  if (d == 9) {
    if (!(fixed_[1] && fixed_[9])) {
      for (int s = 1; s <= 9; ++s)
        if (order[s - 1] == 0) {
          order[s - 1] = fixed_[0] ? 9 : 1;
          break;
        }
    }
    Evaluate(order);
    return;
  }
  if (bestRatings_[4] > UpperBound(order)) {
    Tick();
    return;
  }
  if (fixed_[d]) {
    order[d - 1] = static_cast<std::uint8_t>(d);
    SearchLevel(order, d + 1);
    return;
  }
  for (int s = 1; s <= 9 && !cancelRequested_; ++s) {
    if (order[s - 1] != 0) continue;
    HalvicOrder copy = order;
    copy[s - 1] = static_cast<std::uint8_t>(d);
    SearchLevel(copy, d + 1);
  }
}

double THalvicSearch::UpperBound(const HalvicOrder& order) const {
  std::array<bool, 10> placed{};
  for (int q = 0; q < 9; ++q) placed[order[q]] = true;
  double bound = 0.0;
  for (int q = 1; q <= 9; ++q) {
    if (order[q - 1] != 0) {
      bound += scores_[order[q - 1]][q];
      continue;
    }
    double best = -99999.0;
    for (int b = 1; b <= 9; ++b)
      if (!placed[b] && scores_[b][q] > best) best = scores_[b][q];
    bound += best;
  }
  return bound;
}

void THalvicSearch::Evaluate(const HalvicOrder& order) {
  Tick();
  if (cancelRequested_) return;
  double r = 0.0;
  for (int q = 1; q <= 9; ++q) r += scores_[order[q - 1]][q];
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

void THalvicSearch::Tick() {
  ++count_;
  if (tick_ && tick_(count_)) cancelRequested_ = true;
}

}  // namespace kt
