// A DIB file: BITMAPFILEHEADER (14 bytes: "BM", file size u32, two reserved
// u16, bfOffBits u32 = where the pixel bits start), BITMAPINFOHEADER
// (biSize u32 = 40, biWidth i32, biHeight i32, biPlanes u16, biBitCount u16,
// biCompression u32, biSizeImage u32, two resolutions i32, biClrUsed u32,
// biClrImportant u32), the colour table (blue, green, red, 0 per colour),
// then the bits.

#include "framework/dib.h"

#include <cstring>
#include <fstream>

#include "platform/fatal.h"

namespace kt {
namespace {

constexpr std::size_t kInfoHeaderSize = 40;
constexpr std::size_t kReadPiece = 64000;

// Builds the value from single bytes, lowest first, so neither the host's byte order nor the
// alignment of `p` matters: 40, 0, 0, 0 gives 40.
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
void PutU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

void TDib::Clear() {
  fileHeader_ = {};
  colorCount_ = 0;
  colorUsage_ = DIB_RGB_COLORS;
  header_.clear();
  rgbHeader_.clear();
  bits_.clear();
  palette_.clear();
}

// Reads in stages: headers, colour table, pixel bits, palette. header_ stays empty until the table
// is in, and HasHeader, Width, Height and BmpFile go by it, so an early return leaves an empty
// picture.
void TDib::Load(const std::string& fileName) {
  Clear();
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return;
  in.seekg(0, std::ios::end);
  const std::int64_t fileSize = in.tellg();
  in.seekg(0);
  std::uint8_t info[kInfoHeaderSize];
  if (!in.read(reinterpret_cast<char*>(fileHeader_.data()), 14) ||
      !in.read(reinterpret_cast<char*>(info), kInfoHeaderSize)) {
    fileHeader_ = {};
    return;
  }
  const std::uint32_t biSize = U32(info);
  const std::uint16_t bitCount = U16(info + 14);
  const std::uint32_t clrUsed = U32(info + 32);
  std::uint32_t count = 0;
  // A positive biClrUsed wins. Otherwise the depth decides: 8 bits give 256 colours, and a depth
  // not listed here gives no table.
  if (static_cast<std::int32_t>(clrUsed) > 0) count = clrUsed;
  else if (bitCount == 1) count = 2;
  else if (bitCount == 4) count = 16;
  else if (bitCount == 8) count = 256;
  const std::uint32_t offBits = U32(fileHeader_.data() + 10);
  // A table that cannot lie inside the file, or bits that start past its end:
  // not a picture.
  if (biSize < kInfoHeaderSize || count > 65536 || offBits > fileSize ||
      14 + biSize + std::int64_t{count} * 4 > fileSize) {
    fileHeader_ = {};
    return;
  }
  rgbHeader_.assign(kInfoHeaderSize + count * 4, 0);
  std::memcpy(rgbHeader_.data(), info, kInfoHeaderSize);
  // Only the first 40 bytes of a longer header are kept, so biSize is rewritten to match what is
  // stored.
  PutU32(rgbHeader_.data(), kInfoHeaderSize);
  // The table follows the header as long as the file declares it, not the 40 bytes kept.
  in.seekg(14 + biSize);
  if (!in.read(reinterpret_cast<char*>(rgbHeader_.data() + kInfoHeaderSize), count * 4)) {
    Clear();
    return;
  }
  colorCount_ = count;
  colorUsage_ = DIB_RGB_COLORS;
  header_ = rgbHeader_;

  // Everything from bfOffBits to the end of the file is taken as pixel bits; biSizeImage is not
  // consulted.
  bits_.resize(static_cast<std::size_t>(fileSize - offBits));
  in.seekg(offBits);
  for (std::size_t done = 0; done < bits_.size();) {
    // 150000 bytes are read as 64000, 64000 and 22000.
    std::size_t piece = std::min(kReadPiece, bits_.size() - done);
    if (!in.read(reinterpret_cast<char*>(bits_.data() + done), static_cast<std::streamsize>(piece)))
      RunError(255, "picture bits");
    done += piece;
  }

  // With a colour table, header_ is replaced by the DIB_PAL_COLORS form, where each entry is its
  // own 16-bit index, low byte first: entry 300 is stored as 44, 1. rgbHeader_ keeps the real
  // colours, which BmpFile needs.
  if (count > 0) {
    palette_.reserve(count);
    std::vector<std::uint8_t> indexed(kInfoHeaderSize + 2 * count, 0);
    std::memcpy(indexed.data(), info, kInfoHeaderSize);
    PutU32(indexed.data(), kInfoHeaderSize);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint8_t* q = rgbHeader_.data() + kInfoHeaderSize + 4 * i;
      // The file stores blue first, so the bytes are taken in reverse for RGB.
      palette_.push_back(RGB(q[2], q[1], q[0]));
      indexed[kInfoHeaderSize + 2 * i] = static_cast<std::uint8_t>(i & 0xFF);
      indexed[kInfoHeaderSize + 2 * i + 1] = static_cast<std::uint8_t>(i >> 8);
    }
    header_ = std::move(indexed);
    colorUsage_ = DIB_PAL_COLORS;
  }
}

int TDib::Width() const {
  return header_.empty() ? 0 : static_cast<std::int32_t>(U32(header_.data() + 4));
}

// The sign is kept: in the DIB format a negative height marks rows stored from the top down.
int TDib::Height() const {
  return header_.empty() ? 0 : static_cast<std::int32_t>(U32(header_.data() + 8));
}

std::vector<std::uint8_t> TDib::BmpFile() const {
  if (header_.empty()) return {};
  std::vector<std::uint8_t> out(14);
  std::memcpy(out.data(), fileHeader_.data(), 14);
  // Size and offset are computed anew, because the stored header may be shorter than the file's
  // and any gap before the bits is gone. With 256 colours the bits start at 14 + 40 + 1024 = 1078.
  const std::uint32_t offBits = static_cast<std::uint32_t>(14 + rgbHeader_.size());
  PutU32(out.data() + 2, static_cast<std::uint32_t>(offBits + bits_.size()));
  PutU32(out.data() + 10, offBits);
  out.insert(out.end(), rgbHeader_.begin(), rgbHeader_.end());
  out.insert(out.end(), bits_.begin(), bits_.end());
  return out;
}

}  // namespace kt
