/*
 * Moves schedule settings between a record and a set of dialog controls. setData turns the record
 * into a form and fills the controls from it; on the way back FormFromControls gathers the
 * controls into a form, CanClose checks it and getData applies it. Check and apply share
 * accepted_, so the check has to run before getData.
 */
#include "league/schedule_options_dialog.h"

#include "platform/qt/control.h"
#include "season/schedule.h"

namespace kt {
namespace {

constexpr int kStartDate = 101;
constexpr int kLength = 102;
constexpr int kFirstSegment = 301;
constexpr int kGames = 310;
constexpr int kInterLeague = 320;
constexpr int kRoleBase = 401;
constexpr int kFirstInjury = 201;
constexpr int kFirstPause = 501;
constexpr int kReset = 800;
// Radios 301-305 stand for segments 1, 0, 2, 3, 4.
constexpr std::array<int, 5> kSegmentOfRadio{1, 0, 2, 3, 4};

}  // namespace

TScheduleOptionsDialog::TScheduleOptionsDialog(TWindow* parent, TScheduleSettings* settings)
    : THelpDialog(parent, "SCHEDULEOPTIONS", dpCentre, 0, dpCentre, 0, "CORVA",
                  kScheduleOptionsHelp),
      settings_(settings) {
  startDate_ = Bind<TEdit>(kStartDate);
  length_ = Bind<TStatic>(kLength);
  // Group members have consecutive ids, so index i here is also the index into kSegmentOfRadio.
  for (int i = 0; i < 5; ++i) segment_[i] = Bind<TRadioButton>(kFirstSegment + i);
  games_ = Bind<TEdit>(kGames);
  interLeague_ = Bind<TCheckBox>(kInterLeague);
  roleBase_ = Bind<TEdit>(kRoleBase);
  for (int i = 0; i < 4; ++i) injury_[i] = Bind<TRadioButton>(kFirstInjury + i);
  for (int i = 0; i < 5; ++i) pause_[i] = Bind<TCheckBox>(kFirstPause + i);
  // Reset refills the controls from the record, which getData alone writes, so edits made since
  // are dropped.
  OnCommand(kReset, [this](TMessage&) { TransferData(TTransferDirection::setData); });
}

TScheduleOptionsForm TScheduleOptionsDialog::FormFromControls() const {
  TScheduleOptionsForm f;
  f.startDate = startDate_->GetText();
  f.gamesPerTeam = games_->GetText();
  f.roleBaseGames = roleBase_->GetText();
  f.interLeague = interLeague_->GetCheck() == BF_CHECKED;
  // Stands when no segment radio is checked; otherwise the loop replaces it, so radio 302 (i = 1)
  // gives segment 0.
  f.segment = kSegmentRegular;
  for (int i = 0; i < 5; ++i)
    if (segment_[i]->GetCheck() == BF_CHECKED) f.segment = kSegmentOfRadio[i];
  // With no radio checked, injuryRules keeps the form's initial value.
  for (int i = 0; i < 4; ++i)
    if (injury_[i]->GetCheck() == BF_CHECKED) f.injuryRules = i;
  for (int i = 0; i < 5; ++i) f.pause[i] = pause_[i]->GetCheck() == BF_CHECKED;
  return f;
}

void TScheduleOptionsDialog::TransferData(TTransferDirection direction) {
  if (direction == TTransferDirection::getData) {
    ApplyScheduleOptions(FormFromControls(), accepted_, *settings_);
    return;
  }
  const TScheduleOptionsForm f = FormOf(*settings_);
  startDate_->SetText(f.startDate);
  length_->SetText(f.seasonLength);
  // The reverse lookup: segment 0 checks radio 302, and a value missing from the table leaves all
  // five unchecked.
  for (int i = 0; i < 5; ++i)
    segment_[i]->SetCheck(kSegmentOfRadio[i] == f.segment ? BF_CHECKED : BF_UNCHECKED);
  games_->SetText(f.gamesPerTeam);
  interLeague_->SetCheck(f.interLeague ? BF_CHECKED : BF_UNCHECKED);
  roleBase_->SetText(f.roleBaseGames);
  for (int i = 0; i < 4; ++i) injury_[i]->SetCheck(i == f.injuryRules ? BF_CHECKED : BF_UNCHECKED);
  for (int i = 0; i < 5; ++i) pause_[i]->SetCheck(f.pause[i] ? BF_CHECKED : BF_UNCHECKED);
}

bool TScheduleOptionsDialog::CanClose() {
  if (!THelpDialog::CanClose()) return false;
  // A nonzero answer is used as the id of the control to focus.
  const int failed = CheckScheduleOptions(FormFromControls(), accepted_);
  if (failed == 0) return true;
  if (TWindow* edit = Item(failed)) edit->SetFocus();
  return false;
}

int EditScheduleOptions(TWindow* parent, TSchedule& schedule) {
  // The dialog works on this copy, so any result but IDOK leaves the schedule as it was.
  TScheduleSettings copy;
  schedule.GetSettings(copy);
  TScheduleOptionsDialog dialog(parent, &copy);
  const int result = dialog.Execute();
  if (result == IDOK) schedule.ApplySettings(copy);
  return result;
}

}  // namespace kt
