#pragma once
// Helpers of the report tests: a row's season field, a report's table rows.

#include <utility>
#include <vector>

#include "framework/report/report.h"
#include "framework/report/report_table.h"
#include "framework/stats/field_request.h"

namespace kt::test {

// The season value of field `id` of `row`.
inline TFieldValue SeasonField(TFieldSource* row, int id, int param = 0) {
  TFieldValue v;
  v.ClearValue();
  row->GetField(v, TFieldRequest(sdSeason, id, param));
  return v;
}

// Every (table, row) of a standings-like report after each table's caption
// row and, from the second table on, its spacer.
inline std::vector<std::pair<TReportTable*, int>> EntryRows(TReport& report) {
  std::vector<std::pair<TReportTable*, int>> rows;
  for (int i = 0; i < report.Count(); ++i) {
    auto* table = dynamic_cast<TReportTable*>(report.At(i));
    if (table == nullptr) continue;
    for (int r = i == 0 ? 1 : 2; r < table->RowSourceCount(); ++r) rows.emplace_back(table, r);
  }
  return rows;
}

}  // namespace kt::test
