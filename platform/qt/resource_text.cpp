/*
 * Cuts resource text into numbered lines of tokens for the parsers built on it. LexResource makes
 * one pass, keeps only lines that hold a token, and gives up on the whole text at the first
 * malformed line. The parsers then read words with SameWord and ParseResourceInt.
 */
#include "platform/qt/resource_text.h"

#include <charconv>

#include "platform/files.h"

namespace kt::detail {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool SameWord(std::string_view a, std::string_view b) { return SameNameNoCase(a, b); }

// The whole word must be a number that fits an int: "12x", "+" and "99999999999" give nullopt.
std::optional<int> ParseResourceInt(std::string_view word) {
  if (word.empty()) return std::nullopt;
  int value = 0;
  const char* first = word.data();
  // from_chars takes a minus sign but not a plus, so the plus is stepped over here.
  if (*first == '+') ++first;
  auto [ptr, ec] = std::from_chars(first, word.data() + word.size(), value);
  if (ec != std::errc() || ptr != word.data() + word.size()) return std::nullopt;
  return value;
}

std::optional<std::vector<TResourceLine>> LexResource(std::string_view text, std::string* error) {
  std::vector<TResourceLine> lines;
  int number = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Counts skipped lines too, so error messages match the line numbers of the text.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    TResourceLine out;
    out.number = number;
    std::size_t i = 0;
    auto fail = [&](const char* what) {
      if (error) *error = "line " + std::to_string(number) + ": " + what;
      return std::nullopt;
    };
    while (i < line.size()) {
      char c = line[i];
      if (c == ' ' || c == '\t') {
        ++i;
        continue;
      }
      // Only a '#' before the first token starts a comment; later it is part of a word.
      if (c == '#' && out.tokens.empty()) break;
      TResourceToken token;
      if (c == '"') {
        token.quoted = true;
        ++i;
        bool closed = false;
        while (i < line.size()) {
          char d = line[i++];
          if (d == '"') {
            closed = true;
            break;
          }
          if (d != '\\') {
            token.text += d;
            continue;
          }
          if (i >= line.size()) return fail("escape at end of line");
          char e = line[i++];
          switch (e) {
            case 't': token.text += '\t'; break;
            case 'n': token.text += '\n'; break;
            case 'r': token.text += '\r'; break;
            case '"': token.text += '"'; break;
            case '\\': token.text += '\\'; break;
            case 'x': {
              // Exactly two hex digits are taken: \x41 gives 'A', and \x4 at the end of the line
              // fails.
              if (i + 1 >= line.size() + 0 || i + 2 > line.size()) return fail("bad \\x escape");
              int hi = HexValue(line[i]), lo = HexValue(line[i + 1]);
              if (hi < 0 || lo < 0) return fail("bad \\x escape");
              token.text += static_cast<char>(hi * 16 + lo);
              i += 2;
              break;
            }
            default:
              return fail("unknown escape");
          }
        }
        if (!closed) return fail("unterminated text");
      } else {
        // A quote ends a word without a blank, so abc"d e" gives the word abc and the quoted text
        // d e.
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '"')
          token.text += line[i++];
      }
      // An empty quoted text is kept as a token, so "" can stand for an empty value.
      out.tokens.push_back(std::move(token));
    }
    if (!out.tokens.empty()) lines.push_back(std::move(out));
    if (end == text.size()) break;
  }
  return lines;
}

}  // namespace kt::detail
