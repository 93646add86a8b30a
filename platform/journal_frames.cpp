/*
 * Decodes journal bytes into changes and supplies the checksum, byte writers and path helpers of
 * that format. ParseLog walks a log from its start and passes each frame to ParseFrame, which
 * checks both magics, the length and the CRC before it decodes a change. Decoded writes point into
 * the caller's buffer, so it must outlive them.
 */
#include "platform/journal_frames.h"

#include <sys/stat.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/binary.h"

namespace kt::journal_detail {
namespace fs = std::filesystem;

namespace {

// CRC-32 (IEEE), eight bytes a step.
struct CrcTables {
  // t[s][b] is the contribution of byte b followed by s zero bytes, which lets eight lookups be
  // xored into one step.
  std::array<std::array<std::uint32_t, 256>, 8> t{};
  CrcTables() {
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[0][i] = c;
    }
    // t[0] must be complete first, as every higher table looks up arbitrary bytes in it.
    for (std::uint32_t i = 0; i < 256; ++i)
      for (int s = 1; s < 8; ++s) t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFF];
  }
};

}  // namespace

std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
  static const CrcTables tables;
  const auto& t = tables.t;
  std::uint32_t c = 0xFFFFFFFFu;
  while (n >= 8) {
    // The running CRC overlaps just the first four bytes. The first byte has seven more behind it
    // in the step, hence t[7].
    std::uint32_t lo = LoadU32(p) ^ c;
    std::uint32_t hi = LoadU32(p + 4);
    c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
        t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
    p += 8;
    n -= 8;
  }
  while (n--) c = t[0][(c ^ *p++) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void PutU16(std::vector<std::uint8_t>& v, std::uint16_t x) {
  v.push_back(static_cast<std::uint8_t>(x));
  v.push_back(static_cast<std::uint8_t>(x >> 8));
}
void PutU32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}
void PutU64(std::vector<std::uint8_t>& v, std::uint64_t x) {
  for (int i = 0; i < 8; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}
void PutText(std::vector<std::uint8_t>& v, const std::string& s) {
  PutU16(v, static_cast<std::uint16_t>(s.size()));
  v.insert(v.end(), s.begin(), s.end());
}

// Refuses "..", even where the path would stay inside ("a/../b"), and a trailing '/', which yields
// an empty last part.
bool SafeRelative(const std::string& rel) {
  if (rel.empty() || rel.size() > 4096) return false;
  fs::path p(rel);
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  for (const auto& part : p) {
    if (part == ".." || part.empty()) return false;
  }
  // A NUL would end the name early in C calls, so another path than the checked one would be used.
  return rel.find('\0') == std::string::npos;
}

bool Identity(const std::string& path, std::uint64_t& inode, std::uint64_t& size) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return false;
  inode = st.st_ino;
  size = static_cast<std::uint64_t>(st.st_size);
  return true;
}

std::string Join(const std::string& dir, const std::string& rel) {
  return (fs::path(dir) / rel).string();
}

std::string NormalDir(const std::string& dir) {
  std::error_code ec;
  // Works on the text alone, without resolving symbolic links: from /home, "a/../x/" becomes
  // "/home/x". The root keeps its slash.
  std::string d = fs::absolute(dir.empty() ? "." : dir, ec).lexically_normal().string();
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  return d;
}

// On false, `out` may already hold some changes, so the caller must discard it.
bool ParseFrame(const std::uint8_t* b, std::size_t size, std::vector<TJournalChange>& out) {
  if (size < kHeaderSize + kTrailerSize) return false;
  if (std::memcmp(b, kMagic, 8) != 0) return false;
  // The trailer's length leaves out the trailer itself: a 100-byte frame stores 84 there, but 100
  // in its header.
  std::size_t bodyEnd = size - kTrailerSize;
  const std::uint8_t* t = b + bodyEnd;
  if (std::memcmp(t, kCommitMagic, 8) != 0) return false;
  if (LoadU32(t + 8) != bodyEnd) return false;
  if (LoadU32(t + 12) != Crc32(b, bodyEnd)) return false;
  std::uint32_t count = LoadU32(b + 8);
  std::size_t pos = kHeaderSize;
  // Compares with the bytes left instead of adding to pos, so a huge length cannot wrap around.
  auto need = [&](std::size_t n) { return bodyEnd - pos >= n; };
  auto text = [&](std::string& s) {
    if (!need(2)) return false;
    std::size_t n = LoadU16(b + pos);
    pos += 2;
    if (!need(n)) return false;
    s.assign(reinterpret_cast<const char*>(b + pos), n);
    pos += n;
    return SafeRelative(s);
  };
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!need(1)) return false;
    TJournalChange c;
    c.kind = b[pos++];
    if (!text(c.path)) return false;
    if (c.kind == kWrite) {
      if (!need(12)) return false;
      std::uint64_t off = LoadU32(b + pos) | (std::uint64_t{LoadU32(b + pos + 4)} << 32);
      c.length = LoadU32(b + pos + 8);
      pos += 12;
      // The 2^62 bound keeps the offset positive as a signed value, with room to add the length.
      if (off > (std::uint64_t{1} << 62) || !need(c.length)) return false;
      c.offset = static_cast<std::int64_t>(off);
      c.data = b + pos;
      pos += c.length;
    } else if (c.kind == kSetSize) {
      if (!need(8)) return false;
      std::uint64_t size = LoadU32(b + pos) | (std::uint64_t{LoadU32(b + pos + 4)} << 32);
      pos += 8;
      if (size > (std::uint64_t{1} << 62)) return false;
      // A new size travels in `offset`; `size` is used by replacements.
      c.offset = static_cast<std::int64_t>(size);
    } else if (c.kind == kReplace) {
      if (!text(c.source) || !need(16)) return false;
      c.inode = LoadU32(b + pos) | (std::uint64_t{LoadU32(b + pos + 4)} << 32);
      c.size = LoadU32(b + pos + 8) | (std::uint64_t{LoadU32(b + pos + 12)} << 32);
      pos += 16;
    } else {
      return false;
    }
    out.push_back(std::move(c));
  }
  // Leftover bytes mean that count and body disagree, which refuses the frame.
  return pos == bodyEnd;
}

std::vector<std::vector<TJournalChange>> ParseLog(const std::vector<std::uint8_t>& b) {
  std::vector<std::vector<TJournalChange>> frames;
  std::size_t at = 0;
  while (b.size() - at >= kHeaderSize + kTrailerSize) {
    std::size_t length = LoadU32(b.data() + at + 12);
    if (length == 0) length = b.size() - at;
    // With frames of 100 and 120 bytes in a 300-byte log, 80 bytes remain; a third header claiming
    // 100 ends the walk with two frames.
    if (length > b.size() - at) break;
    std::vector<TJournalChange> frame;
    if (!ParseFrame(b.data() + at, length, frame)) break;
    frames.push_back(std::move(frame));
    at += length;
  }
  return frames;
}

}  // namespace kt::journal_detail
