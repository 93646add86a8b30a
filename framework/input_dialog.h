#pragma once
// The dialog that asks for one to three names at once (a name and its
// initials, for instance) and refuses, or asks before overwriting, a name
// that another item already holds.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "framework/help_dialog.h"
#include "platform/collection.h"

namespace kt {

class TEdit;
class TGroupBox;
class TNamedList;
class TOrgNode;

struct TInputField {
  std::string text;                 // the initial text; the cleaned text after OK (127 at most)
  std::uint16_t maxLength = 35;     // characters the edit accepts and the text keeps
  std::string label;                // the caption of the field's group box
  std::string fieldNoun;            // what the field holds ("name"), used in messages
  bool plural = false;              // the plural message form
  bool required = false;            // an empty text is refused
  bool mayOverwrite = false;        // a duplicate is offered for overwriting
  std::int16_t ownIndex = -1;       // the item the text names now (not a duplicate of itself)
  const TCollection<TOrgNode>* nodeCollection = nullptr;  // names must not repeat
  bool upperCase = false;           // initials: upper case without blanks, compared with abbreviations
  const TNamedList* namedList = nullptr;                  // names must not repeat
};

struct TInputRequest {
  std::string caption;
  std::string noun;  // what is being named ("lineup"), used in messages
  std::uint8_t fieldCount = 1;
  bool caretToEnd = false;
  std::array<TInputField, 3> fields;
};

class TInputDialog : public THelpDialog {
 public:
  // Without a template name: INPUTDIALOG2 for one or two fields,
  // INPUTDIALOG3 for three; nullptr for any other count.
  static std::unique_ptr<TInputDialog> Make(TWindow* parent, const char* templateName,
                                            TInputRequest* request, std::uint16_t helpContext);
  // REQUIRES: a template name, or a field count of 1 to 3.
  TInputDialog(TWindow* parent, const char* templateName, TInputRequest* request,
               std::uint16_t helpContext);

  void SetupWindow() override;
  bool CanClose() override;
  void TransferData(TTransferDirection direction) override;

  // Whether `node` (at `index` of the field's collection) already holds `text`.
  static bool IsDuplicate(const TInputField& field, const TOrgNode* node, int index,
                          std::string_view text);
  // The text as the field keeps it.
  static std::string CleanText(const TInputField& field, std::string_view text);

 private:
  int FieldCount() const;
  TEdit* EditOf(int i) const { return edits_[i]; }

  TInputRequest* request_;
  std::array<TEdit*, 3> edits_{};
};

}  // namespace kt
