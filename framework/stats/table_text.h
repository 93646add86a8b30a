#pragma once
// Helpers for the text tables under resources/fields/: lines, columns and id
// lists. A broken compiled-in table is a broken invariant: TableError ends
// the program naming the resource and line.

#include <string>
#include <string_view>
#include <vector>

namespace kt::table_text {

struct TLine {
  int number;              // 1-based line number in the resource
  std::string_view text;   // without the line break
};

// The bytes of resource `path`; a missing resource ends the program.
std::string_view LoadTable(std::string_view path);

// The lines of `text` that are neither empty nor comments ('#' first).
std::vector<TLine> DataLines(std::string_view text);

// `line` cut at every `separator`; with `trim` each column loses the blanks
// around it.
std::vector<std::string_view> Columns(std::string_view line, char separator, bool trim);

std::string_view Trim(std::string_view s);

// A whole non-negative decimal number, or -1.
int ParseNumber(std::string_view s);

// "1-15, 23, 25": the ids in order; false when malformed.
bool ParseIdList(std::string_view s, std::vector<int>& ids);

[[noreturn]] void TableError(std::string_view path, int line, std::string_view what);

}  // namespace kt::table_text
