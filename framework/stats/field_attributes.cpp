#include "framework/stats/field_attributes.h"

#include <array>
#include <string>
#include <vector>

#include "framework/stats/table_text.h"

// resources/fields/field_attributes.txt, one run of consecutive field ids
// with equal attributes per line, columns between '|' (a leading and a
// trailing '|' allowed, blanks around columns ignored); '#' starts a comment:
//   | <ids> | <fields> | <category> | <group> | <words> | <boards> | <companion> | <order> |
// <ids>: an id or a range "a-b" within 1..272. <fields>: the captions, for
// the reader only. <category>: 0..19. <group>: 0..7. <words>: "Most / Fewest",
// "Most / Least", "Highest / Lowest" or "Best / Worst". <boards>:
// "players, teams", "players", "teams" or "neither". <companion>: a field id
// or "none". <order>: "opposite", "descending" (highest first), "same" or
// "ascending" (lowest first).
// In memory each field has the 7-byte record: category, group, title words,
// boards (one byte each), companion (u16 little-endian), companion order (u8).

namespace kt {
namespace {
using namespace table_text;

constexpr std::string_view kTable = "fields/field_attributes.txt";

int Lookup(std::string_view text, std::initializer_list<std::string_view> names) {
  int i = 0;
  for (std::string_view n : names) {
    if (n == text) return i;
    ++i;
  }
  return -1;
}

std::array<TFieldAttributes, kAttributedFields + 1> Parse() {
  std::array<TFieldAttributes, kAttributedFields + 1> table{};
  for (const TLine& line : DataLines(LoadTable(kTable))) {
    std::string_view text = Trim(line.text);
    if (!text.empty() && text.front() == '|') text.remove_prefix(1);
    if (!text.empty() && text.back() == '|') text.remove_suffix(1);
    auto cols = Columns(text, '|', true);
    if (cols.size() != 8) TableError(kTable, line.number, "8 columns expected");
    std::vector<int> ids;
    if (!ParseIdList(cols[0], ids) || ids.empty() || ids.front() < 1 ||
        ids.back() > kAttributedFields)
      TableError(kTable, line.number, "bad ids");
    TFieldAttributes a;
    int category = ParseNumber(cols[2]);
    int group = ParseNumber(cols[3]);
    int words = Lookup(cols[4], {"Most / Fewest", "Most / Least", "Highest / Lowest",
                                 "Best / Worst"});
    int boards = Lookup(cols[5], {"players, teams", "players", "teams", "neither"});
    int companion = cols[6] == "none" ? 0 : ParseNumber(cols[6]);
    int order = Lookup(cols[7], {"opposite", "descending", "same", "ascending"});
    if (category < 0 || category > 19 || group < 0 || group > 7 || words < 0 || boards < 0 ||
        companion < 0 || companion > 463 || order < 0)
      TableError(kTable, line.number, "bad attribute");
    a.category = static_cast<std::uint8_t>(category);
    a.group = static_cast<std::uint8_t>(group);
    a.titleWords = static_cast<std::uint8_t>(words);
    a.boards = static_cast<std::uint8_t>(boards);
    a.SetCompanion(static_cast<std::uint16_t>(companion));
    a.companionOrder = static_cast<std::uint8_t>(order);
    for (int id : ids) table[id] = a;
  }
  return table;
}

const std::array<TFieldAttributes, kAttributedFields + 1>& Table() {
  static const auto table = Parse();
  return table;
}

}  // namespace

void InitFieldAttributes() { (void)Table(); }

const TFieldAttributes& FieldAttributes(int id) {
  static const TFieldAttributes none{};
  if (id < 1 || id > kAttributedFields) return none;
  return Table()[id];
}

std::string_view TitleWord(std::uint8_t words, bool highestFirst) {
  static constexpr std::string_view kWords[4][2] = {
      {"Most", "Fewest"}, {"Most", "Least"}, {"Highest", "Lowest"}, {"Best", "Worst"}};
  if (words > 3) return {};
  return kWords[words][highestFirst ? 0 : 1];
}

}  // namespace kt
