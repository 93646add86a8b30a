/*
 * Runs a dialog of up to three text fields described by a TInputRequest. The request fills the
 * controls, CanClose tests the entries for missing or repeated names, and the transfer back stores
 * the cleaned text in the same request. Testing and storing both go through CleanText, so they
 * apply the same blank and case rules. The dialog keeps only a pointer to the request, which must
 * outlive it.
 */
#include "framework/input_dialog.h"

#include <algorithm>

#include "data/named_list.h"
#include "data/org_node.h"
#include "data/str_utils.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/qt/control.h"

namespace kt {
namespace {

constexpr int kEditIds[3] = {110, 120, 130};
constexpr int kLabelIds[3] = {111, 121, 131};
constexpr std::size_t kTextMax = 127;

// Windows-1252 upper case.
std::string UpperCase(std::string text) {
  for (char& c : text) {
    auto u = static_cast<unsigned char>(c);
    // 0xF7 is the division sign, in the middle of the accented lower-case letters, and 0xFF has
    // its capital elsewhere, so both stay as they are. 0xE9 becomes 0xC9.
    if ((u >= 'a' && u <= 'z') || (u >= 0xE0 && u <= 0xFE && u != 0xF7)) c = static_cast<char>(u - 0x20);
  }
  return text;
}

std::string Capitalized(std::string noun) {
  if (!noun.empty()) noun[0] = UpperCase(noun.substr(0, 1))[0];
  return noun;
}

// A given name wins over the field count. The empty string means that no template fits, which Make
// tests before it constructs anything.
const char* TemplateFor(const char* templateName, int count) {
  if (templateName) return templateName;
  if (count >= 1 && count <= 2) return "INPUTDIALOG2";
  if (count == 3) return "INPUTDIALOG3";
  return "";
}

}  // namespace

std::unique_ptr<TInputDialog> TInputDialog::Make(TWindow* parent, const char* templateName,
                                                 TInputRequest* request,
                                                 std::uint16_t helpContext) {
  if (!request || !*TemplateFor(templateName, request->fieldCount)) return nullptr;
  return std::make_unique<TInputDialog>(parent, templateName, request, helpContext);
}

TInputDialog::TInputDialog(TWindow* parent, const char* templateName, TInputRequest* request,
                           std::uint16_t helpContext)
    : THelpDialog(parent, TemplateFor(templateName, request->fieldCount), dpCentre, 0, templateName ? dpOrigin : dpCentre, 0, "BRAVELTO", helpContext),
      request_(request) {
  // Two edits are bound even for a single field. The spare one gets limit 0, and TransferData
  // hides it.
  int edits = request_->fieldCount == 3 ? 3 : 2;
  for (int i = 0; i < edits; ++i) {
    int limit = i < request_->fieldCount ? request_->fields[i].maxLength : 0;
    edits_[i] = Bind<TEdit>(kEditIds[i], limit);
  }
}

// With a template name the count is not checked beforehand, so it is clamped to the three entries
// that `fields` has.
int TInputDialog::FieldCount() const { return std::clamp<int>(request_->fieldCount, 0, 3); }

std::string TInputDialog::CleanText(const TInputField& field, std::string_view text) {
  if (field.upperCase) return UpperCase(RemoveBlanks(text));
  return SqueezeBlanks(text);
}

void TInputDialog::SetupWindow() {
  THelpDialog::SetupWindow();
  SetCaption(request_->caption);
  if (request_->caretToEnd && edits_[0]) {
    int length = static_cast<int>(request_->fields[0].text.size());
    edits_[0]->SetSelection(length, length);
  }
}

void TInputDialog::TransferData(TTransferDirection direction) {
  const int count = FieldCount();
  if (direction == TTransferDirection::setData) {
    // Visits at least two rows, so that with one field the second label is blanked and its edit
    // hidden.
    for (int i = 0; i < std::max(2, count); ++i) {
      TEdit* edit = EditOf(i);
      if (i >= count) {
        SetDlgItemText(kLabelIds[i], "");
        if (edit) edit->Show(SW_HIDE);
      } else {
        SetDlgItemText(kLabelIds[i], request_->fields[i].label);
        if (edit) edit->SetText(request_->fields[i].text);
      }
    }
    return;
  }
  for (int i = 0; i < count; ++i) {
    TInputField& field = request_->fields[i];
    std::string text = EditOf(i) ? EditOf(i)->GetText() : field.text;
    // The cut comes before the cleaning, so blanks that are dropped later still count towards the
    // limit: with maxLength 3, "A B C" in an upper-case field becomes "A B" and then "AB".
    text.resize(std::min<std::size_t>(text.size(), std::min<std::size_t>(field.maxLength, kTextMax)));
    field.text = CleanText(field, text);
  }
}

bool TInputDialog::IsDuplicate(const TInputField& field, const TOrgNode* node, int index,
                               std::string_view text) {
  // Keeping the item's present name is no clash, so its own index is skipped.
  if (!node || index == field.ownIndex) return false;
  std::string held = field.upperCase ? node->AbbrevString(0) : node->NameString(0);
  return SameNameNoCase(held, text);
}

// Checks the fields in order and stops at the first refusal with the focus on that field, leaving
// later ones unexamined. The request is not changed here; that is left to TransferData.
bool TInputDialog::CanClose() {
  if (!THelpDialog::CanClose()) return false;
  const std::string noun = Capitalized(request_->noun);
  for (int i = 0; i < FieldCount(); ++i) {
    const TInputField& field = request_->fields[i];
    if (!field.required && !field.nodeCollection && !field.namedList) continue;
    TEdit* edit = EditOf(i);
    std::string text = edit ? edit->GetText() : field.text;
    if (text.size() > kTextMax) text.resize(kTextMax);
    text = CleanText(field, text);
    if (text.empty()) {
      if (field.required) {
        if (edit) edit->SetFocus();
        return false;
      }
      // An empty optional field is accepted without a search for duplicates.
      continue;
    }
    bool duplicate = false;
    bool overwritable = false;
    if (field.nodeCollection) {
      for (int k = 0; k < field.nodeCollection->Count() && !duplicate; ++k)
        duplicate = IsDuplicate(field, field.nodeCollection->At(k), k, text);
      // A name held by a node can be overwritten if the field allows it; only a named list can
      // hold items that cannot.
      overwritable = duplicate;
    } else if (field.namedList) {
      int index = field.namedList->IndexOfName(std::string_view(text));
      if (index >= 0) {
        const TNamedObject* item = field.namedList->At(index);
        bool valid = field.namedList->IsValidItem(item);
        // The item's own name passes only while that item is valid. An invalid holder counts as a
        // duplicate that cannot be overwritten, even at ownIndex.
        if (!(index == field.ownIndex && valid)) {
          duplicate = true;
          overwritable = valid;
        }
      }
    }
    if (!duplicate) continue;
    bool refuse = false;
    if (field.mayOverwrite) {
      if (overwritable) {
        // Any answer other than Yes keeps the dialog open.
        refuse = MessageBox(noun + " \"" + text + " \" already exists.  Do you wish to overwrite it?",
                            "Confirm Overwrite", mbYesNo | mbIconQuestion) != idYes;
      } else {
        MessageBox(noun + " \"" + text + " \" CANNOT be overwritten.", "ERROR!",
                   mbOk | mbIconExclamation);
        refuse = true;
      }
    } else {
      std::string message = field.plural
                                ? "Unique " + request_->noun + " " + field.fieldNoun + " are required"
                                : "A unique " + request_->noun + " " + field.fieldNoun + " is required.";
      MessageBox(message, "ERROR!", mbOk);
      refuse = true;
    }
    if (refuse) {
      if (edit) {
        // Puts the cleaned text back, so the user sees the form that was compared.
        edit->SetText(text);
        edit->SetFocus();
      }
      return false;
    }
  }
  return true;
}

}  // namespace kt
