/*
 * Turns a text table held as a resource into numbered lines, columns, numbers and id lists.
 * LoadTable's text suits DataLines, whose lines suit Columns, whose pieces suit the two parsers.
 * The parsers report bad input through their return value, while TableError ends the program.
 * Lines and columns are views, so the text they were cut from must outlive them.
 */
#include "framework/stats/table_text.h"

#include "platform/fatal.h"
#include "platform/resources.h"

namespace kt::table_text {

// Same code as other broken stored data.
constexpr int kBrokenTable = 255;

std::string_view LoadTable(std::string_view path) {
  auto text = FindResource(path);
  if (!text) TableError(path, 0, "resource missing");
  return *text;
}

std::vector<TLine> DataLines(std::string_view text) {
  std::vector<TLine> out;
  std::size_t pos = 0;
  int number = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Skipped lines count too, so the number matches the resource.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Only a '#' in the first column marks a comment; " # x" stays as data.
    if (Trim(line).empty() || line[0] == '#') continue;
    out.push_back({number, line});
  }
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Columns(std::string_view line, char separator, bool trim) {
  std::vector<std::string_view> out;
  while (true) {
    // "a,,b" gives three columns, and an empty line gives one empty column.
    std::size_t at = line.find(separator);
    std::string_view col = line.substr(0, at);
    out.push_back(trim ? Trim(col) : col);
    if (at == std::string_view::npos) break;
    line.remove_prefix(at + 1);
  }
  return out;
}

int ParseNumber(std::string_view s) {
  // Six digits cap the value at 999999, so n cannot overflow.
  if (s.empty() || s.size() > 6) return -1;
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

bool ParseIdList(std::string_view s, std::vector<int>& ids) {
  for (std::string_view item : Columns(s, ',', true)) {
    std::size_t dash = item.find('-');
    if (dash == std::string_view::npos) {
      int n = ParseNumber(item);
      if (n < 0) return false;
      ids.push_back(n);
      continue;
    }
    int a = ParseNumber(Trim(item.substr(0, dash)));
    int b = ParseNumber(Trim(item.substr(dash + 1)));
    // A malformed b is -1, so b < a rejects it as well as "5-3". Ids of earlier items stay in ids.
    if (a < 0 || b < a) return false;
    for (int n = a; n <= b; ++n) ids.push_back(n);
  }
  return true;
}

void TableError(std::string_view path, int line, std::string_view what) {
  Fatal(kBrokenTable, "Broken table " + std::string(path) + " line " + std::to_string(line) +
                          ": " + std::string(what));
}

}  // namespace kt::table_text
