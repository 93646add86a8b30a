#include "tests/league/model/report_test_util.h"

#include <cstdlib>
#include <sstream>

#include <QColor>
#include <QImage>

#include "framework/report/report.h"
#include "framework/report/report_cell.h"
#include "framework/report/report_printout.h"
#include "framework/report/report_table.h"
#include "framework/report/report_text.h"
#include "platform/fixed_dc.h"
#include "platform/qt/qt_image_dc.h"
#include "platform/qt/qt_printer.h"

namespace kt::test {

namespace fs = std::filesystem;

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

}  // namespace kt::test
