#pragma once
// TNameLineupDialog: asks for the name a lineup is saved under (template
// NAMELINEUP). OK is refused, with the focus back in the edit, while the
// name is empty once blanks are trimmed.

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/help_dialog.h"

namespace kt {

class TEdit;

class TNameLineupDialog : public THelpDialog {
 public:
  // `name` (the caller's) holds the text shown and, after OK, the trimmed
  // name of at most `size` characters.
  TNameLineupDialog(TWindow* parent, std::uint8_t xMode, int x, std::uint8_t yMode, int y,
                    std::string& name, std::size_t size, std::string_view helpFile);

  void SetupWindow() override;
  bool CanClose() override;
  void TransferData(TTransferDirection direction) override;

 private:
  std::string& name_;
  std::size_t size_;
  TEdit* edit_;
};

}  // namespace kt
