/*
 * Converts between one-byte Windows-1252 text and UTF-16 strings, both ways through one table for
 * 0x80 to 0x9F. Other byte values keep their number, so any byte text comes back unchanged from
 * FromAnsi followed by ToAnsi.
 */
#include "platform/qt/ansi_text.h"

namespace kt {
namespace {

// 0x80..0x9F of Windows-1252; 0 where the code is unassigned (kept as is).
constexpr char16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

QString FromAnsi(std::string_view text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (char ch : text) {
    unsigned char c = static_cast<unsigned char>(ch);
    char16_t u = c;
    if (c >= 0x80 && c < 0xA0 && kHigh[c - 0x80] != 0) u = kHigh[c - 0x80];
    out.append(QChar(u));
  }
  return out;
}

std::string ToAnsi(const QString& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (QChar qc : text) {
    char16_t u = qc.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      out += static_cast<char>(u);
      continue;
    }
    char mapped = '?';
    for (int i = 0; i < 32; ++i) {
      // U+20AC matches entry 0 and gives 0x80; U+0081 is kept because entry 1 is unassigned.
      // U+0085 becomes '?', since byte 0x85 already stands for U+2026.
      if (kHigh[i] == u || (kHigh[i] == 0 && u == 0x80 + i)) {
        mapped = static_cast<char>(0x80 + i);
        break;
      }
    }
    out += mapped;
  }
  return out;
}

}  // namespace kt
