/*
 * Steps a 64-bit state by a constant and scrambles it; the other draws call Next directly or
 * through one another, so adding or removing one draw changes what follows it.
 */
#include "tools/sample_season/sample_random.h"

#include <algorithm>

namespace kt {

std::uint64_t TSampleRandom::Next() {
  state_ += 0x9E3779B97F4A7C15ULL;
  std::uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

int TSampleRandom::Range(int lo, int hi) {
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo) + 1;
  return lo + static_cast<int>(Next() % span);
}

double TSampleRandom::Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

// Twelve uniforms sum to a mean of 6 with variance 1, so the result stays within six sd of the
// mean.
double TSampleRandom::Normal(double mean, double sd) {
  double sum = 0;
  for (int i = 0; i < 12; ++i) sum += Unit();
  return mean + (sum - 6.0) * sd;
}

int TSampleRandom::NormalInt(double mean, double sd, int lo, int hi) {
  return ClampInt(RoundToInt(Normal(mean, sd)), lo, hi);
}

// With weights {2, 0, 3} and a pick of 2, the pick goes to 0, 0 and then -3, which gives index 2.
int TSampleRandom::Weighted(const std::vector<int>& weights) {
  int total = 0;
  for (int w : weights) total += std::max(w, 0);
  int pick = Range(0, total - 1);
  for (std::size_t i = 0; i < weights.size(); ++i) {
    pick -= std::max(weights[i], 0);
    if (pick < 0) return static_cast<int>(i);
  }
  return static_cast<int>(weights.size()) - 1;
}

int RoundToInt(double value) {
  return value < 0 ? -static_cast<int>(-value + 0.5) : static_cast<int>(value + 0.5);
}

int ClampInt(int value, int lo, int hi) { return std::min(std::max(value, lo), hi); }

double ClampReal(double value, double lo, double hi) { return std::min(std::max(value, lo), hi); }

}  // namespace kt
