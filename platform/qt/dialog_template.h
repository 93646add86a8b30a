#pragma once
// Dialog templates: resources/dialogs/<NAME>.dlg. A template names the
// controls of a dialog by kind, id and text; there are no coordinates: the
// dialog lays its controls out top to bottom, rows left to right.
//
// Format (one statement a line; '#' starts a comment line; texts quoted with
// the escapes \t \" \\ \xNN):
//
//   caption "<text>"
//   <kind> <id> ["<text>"] [option...]     a control; id -1 for none
//   group <id> "<text>" ... end            a group box around controls
//   shade [<id>] ... end                   a shaded frame around controls
//   row ... end                            controls side by side
//   column ... end                         controls one below the other
//   stretch                                empty space that takes up the slack
//
// Kinds: button, defbutton (the default push button), check, radio, edit,
// static, listbox, combo, icon, frame (a black rectangle).
// Options: left, right, center (text alignment); width=<characters>;
// rows=<lines> (list height); maxlen=<characters> (edit); ownerdraw, multiple,
// extended, sort, wantkeys (list boxes); dropdown, dropdownlist, simple
// (combo boxes); multiline, readonly, password (edits); noprefix (statics:
// '&' is shown as it is); disabled, hidden; transfer and notransfer (take part
// in the transfer record or not; edits, check boxes, radio buttons, lists and
// combo boxes do by default, statics do not).
//
// The control order of the template (depth first) is the order of the
// dialog's transfer record.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kt {

struct TDialogItem {
  enum class Kind {
    button, defButton, check, radio, edit, staticText, listBox, comboBox, icon, frame,
    group, shade, row, column, stretch
  };
  Kind kind = Kind::staticText;
  int id = -1;
  std::string text;
  std::vector<std::pair<std::string, std::string>> options;  // lower-case names
  std::vector<TDialogItem> items;                             // of containers

  bool Has(std::string_view option) const;
  int Value(std::string_view option, int otherwise) const;
  bool IsContainer() const;
  bool IsControl() const;  // a control object stands for it
};

struct TDialogTemplate {
  std::string caption;
  std::vector<TDialogItem> items;

  // The controls (and group and shade boxes) in template order.
  std::vector<const TDialogItem*> Controls() const;
};

std::optional<TDialogTemplate> ParseDialogTemplate(std::string_view text, std::string* error = nullptr);
// The resource dialogs/<name>.dlg; nullopt when missing or malformed.
std::optional<TDialogTemplate> FindDialogTemplate(std::string_view name);

}  // namespace kt
