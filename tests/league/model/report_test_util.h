#pragma once
// Reading laid-out report tables back in the league report tests.

#include <string>

namespace kt {
class TReport;
class TReportTable;
}  // namespace kt

namespace kt::test {

// Lays the report out on a fixed-metrics device.
void LayOut(TReport& report);
// The table that is the report's item `index`, nullptr when it is not one.
const TReportTable* TableAt(const TReport& report, int index);
// The column of the table asking for field `id` (with `parameter`), -1 when none.
int ColumnOf(const TReportTable& table, int id, int parameter = 0);
// The text of cell (r, c), "?" when there is no cell.
std::string Cell(const TReportTable& table, int r, int c);
// Every text item's text, one a line.
std::string Texts(const TReport& report);

}  // namespace kt::test
