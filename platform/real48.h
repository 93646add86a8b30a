#pragma once
// Real48: the 6-byte floating-point format of files, streams and coefficient
// tables.
//
// Byte 0 is the exponent with bias 129 (0 means the value is zero, whatever
// the other bytes hold). Bytes 1..5 hold the 39-bit fraction, least
// significant byte first; bit 7 of byte 5 is the sign. The value is
// (-1)^sign * 1.fraction * 2^(exponent - 129), so the magnitudes run from
// 2^-128 to (2 - 2^-39) * 2^126 with no denormals.
//
// Every Real48 converts to a double exactly. A double converts exactly when it
// fits; otherwise it is rounded to the nearest Real48, ties to even. Out of
// range: magnitudes above the largest clamp to the largest (sign kept),
// magnitudes below half the smallest become zero, infinities clamp to the
// largest, NaN becomes zero. Zero (and -0.0) is stored as six zero bytes.

#include <array>
#include <cstdint>

namespace kt {

struct Real48 {
  std::array<std::uint8_t, 6> bytes{};

  static Real48 FromDouble(double value);
  double ToDouble() const;

  friend bool operator==(const Real48&, const Real48&) = default;
};

// The largest magnitude, (2 - 2^-39) * 2^126 (about 1.7e38).
double Real48Max();
// The smallest positive magnitude, 2^-128 (about 2.9e-39).
double Real48Min();

// Reads / writes the 6 bytes at `p` (no alignment needed).
double LoadReal48(const std::uint8_t* p);
void StoreReal48(std::uint8_t* p, double value);

}  // namespace kt
