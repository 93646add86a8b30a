/*
 * Cuts, pads, splits and formats short texts, and reads the clock for the current time. The
 * functions keep no state between calls; the two field readers move the caller's string_view
 * forward, so successive calls walk through one line of text. Where a limit applies, it counts
 * characters of the result, and most functions apply it as a last step through Cut.
 */
#include "data/str_utils.h"

#include <charconv>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "season/date_time.h"

namespace kt {
namespace {

std::string Cut(std::string text, std::size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

// The field up to `separator` or the end; `text` moves past the separator.
std::string_view TakeRawField(std::string_view& text, char separator) {
  // Without a separator, find gives npos and the whole text is the field. The test below matters
  // because npos + 1 wraps to 0, which would leave the text unmoved and a caller's loop endless.
  std::size_t end = text.find(separator);
  std::string_view field = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return field;
}

}  // namespace

std::string SqueezeBlanks(std::string_view source, std::size_t limit) {
  std::string out;
  for (char c : source) {
    if (out.size() >= limit) break;
    // Skipping a blank at the start or after another blank means that at most one can end up last,
    // so a single pop_back is enough. With limit 2, "a  b" is cut to "a " and returned as "a".
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out.push_back(c);
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

std::string RemoveBlanks(std::string_view source, std::size_t limit) {
  std::string out;
  for (char c : source) {
    if (out.size() >= limit) break;
    if (c != ' ') out.push_back(c);
  }
  return out;
}

// Trims first and cuts afterwards, so the cut can expose a blank again: "ab cd" with limit 3 gives
// "ab ".
std::string TrimRightCopy(std::string_view source, std::size_t limit) {
  std::size_t end = source.find_last_not_of(' ');
  source = end == std::string_view::npos ? std::string_view{} : source.substr(0, end + 1);
  return Cut(std::string(source), limit);
}

std::string TrimLeftCopy(std::string_view source, std::size_t limit) {
  std::size_t start = source.find_first_not_of(' ');
  source = start == std::string_view::npos ? std::string_view{} : source.substr(start);
  return Cut(std::string(source), limit);
}

std::string PStrToPChar(std::string_view shortString, std::size_t limit) {
  return Cut(std::string(shortString), limit);
}

std::string NextField(std::string_view& text, char separator,
                      std::string_view defaultText, std::size_t limit) {
  std::string field;
  bool quoted = false;
  std::size_t i = 0;
  while (i < text.size() && text[i] != separator) {
    // The partner is searched for in the whole remaining text, past separators. With a comma as
    // separator, "a,b"c,d gives the field a,bc and leaves d.
    std::size_t close = text[i] == '"' ? text.find('"', i + 1) : std::string_view::npos;
    if (close != std::string_view::npos) {
      quoted = true;
      std::string_view inner = text.substr(i + 1, close - i - 1);
      // Characters beyond the limit are dropped from the field but still consumed, so the next
      // call starts at the right field.
      std::size_t room = limit > field.size() ? limit - field.size() : 0;
      field.append(inner.substr(0, room));
      i = close + 1;
    } else {
      if (field.size() < limit) field.push_back(text[i]);
      ++i;
    }
  }
  // The quoted flag keeps an explicit "" apart from a field that is really empty; only the latter
  // takes the default.
  if (field.empty() && !quoted) field = Cut(std::string(defaultText), limit);
  text.remove_prefix(i < text.size() ? i + 1 : text.size());
  return field;
}

std::uint16_t NextIntField(std::string_view& text, char separator,
                           std::uint16_t defaultValue) {
  // The text has already moved past the whole field when it is shortened to 31 characters, so a
  // bad or overlong number doesn't disturb the next field.
  std::string_view field = TakeRawField(text, separator).substr(0, 31);
  std::size_t start = field.find_first_not_of(' ');
  if (start == std::string_view::npos) return defaultValue;
  field = field.substr(start, field.find_last_not_of(' ') - start + 1);
  // from_chars doesn't accept a plus sign, so it is removed here.
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  long long value = 0;
  auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The whole field must be used up: "12 3" and "12x" give the default, as does a number too large
  // for long long.
  if (ec != std::errc{} || end != field.data() + field.size()) return defaultValue;
  if (value < 0 || value > 65535) return defaultValue;
  return static_cast<std::uint16_t>(value);
}

std::string QuoteText(std::string_view text, std::size_t limit) {
  // Keeps limit - 2 below from wrapping to a huge length. With limit 5, "abcdef" keeps three
  // characters between its quotes.
  if (limit < 2) return Cut("\"\"", limit);
  std::string out = "\"";
  out.append(text.substr(0, limit - 2));
  out.push_back('"');
  return out;
}

// A minus sign counts towards the width. The cut comes after padding and drops characters on the
// right: 42 with width 4 and limit 3 becomes "  4".
std::string IntToText(std::int32_t value, int width, std::size_t limit) {
  std::string digits = std::to_string(value);
  if (width > 0 && digits.size() < static_cast<std::size_t>(width))
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  return Cut(std::move(digits), limit);
}

namespace {

// True when `value` lies exactly halfway between two numbers of `decimals`
// decimals: its binary fraction then ends at bit decimals + 1, so doubling
// it decimals + 1 times gives an odd whole number.
bool IsDecimalTie(double value, int decimals) {
  if (decimals > 60 || !std::isfinite(value)) return false;
  const double scaled = std::ldexp(std::fabs(value), decimals + 1);
  // With three decimals 0.3125 is scaled by 16 to 5, which is odd and so a tie; 0.25 becomes 4,
  // which is even and no tie. The bound of 2^53 ends the range in which doubles hold every odd
  // whole number.
  return scaled < 0x1p53 && scaled == std::floor(scaled) && std::fmod(scaled, 2.0) == 1.0;
}

}  // namespace

std::string RealToText(double value, int width, int decimals, std::size_t limit) {
  if (width < 0) width = 0;
  if (decimals < 0) decimals = 0;
  // printf takes an exact tie to the even neighbour; halves go away from
  // zero here (10.125 -> 10.13), so a tie is moved off its midpoint.
  if (IsDecimalTie(value, decimals)) value = std::nextafter(value, value < 0 ? -HUGE_VAL : HUGE_VAL);
  // The first call only measures. The second writes the text, with its terminator landing on the
  // one the string already has.
  int size = std::snprintf(nullptr, 0, "%*.*f", width, decimals, value);
  std::string out(static_cast<std::size_t>(size), '\0');
  std::snprintf(out.data(), out.size() + 1, "%*.*f", width, decimals, value);
  // Replaces the zero instead of erasing it, so the length and the column alignment stay.
  if (out.size() >= 2 && out[0] == '0' && out[1] == '.') {
    out[0] = ' ';
  } else if (out.size() >= 3 && out[0] == '-' && out[1] == '0' && out[2] == '.') {
    // Only before the point: "-0" alone would lose its only digit.
    out[0] = ' ';
    out[1] = '-';
  }
  return Cut(std::move(out), limit);
}

std::string MakeAbbreviation(std::string_view name, std::size_t limit) {
  std::size_t n = limit < 3 ? limit : 3;
  std::string out;
  std::size_t firstPos = std::string_view::npos;
  bool wordStart = true;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ' ') {
      wordStart = true;
      continue;
    }
    if (wordStart && out.size() < n) {
      if (out.empty()) firstPos = i;
      out.push_back(name[i]);
    }
    wordStart = false;
  }
  // A single initial is filled up from the same word: "Boston" gives B, then o and s. The loop
  // stops at the word's end or at the limit, so "A" stays "A".
  if (out.size() < 2 && firstPos != std::string_view::npos) {
    for (std::size_t i = firstPos + 1; i < name.size() && name[i] != ' ' && out.size() < n; ++i)
      out.push_back(name[i]);
  }
  return out;
}

TTime PackedTimeNow() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  auto sinceSecond = now - system_clock::from_time_t(seconds);
  int hundredths = static_cast<int>(duration_cast<milliseconds>(sinceSecond).count() / 10);
  // to_time_t may round up to the next second, which makes the difference negative; hundredths
  // outside 0..99 count as 0. Otherwise 437 ms give 43.
  if (hundredths < 0 || hundredths > 99) hundredths = 0;
  // tm_sec may be 60 for a leap second.
  return PackTime(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec, hundredths);
}

}  // namespace kt
