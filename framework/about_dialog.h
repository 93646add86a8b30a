#pragma once
// The about box of the three programs: product name and version, then a
// small report on memory and the display.

#include <cstdint>
#include <string>
#include <string_view>

#include "data/fonts.h"
#include "framework/help_dialog.h"

namespace kt {

class TAboutDialog : public THelpDialog {
 public:
  TAboutDialog(TWindow* parent, std::string_view productName, std::string_view version,
               std::string_view helpFile);
  void SetupWindow() override;

 private:
  std::string productName_;
  std::string version_;
};

// The program's heap: segments taken from the system, their bytes and the
// bytes free in them (from the C library's allocator statistics).
void GetHeapBlockStats(std::uint32_t& blocks, std::uint32_t& allocated, std::uint32_t& free);
// Available physical memory in bytes.
std::uint64_t GetFreeSpace(int flags);
// Percent free: 0 the lower of the other two, 1 file handles of the
// process, 2 physical memory.
int GetFreeSystemResources(int which);

// The texts of ids 400 to 405 for the display facts: the driver version
// (hundredths, six characters with two decimals), technology, "WxH", the
// colour count ("/" and the palette size when there is one), raster and
// DIB abilities.
struct TDisplayTexts {
  std::string version, technology, resolution, colors, raster, dib;
};
TDisplayTexts DisplayTexts(const TDeviceCapsInfo& info, int bitsPerPixel);

}  // namespace kt
