#pragma once
// The line lexer shared by the menu, dialog and accelerator resource parsers.
//
// A line is cut into words and quoted texts; blank lines and lines whose first
// non-blank character is '#' are skipped. A quoted text is "..." with the
// escapes \t \n \r \" \\ and \xNN (a Windows-1252 byte). A word is a run of
// characters without blanks or quotes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kt::detail {

struct TResourceToken {
  std::string text;
  bool quoted = false;
};

struct TResourceLine {
  int number = 0;  // 1-based
  std::vector<TResourceToken> tokens;
};

// The lines of `text`; on a malformed line (an unterminated quote or a bad
// escape) nullopt, with `error` naming the line.
std::optional<std::vector<TResourceLine>> LexResource(std::string_view text, std::string* error);

// A decimal integer word, optionally signed; nullopt otherwise.
std::optional<int> ParseResourceInt(std::string_view word);

bool SameWord(std::string_view a, std::string_view b);  // without regard to case

}  // namespace kt::detail
