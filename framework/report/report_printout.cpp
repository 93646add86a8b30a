/*
 * Hands each page of a print job to the report, along with the page size and whether this is the
 * first band; a null report has no pages and draws nothing.
 */
#include "framework/report/report_printout.h"

#include "framework/report/report.h"

namespace kt {

TReportPrintout::TReportPrintout(TReport* report, std::string_view title)
    : TPrintout(title), report_(report) {
  SetBanding(true);
}

bool TReportPrintout::HasNextPage(int page) { return report_ && page <= report_->PageCount(); }

void TReportPrintout::PrintPage(TDC& dc, int page, TSize pageSize, const TRect&, unsigned,
                                bool firstBand) {
  if (report_) report_->PrintPage(dc, page, pageSize.cx, pageSize.cy, firstBand);
}

}  // namespace kt
