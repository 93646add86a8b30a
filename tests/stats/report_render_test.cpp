// Every report type that is built, for the organization of a played season,
// drawn on printer-sized pages (PNG) and printed to PDF.

#include <filesystem>
#include <fstream>

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include "data/fonts.h"
#include "data/league.h"
#include "data/organization.h"
#include "data/team.h"
#include "framework/report/report_printout.h"
#include "framework/report_window.h"
#include "platform/qt/qt_image_dc.h"
#include "platform/qt/qt_printer.h"
#include "stats/model/stat_report.h"
#include "tests/stats/played_season.h"

namespace kt {
namespace {

class ReportRenderTest : public test::PlayedSeasonTest {};

TEST_F(ReportRenderTest, EveryBuiltTypeDrawsItsPagesAndPrintsToPdf) {
  TOrganization* org = Org();
  QDir().mkpath("/tmp/kt-screens");
  int built = 0;
  for (int type = 1; type <= kReportTypes; ++type) {
    std::unique_ptr<TStatReport> report = MakeStatReport(type, 1, org, true, nullptr);
    EXPECT_EQ(report != nullptr, ReportTypeBuilt(type)) << type;
    if (!report) continue;
    SCOPED_TRACE(report->GetTitle(255));
    ++built;
    const TSize page{850, 1100};
    TQtInfoDC info(page, 100, true);
    const TFontSpec font{"DejaVu Sans", -11};
    report->SetFont(&font);
    report->Measure(info);
    report->Paginate(info);
    ASSERT_GE(report->PageCount(), 1);
    TReportPrintout printout(report.get(), report->GetTitle(255));
    const std::vector<QImage> pages = RenderPrintout(printout, page, 100);
    ASSERT_FALSE(pages.empty());
    pages.front().save(QString("/tmp/kt-screens/stats-type-%1.png").arg(type));

    const std::filesystem::path pdf = dir() / ("type-" + std::to_string(type) + ".pdf");
    TPrinter::SetNextOutputFile(pdf);
    std::unique_ptr<TReport> clone = report->Clone();
    PrintReportWithFont(nullptr, true, clone.get(), TLogFont{});
    std::ifstream in(pdf, std::ios::binary);
    std::string head(4, '\0');
    in.read(head.data(), 4);
    EXPECT_EQ(head, "%PDF");
  }
  EXPECT_GE(built, 9);
}

// Printed with an ordinary font (10 points at 300 dpi), every report type,
// for every level of subject, is no wider than the page: a table wider than
// the page is printed smaller rather than cut.
TEST_F(ReportRenderTest, EveryPrintedReportFitsThePageWidth) {
  TOrganization* org = Org();
  TLogFont ordinary;
  ordinary.faceName = "DejaVu Sans";
  ordinary.height = -42;
  ordinary.weight = 400;
  TPrinter measure;
  TPrinter::SetNextOutputFile(dir() / "measure.pdf");
  ASSERT_TRUE(measure.Setup(nullptr));
  TDC& printerDC = measure.DC();
  const std::vector<TOrgNode*> subjects = {org, org->ListOf(ntLeague)->At(0),
                                           org->TeamById(org->TeamIds().back())};
  QDir().mkpath("/tmp/kt-screens");
  int shrunk = 0;
  for (TOrgNode* subject : subjects)
    for (int type = 1; type <= kReportTypes; ++type) {
      std::unique_ptr<TStatReport> report = MakeStatReport(type, 1, subject, true, nullptr);
      if (!report) continue;
      SCOPED_TRACE(report->GetTitle(255));
      const std::filesystem::path pdf = dir() / ("wide-" + std::to_string(type) + ".pdf");
      TPrinter::SetNextOutputFile(pdf);
      std::unique_ptr<TReport> clone = report->Clone();
      PrintReportWithFont(nullptr, true, clone.get(), ordinary);
      ASSERT_TRUE(std::filesystem::exists(pdf));
      ASSERT_TRUE(clone->Font().has_value());
      EXPECT_LE(clone->Size().cx, clone->UsableWidth(printerDC)) << type;
      EXPECT_GE(clone->PageCount(), 1);
      if (clone->Font()->height != ordinary.height) ++shrunk;
      if (subject == org)
        std::filesystem::copy_file(
            pdf, "/tmp/kt-screens/stats-printed-" + std::to_string(type) + ".pdf",
            std::filesystem::copy_options::overwrite_existing);
    }
  // The wide ones (player pitching, fielding, the summaries) were printed smaller.
  EXPECT_GT(shrunk, 0);
}

}  // namespace
}  // namespace kt
