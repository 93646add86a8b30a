#pragma once
// Small string and number helpers shared by all three programs.
//
// Text is Windows-1252 bytes in std::string. A "blank" is the space character
// only. Routines that produce text take `limit`, the most characters the
// result may hold (a fixed field of limit + 1 bytes with its terminator);
// kNoLimit leaves the result uncut.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kt {

struct TTime;  // season/date_time.h

inline constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

// Minimum and maximum. On equality MinReal gives `a`, MaxReal gives `b`.
constexpr std::uint16_t MinWord(std::uint16_t a, std::uint16_t b) { return b < a ? b : a; }
constexpr std::uint16_t MaxWord(std::uint16_t a, std::uint16_t b) { return b < a ? a : b; }
constexpr std::int16_t MinInt(std::int16_t a, std::int16_t b) { return b < a ? b : a; }
constexpr std::int16_t MaxInt(std::int16_t a, std::int16_t b) { return b < a ? a : b; }
constexpr std::int32_t MinLong(std::int32_t a, std::int32_t b) { return b < a ? b : a; }
constexpr std::int32_t MaxLong(std::int32_t a, std::int32_t b) { return b < a ? a : b; }
constexpr double MinReal(double a, double b) { return a <= b ? a : b; }
constexpr double MaxReal(double a, double b) { return a > b ? a : b; }

// `source` without leading blanks, each run of blanks cut to one and a
// trailing blank dropped; at most `limit` characters are written (the cut
// happens before the trailing blank is dropped).
std::string SqueezeBlanks(std::string_view source, std::size_t limit = kNoLimit);

// `source` without any blank, at most `limit` characters.
std::string RemoveBlanks(std::string_view source, std::size_t limit = kNoLimit);

// `source` without trailing / leading blanks, at most `limit` characters.
std::string TrimRightCopy(std::string_view source, std::size_t limit = kNoLimit);
std::string TrimLeftCopy(std::string_view source, std::size_t limit = kNoLimit);

// A short string's text cut to `limit` characters.
std::string PStrToPChar(std::string_view shortString, std::size_t limit);

// Takes one `separator`-separated field off the front of `text` and leaves
// `text` at the rest (just after the separator, or empty at the end), so
// callers loop until `text` is empty.
// A double quote with a partner later in the text brings in everything up
// to that partner, separators included, without the quotes; an unpartnered
// quote is an ordinary character. A field with no character and no quoted
// part (even "") is `defaultText`. Characters beyond `limit` are dropped.
std::string NextField(std::string_view& text, char separator,
                      std::string_view defaultText = {},
                      std::size_t limit = kNoLimit);

// Takes one field off the front of `text` as NextField does (no quotes) and
// reads it as a whole number, blanks around it allowed. Only its first 31
// characters are looked at. A field that is empty, not a number or outside
// 0..65535 gives `defaultValue`.
std::uint16_t NextIntField(std::string_view& text, char separator,
                           std::uint16_t defaultValue);

// `text` between double quotes. When the limit is short the text is cut so
// that both quotes stay (limit < 2: the quotes are cut as well).
std::string QuoteText(std::string_view text, std::size_t limit = kNoLimit);

// Decimal text right-aligned in at least `width` characters (width 1: no
// padding), cut to `limit`.
std::string IntToText(std::int32_t value, int width = 1, std::size_t limit = kNoLimit);

// Fixed-point text with `decimals` decimals in at least `width` characters,
// cut to `limit`. An unpadded "0." start becomes " ." and "-0." becomes
// " -.": 0.333 -> " .333", -0.25 -> " -.25"; a padded " 0.333" stays.
std::string RealToText(double value, int width, int decimals,
                       std::size_t limit = kNoLimit);

// At most min(limit, 3) characters: the initials of the first words, or,
// for a one-word name, its first letters. Callers upper-case the result.
// "New York" -> "NY", "Boston" -> "Bos", "A B C D" -> "ABC".
std::string MakeAbbreviation(std::string_view name, std::size_t limit = 3);

// The current local time of day.
TTime PackedTimeNow();

}  // namespace kt
