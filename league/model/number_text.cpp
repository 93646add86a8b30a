/*
 * Reads a typed whole number by trimming spaces and requiring the rest to be digits, with an
 * optional minus sign.
 */
#include "league/model/number_text.h"

#include <charconv>

namespace kt {

bool ReadWholeNumber(const std::string& text, long& value) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  const std::size_t last = text.find_last_not_of(' ');
  const char* end = text.data() + last + 1;
  auto [at, ec] = std::from_chars(text.data() + first, end, value);
  // "12x" parses as 12 but stops before `end`, so it is refused; `value` may be overwritten even
  // then.
  return ec == std::errc() && at == end;
}

}  // namespace kt
