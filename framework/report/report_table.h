#pragma once
// TReportTable: a report item whose rows are field sources and whose columns
// are field requests; every cell is a row source's answer to a column
// request, shown with a look merged from the row line and the column line.
// TTransposedTable swaps the two. Tables split over printed pages row by
// row, repeating flagged rows (column headings) on every page.
//
// Builders add, for each row, a source and a row line, and for each column a
// request and a column line, then insert the table into the report.

#include <memory>
#include <vector>

#include "framework/report/cell_grid.h"
#include "framework/report/report_item.h"
#include "framework/report/table_line.h"
#include "framework/stats/field_request.h"

namespace kt {

// The row lines of a table, in the order added. Once the table is placed
// their positions ascend and Search finds a row by position.
class TRowList {
 public:
  void Add(std::unique_ptr<TTableLine> line) { lines_.push_back(std::move(line)); }
  int Count() const { return static_cast<int>(lines_.size()); }
  TTableLine* At(int index) const;  // run-time error 213 out of range
  // True when a row has `position`; `index` is that row, else where a row
  // with it would go.
  bool Search(int position, int& index) const;

 private:
  std::vector<std::unique_ptr<TTableLine>> lines_;
};

class TReportTable : public TReportItem {
 public:
  // With `borrowedSources` the row sources stay their owner's.
  TReportTable(TReport* report, TLogBrush background, TColor frameColor, TItemKind kind,
               int rowCount, int columnCount, bool borrowedSources);
  ~TReportTable() override;

  // A row source (nullptr allowed; taken unless the sources are borrowed).
  void AddRowSource(TFieldSource* source);
  void AddRowLine(std::unique_ptr<TTableLine> line);
  void AddRow(TFieldSource* source, std::unique_ptr<TTableLine> line) {
    AddRowSource(source);
    AddRowLine(std::move(line));
  }
  void AddColumnRequest(const TFieldRequest& request) { requests_.push_back(request); }
  // A column line (nullptr allowed: that column has no cells).
  void AddColumnLine(std::unique_ptr<TTableLine> line) { columns_.push_back(std::move(line)); }
  void AddColumn(const TFieldRequest& request, std::unique_ptr<TTableLine> line) {
    AddColumnRequest(request);
    AddColumnLine(std::move(line));
  }

  void Measure(TDC& dc) override;
  void Place(int x, int y, int width, int height, int page) override;
  int GetWidth() override;
  int GetHeight(int page) override;
  bool SplitAtPage(int& y, int page, int usableHeight) override;
  bool Draw(TDC& dc, const TRect& paint) override;
  void DrawPage(TDC& dc, int page) override;

  const TRowList& Rows() const { return rows_; }
  int ColumnCount() const { return static_cast<int>(columns_.size()); }
  TTableLine* ColumnLine(int c) const;
  int RowSourceCount() const { return static_cast<int>(sources_.size()); }
  TFieldSource* RowSource(int r) const;
  int RequestCount() const { return static_cast<int>(requests_.size()); }
  const TFieldRequest& Request(int c) const;
  const TCellGrid* Grid() const { return grid_.get(); }
  // The width of column c: its extent, or the report's automatic width.
  int ColumnWidth(int c) const;

 protected:
  // Makes the cell of `request` asked of `source` at (r, c) and stores it.
  TReportCell* MakeTableCell(const TFieldRequest& request, TFieldSource* source, int r,
                             TTableLine* rowLine, int c, TTableLine* columnLine);
  void ResetLayout();
  void FinishMeasure();

  TRowList rows_;
  std::vector<std::unique_ptr<TTableLine>> columns_;
  bool borrowedSources_;
  std::vector<TFieldSource*> sources_;
  std::vector<TFieldRequest> requests_;
  std::unique_ptr<TCellGrid> grid_;
};

// Fields as rows, sources as columns: row r is request r with row line r,
// column c is row source c with column line c.
class TTransposedTable : public TReportTable {
 public:
  using TReportTable::TReportTable;
  void Measure(TDC& dc) override;
};

}  // namespace kt
