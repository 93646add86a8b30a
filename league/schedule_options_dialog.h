#pragma once
// "Set Schedule Options": the schedule's settings record (the caller's),
// written only on OK. An edit that does not pass takes the focus and the
// dialog stays open.
//
// Entry point for the main window:
//   EditScheduleOptions(parent, schedule): runs the dialog on a copy of the
//     schedule's settings and applies it (TSchedule::ApplySettings) on OK;
//     answers the dialog's result (1 OK: the caller recomputes the shown
//     dates and repaints).

#include <array>
#include <cstdint>

#include "framework/help_dialog.h"
#include "league/model/schedule_options.h"

namespace kt {

class TCheckBox;
class TEdit;
class TRadioButton;
class TSchedule;
class TStatic;
struct TScheduleSettings;

inline constexpr std::uint16_t kScheduleOptionsHelp = 49204;

class TScheduleOptionsDialog : public THelpDialog {
 public:
  // REQUIRES: settings not null.
  TScheduleOptionsDialog(TWindow* parent, TScheduleSettings* settings);

  void TransferData(TTransferDirection direction) override;
  bool CanClose() override;

 private:
  TScheduleOptionsForm FormFromControls() const;

  TScheduleSettings* settings_;
  TScheduleOptionsValues accepted_;
  TEdit* startDate_;
  TStatic* length_;
  std::array<TRadioButton*, 5> segment_{};
  TEdit* games_;
  TCheckBox* interLeague_;
  TEdit* roleBase_;
  std::array<TRadioButton*, 4> injury_{};
  std::array<TCheckBox*, 5> pause_{};
};

int EditScheduleOptions(TWindow* parent, TSchedule& schedule);

}  // namespace kt
