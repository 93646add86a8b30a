#pragma once
// The player status dialogs: "Edit INITIAL/CURRENT Player Management
// Status" lists every player with his record and condition, filtered by
// role, and saves the changes; "Edit Player Status" edits one record with
// every number checked against its range.
//
// Entry point for the main window:
//   EditPlayerStatus(parent, schedule, mode): Edit Initial (mode 1) or
//     Current (mode 2) Player Status on the schedule's status file;
//     IDCANCEL at once when the schedule keeps none.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/help_dialog.h"
#include "league/model/player_status_edit.h"
#include "league/model/player_status_list.h"

namespace kt {

class TCheckBox;
class TComboBox;
class TEdit;
class TListBox;
class TPlayer;
class TPlayerStatusFile;
class TSchedule;
class TStatic;

inline constexpr std::uint16_t kSelectPlayerHelp = 49201;
inline constexpr std::uint16_t kEditPlayerStatusHelp = 49200;

class TSelectPlayerDialog : public THelpDialog {
 public:
  // REQUIRES: file not null; the schedule's organization is a TOrganization.
  TSelectPlayerDialog(TWindow* parent, std::uint8_t xMode, int x, std::uint8_t yMode, int y,
                      TPlayerStatusFile* file, TSchedule& schedule, std::uint8_t mode);

  void SetupWindow() override;
  void TransferData(TTransferDirection direction) override;
  // With unsaved changes, asks whether to save them first.
  void Cancel(TMessage& msg) override;

  TPlayerStatusList& List() { return *list_; }
  // The items of list 200, in its order.
  const std::vector<int>& Shown() const { return shown_; }
  // Edits the selected entry (list 200's double click).
  void EditSelected();

 private:
  void Fill();
  void Save();
  void WMDrawItem(TMessage& msg);
  void MeasureColumns();
  TRoleSet CheckedRoles() const;

  std::uint8_t mode_;
  std::unique_ptr<TPlayerStatusList> list_;
  TListBox* players_;
  TStatic* note_;
  std::array<TCheckBox*, 9> roles_{};
  std::vector<int> shown_;
  bool columnsMeasured_ = false;
  // Left of Role; right edges of PR, SF, MaxRR, RR, Days, DOR; left edges
  // of Status and Fatigue (relative to the list's left edge).
  int roleLeft_ = 0, prRight_ = 0, sfRight_ = 0, maxRight_ = 0, rrRight_ = 0, daysRight_ = 0,
      dorRight_ = 0, statusLeft_ = 0, fatigueLeft_ = 0;
};

class TEditPlayerStatusDialog : public THelpDialog {
 public:
  // REQUIRES: player and status not null.
  TEditPlayerStatusDialog(TWindow* parent, std::uint8_t xMode, int x, std::uint8_t yMode, int y,
                          const TPlayer* player, TPlayerStatus* status, int currentDay);

  void SetupWindow() override;
  void TransferData(TTransferDirection direction) override;
  bool CanClose() override;

 private:
  void InjuryChanged();
  TStatusEditForm FormFromControls() const;

  const TPlayer* player_;
  TPlayerStatus* status_;
  int currentDay_;
  TStatusEditForm form_;
  TStatic* name_;
  TComboBox* role_;
  TStatic* firstLabel_;
  TEdit* first_;
  TStatic* secondLabel_;
  TEdit* second_;
  TComboBox* injury_;
  TStatic* daysLabel_;
  TEdit* days_;
};

int EditPlayerStatus(TWindow* parent, TSchedule& schedule, std::uint8_t mode);

}  // namespace kt
