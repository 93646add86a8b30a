/*
 * Checks the conversion between double and a six-byte real that holds the exponent in its first
 * byte and the sign in the top bit of its last. Known patterns fix the layout; further tests cover
 * rounding, the ends of the range, random patterns there and back, and access at an unaligned
 * address.
 */
#include "platform/real48.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kt {
namespace {

Real48 Bytes(std::array<std::uint8_t, 6> b) { return Real48{b}; }

// Comparing the bytes as text shows what comparing numbers hides, such as a sign on zero.
std::string Hex(const Real48& r) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  for (std::uint8_t b : r.bytes) {
    if (!s.empty()) s += ' ';
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

struct KnownValue {
  const char* name;
  double value;
  std::array<std::uint8_t, 6> bytes;
};

// Patterns worked out by hand: exponent = e + 129 for value = 1.f * 2^e, the
// fraction's top bits in byte 5 below the sign bit.
const std::vector<KnownValue> kKnown = {
    {"zero", 0.0, {0, 0, 0, 0, 0, 0}},
    {"one", 1.0, {0x81, 0, 0, 0, 0, 0}},
    {"minusOne", -1.0, {0x81, 0, 0, 0, 0, 0x80}},
    {"half", 0.5, {0x80, 0, 0, 0, 0, 0}},
    {"minusTwoAndHalf", -2.5, {0x82, 0, 0, 0, 0, 0xA0}},
    {"hundred", 100.0, {0x87, 0, 0, 0, 0, 0x48}},
    {"three", 3.0, {0x82, 0, 0, 0, 0, 0x40}},
    {"oneTenthRounded", 0.1, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
    {"smallest", std::ldexp(1.0, -128), {0x01, 0, 0, 0, 0, 0}},
    {"largest", std::ldexp(2.0 - std::ldexp(1.0, -39), 126), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
    {"lowestFractionBit", 1.0 + std::ldexp(1.0, -39), {0x81, 0x01, 0, 0, 0, 0}},
};

TEST(Real48, KnownBytePatternsBothWays) {
  for (const KnownValue& k : kKnown) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(Hex(Real48::FromDouble(k.value)), Hex(Bytes(k.bytes)));
    // 0.1 has no exact form in 39 fraction bits, so its pattern reads back as the rounded number,
    // not as the double 0.1.
    if (k.value != 0.1) {
      EXPECT_EQ(Bytes(k.bytes).ToDouble(), k.value);
    }
  }
  EXPECT_EQ(Real48Max(), std::ldexp(2.0 - std::ldexp(1.0, -39), 126));
  EXPECT_EQ(Real48Min(), std::ldexp(1.0, -128));
}

TEST(Real48, ExponentZeroIsZeroWhateverTheOtherBytes) {
  EXPECT_EQ(Bytes({0, 0xFF, 0x12, 0x34, 0x56, 0xFF}).ToDouble(), 0.0);
  EXPECT_EQ(Hex(Real48::FromDouble(-0.0)), "00 00 00 00 00 00");
}

TEST(Real48, RoundsHalfToEven) {
  const double ulp = std::ldexp(1.0, -39);  // spacing just above 1.0
  struct Case {
    const char* name;
    double value;
    double expected;
  };
  // A tie goes to the neighbour whose last fraction bit is 0: 1 + ulp/2 falls to 1, while 1 +
  // 3ulp/2 rises to 1 + 2ulp. Moving by 2^-52, one step of a double here, is enough to leave the
  // tie.
  const std::vector<Case> cases = {
      {"tieDownToEven", 1.0 + ulp / 2, 1.0},
      {"tieUpToEven", 1.0 + 3 * ulp / 2, 1.0 + 2 * ulp},
      {"aboveTieRoundsUp", 1.0 + ulp / 2 + std::ldexp(1.0, -52), 1.0 + ulp},
      {"belowTieRoundsDown", 1.0 + ulp / 2 - std::ldexp(1.0, -52), 1.0},
      {"negativeTieToEven", -(1.0 + 3 * ulp / 2), -(1.0 + 2 * ulp)},
      {"carryIntoExponent", 2.0 - std::ldexp(1.0, -40), 2.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Real48::FromDouble(c.value).ToDouble(), c.expected);
  }
}

TEST(Real48, OutOfRangeClampsOrGoesToZero) {
  const double tiny = std::ldexp(1.0, -129);  // half the smallest
  struct Case {
    const char* name;
    double value;
    double expected;
  };
  // Next to the largest value the spacing is 2^87, so adding 2^86 makes a tie that would round up
  // out of range and is clamped. At the bottom, 2^-129 ties to zero, while 1.5 times that is
  // nearer to the smallest value.
  const std::vector<Case> cases = {
      {"aboveLargest", 1e39, Real48Max()},
      {"belowMinusLargest", -1e39, -Real48Max()},
      {"roundsAboveLargest", Real48Max() + std::ldexp(1.0, 126 - 40), Real48Max()},
      {"infinity", std::numeric_limits<double>::infinity(), Real48Max()},
      {"minusInfinity", -std::numeric_limits<double>::infinity(), -Real48Max()},
      {"nan", std::numeric_limits<double>::quiet_NaN(), 0.0},
      {"farBelowSmallest", 1e-300, 0.0},
      {"halfSmallestTies", tiny, 0.0},
      {"aboveHalfSmallest", tiny * 1.5, Real48Min()},
      {"justBelowSmallest", Real48Min() * (1 - std::ldexp(1.0, -45)), Real48Min()},
      {"negativeAboveHalfSmallest", -tiny * 1.5, -Real48Min()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Real48::FromDouble(c.value).ToDouble(), c.expected);
  }
}

TEST(Real48, EveryPatternSurvivesADoubleRoundTrip) {
  std::mt19937 rng(48);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < 20000; ++i) {
    Real48 r;
    for (auto& b : r.bytes) b = static_cast<std::uint8_t>(byte(rng));
    // Patterns with exponent 0 read as zero and would be written back as six zero bytes, so they
    // cannot survive the trip.
    if (r.bytes[0] == 0) continue;
    ASSERT_EQ(Hex(Real48::FromDouble(r.ToDouble())), Hex(r));
  }
}

TEST(Real48, LoadAndStoreAtUnalignedAddresses) {
  // The real takes buf[1] to buf[6]. The EE after it is a guard that a store of more than six
  // bytes would overwrite.
  std::uint8_t buf[8] = {0xEE, 0, 0, 0, 0, 0, 0, 0xEE};
  StoreReal48(buf + 1, -2.5);
  EXPECT_EQ(buf[1], 0x82);
  EXPECT_EQ(buf[6], 0xA0);
  EXPECT_EQ(buf[7], 0xEE);
  EXPECT_EQ(LoadReal48(buf + 1), -2.5);
}

}  // namespace
}  // namespace kt
