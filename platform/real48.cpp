// Real48 layout (6 bytes):
//   [0]      exponent, bias 129; 0 = zero
//   [1..4]   fraction bits 0..31 (little-endian)
//   [5]      bits 0..6: fraction bits 32..38; bit 7: sign
// value = (-1)^sign * (2^39 + fraction) * 2^(exponent - 129 - 39)

#include "platform/real48.h"

#include <cmath>

namespace kt {
namespace {

constexpr int kBias = 129;
constexpr int kFractionBits = 39;
constexpr std::uint64_t kHidden = std::uint64_t{1} << kFractionBits;
constexpr std::uint64_t kFractionMask = kHidden - 1;

Real48 Make(int exponent, std::uint64_t fraction, bool negative) {
  Real48 r;
  r.bytes[0] = static_cast<std::uint8_t>(exponent);
  for (int i = 0; i < 5; ++i) r.bytes[1 + i] = static_cast<std::uint8_t>(fraction >> (8 * i));
  r.bytes[5] = static_cast<std::uint8_t>((r.bytes[5] & 0x7F) | (negative ? 0x80 : 0));
  return r;
}

Real48 Largest(bool negative) { return Make(255, kFractionMask, negative); }

}  // namespace

double Real48Max() { return Largest(false).ToDouble(); }

double Real48Min() { return std::ldexp(1.0, 1 - kBias); }

Real48 Real48::FromDouble(double value) {
  if (std::isnan(value) || value == 0.0) return Real48{};
  const bool negative = std::signbit(value);
  const double magnitude = std::fabs(value);
  if (std::isinf(magnitude)) return Largest(negative);

  int k = 0;
  const double m = std::frexp(magnitude, &k);  // magnitude = m * 2^k, m in [0.5, 1)
  int exponent = k - 1 + kBias;
  // m * 2^40 lies in [2^39, 2^40) and has at most 13 fraction bits, so the
  // split into whole and fraction parts below is exact.
  const double scaled = std::ldexp(m, kFractionBits + 1);
  const double whole = std::floor(scaled);
  const double rest = scaled - whole;
  auto significand = static_cast<std::uint64_t>(whole);
  if (rest > 0.5 || (rest == 0.5 && (significand & 1) != 0)) ++significand;
  if (significand == 2 * kHidden) {
    significand = kHidden;
    ++exponent;
  }
  if (exponent > 255) return Largest(negative);
  if (exponent < 1) {
    // Below the smallest magnitude: the nearest of zero and 2^-128.
    if (magnitude > std::ldexp(1.0, -kBias)) return Make(1, 0, negative);
    return Real48{};
  }
  return Make(exponent, significand & kFractionMask, negative);
}

double Real48::ToDouble() const {
  if (bytes[0] == 0) return 0.0;
  std::uint64_t fraction = 0;
  for (int i = 0; i < 5; ++i) fraction |= std::uint64_t{bytes[1 + i]} << (8 * i);
  fraction &= kFractionMask;
  const double magnitude = std::ldexp(static_cast<double>(kHidden + fraction),
                                      bytes[0] - kBias - kFractionBits);
  return (bytes[5] & 0x80) ? -magnitude : magnitude;
}

double LoadReal48(const std::uint8_t* p) {
  Real48 r;
  for (int i = 0; i < 6; ++i) r.bytes[i] = p[i];
  return r.ToDouble();
}

void StoreReal48(std::uint8_t* p, double value) {
  const Real48 r = Real48::FromDouble(value);
  for (int i = 0; i < 6; ++i) p[i] = r.bytes[i];
}

}  // namespace kt
