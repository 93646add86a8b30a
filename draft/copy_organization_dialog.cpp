/*
 * Lets the user edit a caller's copy options in a modal dialog, adding check boxes and radio
 * buttons to the input fields that TInputDialog handles. The click handlers keep a chain: lineups
 * need rules, and rules need the schedule. They also enable the status buttons only while the
 * schedule is copied. TransferData moves the state between options and controls in both
 * directions.
 */
#include "draft/copy_organization_dialog.h"

#include "draft/draft_messages.h"
#include "platform/qt/control.h"

namespace kt {

std::unique_ptr<TCopyOrganizationDialog> TCopyOrganizationDialog::Make(
    TWindow* parent, TCopyOrganizationOptions* options) {
  if (!options) return nullptr;
  return std::make_unique<TCopyOrganizationDialog>(parent, options);
}

int TCopyOrganizationDialog::SegmentControl(int code) {
  switch (code) {
    case 0: return 341;
    case 1: return 340;
    default: return 340 + code;
  }
}

// options must not be null, as its request is addressed in the initializer; Make tests this. The
// pointer is kept, so the options must outlive the dialog.
TCopyOrganizationDialog::TCopyOrganizationDialog(TWindow* parent, TCopyOrganizationOptions* options)
    : TInputDialog(parent, "COPYORGANIZATIONDIALOG", &options->request, 49300), options_(options) {
  x_ = 0;
  xMode_ = dpCentre;
  yMode_ = dpCentre;
  helpFile_ = kDraftHelpFile;
  for (int i = 0; i < 3; ++i) copies_[i] = Bind<TCheckBox>(320 + i);
  for (int i = 0; i < 3; ++i) status_[i] = Bind<TRadioButton>(330 + i);
  for (int code = 0; code < 5; ++code) segments_[code] = Bind<TRadioButton>(SegmentControl(code));
  OnCommand(320, &TCopyOrganizationDialog::ScheduleClicked);
  OnCommand(321, &TCopyOrganizationDialog::RulesClicked);
  OnCommand(322, &TCopyOrganizationDialog::LineupsClicked);
}

void TCopyOrganizationDialog::EnableStatus(bool enable) {
  for (TRadioButton* b : status_) b->EnableWindow(enable);
}

void TCopyOrganizationDialog::ScheduleClicked(TMessage&) {
  if (copies_[0]->GetCheck() == BF_CHECKED) {
    EnableStatus(true);
    return;
  }
  // Without the schedule the rest of the chain falls too, and the status returns to button 0.
  copies_[1]->Uncheck();
  copies_[2]->Uncheck();
  for (TRadioButton* b : status_) b->Uncheck();
  status_[0]->Check();
  EnableStatus(false);
}

void TCopyOrganizationDialog::RulesClicked(TMessage&) {
  // Clearing the rules takes the lineups along but leaves the schedule as it is.
  if (copies_[1]->GetCheck() != BF_CHECKED) {
    copies_[2]->Uncheck();
    return;
  }
  copies_[0]->Check();
  EnableStatus(true);
}

void TCopyOrganizationDialog::LineupsClicked(TMessage&) {
  // Nothing depends on the lineups, so clearing them needs no further step.
  if (copies_[2]->GetCheck() != BF_CHECKED) return;
  copies_[1]->Check();
  copies_[0]->Check();
  EnableStatus(true);
}

void TCopyOrganizationDialog::TransferData(TTransferDirection direction) {
  TInputDialog::TransferData(direction);
  std::uint8_t* flags[3] = {&options_->copySchedule, &options_->copyRules, &options_->copyLineups};
  if (direction == TTransferDirection::setData) {
    for (int i = 0; i < 3; ++i) copies_[i]->SetCheck(*flags[i] ? BF_CHECKED : BF_UNCHECKED);
    for (int i = 0; i < 3; ++i)
      status_[i]->SetCheck(options_->playerStatusMode == i ? BF_CHECKED : BF_UNCHECKED);
    for (int code = 0; code < 5; ++code)
      segments_[code]->SetCheck(options_->newSeasonSegment == code ? BF_CHECKED : BF_UNCHECKED);
    return;
  }
  for (int i = 0; i < 3; ++i) *flags[i] = copies_[i]->GetCheck() == BF_CHECKED ? 1 : 0;
  // With no button checked the option keeps its former value. The segment loop works alike.
  for (int i = 0; i < 3; ++i)
    if (status_[i]->GetCheck() == BF_CHECKED) {
      options_->playerStatusMode = static_cast<std::uint8_t>(i);
      break;
    }
  for (int code = 0; code < 5; ++code)
    if (segments_[code]->GetCheck() == BF_CHECKED) {
      options_->newSeasonSegment = static_cast<std::uint8_t>(code);
      break;
    }
}

}  // namespace kt
