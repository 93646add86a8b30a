/*
 * Prompts for a lineup name in one edit control and hands the trimmed result back through the
 * caller's string. Setup loads the string into the edit, closing tests it for being blank, and
 * accepting writes it back, so the string must outlive the dialog.
 */
#include "league/name_lineup_dialog.h"

#include "platform/qt/control.h"

namespace kt {
namespace {

// Only the space character is stripped, so "  A B " gives "A B" and text made of spaces alone
// gives an empty string.
std::string Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

}  // namespace

TNameLineupDialog::TNameLineupDialog(TWindow* parent, std::uint8_t xMode, int x,
                                     std::uint8_t yMode, int y, std::string& name,
                                     std::size_t size, std::string_view helpFile)
    : THelpDialog(parent, "NAMELINEUP", xMode, x, yMode, y, helpFile, 0),
      name_(name),
      size_(size),
      edit_(Bind<TEdit>(101, static_cast<int>(size))) {}

void TNameLineupDialog::SetupWindow() {
  THelpDialog::SetupWindow();
  TransferData(TTransferDirection::setData);
}

bool TNameLineupDialog::CanClose() {
  if (!THelpDialog::CanClose()) return false;
  if (!Trim(edit_->GetText().substr(0, 127)).empty()) return true;
  edit_->SetFocus();
  return false;
}

void TNameLineupDialog::TransferData(TTransferDirection direction) {
  if (direction == TTransferDirection::setData) edit_->SetText(name_.substr(0, size_));
  else name_ = Trim(edit_->GetText().substr(0, size_));
}

}  // namespace kt
