#pragma once
// The modal dialogs of the draft program on records their callers own: the
// copy of an organization (name, initials, what the copy takes over and the
// season segment it starts in).

#include <array>
#include <cstdint>

#include "framework/input_dialog.h"

namespace kt {

class TCheckBox;
class TRadioButton;

struct TCopyOrganizationOptions {
  TInputRequest request;  // the copy's name (field 1) and initials (field 2)
  std::uint8_t copySchedule = 0;
  std::uint8_t copyRules = 0;
  std::uint8_t copyLineups = 0;
  std::uint8_t playerStatusMode = 0;  // 0 none, 1 initial, 2 current
  std::uint8_t newSeasonSegment = 0;  // 0 Regular Season, 1 Preseason, 2..4 play-offs
};

class TCopyOrganizationDialog : public TInputDialog {
 public:
  // REQUIRES: options (Make answers nullptr without).
  static std::unique_ptr<TCopyOrganizationDialog> Make(TWindow* parent,
                                                       TCopyOrganizationOptions* options);
  TCopyOrganizationDialog(TWindow* parent, TCopyOrganizationOptions* options);

  void TransferData(TTransferDirection direction) override;

  // The control of segment code 0..4 (341 Regular Season, 340 Preseason, 342..344).
  static int SegmentControl(int code);

 private:
  void ScheduleClicked(TMessage& msg);
  void RulesClicked(TMessage& msg);
  void LineupsClicked(TMessage& msg);
  void EnableStatus(bool enable);

  TCopyOrganizationOptions* options_;
  std::array<TCheckBox*, 3> copies_{};
  std::array<TRadioButton*, 3> status_{};
  std::array<TRadioButton*, 5> segments_{};  // by code
};

}  // namespace kt
