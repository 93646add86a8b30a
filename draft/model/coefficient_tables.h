#pragma once
// The coefficient tables of resource type 1992 (resources/coefficients/),
// found by name without regard to case and read into doubles. Each table is
// stored row after row without header and padded with zero bytes:
//   hlvcopit, hlvcodh  18 x 9 Real48 (statistic k, batting slot q), 1024 bytes
//   hlv_wpbk           28 x 29 Real48 (from 1..28, to 0..28), 5120 bytes
//   hlv_outk           24 x 28 Real48 (from 1..24, to 1..28), 4096 bytes
//   hlv_trun           24 x 28 signed 16-bit (from 1..24, to 1..28), 1536 bytes
//   hlv_hadv           24 x 3 Real48 (from 1..24, a1..a3), 512 bytes
// Lookups outside a table's rows or columns end the program (run-time error 201).

#include <array>
#include <optional>
#include <string_view>

namespace kt {

// The bytes of the type-1992 resource `name`, nullopt when there is none.
std::optional<std::string_view> FindCoefficientResource(std::string_view name);

// Optimizer weights: value of statistic k (1..18) for batting slot q (1..9).
class THalvicCoefficients {
 public:
  // nullopt when the resource is missing or shorter than its table.
  static std::optional<THalvicCoefficients> Load(std::string_view name);
  double At(int statistic, int slot) const;

 private:
  std::array<double, 18 * 9> values_{};
};

// The four tables of the run calculation.
class TMarkovTables {
 public:
  // nullopt when any of the four resources is missing or too short.
  static std::optional<TMarkovTables> Load();
  double Events(int from, int to) const;     // W, from 1..28, to 0..28
  double OutInPlay(int from, int to) const;  // O, from 1..24, to 1..28
  int Runs(int from, int to) const;          // R, from 1..24, to 1..28
  double Advance(int from, int share) const; // A, from 1..24, share 1..3

 private:
  std::array<double, 28 * 29> events_{};
  std::array<double, 24 * 28> outs_{};
  std::array<int, 24 * 28> runs_{};
  std::array<double, 24 * 3> advance_{};
};

}  // namespace kt
