/*
 * Turns the text of a menu resource into a tree of items. The lexer splits the text into lines of
 * tokens, then one pass builds the tree, with a stack of open popups deciding where each new item
 * lands. The first bad statement abandons the whole result, so callers get a complete tree or
 * nothing.
 */
#include "platform/qt/menu_template.h"

#include "platform/qt/resource_text.h"
#include "platform/resources.h"

namespace kt {

using detail::ParseResourceInt;
using detail::SameWord;

std::optional<std::vector<TMenuTemplateItem>> ParseMenuTemplate(std::string_view text,
                                                                std::string* error) {
  auto lines = detail::LexResource(text, error);
  if (!lines) return std::nullopt;
  std::vector<TMenuTemplateItem> top;
  // Each pointer refers to the last element of its parent's list. It stays valid because new items
  // go only into the innermost popup, so no list grows while one of its elements is open.
  std::vector<TMenuTemplateItem*> open;  // popups not yet closed
  auto fail = [&](int line, const std::string& what) {
    if (error) *error = "line " + std::to_string(line) + ": " + what;
    return std::nullopt;
  };
  for (const auto& line : *lines) {
    const auto& t = line.tokens;
    auto& into = open.empty() ? top : open.back()->items;
    const std::string& word = t[0].text;
    if (t[0].quoted) return fail(line.number, "statement expected");
    if (SameWord(word, "popup")) {
      if (t.size() != 2 || !t[1].quoted) return fail(line.number, "popup \"text\" expected");
      TMenuTemplateItem item;
      item.kind = TMenuTemplateItem::Kind::popup;
      item.id = -1;
      item.text = t[1].text;
      into.push_back(std::move(item));
      // The address is taken after the move, so that later items land in the stored popup.
      open.push_back(&into.back());
    } else if (SameWord(word, "item")) {
      if (t.size() < 3 || !t[2].quoted) return fail(line.number, "item <id> \"text\" expected");
      auto id = ParseResourceInt(t[1].text);
      // Zero and -1 mark separators and submenus, and the id has to fit the low word of
      // WM_COMMAND's wParam, hence 1 to 0xFFFF.
      if (!id || *id <= 0 || *id > 0xFFFF) return fail(line.number, "bad command id");
      TMenuTemplateItem item;
      item.id = *id;
      item.text = t[2].text;
      for (std::size_t i = 3; i < t.size(); ++i) {
        if (SameWord(t[i].text, "grayed")) item.grayed = true;
        else if (SameWord(t[i].text, "checked")) item.checked = true;
        else return fail(line.number, "unknown option " + t[i].text);
      }
      into.push_back(std::move(item));
    } else if (SameWord(word, "separator")) {
      if (t.size() != 1) return fail(line.number, "separator takes nothing");
      TMenuTemplateItem item;
      item.kind = TMenuTemplateItem::Kind::separator;
      into.push_back(std::move(item));
    } else if (SameWord(word, "end")) {
      if (open.empty()) return fail(line.number, "end without popup");
      open.pop_back();
    } else {
      return fail(line.number, "unknown statement " + word);
    }
  }
  if (!open.empty()) {
    if (error) *error = "popup \"" + open.back()->text + "\" has no end";
    return std::nullopt;
  }
  return top;
}

std::optional<std::vector<TMenuTemplateItem>> FindMenuTemplate(std::string_view name) {
  auto text = FindResource("menus/" + std::string(name) + ".menu");
  if (!text) return std::nullopt;
  // No error string is passed, so the caller cannot tell a missing resource from a malformed one.
  return ParseMenuTemplate(*text);
}

}  // namespace kt
