#pragma once
// What the model draws and prints through besides one device context: the
// devices that fonts are measured on (the screen, the default printer) and
// the printout a printer asks for pages. platform/qt installs the real
// devices; without them the fixed-metrics devices of fixed_dc.h stand in.

#include <memory>
#include <string>
#include <string_view>

#include "platform/draw.h"

namespace kt {

class TDeviceProvider {
 public:
  virtual ~TDeviceProvider() = default;
  // A context on the whole screen (GetDC(0)); nullptr when there is none.
  virtual std::unique_ptr<TDC> ScreenDC() = 0;
  // An information context of a printer (CreateIC): measures like the
  // printer and knows its page. An empty device name asks for the system's
  // default printer. nullptr when there is no such printer.
  virtual std::unique_ptr<TDC> CreateIC(std::string_view driver, std::string_view device,
                                        std::string_view port) = 0;
  // The height of a maximised window's client area (GetSystemMetrics index 17).
  virtual int FullScreenHeight() = 0;
};

// The installed provider, or the fixed-metrics one.
TDeviceProvider& Devices();
// Installs `provider` (not owned); nullptr goes back to the fixed-metrics one.
// Returns the previous one (nullptr for the fixed-metrics one).
TDeviceProvider* SetDevices(TDeviceProvider* provider);

// The pages of one print job, asked for by a printer. Pages count from 1.
class TPrintout {
 public:
  explicit TPrintout(std::string_view title) : title_(title) {}
  virtual ~TPrintout() = default;
  TPrintout(const TPrintout&) = delete;
  TPrintout& operator=(const TPrintout&) = delete;

  // The document title of the print job.
  const std::string& Title() const { return title_; }
  // Whether the printout asked to be printed in bands. Printers that do not
  // band give every page as one band.
  bool Banding() const { return banding_; }

  virtual void BeginPrinting() {}
  virtual void EndPrinting() {}
  virtual bool HasNextPage(int page) = 0;
  // Draws `band` of `page` (device pixels of a page of `pageSize`);
  // `firstBand` is set for the first band of each page.
  virtual void PrintPage(TDC& dc, int page, TSize pageSize, const TRect& band, unsigned bandFlags,
                         bool firstBand) = 0;

 protected:
  void SetBanding(bool banding) { banding_ = banding; }

 private:
  std::string title_;
  bool banding_ = false;
};

}  // namespace kt
