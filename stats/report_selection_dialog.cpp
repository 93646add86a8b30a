/*
 * Carries report ticks between the caller's block and the dialog's check boxes. Setting data
 * copies the block, clears the boxes and fits captions and enabled state to the level; getting
 * data writes the flags back. CanClose demands a tick, and Print goes through the same check and
 * transfer before it ends the dialog with its own result.
 */
#include "stats/report_selection_dialog.h"

#include "platform/qt/control.h"

namespace kt {

namespace {

constexpr int kFirstBox = 201;
constexpr int kTitle = 101;
constexpr int kPositionsTitle = 301;
constexpr std::uint16_t kHelpContext = 49402;
// Boxes 213 to 216: the player reports, named by level.
constexpr const char* kPlayerTexts[2][4] = {
    {"Batting, Part 1", "Batting, Part 2", "Pitching", "Relief Pitching"},
    {"Batting", "Pitching", "Relief Pitching", "Fielding"}};

}  // namespace

TReportSelectionDialog::TReportSelectionDialog(TWindow* parent, const TDialogPlace& place,
                                               TReportSelectionBlock* block, bool teamLevel,
                                               std::string_view helpFile)
    : THelpDialog(parent, "REPORTSELECTION", place, helpFile, kHelpContext),
      block_(block),
      teamLevel_(teamLevel) {
  title_ = Bind<TStatic>(kTitle);
  // Box index i is control 201 + i, so index 12 is control 213.
  for (int i = 0; i < TReportSelectionBlock::kBoxes; ++i)
    boxes_[static_cast<std::size_t>(i)] = Bind<TCheckBox>(kFirstBox + i);
  positions_ = Bind<TStatic>(kPositionsTitle);
  OnCommand(id_PrintButton, &TReportSelectionDialog::Print);
}

void TReportSelectionDialog::TransferData(TTransferDirection direction) {
  if (direction == TTransferDirection::setData) {
    if (block_) copy_ = *block_;
    title_->SetText(copy_.text);
    // The boxes start unticked whatever flags the block brought in.
    for (TCheckBox* box : boxes_) box->Uncheck();
    for (int i = 0; i < 4; ++i) boxes_[static_cast<std::size_t>(12 + i)]->SetCaption(kPlayerTexts[teamLevel_][i]);
    // Indexes 16 to 24 are the fielding position boxes, which a team's dialog disables along with
    // blanking their title.
    for (int i = 16; i < TReportSelectionBlock::kBoxes; ++i)
      boxes_[static_cast<std::size_t>(i)]->EnableWindow(!teamLevel_);
    positions_->SetText(teamLevel_ ? "" : "Fielding At...");
    return;
  }
  for (int i = 0; i < TReportSelectionBlock::kBoxes; ++i)
    copy_.flags[static_cast<std::size_t>(i)] =
        boxes_[static_cast<std::size_t>(i)]->GetCheck() == BF_CHECKED ? 1 : 0;
  // Only the flags go back; the block's text stays the caller's.
  if (block_) block_->flags = copy_.flags;
}

bool TReportSelectionDialog::CanClose() {
  if (!THelpDialog::CanClose()) return false;
  for (TCheckBox* box : boxes_)
    if (box->GetCheck() == BF_CHECKED) return true;
  return false;
}

void TReportSelectionDialog::Print(TMessage&) {
  if (!CanClose()) return;
  // The transfer must come before EndDialog, so that the caller finds the new flags when it sees
  // kPrintResult.
  TransferData(TTransferDirection::getData);
  EndDialog(kPrintResult);
}

}  // namespace kt
