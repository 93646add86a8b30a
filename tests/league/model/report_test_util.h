#pragma once
// Reading laid-out report tables back in the league report tests, and
// writing report pages as PNG and PDF (also into $KT_REPORT_SHOTS when it
// is set, to look at them).

#include <filesystem>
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

// The report's first printed page at 100 dpi as `name`.png and all its
// pages as `name`.pdf in `dir`; false when one could not be made. Pages
// printed is put into `pages`.
bool WritePages(TReport& report, const std::filesystem::path& dir, const std::string& name,
                int& pages);
// True when the PNG has dark pixels over at least `share` of its rows.
double InkedRowShare(const std::filesystem::path& png);

}  // namespace kt::test
