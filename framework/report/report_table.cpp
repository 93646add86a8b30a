/*
 * Builds a table of cells from row sources and column requests, then measures, paginates, places
 * and draws it. Measure discards the old grid, lets cells stretch their row and column lines, and
 * sums those lines into the table size. SplitAtPage gives rows their page range, Place turns
 * extents into positions for the rows of one page, and the drawing methods work from the result.
 * Measure must come before Place, and Place before Draw, whose row search relies on positions in
 * ascending order.
 */
#include "framework/report/report_table.h"

#include <algorithm>

#include "framework/report/report.h"
#include "platform/fatal.h"

namespace kt {

TTableLine* TRowList::At(int index) const {
  if (index < 0 || index >= Count()) RunError(213, "row list");
  return lines_[static_cast<std::size_t>(index)].get();
}

bool TRowList::Search(int position, int& index) const {
  // A binary search, so positions must ascend: with rows at 0, 20 and 40, key 30 yields index 2
  // and false.
  auto it = std::lower_bound(lines_.begin(), lines_.end(), position,
                             [](const std::unique_ptr<TTableLine>& line, int key) {
                               return static_cast<long>(line->Position()) < static_cast<long>(key);
                             });
  index = static_cast<int>(it - lines_.begin());
  return it != lines_.end() && (*it)->Position() == position;
}

TReportTable::TReportTable(TReport* report, TLogBrush background, TColor frameColor,
                           TItemKind kind, int rowCount, int columnCount, bool borrowedSources)
    : TReportItem(report, background, frameColor, kind, true), borrowedSources_(borrowedSources) {
  // The counts only reserve room; negative ones become 0, since the cast to size_t would make them
  // huge.
  sources_.reserve(static_cast<std::size_t>(std::max(rowCount, 0)));
  requests_.reserve(static_cast<std::size_t>(std::max(columnCount, 0)));
  columns_.reserve(static_cast<std::size_t>(std::max(columnCount, 0)));
}

TReportTable::~TReportTable() {
  // Nested cells point to reports owned by the lines, so the cells go first, while the lines still
  // exist.
  grid_.reset();
  if (!borrowedSources_)
    for (TFieldSource* source : sources_) delete source;
}

void TReportTable::AddRowSource(TFieldSource* source) { sources_.push_back(source); }

void TReportTable::AddRowLine(std::unique_ptr<TTableLine> line) { rows_.Add(std::move(line)); }

TTableLine* TReportTable::ColumnLine(int c) const {
  if (c < 0 || c >= ColumnCount()) RunError(213, "column lines");
  return columns_[static_cast<std::size_t>(c)].get();
}

TFieldSource* TReportTable::RowSource(int r) const {
  if (r < 0 || r >= RowSourceCount()) RunError(213, "row sources");
  return sources_[static_cast<std::size_t>(r)];
}

const TFieldRequest& TReportTable::Request(int c) const {
  if (c < 0 || c >= RequestCount()) RunError(213, "column requests");
  return requests_[static_cast<std::size_t>(c)];
}

int TReportTable::ColumnWidth(int c) const {
  const TTableLine* line = columns_[static_cast<std::size_t>(c)].get();
  if (!line) return 0;
  // A negative width is a code that the report turns into an automatic width; from 0 up, the
  // measured extent counts.
  return line->Width() >= 0 ? line->Extent() : report_->AutoColumnWidth(line->Width());
}

TReportCell* TReportTable::MakeTableCell(const TFieldRequest& request, TFieldSource* source, int r,
                                         TTableLine* rowLine, int c, TTableLine* columnLine) {
  // Works on a copy, because the same request is put to other sources too and must keep its sdNone
  // for them.
  TFieldRequest asked = request;
  if (request.sourceOfData == sdNone && source->DefaultSource() != sdNone)
    asked.sourceOfData = source->DefaultSource();
  TFieldValue value;
  value.ClearValue();
  source->GetField(value, asked);
  std::unique_ptr<TReportCell> cell = columnLine->MakeCell(value, rowLine);
  // Taken before the move empties the unique_ptr; it is null when the column line makes no cell,
  // and the callers then skip measuring.
  TReportCell* stored = cell.get();
  grid_->SetCell(r, c, std::move(cell));
  return stored;
}

void TReportTable::ResetLayout() {
  // Page ranges belong to one pagination: a table measured again (printed
  // twice, or shown after printing) starts without them.
  for (int r = 0; r < rows_.Count(); ++r)
    if (TTableLine* line = rows_.At(r)) {
      line->ClearExtent();
      line->SetFirstPage(0);
      line->SetLastPage(0);
    }
  for (auto& line : columns_)
    if (line) line->ClearExtent();
  grid_.reset();
  grid_ = std::make_unique<TCellGrid>(rows_.Count(), ColumnCount());
}

void TReportTable::FinishMeasure() {
  int width = 0;
  for (int c = 0; c < ColumnCount(); ++c) width += ColumnWidth(c);
  int height = 0;
  for (int r = 0; r < rows_.Count(); ++r) height += rows_.At(r)->Extent();
  rect_ = {0, 0, width, height};
}

void TReportTable::Measure(TDC& dc) {
  ResetLayout();
  for (int r = 0; r < RowSourceCount(); ++r) {
    TFieldSource* source = sources_[static_cast<std::size_t>(r)];
    if (!source) continue;
    TTableLine* rowLine = rows_.At(r);
    for (int c = 0; c < ColumnCount(); ++c) {
      TTableLine* columnLine = columns_[static_cast<std::size_t>(c)].get();
      if (!columnLine) continue;
      if (TReportCell* cell = MakeTableCell(Request(c), source, r, rowLine, c, columnLine))
        cell->Measure(dc, *report_, rowLine, columnLine);
    }
  }
  // Has to follow the loops, since measuring a cell can still extend its lines.
  FinishMeasure();
}

void TTransposedTable::Measure(TDC& dc) {
  ResetLayout();
  for (int r = 0; r < RequestCount(); ++r) {
    TTableLine* rowLine = rows_.At(r);
    for (int c = 0; c < ColumnCount(); ++c) {
      TTableLine* columnLine = columns_[static_cast<std::size_t>(c)].get();
      if (!columnLine) continue;
      // Here the column picks the source and the row picks the request, so a null source empties a
      // column instead of a row.
      TFieldSource* source = RowSource(c);
      if (!source) continue;
      if (TReportCell* cell = MakeTableCell(requests_[static_cast<std::size_t>(r)], source, r,
                                            rowLine, c, columnLine))
        cell->Measure(dc, *report_, rowLine, columnLine);
    }
  }
  FinishMeasure();
}

int TReportTable::GetWidth() {
  int width = 0;
  for (int c = 0; c < ColumnCount(); ++c) width += ColumnWidth(c);
  return width;
}

int TReportTable::GetHeight(int page) {
  int height = 0;
  for (int r = 0; r < rows_.Count(); ++r)
    if (rows_.At(r)->OnPage(page)) height += rows_.At(r)->Extent();
  return height;
}

void TReportTable::Place(int x, int y, int width, int, int page) {
  // Read before rect_ is overwritten, so placing again for another page keeps the full measured
  // height.
  const int measuredHeight = rect_.Height();
  rect_ = {x, y, x + width, y + measuredHeight};
  if (!grid_) RunError(210, "table placed before it was measured");
  int rowY = rect_.top;
  for (int r = 0; r < rows_.Count(); ++r) {
    TTableLine* row = rows_.At(r);
    if (!row->OnPage(page)) continue;
    row->SetPosition(rowY);
    int columnX = rect_.left;
    for (int c = 0; c < ColumnCount(); ++c) {
      TTableLine* column = columns_[static_cast<std::size_t>(c)].get();
      if (column) column->SetPosition(columnX);
      const int w = ColumnWidth(c);
      if (TReportCell* cell = grid_->Cell(r, c)) cell->Place(columnX, rowY, w, row->Extent());
      columnX += w;
    }
    rowY += row->Extent();
  }
}

// Example with usableHeight 100, y 10, a flagged heading of 20 and rows of 50 and 40: the first
// page takes the heading and the 50, reaching 80; the 40 would make 120, so y becomes 80 and the
// result is false. On the next page, again from 10, the heading is counted once more, the 50 is
// skipped and the 40 ends at 70, giving true.
bool TReportTable::SplitAtPage(int& y, int page, int usableHeight) {
  int cy = y;
  bool placedAny = false;
  for (int r = 0; r < rows_.Count(); ++r) {
    TTableLine* row = rows_.At(r);
    const bool hasPage = row->Paginated();
    const bool repeated = hasPage && row->Flags() != 0;
    if (hasPage && !repeated) continue;  // on an earlier page
    // Reaching usableHeight exactly already counts as not fitting.
    if (cy + row->Extent() >= usableHeight) {
      // What does not fit on a fresh page never will: a repeated row is
      // left out, any other row goes on this page, cut at its bottom.
      const bool freshPage = y <= report_->BodyTop() && !placedAny;
      if (!freshPage) {
        y = cy;
        return false;
      }
      if (repeated) continue;
    }
    cy += row->Extent();
    if (!repeated) {
      row->SetFirstPage(page);
      // Repeated rows do not count here, so a page that holds only repeated headings is still
      // fresh, and an oversized row is forced onto it rather than put off forever.
      placedAny = true;
    }
    row->SetLastPage(page);
  }
  y = cy;
  return true;
}

bool TReportTable::Draw(TDC& dc, const TRect& paint) {
  if (!DrawFrame(dc, paint)) return false;
  if (grid_ && rows_.Count() > 0) {
    const TRect logical = dc.DPtoLP(paint);
    int first = 0;
    // Without an exact hit the row before may reach into the area: with rows at 0, 20 and 40 and a
    // top of 30, index 2 steps back to the row at 20.
    if (!rows_.Search(logical.top, first)) first = std::max(0, first - 1);
    for (int r = first; r < rows_.Count(); ++r) {
      TTableLine* row = rows_.At(r);
      const TRect band{rect_.left, row->Position(), rect_.right, row->Position() + row->Extent()};
      if (!RectsMeet(band, logical)) break;
      for (int c = 0; c < ColumnCount(); ++c)
        if (TReportCell* cell = grid_->Cell(r, c)) cell->Draw(dc, paint);
    }
  }
  // Cells reach up to the table's edges and may cover the frame drawn before them, so it is drawn
  // again.
  if (FrameBrush()) dc.FrameRect(rect_, *FrameBrush());
  return true;
}

void TReportTable::DrawPage(TDC& dc, int page) {
  DrawFramePage(dc, page);
  if (!grid_) return;
  for (int r = 0; r < rows_.Count(); ++r) {
    if (!rows_.At(r)->OnPage(page)) continue;
    for (int c = 0; c < ColumnCount(); ++c)
      if (TReportCell* cell = grid_->Cell(r, c)) cell->DrawPage(dc, *report_, page);
  }
}

}  // namespace kt
