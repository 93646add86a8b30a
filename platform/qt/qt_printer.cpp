/*
 * Chooses a printer, measures like it, runs print jobs on it and supplies the devices that fonts
 * are measured on. Setup picks the QPrinter, DC and PageSize describe its page, and Print pulls
 * pages from the printout through one painter, so Setup must have answered true first. Without a
 * system printer a PDF writer takes its place and Print finds a new file name for it. The
 * file-level variables hold one-shot answers left by the test hooks for a later dialog or job.
 */
#include "platform/qt/qt_printer.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFontDialog>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>

#include "platform/fixed_dc.h"
#include "platform/profile.h"
#include "platform/qt/ansi_text.h"
#include "platform/qt/qt_image_dc.h"

namespace kt {

namespace {

constexpr int kPdfResolution = 300;

std::optional<std::filesystem::path> nextOutputFile;
int cancelBeforePage = 0;
// Kept apart from nextFontChoice because an empty choice is itself an answer: cancel.
bool fontChoiceSet = false;
std::optional<QFont> nextFontChoice;

std::unique_ptr<QPrinter> PdfPrinter() {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setResolution(kPdfResolution);
  return printer;
}

// The printer for a device name: a system printer by that name, the
// system's default for an empty name, else (no system printer) the PDF
// writer. nullptr for a name no printer has.
std::unique_ptr<QPrinter> PrinterNamed(std::string_view device) {
  if (!device.empty()) {
    QPrinterInfo info = QPrinterInfo::printerInfo(FromAnsi(device));
    if (info.isNull()) return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  }
  QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (!info.isNull()) return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  return PdfPrinter();
}

// The device name of [windows] device= in WIN.INI ("name,driver,port").
std::string DefaultDeviceName() {
  // Without an entry the default ",," gives an empty name, which PrinterNamed takes as the
  // system's default; "Laser,drv,LPT1:" gives "Laser".
  std::string line = GetPrivateProfileString("windows", "device", ",,", 127, "WIN.INI");
  std::string name = line.substr(0, line.find(','));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name;
}

// A file name made of the title's letters, digits, blanks, '-' and '_'.
std::string SafeFileName(const std::string& title) {
  // Slashes and dots are dropped, so the title stays one name inside the directory: "Q1/2: Sales."
  // becomes "Q12 Sales".
  std::string name;
  for (char c : title) {
    // isalnum is undefined for a negative char, so the byte is made unsigned first.
    unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == ' ' || c == '-' || c == '_') name.push_back(c);
  }
  while (!name.empty() && name.front() == ' ') name.erase(name.begin());
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name.empty() ? std::string("Report") : name;
}

// <dir>/<name>.pdf, or "<name> (2).pdf", "<name> (3).pdf"... when the name
// is taken: an existing file is never replaced. The file is made (empty) at
// once so that nothing else takes the name. Empty when none can be made.
std::filesystem::path NewPdfFile(const std::filesystem::path& dir, const std::string& name) {
  for (int n = 1; n < 10000; ++n) {
    const std::filesystem::path path =
        dir / (name + (n == 1 ? std::string() : " (" + std::to_string(n) + ")") + ".pdf");
    // O_EXCL makes the test for an existing file and its creation one step, so two jobs cannot
    // take the same name.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      ::close(fd);
      return path;
    }
    // Only a taken name is worth another number; a missing directory would fail for each one.
    if (errno != EEXIST) return {};
  }
  return {};
}

class TQtDevices : public TDeviceProvider {
 public:
  std::unique_ptr<TDC> ScreenDC() override {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return nullptr;
    QSize size = screen->size();
    return std::make_unique<TQtInfoDC>(TSize{size.width(), size.height()},
                                       static_cast<int>(std::lround(screen->logicalDotsPerInchY())),
                                       false);
  }

  std::unique_ptr<TDC> CreateIC(std::string_view, std::string_view device,
                                std::string_view) override {
    std::unique_ptr<QPrinter> printer = PrinterNamed(device);
    if (!printer) return nullptr;
    // Only the size and resolution are passed on, so the QPrinter may go when this returns.
    return std::make_unique<TQtInfoDC>(TSize{printer->width(), printer->height()},
                                       printer->resolution(), true);
  }

  int FullScreenHeight() override {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 460;
    int caption = 20;
    // Widget styles need a QApplication; without one the fixed caption height stays.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
      caption = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    return screen->availableGeometry().height() - caption;
  }
};

// The toolkit's printers beside the screen of the provider installed before
// (the fixed-metrics one when none was).
class TQtPrinterDevices : public TDeviceProvider {
 public:
  // Not owned, so it must outlive this object; null lets fixed_ answer for the screen.
  TDeviceProvider* screen = nullptr;

  std::unique_ptr<TDC> ScreenDC() override { return Screen().ScreenDC(); }
  std::unique_ptr<TDC> CreateIC(std::string_view driver, std::string_view device,
                                std::string_view port) override {
    return printers_.CreateIC(driver, device, port);
  }
  int FullScreenHeight() override { return Screen().FullScreenHeight(); }

 private:
  TDeviceProvider& Screen() { return screen ? *screen : fixed_; }

  TQtDevices printers_;
  TFixedDeviceProvider fixed_;
};

}  // namespace

TPrinter::TPrinter() = default;
TPrinter::~TPrinter() = default;

void TPrinter::SetNextOutputFile(const std::filesystem::path& path) { nextOutputFile = path; }
void TPrinter::SetCancelBeforePage(int page) { cancelBeforePage = page; }

bool TPrinter::Setup(QWidget* owner, bool useDefault) {
  // The old context measures the previous printer; DC builds a new one on demand.
  dc_.reset();
  toDefaultFile_ = false;
  if (nextOutputFile) {
    printer_ = PdfPrinter();
    printer_->setOutputFileName(QString::fromStdString(nextOutputFile->string()));
    nextOutputFile.reset();
    return true;
  }
  if (useDefault) {
    printer_ = PrinterNamed(DefaultDeviceName());
    if (!printer_) return false;
    // PDF output here means the fallback writer, which has no file name yet, so Print must make
    // one.
    toDefaultFile_ = printer_->outputFormat() == QPrinter::PdfFormat;
    return true;
  }
  printer_ = PrinterNamed({});
  QPrintDialog dialog(printer_.get(), owner);
  dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
  if (dialog.exec() != QDialog::Accepted) {
    // Cancelling leaves no printer at all, so a Print after it answers false.
    printer_.reset();
    return false;
  }
  return true;
}

TSize TPrinter::PageSize() const {
  if (!printer_) return {};
  return {printer_->width(), printer_->height()};
}

TDC& TPrinter::DC() {
  // Built on first use and kept until the next Setup, which ends the life of the returned
  // reference.
  if (!dc_) dc_ = std::make_unique<TQtInfoDC>(PageSize(), printer_ ? printer_->resolution() : 96, true);
  return *dc_;
}

bool TPrinter::Print(QWidget* owner, TPrintout& printout) {
  pagesPrinted_ = 0;
  if (!printer_) return false;
  printer_->setDocName(FromAnsi(printout.Title()));
  std::filesystem::path madeFile;
  if (toDefaultFile_) {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
    madeFile = NewPdfFile(QFile::encodeName(dir).toStdString(), SafeFileName(printout.Title()));
    if (madeFile.empty()) return false;
    // The name must be in place before painter.begin starts the job.
    printer_->setOutputFileName(QFile::decodeName(madeFile.c_str()));
  }
  // A job that fails or is cancelled leaves no file of its own behind.
  auto dropMadeFile = [&madeFile] {
    // The error_code form keeps a failed removal from throwing; madeFile is empty when the user or
    // a hook named the file, and that file stays.
    std::error_code ec;
    if (!madeFile.empty()) std::filesystem::remove(madeFile, ec);
  };
  const TSize pageSize = PageSize();
  QPainter painter;
  if (!painter.begin(printer_.get())) {
    dropMadeFile();
    return false;
  }

  std::unique_ptr<QProgressDialog> progress;
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    // The page count is not known beforehand, so the range 0 to 0 shows a busy bar.
    progress = std::make_unique<QProgressDialog>(
        QCoreApplication::translate("print", "Printing %1").arg(FromAnsi(printout.Title())),
        QCoreApplication::translate("print", "Cancel"), 0, 0, owner);
    // Events are handled between pages, so the owner must be kept from taking input during the
    // job.
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(500);
  }

  bool cancelled = false;
  {
    // The context draws through painter, so its block closes before painter.end().
    TQtDC dc(&painter, TFontSpec{});
    printout.BeginPrinting();
    for (int page = 1; printout.HasNextPage(page); ++page) {
      // Lets the dialog appear and a click on Cancel arrive, as no event loop runs here.
      if (progress) QCoreApplication::processEvents();
      // With cancelBeforePage at 3, pages 1 and 2 are printed, the loop stops at 3 and
      // pagesPrinted_ stays 2.
      if ((progress && progress->wasCanceled()) || (cancelBeforePage && page >= cancelBeforePage)) {
        cancelled = true;
        break;
      }
      // painter.begin has already opened the first page; a call for page 1 would leave it blank.
      if (page > 1) printer_->newPage();
      printout.PrintPage(dc, page, pageSize, TRect{0, 0, pageSize.cx, pageSize.cy}, 0, true);
      ++pagesPrinted_;
    }
    // Runs after a cancel too, so each BeginPrinting has its EndPrinting.
    printout.EndPrinting();
  }
  cancelBeforePage = 0;
  if (cancelled) {
    // Aborting comes before the painter ends, since a normal end would complete the job.
    printer_->abort();
    painter.end();
    dropMadeFile();
    return false;
  }
  if (!painter.end()) {
    dropMadeFile();
    return false;
  }
  return true;
}

TDeviceProvider* InstallQtDevices() {
  static TQtDevices devices;
  return SetDevices(&devices);
}

TDeviceProvider* InstallQtPrinters() {
  static TQtPrinterDevices devices;
  TDeviceProvider* previous = SetDevices(&devices);
  // A second call gets this same object back as the previous provider; storing it would make
  // Screen() call itself without end.
  if (previous != &devices) devices.screen = previous;
  return previous;
}

void SetNextFontChoice(std::optional<QFont> font) {
  fontChoiceSet = true;
  nextFontChoice = std::move(font);
}

bool ChooseFontDialog(QWidget* owner, TFontSpec& font, TDC* printerIC) {
  QScreen* screen = QGuiApplication::primaryScreen();
  const double screenDpi = screen ? screen->logicalDotsPerInchY() : 96.0;
  const int printerDpi = printerIC ? printerIC->GetDeviceCaps(dcLogPixelsY) : 0;

  QFont initial = ToQFont(font);
  // Shows a printer height as points, to a tenth: -50 at 300 dpi is 50 * 720 / 300 = 120 tenths,
  // or 12 points.
  if (printerIC && printerDpi > 0 && font.height != 0)
    initial.setPointSizeF(std::lround(std::abs(font.height) * 720.0 / printerDpi) / 10.0);

  bool ok = false;
  QFont chosen;
  if (fontChoiceSet) {
    fontChoiceSet = false;
    ok = nextFontChoice.has_value();
    if (ok) chosen = *nextFontChoice;
  } else {
    chosen = QFontDialog::getFont(&ok, initial, owner);
  }
  if (!ok) return false;

  double points = chosen.pointSizeF();
  // A font sized in pixels reports -1 points, so its size is worked out from the screen
  // resolution.
  if (points <= 0) points = chosen.pixelSize() * 72.0 / screenDpi;
  const double dpi = printerIC && printerDpi > 0 ? printerDpi : screenDpi;
  font.faceName = ToAnsi(chosen.family());
  // Rounds to tenths of a point, then to device units: 12 points give -50 at 300 dpi and -16 at
  // 96. The minus sign marks a character height, as in Windows fonts.
  font.height = -static_cast<int>(std::lround(std::lround(points * 10.0) * dpi / 720.0));
  font.weight = chosen.weight();
  font.italic = chosen.italic();
  font.underline = chosen.underline();
  font.strikeOut = chosen.strikeOut();
  return true;
}

}  // namespace kt
