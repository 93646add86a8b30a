#pragma once
// The team roster window, where players are drafted: the team's roster in
// two panes (position players and pitchers) above the player list; Acquire
// puts the selected list player on the team, Drop takes the selected pane
// player off it. Every roster change is announced through the main window.

#include <memory>

#include "draft/player_list_window.h"

namespace kt {

class TColumnHeader;
class TOwnerDrawList;
class TPlayerList;
class TStatic;

// Position code masks of the two panes.
inline constexpr std::uint16_t kPlayersPaneMask = 252;   // C .. OF
inline constexpr std::uint16_t kPitchersPaneMask = 258;  // starters and relievers

class TTeamRosterEdit : public TPlayerListWindow {
 public:
  TTeamRosterEdit(TDraftMainWindow* frame, TTeam* team, std::string_view title);
  ~TTeamRosterEdit() override;

  std::string GetClassName() const override { return "QJTeamRosterEdit"; }
  void SetupWindow() override;
  bool UpdateMenuState(int command, std::string& text, int maxLength, int& checkState,
                       bool& checkWanted) override;
  const TObject* GetSubject() override;
  TTeam* GetTeam() override { return team_; }
  TPlayer* GetPlayer() override;
  void ArrangeControls() override;
  void MeasureColumns() override;

  void Acquire();
  void Drop();
  void FillPlayersPane();
  void FillPitchersPane();
  // The selected player of the pane that has the focus; nullptr when neither has it.
  TPlayer* GetPanePlayer() const;
  void FocusNext(bool forward);

  TOwnerDrawList* PlayersPane() const { return playersPane_; }
  TOwnerDrawList* PitchersPane() const { return pitchersPane_; }
  TPlayerList* PlayersPaneList() const { return playersList_.get(); }
  TPlayerList* PitchersPaneList() const { return pitchersList_.get(); }
  TWindow* FocusControl() const { return focusControl_; }

 private:
  // The list or pane that has the focus now becomes the focus control.
  void TrackFocus() const;
  void FillPane(TOwnerDrawList* pane, std::unique_ptr<TPlayerList>& list, std::uint16_t mask,
                TColumnHeader* header, const char* label);
  void SetTitle();
  bool ConfirmDrop(TPlayer* player);
  void DrawPaneRow(const TDrawItemStruct& dis, bool pitchers);

  void WMDataChanged(TMessage& msg);
  void WMDrawItemPanes(TMessage& msg);
  void PaneNotify(TMessage& msg);

  TTeam* team_;
  TStatic* band_;
  TColumnHeader* playersHeader_;
  TColumnHeader* pitchersHeader_;
  int pitcherNameWidth_ = 0;
  int paneRows_ = 1;
  TOwnerDrawList* playersPane_;
  std::unique_ptr<TPlayerList> playersList_;
  TOwnerDrawList* pitchersPane_;
  std::unique_ptr<TPlayerList> pitchersList_;
};

}  // namespace kt
