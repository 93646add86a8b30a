/*
 * Serves the embedded resource files and the strings of their tables from one array compiled into
 * the program, whose end is an entry with a null path. Resource lookups scan the array in order
 * and hand out views of its bytes without copying. The first string lookup parses the .str files
 * under strings/ into one map, which stays for the rest of the run, so later lookups are a map
 * search.
 */
#include "platform/resources.h"

#include <cctype>
#include <map>

#include "platform/files.h"

namespace kt {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A backslash that ends the text or stands before an unknown letter is kept, so malformed escapes
// lose no characters.
std::string Unescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c != '\\' || i + 1 >= s.size()) {
      out += c;
      continue;
    }
    char e = s[++i];
    switch (e) {
      case 't': out += '\t'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case '\\': out += '\\'; break;
      case 'x':
        // Both digits must exist before they are read. In \x41, i is 1 at the x and 1 + 2 < 4,
        // giving 4 * 16 + 1 = 65, the letter A.
        if (i + 2 < s.size() && HexDigit(s[i + 1]) >= 0 && HexDigit(s[i + 2]) >= 0) {
          out += static_cast<char>(HexDigit(s[i + 1]) * 16 + HexDigit(s[i + 2]));
          i += 2;
        } else {
          out += "\\x";
        }
        break;
      default:
        out += '\\';
        out += e;
    }
  }
  return out;
}

const std::map<int, std::string>& AllStrings() {
  static const std::map<int, std::string> strings = [] {
    std::map<int, std::string> m;
    for (const std::string& path : ListResources("strings")) {
      if (path.size() < 4 || !SameNameNoCase(path.substr(path.size() - 4), ".str")) continue;
      // An id that occurs twice keeps the text parsed last. The path comes from the same array, so
      // FindResource has an answer to dereference.
      for (auto& [id, text] : ParseStringTable(*FindResource(path))) m[id] = std::move(text);
    }
    return m;
  }();
  return strings;
}

}  // namespace

std::optional<std::string_view> FindResource(std::string_view path) {
  for (const auto* r = detail::kEmbeddedResources; r->path; ++r) {
    if (SameNameNoCase(r->path, path)) return std::string_view(r->data, r->size);
  }
  return std::nullopt;
}

std::vector<std::string> ListResources(std::string_view folder) {
  std::vector<std::string> out;
  std::string prefix(folder);
  // The slash keeps "strings" from matching a sibling such as "strings2/a.str".
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  for (const auto* r = detail::kEmbeddedResources; r->path; ++r) {
    std::string_view p(r->path);
    if (p.size() > prefix.size() && SameNameNoCase(p.substr(0, prefix.size()), prefix))
      out.emplace_back(p);
  }
  return out;
}

std::vector<std::pair<int, std::string>> ParseStringTable(std::string_view text) {
  std::vector<std::pair<int, std::string>> out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    std::size_t tab = line.find('\t');
    if (tab == std::string_view::npos || tab == 0) continue;
    int id = 0;
    bool ok = true;
    for (char c : line.substr(0, tab)) {
      if (c < '0' || c > '9') { ok = false; break; }
      id = id * 10 + (c - '0');
    }
    if (!ok) continue;
    out.emplace_back(id, Unescape(line.substr(tab + 1)));
  }
  return out;
}

std::optional<std::string> FindString(int id) {
  const auto& all = AllStrings();
  auto it = all.find(id);
  if (it == all.end()) return std::nullopt;
  return it->second;
}

std::string LoadString(int id) { return FindString(id).value_or(std::string()); }

}  // namespace kt
