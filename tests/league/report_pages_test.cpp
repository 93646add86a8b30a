// The league program's report documents printed: the first page to an
// image and every page to PDF (also into $KT_REPORT_SHOTS when it is set,
// to look at them).

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include "data/organization.h"
#include "framework/report/report.h"
#include "framework/report/report_printout.h"
#include "league/model/boxscore_file.h"
#include "league/model/boxscore_report.h"
#include "league/model/schedule_summary_report.h"
#include "platform/qt/qt_image_dc.h"
#include "platform/qt/qt_printer.h"
#include "season/boxscore.h"
#include "season/schedule.h"
#include "tests/league/model/report_test_util.h"
#include "tests/league/model/sample_league.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

// The report's first printed page at 100 dpi as `name`.png and all its
// pages as `name`.pdf in `dir`; false when one could not be made. Pages
// printed is put into `pages`.
bool WritePages(TReport& report, const fs::path& dir, const std::string& name, int& pages) {
  std::unique_ptr<TReport> copy = report.Clone();
  if (!copy) return false;
  const TSize page{850, 1100};
  TFontSpec font{"DejaVu Sans", -11, 400, false, false, false};
  TQtInfoDC info(page, 100, true);
  copy->SetFont(&font);
  copy->Measure(info);
  copy->Paginate(info);
  pages = copy->PageCount();
  if (pages < 1) return false;
  TReportPrintout printout(copy.get(), copy->GetTitle(127));
  std::vector<QImage> images = RenderPrintout(printout, page, 100);
  if (images.empty()) return false;
  std::vector<QImage> first{images.front()};
  if (!SavePngPages(first, dir / name)) return false;

  std::unique_ptr<TReport> print = report.Clone();
  TPrinter printer;
  TPrinter::SetNextOutputFile(dir / (name + ".pdf"));
  if (!printer.Setup(nullptr)) return false;
  // The font in points on the printer, as the program's printer font is.
  TFontSpec printFont = font;
  printFont.height = -(8 * printer.DC().GetDeviceCaps(dcLogPixelsY) / 72);
  print->SetFont(&printFont);
  print->Measure(printer.DC());
  print->Paginate(printer.DC());
  TReportPrintout pdf(print.get(), print->GetTitle(127));
  if (!printer.Print(nullptr, pdf)) return false;

  if (const char* shots = std::getenv("KT_REPORT_SHOTS")) {
    std::error_code ec;
    fs::create_directories(shots, ec);
    fs::copy_file(dir / (name + ".png"), fs::path(shots) / (name + ".png"),
                  fs::copy_options::overwrite_existing, ec);
    fs::copy_file(dir / (name + ".pdf"), fs::path(shots) / (name + ".pdf"),
                  fs::copy_options::overwrite_existing, ec);
  }
  return fs::exists(dir / (name + ".png")) && fs::exists(dir / (name + ".pdf"));
}

// The share of the PNG's rows that have a dark pixel.
double InkedRowShare(const fs::path& png) {
  QImage image(QString::fromStdString(png.string()));
  if (image.isNull() || image.height() == 0) return 0.0;
  int inked = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (QColor(image.pixel(x, y)).lightness() < 128) {
        ++inked;
        break;
      }
  return static_cast<double>(inked) / image.height();
}

class ReportPagesTest : public test::SampleLeagueTest {
 protected:
  void ExpectPages(TReport& report, const std::string& name) {
    int pages = 0;
    ASSERT_TRUE(WritePages(report, dir(), name, pages));
    EXPECT_GE(pages, 1);
    EXPECT_GT(InkedRowShare(dir() / (name + ".png")), 0.2);
    EXPECT_GT(fs::file_size(dir() / (name + ".pdf")), 2000u);
  }
};

TEST_F(ReportPagesTest, Boxscore) {
  const TGameListItem item = FirstGame();
  moxal::TPlayedGame played;
  PlayAndKeep(item, 7, played);
  ASSERT_FALSE(HasFatalFailure());
  std::string error;
  std::unique_ptr<TBoxscore> box =
      ReadScheduledBoxscore(*Org()->Schedule(), item.homeId, item.day, item.gameOfDay, error);
  ASSERT_NE(box, nullptr) << error;
  TBoxscoreReport report(box.release(), true, played.result, item.date, true, item.visitorGameNumber,
                         item.homeGameNumber);
  test::LayOut(report);
  ExpectPages(report, "boxscore");
}

TEST_F(ReportPagesTest, ScheduleSummary) {
  TSchedule& schedule = *Org()->Schedule();
  TScheduleSettings settings;
  schedule.GetSettings(settings);
  settings.SetInterLeague(false);
  schedule.ApplySettings(settings);
  TScheduleSummaryReport report(Org());
  ExpectPages(report, "schedule-summary");
}

}  // namespace
}  // namespace kt
