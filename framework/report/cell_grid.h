#pragma once
// TCellGrid: the cells of a table by row and column, owned. A row's cells are
// made on its first stored cell.

#include <memory>
#include <vector>

#include "framework/report/report_cell.h"

namespace kt {

class TCellGrid {
 public:
  TCellGrid(int rows, int columns);

  int Rows() const { return rows_; }
  int Columns() const { return columns_; }
  // The cell at (r, c) or nullptr; an index out of range is run-time error 213.
  TReportCell* Cell(int r, int c) const;
  // Stores `cell` (nullptr allowed) at (r, c); out of range is error 213.
  void SetCell(int r, int c, std::unique_ptr<TReportCell> cell);

 private:
  int rows_;
  int columns_;
  std::vector<std::vector<std::unique_ptr<TReportCell>>> cells_;
};

}  // namespace kt
