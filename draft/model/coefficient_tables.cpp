/*
 * Turns the coefficient resources into tables of doubles and integers and answers lookups in them.
 * Each Load fills a local object and returns it only when its data was complete, so a caller gets
 * a full table or nullopt. Lookups then pass through CheckedIndex, which tests both indices
 * against the table's bounds before the array is touched.
 */
#include "draft/model/coefficient_tables.h"

#include <cstdint>
#include <string>

#include "platform/fatal.h"
#include "platform/real48.h"
#include "platform/resources.h"

namespace kt {
namespace {

const auto* Bytes(std::string_view data) { return reinterpret_cast<const std::uint8_t*>(data.data()); }

int CheckedIndex(int row, int rowFirst, int rows, int col, int colFirst, int cols) {
  if (row < rowFirst || row >= rowFirst + rows || col < colFirst || col >= colFirst + cols)
    RunError(201, "coefficient table index");
  // Row-major offset after removing the first indices: Events(2, 0) gives (2 - 1) * 29 + 0 = 29,
  // the first cell of the second row.
  return (row - rowFirst) * cols + (col - colFirst);
}

// Reads `count` Real48 values from the start of resource `name`.
template <std::size_t N>
bool ReadReals(std::string_view name, std::array<double, N>& out) {
  auto data = FindCoefficientResource(name);
  // Too little data fails, while extra bytes are ignored: 18 x 9 values need 972 bytes, so padding
  // up to 1024 does no harm.
  if (!data || data->size() < N * 6) return false;
  for (std::size_t i = 0; i < N; ++i) out[i] = LoadReal48(Bytes(*data) + 6 * i);
  return true;
}

}  // namespace

std::optional<std::string_view> FindCoefficientResource(std::string_view name) {
  return FindResource("coefficients/" + std::string(name));
}

std::optional<THalvicCoefficients> THalvicCoefficients::Load(std::string_view name) {
  THalvicCoefficients c;
  if (!ReadReals(name, c.values_)) return std::nullopt;
  return c;
}

double THalvicCoefficients::At(int statistic, int slot) const {
  return values_[CheckedIndex(statistic, 1, 18, slot, 1, 9)];
}

std::optional<TMarkovTables> TMarkovTables::Load() {
  TMarkovTables t;
  if (!ReadReals("hlv_wpbk", t.events_) || !ReadReals("hlv_outk", t.outs_) ||
      !ReadReals("hlv_hadv", t.advance_))
    return std::nullopt;
  auto runs = FindCoefficientResource("hlv_trun");
  if (!runs || runs->size() < t.runs_.size() * 2) return std::nullopt;
  for (std::size_t i = 0; i < t.runs_.size(); ++i) {
    const std::uint8_t* p = Bytes(*runs) + 2 * i;
    // Low byte first. The cast restores the sign before the value widens to int: bytes FF FF
    // become -1, not 65535.
    t.runs_[i] = static_cast<std::int16_t>(p[0] | (p[1] << 8));
  }
  return t;
}

double TMarkovTables::Events(int from, int to) const {
  return events_[CheckedIndex(from, 1, 28, to, 0, 29)];
}
double TMarkovTables::OutInPlay(int from, int to) const {
  return outs_[CheckedIndex(from, 1, 24, to, 1, 28)];
}
int TMarkovTables::Runs(int from, int to) const { return runs_[CheckedIndex(from, 1, 24, to, 1, 28)]; }
double TMarkovTables::Advance(int from, int share) const {
  return advance_[CheckedIndex(from, 1, 24, share, 1, 3)];
}

}  // namespace kt
