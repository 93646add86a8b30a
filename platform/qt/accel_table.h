#pragma once
// Accelerator tables: resources/accelerators/<NAME>.acc.
//
// Format: one key a line, "<key> <command id> [noinvert]"; '#' starts a
// comment line. A key is a key name with optional modifiers joined by '+':
// "Shift+F5", "Ctrl+M", "Ctrl+Shift+F6", "Tab". Names (any letter case):
// A..Z, 0..9, F1..F12, Tab, Enter, Escape, Space, Backspace, Insert, Delete,
// Home, End, PgUp, PgDn, Left, Right, Up, Down. "noinvert" marks keys that do
// not highlight a menu; it is kept but changes nothing here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kt {

struct TAccelEntry {
  int key = 0;  // virtual key
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  int command = 0;
  bool noInvert = false;
};

class TAccelTable {
 public:
  TAccelTable() = default;
  explicit TAccelTable(std::vector<TAccelEntry> entries) : entries_(std::move(entries)) {}

  static std::optional<TAccelTable> Parse(std::string_view text, std::string* error = nullptr);
  // The resource accelerators/<name>.acc; nullopt when missing or malformed.
  static std::optional<TAccelTable> Load(std::string_view name);

  // The command of a key with exactly these modifiers, 0 when none.
  int Translate(int key, bool shift, bool ctrl, bool alt) const;
  const std::vector<TAccelEntry>& Entries() const { return entries_; }

 private:
  std::vector<TAccelEntry> entries_;
};

// The virtual key of a key name ("F5", "Tab", "M"), 0 when unknown.
int VirtualKeyByName(std::string_view name);

}  // namespace kt
