#include "tools/ktreport/report_text.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "framework/report/report.h"
#include "framework/report/report_cell.h"
#include "framework/report/report_table.h"
#include "framework/report/report_text.h"
#include "framework/report/table_line.h"
#include "platform/fixed_dc.h"

namespace kt {

namespace {

std::string CellText(const TCellGrid& grid, int r, int c) {
  const auto* cell = dynamic_cast<const TCellLayout*>(grid.Cell(r, c));
  return cell == nullptr || cell->Empty() ? std::string() : cell->Text();
}

std::string RowText(const TCellGrid& grid, int r, const std::vector<std::size_t>& widths) {
  std::string line;
  for (int c = 0; c < grid.Columns(); ++c) {
    const std::string text = CellText(grid, r, c);
    const std::size_t pad = widths[static_cast<std::size_t>(c)] - text.size();
    // The first column (names) to the left, figures to the right.
    line += c == 0 ? text + std::string(pad, ' ') : std::string(pad, ' ') + text;
    if (c + 1 < grid.Columns()) line += "  ";
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

void WriteTable(std::ostringstream& os, const TCellGrid& grid, int rowsPerTable) {
  const int rows = grid.Rows();
  std::vector<std::size_t> widths(static_cast<std::size_t>(grid.Columns()), 0);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < grid.Columns(); ++c)
      widths[static_cast<std::size_t>(c)] = std::max(widths[static_cast<std::size_t>(c)], CellText(grid, r, c).size());
  // The caption row, then at most rowsPerTable rows that show anything;
  // when rows are left out, a line says how many of how many are shown.
  std::vector<std::string> lines;
  for (int r = 0; r < rows; ++r) {
    std::string line = RowText(grid, r, widths);
    if (!line.empty()) lines.push_back(std::move(line));
  }
  if (lines.empty()) return;
  const std::size_t body = lines.size() - 1;
  const std::size_t shown =
      rowsPerTable > 0 ? std::min(body, static_cast<std::size_t>(rowsPerTable)) : body;
  for (std::size_t i = 0; i <= shown; ++i) os << lines[i] << "\n";
  if (shown < body) os << "(" << shown << " of " << body << " rows shown)\n";
}

// The items of a laid-out report; a table of nested reports (the leader
// boards' categories side by side) gives each nested report in turn.
void WriteItems(std::ostringstream& os, const TReport& report, int rowsPerTable) {
  for (int i = 0; i < report.Count(); ++i) {
    if (const auto* text = dynamic_cast<const TReportText*>(report.At(i))) {
      if (!text->Text().empty()) os << text->Text() << "\n";
      continue;
    }
    const auto* table = dynamic_cast<const TReportTable*>(report.At(i));
    if (table == nullptr) continue;
    bool nested = false;
    for (int c = 0; c < table->ColumnCount(); ++c) {
      if (const auto* line = dynamic_cast<const TNestedTableLine*>(table->ColumnLine(c))) {
        nested = true;
        if (line->NestedReport() != nullptr) WriteItems(os, *line->NestedReport(), rowsPerTable);
      }
    }
    if (nested) continue;
    if (table->Grid() != nullptr) WriteTable(os, *table->Grid(), rowsPerTable);
    os << "\n";
  }
}

}  // namespace

std::string ReportAsText(TReport& report, int rowsPerTable) {
  TFixedDC dc({1600, 1200}, 96);
  TFontSpec font;
  font.height = -10;
  report.SetFont(&font);
  report.LayoutOnDC(dc);
  std::ostringstream os;
  WriteItems(os, report, rowsPerTable);
  return os.str();
}

}  // namespace kt
