#pragma once
// The select dialog all three programs open to change the current
// selection: a data disk, an organization, a league, a division, a team,
// or the visiting and home teams of a game. Data disks and organizations
// are chosen in two combo boxes, leagues, divisions and teams in the
// organization's standings.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/standings_list.h"
#include "framework/help_dialog.h"

namespace kt {

class TComboBox;
class TDataDisk;
class TListBox;
class TOrgNode;
class TOrganization;
class TRadioButton;
class TSelection;
class TStandingsEntry;
class TStandingsList;
class TTeam;

// Dialog modes.
enum TSelectMode : std::uint8_t {
  smDataDisk = 0,
  smOrganization = 1,
  smLeague = 2,
  smDivision = 3,
  smTeam = 4,
  smTeams = 5,
};

class TSelectDialog : public THelpDialog {
 public:
  // nullptr without a selection or for a mode above 5.
  static std::unique_ptr<TSelectDialog> Make(TWindow* parent, const TDialogPlace& place,
                                             std::uint8_t mode, TSelection* selection,
                                             std::string_view helpFile);
  // REQUIRES: selection, mode <= 5.
  TSelectDialog(TWindow* parent, const TDialogPlace& place, std::uint8_t mode,
                TSelection* selection, std::string_view helpFile);
  ~TSelectDialog() override;

  void SetupWindow() override;
  void TransferData(TTransferDirection direction) override;
  bool CanClose() override;

  TDataDisk* SelectedDataDisk() const;
  TOrganization* SelectedOrganization() const;
  TOrgNode* SelectedItem() const;
  // Mode 4: 1; mode 5: 1 visiting, 2 home, -1 neither; other modes -1.
  int ActiveSide() const;

  void InitialFill();
  void FillDataDisks();
  void FillOrganizations();
  void FillStandings();
  void DataDiskChanged();
  void OrganizationChanged();
  void StandingsChanged();
  void UpdateTexts();
  void UpdateSideButtons();
  int FindItemLine(const TOrgNode* node) const;

  TTeam* VisitingTeam() const { return teams_[0]; }
  TTeam* HomeTeam() const { return teams_[1]; }
  std::uint8_t Mode() const { return mode_; }
  // Column positions of W, L, PCT and GB, from the left of the list.
  const int* ColumnPositions() const { return columns_; }

  // Draws one standings line (the list's WM_DRAWITEM).
  void DrawStandingsItem(const TDrawItemStruct& dis);

 private:
  void IDDataDisk(TMessage& msg);
  void IDOrganization(TMessage& msg);
  void IDStandings(TMessage& msg);
  void IDClear(TMessage& msg);
  void IDInstallDataDisk(TMessage& msg);
  void WMDrawItem(TMessage& msg);
  void MeasureColumns(TDC& dc);
  void AlignHeadingsWithLines();
  void PostFocus(TWindow* control);
  void ClearStandings();

  std::uint8_t mode_;
  TSelection* selection_;
  bool columnsMeasured_ = false;
  TTextMetrics tm_;
  TComboBox* diskBox_;
  std::vector<TDataDisk*> diskLines_;
  TComboBox* orgBox_;
  std::vector<TOrganization*> orgLines_;
  std::unique_ptr<TStandingsList> standings_;
  TListBox* standingsBox_;
  std::vector<const TStandingsEntry*> standingsLines_;
  TTeam* teams_[2] = {nullptr, nullptr};
  TRadioButton* sideButtons_[2] = {nullptr, nullptr};
  int columns_[4] = {0, 0, 0, 0};
};

// Runs the select dialog modally; IDOK when the user confirmed.
int RunSelectDialog(TWindow* parent, const TDialogPlace& place, std::uint8_t mode,
                    std::string_view helpFile, TSelection* selection);

// `text` cut at its first apostrophe when the organization's data disk is
// number 1900, then " (", the disk's directory name and ")"; within `max`.
std::string DataDiskCaption(std::string text, std::size_t max, const TOrganization* org);

}  // namespace kt
