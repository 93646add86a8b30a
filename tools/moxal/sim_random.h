#pragma once
// The simulation's random numbers: xoshiro256** seeded through SplitMix64,
// with its own uniform draw, so that one seed plays the same game on every
// machine (no library distribution takes part).

#include <array>
#include <cstdint>

namespace kt::moxal {

class TSimRandom {
 public:
  explicit TSimRandom(std::uint64_t seed);

  std::uint64_t Next();
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  bool Chance(double p) { return Unit() < p; }
  // Uniform in 0..n-1. REQUIRES: n > 0.
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

 private:
  std::array<std::uint64_t, 4> s_{};
};

// A seed for one game from the run's seed and the game's identity, so that a
// game plays the same whatever order the games come in.
std::uint64_t GameSeed(std::uint64_t runSeed, std::int16_t homeId, std::int16_t visitorId,
                       std::int16_t day, int gameOfDay);

}  // namespace kt::moxal
