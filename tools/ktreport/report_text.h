#pragma once
// A statistics report's laid-out rows as plain text: each text item on a
// line, each table row as its cells padded to the widest of its column.

#include <string>

namespace kt {

class TReport;

// Lays `report` out on a fixed-metrics device and answers its text. With
// `rowsPerTable` > 0 at most that many rows that show anything follow each
// table's caption row, and a table that has more says how many of how many
// rows are shown. Nested reports (a table of them) come one by one.
std::string ReportAsText(TReport& report, int rowsPerTable);

}  // namespace kt
