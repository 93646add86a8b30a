/*
 * Keeps report cells in rows that stay empty until something is stored in them, checking indices
 * before a cell is reached.
 */
#include "framework/report/cell_grid.h"

#include <algorithm>

#include "platform/fatal.h"

namespace kt {

// Negative counts become 0, and a grid of 0 rows rejects every row index.
TCellGrid::TCellGrid(int rows, int columns)
    : rows_(std::max(rows, 0)), columns_(std::max(columns, 0)), cells_(static_cast<std::size_t>(rows_)) {}

TReportCell* TCellGrid::Cell(int r, int c) const {
  if (r < 0 || r >= rows_) RunError(213, "cell grid row");
  const auto& row = cells_[static_cast<std::size_t>(r)];
  // Nothing was stored in this row yet, so it has no column to index.
  if (row.empty()) return nullptr;
  if (c < 0 || c >= columns_) RunError(213, "cell grid column");
  return row[static_cast<std::size_t>(c)].get();
}

void TCellGrid::SetCell(int r, int c, std::unique_ptr<TReportCell> cell) {
  if (r < 0 || r >= rows_) RunError(213, "cell grid row");
  auto& row = cells_[static_cast<std::size_t>(r)];
  // The new places start as nullptr, which Cell answers for columns not filled yet.
  if (row.empty()) row.resize(static_cast<std::size_t>(columns_));
  if (c < 0 || c >= columns_) RunError(213, "cell grid column");
  row[static_cast<std::size_t>(c)] = std::move(cell);
}

}  // namespace kt
