/*
 * Reads a report's tables and texts back as plain strings. LayOut comes first: it gives the report
 * a font and measures it on a fixed 1600 by 1200 device. After that TableAt, ColumnOf and Cell
 * lead from an item index through a field id to a cell's text.
 */
#include "tests/league/model/report_test_util.h"

#include <sstream>

#include "framework/report/report.h"
#include "framework/report/report_cell.h"
#include "framework/report/report_table.h"
#include "framework/report/report_text.h"
#include "platform/fixed_dc.h"

namespace kt::test {

void LayOut(TReport& report) {
  TFixedDC dc({1600, 1200}, 96);
  TFontSpec font;
  font.height = -10;
  report.SetFont(&font);
  report.LayoutOnDC(dc);
}

const TReportTable* TableAt(const TReport& report, int index) {
  if (index < 0 || index >= report.Count()) return nullptr;
  return dynamic_cast<const TReportTable*>(report.At(index));
}

int ColumnOf(const TReportTable& table, int id, int parameter) {
  for (int c = 0; c < table.RequestCount(); ++c)
    if (table.Request(c).fieldId == id && table.Request(c).parameter == parameter) return c;
  return -1;
}

std::string Cell(const TReportTable& table, int r, int c) {
  // A column of -1, ColumnOf's answer for a field not found, ends here as "?", which a test can
  // tell apart from the "" of an empty cell.
  if (table.Grid() == nullptr || c < 0) return "?";
  const auto* cell = dynamic_cast<const TCellLayout*>(table.Grid()->Cell(r, c));
  if (cell == nullptr) return "?";
  return cell->Empty() ? "" : cell->Text();
}

std::string Texts(const TReport& report) {
  std::ostringstream os;
  for (int i = 0; i < report.Count(); ++i)
    if (const auto* text = dynamic_cast<const TReportText*>(report.At(i)))
      os << text->Text() << "\n";
  return os.str();
}

}  // namespace kt::test
