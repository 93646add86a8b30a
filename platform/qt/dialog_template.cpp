/*
 * Turns the text of a dialog resource into a tree of items and offers lookups on it.
 * FindDialogTemplate fetches the text and hands it to ParseDialogTemplate, which has it split into
 * token lines and works through them one by one, keeping a stack of the containers still open. The
 * first statement that does not fit ends the parse with no template. The finished tree is read
 * through the option lookups and through Controls, which flattens it.
 */
#include "platform/qt/dialog_template.h"

#include <cctype>

#include "platform/qt/resource_text.h"
#include "platform/resources.h"

namespace kt {

using detail::ParseResourceInt;
using detail::SameWord;

bool TDialogItem::Has(std::string_view option) const {
  for (const auto& [name, value] : options)
    if (SameWord(name, option)) return true;
  return false;
}

// An option that is absent, or whose value is not a number, gives `otherwise`. Of several equal
// options the first with a readable number wins.
int TDialogItem::Value(std::string_view option, int otherwise) const {
  for (const auto& [name, value] : options)
    if (SameWord(name, option))
      if (auto v = ParseResourceInt(value)) return *v;
  return otherwise;
}

// The parser opens a nesting level for exactly these kinds, so each of them needs its own `end` in
// the resource.
bool TDialogItem::IsContainer() const {
  return kind == Kind::group || kind == Kind::shade || kind == Kind::row || kind == Kind::column;
}

bool TDialogItem::IsControl() const {
  return kind != Kind::row && kind != Kind::column && kind != Kind::stretch;
}

namespace {

// Depth first, a box before its contents. Rows and columns are left out but still searched: a row
// with edit 101 and button 1 adds 101, then 1.
void CollectControls(const std::vector<TDialogItem>& items, std::vector<const TDialogItem*>& out) {
  for (const auto& item : items) {
    if (item.IsControl()) out.push_back(&item);
    CollectControls(item.items, out);
  }
}

struct KindName {
  const char* name;
  TDialogItem::Kind kind;
};
constexpr KindName kKinds[] = {
    {"button", TDialogItem::Kind::button},    {"defbutton", TDialogItem::Kind::defButton},
    {"check", TDialogItem::Kind::check},      {"radio", TDialogItem::Kind::radio},
    {"edit", TDialogItem::Kind::edit},        {"static", TDialogItem::Kind::staticText},
    {"listbox", TDialogItem::Kind::listBox},  {"combo", TDialogItem::Kind::comboBox},
    {"icon", TDialogItem::Kind::icon},        {"frame", TDialogItem::Kind::frame},
    {"group", TDialogItem::Kind::group},      {"shade", TDialogItem::Kind::shade},
    {"row", TDialogItem::Kind::row},          {"column", TDialogItem::Kind::column},
    {"stretch", TDialogItem::Kind::stretch},
};

constexpr const char* kOptions[] = {
    "left", "right", "center", "width", "rows", "maxlen", "ownerdraw", "multiple", "extended",
    "sort", "wantkeys", "dropdown", "dropdownlist", "simple", "multiline", "readonly", "password",
    "noprefix", "disabled", "hidden", "transfer", "notransfer"};

}  // namespace

// The pointers lead into this template's own vectors, so they hold only while its items are
// neither changed nor destroyed.
std::vector<const TDialogItem*> TDialogTemplate::Controls() const {
  std::vector<const TDialogItem*> out;
  CollectControls(items, out);
  return out;
}

std::optional<TDialogTemplate> ParseDialogTemplate(std::string_view text, std::string* error) {
  auto lines = detail::LexResource(text, error);
  if (!lines) return std::nullopt;
  TDialogTemplate out;
  // Innermost container last. The pointers stay valid because a vector never grows while one of
  // its elements is open: new items go into the innermost container until its `end` pops it.
  std::vector<TDialogItem*> open;
  for (const auto& line : *lines) {
    auto fail = [&](const std::string& what) {
      if (error) *error = "line " + std::to_string(line.number) + ": " + what;
      return std::nullopt;
    };
    const auto& t = line.tokens;
    if (t[0].quoted) return fail("statement expected");
    auto& into = open.empty() ? out.items : open.back()->items;
    const std::string& word = t[0].text;
    if (SameWord(word, "caption")) {
      if (t.size() != 2 || !t[1].quoted || !open.empty()) return fail("caption \"text\" expected");
      out.caption = t[1].text;
      continue;
    }
    if (SameWord(word, "end")) {
      if (t.size() != 1 || open.empty()) return fail("end without group");
      open.pop_back();
      continue;
    }
    const KindName* kind = nullptr;
    for (const auto& k : kKinds)
      if (SameWord(word, k.name)) kind = &k;
    if (!kind) return fail("unknown statement " + word);
    TDialogItem item;
    item.kind = kind->kind;
    std::size_t i = 1;
    bool needsId = item.kind != TDialogItem::Kind::row && item.kind != TDialogItem::Kind::column &&
                   item.kind != TDialogItem::Kind::stretch && item.kind != TDialogItem::Kind::shade;
    if (i < t.size() && !t[i].quoted) {
      if (auto id = ParseResourceInt(t[i].text)) {
        item.id = *id;
        ++i;
      }
    }
    // i is still 1 when no number followed the kind. A control without an id must therefore say
    // -1, while a shade may leave it out.
    if (needsId && i == 1) return fail("control id expected");
    if (item.id < -1 || item.id > 0xFFFF) return fail("bad control id");
    if (i < t.size() && t[i].quoted) item.text = t[i++].text;
    for (; i < t.size(); ++i) {
      if (t[i].quoted) return fail("unexpected text");
      std::string name = t[i].text, value;
      // Split at the first '=': "width=20" becomes name "width" and value "20". An option without
      // '=' skips the number check.
      if (auto eq = name.find('='); eq != std::string::npos) {
        value = name.substr(eq + 1);
        name = name.substr(0, eq);
        if (!ParseResourceInt(value)) return fail("bad value for " + name);
      }
      // The names in kOptions are lower case and compared exactly, so the case is folded first.
      for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      bool known = false;
      for (const char* o : kOptions) known = known || name == o;
      if (!known) return fail("unknown option " + name);
      item.options.emplace_back(name, value);
    }
    into.push_back(std::move(item));
    if (into.back().IsContainer()) open.push_back(&into.back());
  }
  // Found only after the last line, hence an error text without a line number.
  if (!open.empty()) {
    if (error) *error = "a group has no end";
    return std::nullopt;
  }
  return out;
}

std::optional<TDialogTemplate> FindDialogTemplate(std::string_view name) {
  auto text = FindResource("dialogs/" + std::string(name) + ".dlg");
  if (!text) return std::nullopt;
  return ParseDialogTemplate(*text);
}

}  // namespace kt
