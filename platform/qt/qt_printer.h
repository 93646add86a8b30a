#pragma once
// Printing: the printer chosen in the print dialog (or the default one),
// a context that measures like it, and the print job that asks a printout
// for its pages with a dialog that can cancel it. Also the devices fonts
// are measured on, and the font chooser.
//
// Without a system printer the printer is the PDF writer: the print dialog
// offers printing to a file, and the default printer writes
// <Documents>/<document title>.pdf, or "<title> (2).pdf" and so on when that
// file exists (an existing file is never replaced).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <QFont>
#include <QPrinter>

#include "platform/draw_ext.h"

class QWidget;

namespace kt {

class TPrinter {
 public:
  TPrinter();
  ~TPrinter();
  TPrinter(const TPrinter&) = delete;
  TPrinter& operator=(const TPrinter&) = delete;

  // The print dialog owned by `owner` (no selection, no page numbers); with
  // `useDefault` the default printer without a dialog. False when the user
  // cancelled or there is no printer.
  bool Setup(QWidget* owner, bool useDefault = false);
  // A context that measures like the chosen printer: its resolution and
  // printable page. REQUIRES: Setup answered true.
  TDC& DC();
  // The printable page in device pixels.
  TSize PageSize() const;
  // Prints the printout's pages from page 1 while it has them, each as one
  // band, with a dialog whose Cancel stops the job. False when cancelled or
  // the job failed.
  bool Print(QWidget* owner, TPrintout& printout);
  // The number of pages the last Print sent.
  int PagesPrinted() const { return pagesPrinted_; }

  QPrinter& Printer() { return *printer_; }

  // Test hooks: the next Setup writes PDF into `path` without a dialog; the
  // next Print cancels before `page` (0: no cancel).
  static void SetNextOutputFile(const std::filesystem::path& path);
  static void SetCancelBeforePage(int page);

 private:
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<TDC> dc_;
  bool toDefaultFile_ = false;
  int pagesPrinted_ = 0;
};

// The screen and printer devices of the toolkit for font measuring.
// Answers the provider installed before.
TDeviceProvider* InstallQtDevices();
// The toolkit's printers for measuring print fonts, beside the screen of the
// provider installed before; the programs install them at start-up (the
// print support loads when a printer is first asked for).
// Answers the provider installed before.
TDeviceProvider* InstallQtPrinters();

// The font chooser. Heights in `font` are on the screen, or on the printer
// of `printerIC` when it is given (printer fonts). True when the user chose;
// `font` then holds the choice.
bool ChooseFontDialog(QWidget* owner, TFontSpec& font, TDC* printerIC);
// Test hook: the next ChooseFontDialog answers `font` (nullopt: cancel)
// without showing a dialog.
void SetNextFontChoice(std::optional<QFont> font);

}  // namespace kt
