/*
 * Turns the text of an accelerator resource into key entries and looks commands up in them. Load
 * finds the resource and hands its text to Parse, which takes each line apart and asks
 * VirtualKeyByName for the key code; Translate later scans the finished entries. Zero can mean
 * "nothing found" in both lookups because Parse refuses key 0 and command 0.
 */
#include "platform/qt/accel_table.h"

#include <cctype>

#include "platform/qt/messages.h"
#include "platform/qt/resource_text.h"
#include "platform/resources.h"

namespace kt {

using detail::SameWord;

int VirtualKeyByName(std::string_view name) {
  // A letter or digit is its own virtual key, so "m" and "M" both give 0x4D. A lone "F" is
  // answered here, before the function keys are tried.
  if (name.size() == 1) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  }
  if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
    auto n = detail::ParseResourceInt(name.substr(1));
    if (n && *n >= 1 && *n <= 12) return VK_F1 + *n - 1;
  }
  static const struct {
    const char* name;
    int vk;
  } kNames[] = {{"Tab", VK_TAB},       {"Enter", VK_RETURN},  {"Return", VK_RETURN},
                {"Escape", VK_ESCAPE}, {"Esc", VK_ESCAPE},    {"Space", VK_SPACE},
                {"Backspace", VK_BACK}, {"Insert", VK_INSERT}, {"Ins", VK_INSERT},
                {"Delete", VK_DELETE}, {"Del", VK_DELETE},    {"Home", VK_HOME},
                {"End", VK_END},       {"PgUp", VK_PRIOR},    {"PgDn", VK_NEXT},
                {"Left", VK_LEFT},     {"Right", VK_RIGHT},   {"Up", VK_UP},
                {"Down", VK_DOWN}};
  for (const auto& n : kNames)
    if (SameWord(name, n.name)) return n.vk;
  return 0;
}

std::optional<TAccelTable> TAccelTable::Parse(std::string_view text, std::string* error) {
  auto lines = detail::LexResource(text, error);
  if (!lines) return std::nullopt;
  std::vector<TAccelEntry> entries;
  for (const auto& line : *lines) {
    auto fail = [&](const std::string& what) {
      if (error) *error = "line " + std::to_string(line.number) + ": " + what;
      return std::nullopt;
    };
    const auto& t = line.tokens;
    if (t.size() < 2 || t.size() > 3 || t[0].quoted) return fail("<key> <command> expected");
    TAccelEntry e;
    std::string_view key = t[0].text;
    // Modifiers come first; the last part is the key ("Ctrl++" is not needed).
    while (true) {
      // Each pass cuts one modifier off the front: "Ctrl+Shift+F6" sets ctrl, then shift, and
      // leaves "F6". "Ctrl+" leaves an empty key, which is refused below as unknown.
      std::size_t plus = key.find('+');
      if (plus == std::string_view::npos) break;
      std::string_view mod = key.substr(0, plus);
      if (SameWord(mod, "Shift")) e.shift = true;
      else if (SameWord(mod, "Ctrl")) e.ctrl = true;
      else if (SameWord(mod, "Alt")) e.alt = true;
      else return fail("unknown modifier " + std::string(mod));
      key.remove_prefix(plus + 1);
    }
    e.key = VirtualKeyByName(key);
    if (e.key == 0) return fail("unknown key " + std::string(key));
    auto command = detail::ParseResourceInt(t[1].text);
    // The id later travels in one 16-bit word of WM_COMMAND, hence the upper bound.
    if (!command || *command <= 0 || *command > 0xFFFF) return fail("bad command id");
    e.command = *command;
    if (t.size() == 3) {
      if (!SameWord(t[2].text, "noinvert")) return fail("unknown option " + t[2].text);
      e.noInvert = true;
    }
    entries.push_back(e);
  }
  return TAccelTable(std::move(entries));
}

std::optional<TAccelTable> TAccelTable::Load(std::string_view name) {
  auto text = FindResource("accelerators/" + std::string(name) + ".acc");
  if (!text) return std::nullopt;
  return Parse(*text);
}

// Shift+F5 does not find an entry for plain F5. When two lines name the same combination, the
// earlier one wins.
int TAccelTable::Translate(int key, bool shift, bool ctrl, bool alt) const {
  for (const auto& e : entries_)
    if (e.key == key && e.shift == shift && e.ctrl == ctrl && e.alt == alt) return e.command;
  return 0;
}

}  // namespace kt
