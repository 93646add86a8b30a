#pragma once
// TTeamManagementDialog: the modal dialog in which the user sets a team's
// starting manager and his mode, the rotation and the lineups against
// right- and left-handed starters (template LINEUPLIST), a thin window over
// a TTeamManagement. Its Edit button opens the lineup dialog in edit mode.
//
// Entry point for the main window's Lineups > For Team: RunTeamManagement
// with the team's game lineup (its manager and rules) and its current lists
// from the schedule; on OK the choices are stored in the schedule, where
// the game server prepares the team's games from.

#include <cstdint>
#include <memory>
#include <string_view>

#include "framework/help_dialog.h"
#include "league/model/team_management.h"
#include "season/game_lineup.h"

namespace kt {

class TComboBox;
class TListBox;
class TManagerList;
class TRadioButton;
class TSchedule;

struct TTeamManagementParams {
  TColor unplacedColor = 0;
  TColor placedColor = 0;
  TColor unplacedSelectedText = 0;
  TColor placedSelectedText = 0;
  TGameLineup* gameLineup = nullptr;  // not owned
  const TCopiedCollection* rotation = nullptr;
  const TCopiedCollection* vsRight = nullptr;
  const TCopiedCollection* vsLeft = nullptr;
  // After OK.
  std::unique_ptr<TGameLineup> resultLineup;
  std::unique_ptr<TCopiedCollection> resultRotation;
  std::unique_ptr<TCopiedCollection> resultVsRight;
  std::unique_ptr<TCopiedCollection> resultVsLeft;
};

class TTeamManagementDialog : public THelpDialog {
 public:
  // nullptr without params or their game lineup.
  static std::unique_ptr<TTeamManagementDialog> Init(TWindow* parent, std::uint8_t xMode, int x,
                                                     std::uint8_t yMode, int y,
                                                     TTeamManagementParams* params,
                                                     std::string_view helpFile,
                                                     std::uint16_t howDoI, std::uint16_t glossary);
  ~TTeamManagementDialog() override;

  void SetupWindow() override;
  void TransferData(TTransferDirection direction) override;

  TTeamManagement& Model() { return *model_; }
  TListBox* List(int id) const;

 private:
  TTeamManagementDialog(TWindow* parent, std::uint8_t xMode, int x, std::uint8_t yMode, int y,
                        TTeamManagementParams* params, std::string_view helpFile,
                        std::uint16_t howDoI, std::uint16_t glossary);
  void Refill(int dropped);
  void FillList(TTeamList which);
  void AddLineup(TTeamList which);
  void Drop(TTeamList which);
  void AddPitcher();
  void Edit();
  void UpdateRadios();
  void DrawItem(TMessage& msg);

  TTeamManagementParams* params_;
  std::uint16_t howDoI_;
  std::uint16_t glossary_;
  std::unique_ptr<TTeamManagement> model_;
  std::unique_ptr<TManagerList> managers_;
  TComboBox* manager_;
  TRadioButton* manual_;
  TRadioButton* automatic_;
  TListBox* lists_[3];
  TListBox* pitchers_;
  TListBox* available_;
};

// Runs the dialog on `params` and, after OK, stores the choices as the
// team's in `schedule`. Answers 1 OK, 2 Cancel, 0 when it could not be made.
int RunTeamManagement(TWindow* parent, TTeamManagementParams& params, TSchedule& schedule,
                      std::string_view helpFile, std::uint16_t howDoI, std::uint16_t glossary);

}  // namespace kt
