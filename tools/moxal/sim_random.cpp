/*
 * Turns a 64-bit seed into a repeatable stream of numbers and derives a game's own seed from the
 * run's seed. SplitMix serves both: it fills the four state words, and it stirs the game's
 * identity in, one part after another.
 */
#include "tools/moxal/sim_random.h"

namespace kt::moxal {

namespace {

std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// k must lie in 1..63, since a shift by 64 is undefined; the calls here pass 7 and 45.
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

TSimRandom::TSimRandom(std::uint64_t seed) {
  for (std::uint64_t& v : s_) v = SplitMix(seed);
}

std::uint64_t TSimRandom::Next() {
  const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

std::uint64_t GameSeed(std::uint64_t runSeed, std::int16_t homeId, std::int16_t visitorId,
                       std::int16_t day, int gameOfDay) {
  std::uint64_t x = runSeed;
  std::uint64_t h = SplitMix(x);
  const std::uint64_t parts[] = {static_cast<std::uint16_t>(homeId),
                                 static_cast<std::uint16_t>(visitorId),
                                 static_cast<std::uint16_t>(day),
                                 static_cast<std::uint64_t>(gameOfDay)};
  // Each part meets a hash of those before it, so home 2 with visitor 5 takes another path than
  // home 5 with visitor 2.
  for (std::uint64_t p : parts) {
    x = h ^ p;
    h = SplitMix(x);
  }
  return h;
}

}  // namespace kt::moxal
