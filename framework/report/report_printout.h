#pragma once
// TReportPrintout: a measured and paginated report as the pages of a print job.

#include <string_view>

#include "platform/draw_ext.h"

namespace kt {

class TReport;

class TReportPrintout : public TPrintout {
 public:
  // `report` is not owned. REQUIRES: the report is measured and paginated
  // on the printer's context.
  TReportPrintout(TReport* report, std::string_view title);

  bool HasNextPage(int page) override;
  void PrintPage(TDC& dc, int page, TSize pageSize, const TRect& band, unsigned bandFlags,
                 bool firstBand) override;

  TReport* Report() const { return report_; }

 private:
  TReport* report_;
};

}  // namespace kt
