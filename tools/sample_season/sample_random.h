#pragma once
// The generator's own random numbers: a SplitMix64 sequence and integer-only
// derived draws, so that one seed gives the same season on every machine
// (no library distribution or math function takes part).

#include <cstdint>
#include <utility>
#include <vector>

namespace kt {

class TSampleRandom {
 public:
  explicit TSampleRandom(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next();
  // Uniform in lo..hi (both included). REQUIRES: lo <= hi.
  int Range(int lo, int hi);
  // Uniform in [0, 1).
  double Unit();
  // True with probability p.
  bool Chance(double p) { return Unit() < p; }
  // Roughly normal: the sum of twelve uniforms, centred and scaled.
  double Normal(double mean, double sd);
  // Normal, rounded and limited to lo..hi.
  int NormalInt(double mean, double sd, int lo, int hi);
  // Index chosen by the weights. REQUIRES: some weight above 0.
  int Weighted(const std::vector<int>& weights);

  template <class T>
  void Shuffle(std::vector<T>& items) {
    for (std::size_t i = items.size(); i > 1; --i) {
      std::size_t j = static_cast<std::size_t>(Range(0, static_cast<int>(i) - 1));
      std::swap(items[i - 1], items[j]);
    }
  }

 private:
  std::uint64_t state_;
};

// Rounds half away from zero.
int RoundToInt(double value);
// Limits value to lo..hi.
int ClampInt(int value, int lo, int hi);
double ClampReal(double value, double lo, double hi);

}  // namespace kt
