#pragma once
// Menu resources: resources/menus/<NAME>.menu, read when a window loads the menu.
//
// Format (one statement a line; '#' starts a comment line; texts quoted with
// the escapes \t \" \\ \xNN):
//
//   popup "<text>"            a drop-down (or a submenu inside one), up to its "end"
//   item <id> "<text>" [grayed] [checked]
//                             a command; a TAB in the text right-aligns the key name
//   separator
//   end                       closes the innermost popup
//
// A menu bar is a list of popups; items may stand at the top level too. Ids are
// the command numbers sent in WM_COMMAND.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kt {

struct TMenuTemplateItem {
  enum class Kind { command, separator, popup };
  Kind kind = Kind::command;
  int id = 0;
  std::string text;
  bool grayed = false;
  bool checked = false;
  std::vector<TMenuTemplateItem> items;  // of a popup
};

// The items of a menu resource text; nullopt with `error` set when malformed.
std::optional<std::vector<TMenuTemplateItem>> ParseMenuTemplate(std::string_view text,
                                                                std::string* error = nullptr);

// The parsed resource menus/<name>.menu; nullopt when missing or malformed.
std::optional<std::vector<TMenuTemplateItem>> FindMenuTemplate(std::string_view name);

}  // namespace kt
