#pragma once
// The lineup editor of one team: the lineup being edited as a grid of ten
// rows, the summary panel that rates it, the team's position players and
// pitchers in two panes and the team's stored lineups with their Markov
// rating. Lineups are made, loaded, saved, renamed and deleted here; the
// entries are edited through draft/lineup_entries.h; the Markov calculation
// runs here and the optimizer is asked of the main window.

#include <memory>
#include <vector>

#include "draft/data_child_window.h"
#include "draft/model/lineup_entries.h"
#include "draft/model/lineup_summary.h"

namespace kt {

class TColumnHeader;
class TLineup;
class TOwnerDrawList;
class TPlayerList;
class TStatic;

// Commands of the lineup editor.
inline constexpr int cm_RemovePlayer = 232;
inline constexpr int cm_MovePlayer = 233;
inline constexpr int cm_InsertPlayer = 235;
inline constexpr int cm_SwapInBattingOrder = 246;
inline constexpr int cm_MovePitcherToPlayer = 247;
inline constexpr int cm_DHRules = 248;
inline constexpr int cm_Bench = 249;
inline constexpr int cm_SaveLineup = 401;
inline constexpr int cm_DeleteLineup = 402;
inline constexpr int cm_RenameLineup = 403;
inline constexpr int cm_NewLineup = 404;
inline constexpr int cm_LoadLineup = 405;
inline constexpr int cm_SaveLineupAs = 406;
inline constexpr int cm_HalvicOptimizer = 501;
inline constexpr int cm_MarkovCalculation = 502;
inline constexpr int cm_SetPosition = 510;    // + position 1..10
inline constexpr int cm_SwapWithSlot = 610;   // + slot 1..9

class TLineupEdit : public TDataChildWindow {
 public:
  TLineupEdit(TDraftMainWindow* frame, TTeam* team);
  ~TLineupEdit() override;

  std::string GetClassName() const override { return "QJLineupEdit"; }
  void SetupWindow() override;
  bool CanClose() override;
  bool UpdateMenuState(int command, std::string& text, int maxLength, int& checkState,
                       bool& checkWanted) override;
  void FontChanged() override;
  const TObject* GetSubject() override;
  TTeam* GetTeam() override { return team_; }
  TPlayer* GetPlayer() override;

  draft::TLineupEntries& Entries() { return entries_; }
  TLineup* CurrentLineup() const { return current_; }
  const std::vector<draft::TSummaryLine>& Summary() const { return summary_; }
  TOwnerDrawList* Grid() const { return grid_; }
  TOwnerDrawList* PlayersPane() const { return playersPane_; }
  TOwnerDrawList* PitchersPane() const { return pitchersPane_; }
  TOwnerDrawList* LineupsList() const { return lineupsList_; }
  TColumnHeader* GridHeader() const { return headers_[0]; }
  TWindow* FocusList() const { return focusList_; }
  // The selected grid row 1..10, 0 for none.
  int CurrentRow() const;
  void SelectRow(int row);
  // The roster player the commands act on.
  TPlayer* RosterPlayer() const;

  void SetTitle();
  void ArrangeControls();
  void UpdateSummary();
  // Yes (IDYES), No or Cancel.
  int AskSaveChanges(const char* caption);
  void LoadLineup(TLineup* lineup, const char* caption);
  void SaveLineup();
  int SaveLineupAs();

 private:
  TPlayer* PanePlayer(int pane) const;
  TLineup* SelectedLineup() const;
  void FillPanes();
  void FillLineups();
  void ShowLineupName();
  void RepaintLists();
  int ChoosePosition(int row, TPlayer* player);
  void ShowSwapMenu(int row);
  void CycleFocus(int step);
  void NotifyLineups();
  void ReplaceTemporary(TLineup* lineup);
  int TextWidth(const std::string& text);

  void CmAnnounce();
  void CmInsert();
  void PlaceRosterPlayer(bool insert);
  void CmDelete();
  void CmMarkov();
  void CmHalvic();
  void CmRename();
  void CmDeleteLineup();

  void WMSizeWindow(TMessage& msg);
  void WMSetFocusWindow(TMessage& msg);
  void WMDrawItem(TMessage& msg);
  void WMDataChanged(TMessage& msg);
  void WMRosterChanged(TMessage& msg);
  void ListNotify(TMessage& msg);

  void DrawGridRow(TDC& dc, int row, const TRect& r, bool focus, bool selected);
  void DrawPaneRow(TDC& dc, bool pitchers, TPlayer* p, const TRect& r, bool focus, bool selected);
  void DrawLineupRow(TDC& dc, TLineup* l, const TRect& r, bool focus, bool selected);
  void DrawSummaryRow(TDC& dc, int index, const TRect& r, bool focus);

  TTeam* team_;
  std::array<TColumnHeader*, 6> headers_{};  // 215..220
  TStatic* band_ = nullptr;
  TStatic* title_ = nullptr;
  int headerHeight_ = 0;
  int playersNameWidth_ = 0;
  int pitchersNameWidth_ = 0;
  int lineupsNameWidth_ = 0;
  TOwnerDrawList* grid_ = nullptr;
  TOwnerDrawList* playersPane_ = nullptr;
  TOwnerDrawList* pitchersPane_ = nullptr;
  TOwnerDrawList* lineupsList_ = nullptr;
  TOwnerDrawList* summaryList_ = nullptr;
  std::unique_ptr<TPlayerList> players_;
  std::unique_ptr<TPlayerList> pitchers_;
  draft::TLineupEntries entries_;
  TLineup* current_ = nullptr;
  std::unique_ptr<TLineup> temporary_;  // the current lineup when it is not stored
  std::vector<draft::TSummaryLine> summary_;
  TWindow* focusList_ = nullptr;
  int lastPane_ = 0;  // 0 players, 1 pitchers
};

// The lineup editor's entry for the main window (wm_OpenTeamLineup).
void RegisterLineupEditWindow();

}  // namespace kt
