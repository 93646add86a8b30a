// Reports drawn through the toolkit: printed to PDF and rendered to PNG.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include <cstdlib>

#include <QApplication>
#include <QFont>
#include <QImage>

#include <gtest/gtest.h>

#include "framework/report/report.h"
#include "framework/report/report_printout.h"
#include "framework/report/report_text.h"
#include "platform/qt/qt_image_dc.h"
#include "platform/qt/qt_printer.h"
#include "tests/support/temp_dir.h"

namespace kt {
namespace {

// A title page and two sections that each start a page: three pages.
class TSectionReport : public TReport {
 public:
  TSectionReport() : TReport("Sections", 0, 0, bsDefault, 0, 0, 5, 2, 1) { Build(); }
  // The title flows onto page 1 and the first text of each section forces a new page, which gives
  // 1 + 2 = 3 pages. The five lines of a section must fit on its page with the fonts used below,
  // or the page counts change.
  void Build() override {
    AddText("Section Report", ikFlow, haCentre);
    for (int section = 2; section <= 3; ++section) {
      AddText("Section " + std::to_string(section), ikNewPage, haLeft);
      for (int line = 1; line <= 5; ++line)
        AddText("Line " + std::to_string(line) + " of section " + std::to_string(section), ikFlow,
                haLeft);
    }
  }

 private:
  // The report takes ownership of the item. Items keep insertion order, so the title is item 0 and
  // the heading of section 2 is item 1.
  void AddText(const std::string& text, TItemKind kind, std::uint8_t align) {
    Insert(std::make_unique<TReportText>(this, TLogBrush{bsDefault, 0, 0}, crDefault, kind, text,
                                         RGB(0, 0, 255), crDefault, crDefault, bmOpaque, crDefault,
                                         rpBottom, tcUnchanged, align, vaCentre, 1.0, 0));
  }
};

// PDF page objects ("/Type /Page", not "/Type /Pages").
int PdfPageCount(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int pages = 0;
  const std::string key = "/Type /Page";
  // The key also matches the start of "/Type /Pages", so the character after it decides. A match
  // at the very end of the data has no such character, which is why the length is tested before
  // the index. The search resumes one past the last hit, or it would find the same one again.
  for (std::size_t at = data.find(key); at != std::string::npos; at = data.find(key, at + 1))
    if (at + key.size() >= data.size() || data[at + key.size()] != 's') ++pages;
  return pages;
}

// Looks at every second pixel in both directions, a quarter of the image, and stops at the first
// that is not opaque white. Marks lying only on odd rows or columns go unseen, so it suits a page
// of text and not a single thin line.
bool HasInk(const QImage& image) {
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) return true;
  return false;
}

class ReportRenderTest : public test::TempDirTest {
 protected:
  static void SetUpTestSuite() {
    // The program's environment normally provides the application object.
    if (!QCoreApplication::instance()) {
      // QApplication keeps references to argc and argv for as long as it lives, so they are static
      // and not locals of this function.
      static int argc = 1;
      static char name[] = "platform_qt_tests";
      static char* argv[] = {name, nullptr};
      ownApp_ = new QApplication(argc, argv);
    }
  }
  // When the application object came from elsewhere ownApp_ is null and the delete does nothing,
  // so a foreign object is left alone.
  static void TearDownTestSuite() {
    delete ownApp_;
    ownApp_ = nullptr;
  }

  // 40 pixels at 300 dpi are 40 * 72 / 300 = 9.6 points.
  TFontSpec font_{"DejaVu Sans", -40, 400, false, false, false};  // about 10 points at 300 dpi
  static inline QApplication* ownApp_ = nullptr;
};

TEST_F(ReportRenderTest, PrintedToPdf) {
  TSectionReport report;
  TPrinter printer;
  const std::filesystem::path pdf = dir() / "report.pdf";
  // Set on the class before Setup, which then prints to this file without asking for a name.
  TPrinter::SetNextOutputFile(pdf);
  ASSERT_TRUE(printer.Setup(nullptr));
  EXPECT_EQ(printer.DC().GetDeviceCaps(dcLogPixelsY), 300);
  EXPECT_EQ(printer.DC().GetDeviceCaps(dcTechnology), dtRasPrinter);
  // The order matters: the font decides the item heights, Measure works them out for this device,
  // and Paginate needs them to place the page breaks.
  report.SetFont(&font_);
  report.Measure(printer.DC());
  report.Paginate(printer.DC());
  ASSERT_EQ(report.PageCount(), 3);
  TReportPrintout printout(&report, report.GetTitle(127));
  ASSERT_TRUE(printer.Print(nullptr, printout));
  EXPECT_EQ(printer.PagesPrinted(), 3);
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
  // Counts the pages in the file itself, so the result does not rest on the printer's own counter
  // alone.
  EXPECT_EQ(PdfPageCount(pdf), 3);
}

TEST_F(ReportRenderTest, CancelledJobStops) {
  TSectionReport report;
  TPrinter printer;
  TPrinter::SetNextOutputFile(dir() / "cancelled.pdf");
  ASSERT_TRUE(printer.Setup(nullptr));
  report.SetFont(&font_);
  report.Measure(printer.DC());
  report.Paginate(printer.DC());
  TReportPrintout printout(&report, "Sections");
  // Page 1 is finished before the cancellation takes hold, so one page is counted and Print
  // reports failure.
  TPrinter::SetCancelBeforePage(2);
  EXPECT_FALSE(printer.Print(nullptr, printout));
  EXPECT_EQ(printer.PagesPrinted(), 1);
}

TEST_F(ReportRenderTest, DefaultPrinterNeverReplacesAFile) {
  // Documents is <HOME>/Documents without a user-dirs.dirs.
  const test::ScopedEnv home("HOME", dir().string());
  // Points to a directory that the test does not create, so no user setting can send the output
  // away from Documents.
  const test::ScopedEnv config("XDG_CONFIG_HOME", (dir() / "config").string());
  const std::filesystem::path docs = dir() / "Documents";
  std::filesystem::create_directories(docs);
  {
    // The temporary stream is destroyed at the end of the statement, so the text is written and
    // the file closed before any printing.
    std::ofstream(docs / "Sections.pdf") << "the user's own file";
    std::ofstream(docs / "Sections (2).pdf") << "an earlier print";
  }
  TSectionReport report;
  std::vector<std::string> made;
  // "Sections.pdf" and "Sections (2).pdf" are taken, so the first job gets (3); the second job
  // finds that one taken as well and gets (4).
  for (int job = 0; job < 2; ++job) {
    TPrinter printer;
    ASSERT_TRUE(printer.Setup(nullptr, true));
    // On a machine with a real default printer no PDF is made, so there would be no file name to
    // check.
    if (printer.Printer().outputFormat() != QPrinter::PdfFormat)
      GTEST_SKIP() << "a system printer is the default";
    report.SetFont(&font_);
    report.Measure(printer.DC());
    report.Paginate(printer.DC());
    TReportPrintout printout(&report, "Sections");
    ASSERT_TRUE(printer.Print(nullptr, printout));
    made.push_back(printer.Printer().outputFileName().toStdString());
  }
  const std::vector<std::string> expected = {(docs / "Sections (3).pdf").string(),
                                             (docs / "Sections (4).pdf").string()};
  EXPECT_EQ(made, expected);
  auto text = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  // The existing files must keep their exact bytes, not merely still exist.
  EXPECT_TRUE(text(docs / "Sections.pdf") == "the user's own file") << "replaced";
  EXPECT_TRUE(text(docs / "Sections (2).pdf") == "an earlier print") << "replaced";
  for (const std::string& path : made) EXPECT_EQ(PdfPageCount(path), 3) << path;
}

TEST_F(ReportRenderTest, RenderedToPng) {
  const TSize page{850, 1100};  // 8.5 x 11 inches at 100 dpi
  TSectionReport report;
  TFontSpec font{"DejaVu Sans", -14, 400, false, false, false};
  // Measured with the same page size and resolution as the rendering below, so the page breaks
  // worked out here fit the images.
  TQtInfoDC info(page, 100, true);
  report.SetFont(&font);
  report.Measure(info);
  report.Paginate(info);
  ASSERT_EQ(report.PageCount(), 3);
  TReportPrintout printout(&report, "Sections");
  std::vector<QImage> pages = RenderPrintout(printout, page, 100);
  ASSERT_EQ(pages.size(), 3u);
  // The path is a stem: a dash, the page number counted from 1 and the extension are added, as in
  // page-1.png.
  ASSERT_TRUE(SavePngPages(pages, dir() / "page"));
  for (int i = 1; i <= 3; ++i) {
    const std::filesystem::path png = dir() / ("page-" + std::to_string(i) + ".png");
    ASSERT_TRUE(std::filesystem::exists(png)) << png;
    // Reads the file back from disk, so this checks what was saved and not the images in memory.
    QImage back(QString::fromStdString(png.string()));
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), QSize(850, 1100));
    EXPECT_TRUE(HasInk(back)) << i;
  }
}

TEST_F(ReportRenderTest, ScreenLayoutScrolledByTheWindowOrigin) {
  TSectionReport report;
  TQtImageDC dc({400, 300}, 96);
  TFontSpec font{"DejaVu Sans", -12, 400, false, false, false};
  report.SetFont(&font);
  report.LayoutOnDC(dc);
  ASSERT_GT(report.Size().cy, 0);
  // Item backgrounds are white, frames black: scrolled down by the first
  // item's height, the second item's frame is at the top of the device.
  const int second = report.At(1)->Rect().top;
  // The origin maps logical row second to device row 0. If the first item were 20 high, the frame
  // at logical row 20 would land on the top row of the image.
  dc.SetWindowOrg({0, second});
  report.Draw(dc, TRect{0, 0, 400, 300});
  QImage image = dc.TakeImage();
  EXPECT_EQ(image.pixel(2, 0), qRgb(0, 0, 0));
  EXPECT_TRUE(HasInk(image));
}

TEST_F(ReportRenderTest, DevicesForFontMeasuring) {
  // The devices are installed for the whole process; the reset at the end keeps them from reaching
  // later tests.
  InstallQtDevices();
  std::unique_ptr<TDC> screen = Devices().ScreenDC();
  ASSERT_NE(screen, nullptr);
  EXPECT_GT(screen->GetDeviceCaps(dcLogPixelsY), 0);
  EXPECT_GT(Devices().FullScreenHeight(), 0);
  std::unique_ptr<TDC> printerIC = Devices().CreateIC("", "", "");
  ASSERT_NE(printerIC, nullptr);
  EXPECT_EQ(printerIC->GetDeviceCaps(dcTechnology), dtRasPrinter);
  EXPECT_GT(printerIC->GetDeviceCaps(dcVertRes), 1000);
  // An unknown printer gives null and not some default device.
  EXPECT_EQ(Devices().CreateIC("", "No Such Printer", ""), nullptr);

  TFontSpec chosen;
  SetNextFontChoice(QFont("DejaVu Sans", 10));
  ASSERT_TRUE(ChooseFontDialog(nullptr, chosen, printerIC.get()));
  const int dpi = printerIC->GetDeviceCaps(dcLogPixelsY);
  // Ten points are 100 tenths and an inch has 720, so at 300 dpi 100 * 300 / 720 = 41.67, which
  // rounds to 42 and is stored as -42. The minus sign marks a character height, as in Windows
  // fonts.
  EXPECT_EQ(chosen.height, -static_cast<int>(std::lround(100.0 * dpi / 720.0)));
  // Stands for a dialog that the user cancels.
  SetNextFontChoice(std::nullopt);
  EXPECT_FALSE(ChooseFontDialog(nullptr, chosen, nullptr));
  SetDevices(nullptr);
}

}  // namespace
}  // namespace kt
