#pragma once
// A device-independent bitmap file (the ballpark picture behind the MDI
// children) with its colour table and the palette made from it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw.h"

namespace kt {

inline constexpr std::uint16_t DIB_RGB_COLORS = 0;
inline constexpr std::uint16_t DIB_PAL_COLORS = 1;

class TDib {
 public:
  // Reads `fileName`. A file that cannot be opened, or whose headers are
  // short, leaves an empty picture. A read error in the pixel bits ends the
  // program with run-time error 255.
  void Load(const std::string& fileName);
  bool HasHeader() const { return !header_.empty(); }
  void Clear();

  // The 14-byte file header as read.
  const std::array<std::uint8_t, 14>& FileHeader() const { return fileHeader_; }
  std::uint32_t ColorCount() const { return colorCount_; }
  std::uint16_t ColorUsage() const { return colorUsage_; }
  // The BITMAPINFO in use: the 40-byte header and, for DIB_RGB_COLORS, the
  // RGB colour table; for DIB_PAL_COLORS the 16-bit palette indexes.
  const std::vector<std::uint8_t>& Header() const { return header_; }
  std::uint16_t HeaderSize() const { return static_cast<std::uint16_t>(header_.size()); }
  const std::vector<std::uint8_t>& Bits() const { return bits_; }
  // One entry per colour of the table; empty without a palette.
  const std::vector<TColor>& Palette() const { return palette_; }
  int Width() const;
  int Height() const;
  // The picture as a whole BMP file (headers, RGB colour table, bits).
  std::vector<std::uint8_t> BmpFile() const;

 private:
  std::array<std::uint8_t, 14> fileHeader_{};
  std::uint32_t colorCount_ = 0;
  std::uint16_t colorUsage_ = DIB_RGB_COLORS;
  std::vector<std::uint8_t> header_;
  std::vector<std::uint8_t> rgbHeader_;  // the 40-byte header and the RGB table
  std::vector<std::uint8_t> bits_;
  std::vector<TColor> palette_;
};

}  // namespace kt
