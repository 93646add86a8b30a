/*
 * Runs the optimizer's two dialogs, which edit a record owned by the caller. Each binds its
 * controls by id in the constructor, limits the reduction fields to one digit in SetupWindow, and
 * moves values in TransferData: setData fills the controls, the other direction writes the record.
 * With a null record nothing is transferred.
 */
#include "draft/halvic_dialogs.h"

#include <QIntValidator>
#include <QLineEdit>

#include "draft/draft_messages.h"
#include "platform/qt/control.h"

namespace kt {
namespace {

// One digit, 0..9.
void LimitToDigit(TEdit* edit) {
  edit->SetTextLimit(1);
  // The validator has the line edit as its parent, so Qt deletes it along with the field.
  if (auto* line = qobject_cast<QLineEdit*>(edit->Widget()))
    line->setValidator(new QIntValidator(0, 9, line));
}

// Reads only the first character: "7" gives 7, while an empty field or a non-digit gives 0.
std::int16_t Percent(const TEdit* edit) {
  const std::string text = edit->GetText();
  return static_cast<std::int16_t>(!text.empty() && text[0] >= '0' && text[0] <= '9' ? text[0] - '0' : 0);
}

}  // namespace

THalvicSettingsDialog::THalvicSettingsDialog(TWindow* parent, THalvicSettings* settings)
    : THelpDialog(parent, "HalvicSettings", dpCentre, 0, dpCentre, 0, kDraftHelpFile, 49312),
      settings_(settings) {
  left_ = Bind<TRadioButton>(103);
  right_ = Bind<TRadioButton>(104);
  graphical_ = Bind<TRadioButton>(105);
  numerical_ = Bind<TRadioButton>(106);
  batting_ = Bind<TEdit>(107);
  slugging_ = Bind<TEdit>(108);
}

void THalvicSettingsDialog::SetupWindow() {
  THelpDialog::SetupWindow();
  LimitToDigit(batting_);
  LimitToDigit(slugging_);
}

void THalvicSettingsDialog::TransferData(TTransferDirection direction) {
  if (!settings_) return;
  if (direction == TTransferDirection::setData) {
    // Any hand other than 0 or 1 leaves both buttons as they are.
    if (settings_->pitcherHand == 1) {
      left_->Check();
      right_->Uncheck();
    } else if (settings_->pitcherHand == 0) {
      right_->Check();
      left_->Uncheck();
    }
    (settings_->display ? graphical_ : numerical_)->Check();
    (settings_->display ? numerical_ : graphical_)->Uncheck();
    batting_->SetText(std::to_string(settings_->battingReduction));
    slugging_->SetText(std::to_string(settings_->sluggingReduction));
    return;
  }
  // Only the left and graphical buttons are read; if neither is checked, the record gets 0 for
  // both, meaning right-handed and numerical.
  settings_->pitcherHand = left_->GetCheck() == BF_CHECKED ? 1 : 0;
  settings_->display = graphical_->GetCheck() == BF_CHECKED ? 1 : 0;
  settings_->battingReduction = Percent(batting_);
  settings_->sluggingReduction = Percent(slugging_);
}

TPlatoonDialog::TPlatoonDialog(TWindow* parent, TPlatoonPercentages* percentages)
    : THelpDialog(parent, "PlatoonDialog", dpCentre, 0, dpCentre, 0, kDraftHelpFile, 49311),
      percentages_(percentages) {
  // Ids belong to their own dialog: 105 and 106 are edit fields here but radio buttons in the
  // settings dialog.
  batting_ = Bind<TEdit>(105);
  slugging_ = Bind<TEdit>(106);
}

void TPlatoonDialog::SetupWindow() {
  THelpDialog::SetupWindow();
  LimitToDigit(batting_);
  LimitToDigit(slugging_);
}

void TPlatoonDialog::TransferData(TTransferDirection direction) {
  if (!percentages_) return;
  if (direction == TTransferDirection::setData) {
    batting_->SetText(std::to_string(percentages_->batting));
    slugging_->SetText(std::to_string(percentages_->slugging));
    return;
  }
  percentages_->batting = Percent(batting_);
  percentages_->slugging = Percent(slugging_);
}

bool RunHalvicSettingsDialog(TWindow* parent, THalvicSettings& settings) {
  // The dialog works directly on the caller's record, which must stay alive until Execute returns.
  THalvicSettingsDialog dialog(parent, &settings);
  return dialog.Execute() == IDOK;
}

}  // namespace kt
