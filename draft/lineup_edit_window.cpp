/*
 * Lets the user build a team's lineup in a child window with a ten-row grid, two roster panes, a
 * list of saved lineups and a summary. Edits go to entries_, a working copy that LoadLineup fills
 * and SaveLineup writes back. current_ points either at a lineup in the team's list or at
 * temporary_, which the window owns while the lineup has no name. Edit commands test entries_,
 * change it, then rebuild the summary, move the selection and repaint. Changes to the lineup list
 * are announced through the frame, and WMDataChanged brings this window's list and current_ back
 * in step.
 */
#include "draft/lineup_edit_window.h"

#include <algorithm>
#include <cstdio>

#include <QLabel>

#include "data/data_disk.h"
#include "data/lineup.h"
#include "data/lineup_list.h"
#include "data/player.h"
#include "data/player_list.h"
#include "data/player_stats.h"
#include "data/team.h"
#include "draft/draft_main_window.h"
#include "draft/draft_messages.h"
#include "draft/model/markov_calc.h"
#include "draft/model/player_list_model.h"
#include "draft/lineup_window_support.h"
#include "draft/model/lineup_list_item.h"
#include "draft/progress_window.h"
#include "draft/team_roster_window.h"
#include "framework/column_header.h"
#include "framework/input_dialog.h"
#include "platform/message_box.h"
#include "platform/qt/control.h"
#include "platform/qt/menu.h"

namespace kt {
namespace {

constexpr int kGridHeader = 215, kGridColumnsHeader = 216, kSummaryHeader = 217;
constexpr int kPlayersHeader = 218, kPitchersHeader = 219, kLineupsHeader = 220;
// The list ids do double duty: OnNotify routes their notifications to ListNotify, which turns the
// id back into a window with ChildWithId.
constexpr int kGrid = 231, kPlayers = 232, kPitchers = 233, kLineups = 234, kSummary = 235;

// Grid: number and name (215); Pos, D, B, Sp, AVG, OBP, SLG (216).
std::vector<TColumnDef> GridColumns() {
  // The constructor splits this vector: element 0 becomes headers_[0] and the rest become
  // headers_[1]. Column numbers in headers_[1] are therefore one lower than here, so Pos is 0, D
  // is 1 and B is 2.
  return {{0, caLeft, 2}, {313, caLeft, 4}, {314, caRight, 3}, {287, caRight, 3},
          {301, caRight, 4}, {26, caRight, 7}, {27, caRight, 7}, {28, caRight, 7}};
}

// Indexed by position minus one, so position 4 reads entry 3, "  Secondbase", and position 10 is
// the DH.
const char* const kPositionNames[] = {"  Pitcher",    "  Catcher",     "  Firstbase",
                                      "  Secondbase", "  Thirdbase",   "  Shortstop",
                                      "  Left Field", "  Center Field ", "  Right Field",
                                      "  DH"};

}  // namespace

TLineupEdit::TLineupEdit(TDraftMainWindow* frame, TTeam* team)
    : TDataChildWindow(frame, "", "MENULINEUPEDIT", 7, 49317), team_(team) {
  // A team node carries no rules of its own: the DH rule starts off.
  entries_.SetDHRule(false);
  // The child windows start with zero size; ArrangeControls gives them their places once the name
  // widths have been measured.
  band_ = MakeChild<TStatic>(-1, "", 0, 0, 0, 0);
  title_ = MakeChild<TStatic>(-1, "TEAM ROSTER AND LINEUPS", 0, 0, 0, 0);
  auto grid = GridColumns();
  headers_[0] = MakeChild<TColumnHeader>(kGridHeader, Color(2), Brush(9),
                                         std::vector<TColumnDef>(grid.begin(), grid.begin() + 1), 0);
  headers_[1] = MakeChild<TColumnHeader>(kGridColumnsHeader, Color(2), Brush(9),
                                         std::vector<TColumnDef>(grid.begin() + 1, grid.end()), 6);
  headers_[2] = MakeChild<TColumnHeader>(kSummaryHeader, Color(2), Brush(9),
                                         std::vector<TColumnDef>{{0, caLeft, 10}, {0, caRight, 5}}, 1);
  headers_[3] = MakeChild<TColumnHeader>(
      kPlayersHeader, Color(2), Brush(9),
      std::vector<TColumnDef>{{0, caLeft, 15}, {313, caLeft, 4}, {314, caRight, 3}, {287, caRight, 3},
                              {301, caRight, 4}, {317, caRight, 4}},
      5);
  headers_[4] = MakeChild<TColumnHeader>(
      kPitchersHeader, Color(2), Brush(9),
      std::vector<TColumnDef>{{0, caLeft, 15}, {291, caLeft, 2}, {0, caRight, 8}, {275, caRight, 1},
                              {0, caRight, 2}, {280, caLeft, 4}},
      5);
  headers_[5] = MakeChild<TColumnHeader>(kLineupsHeader, Color(2), Brush(9),
                                         std::vector<TColumnDef>{{0, caLeft, 10}, {0, caRight, 5}}, 1);
  grid_ = MakeChild<TOwnerDrawList>(kGrid, 0, 0, 0, 0);
  playersPane_ = MakeChild<TOwnerDrawList>(kPlayers, 0, 0, 0, 0);
  pitchersPane_ = MakeChild<TOwnerDrawList>(kPitchers, 0, 0, 0, 0);
  lineupsList_ = MakeChild<TOwnerDrawList>(kLineups, 0, 0, 0, 0);
  summaryList_ = MakeChild<TOwnerDrawList>(kSummary, 0, 0, 0, 0);
  // current_ is given an unnamed lineup at once, because handlers and menu tests dereference it
  // without a null check.
  temporary_ = std::make_unique<TLineup>();
  current_ = temporary_.get();

  OnMessage(WM_SIZE, &TLineupEdit::WMSizeWindow);
  OnMessage(WM_SETFOCUS, &TLineupEdit::WMSetFocusWindow);
  OnMessage(WM_DRAWITEM, &TLineupEdit::WMDrawItem);
  OnMessage(wm_DataChanged, &TLineupEdit::WMDataChanged);
  OnMessage(wm_RosterChanged, &TLineupEdit::WMRosterChanged);
  for (int id : {kGrid, kPlayers, kPitchers, kLineups, kSummary}) OnNotify(id, &TLineupEdit::ListNotify);

  // Shared ending of the edit commands. The handlers capture it by value because this local is
  // gone when the constructor returns, long before a command runs.
  auto after = [this](int row) {
    UpdateSummary();
    SelectRow(row);
    RepaintLists();
  };
  OnCommand(cm_AnnouncePlayer, [this](TMessage&) { CmAnnounce(); });
  OnCommand(cm_RemovePlayer, [this, after](TMessage&) {
    // The edit runs first, as the argument of after, so the summary is built from the changed
    // entries; its return value is the row to select next.
    if (entries_.CanRemove(CurrentRow())) after(entries_.Remove(CurrentRow()));
  });
  OnCommand(cm_MovePlayer, [this, after](TMessage&) {
    const int row = CurrentRow();
    // The same test as in UpdateMenuState, repeated here so that a command arriving by another
    // route than an enabled menu item changes nothing.
    if (!entries_.CanMove(row)) return;
    entries_.Move(row, [this](int r, TPlayer* p) { return ChoosePosition(r, p); });
    after(row);
  });
  OnCommand(cm_DeletePlayer, [this](TMessage&) { CmDelete(); });
  OnCommand(cm_InsertPlayer, [this](TMessage&) { CmInsert(); });
  OnCommand(cm_SwapInBattingOrder, [this](TMessage&) {
    if (entries_.CanSwap(CurrentRow())) ShowSwapMenu(CurrentRow());
  });
  OnCommand(cm_MovePitcherToPlayer, [this, after](TMessage&) {
    const int row = CurrentRow();
    if (!entries_.CanMovePitcher(row)) return;
    entries_.MovePitcherToPlayer(row);
    after(row);
  });
  OnCommand(cm_DHRules, [this, after](TMessage&) { after(entries_.ToggleDHRule()); });
  OnCommand(cm_Bench, [this](TMessage&) {
    TPlayer* p = RosterPlayer();
    if (!entries_.CanBench(p)) return;
    entries_.ToggleBench(p);
    RepaintLists();
  });
  // One handler per position, with pos captured by value. The ids cm_SetPosition + 1 to + 10 are
  // also used by the popup in ChoosePosition and the range test in UpdateMenuState, so the three
  // must stay in step.
  for (int pos = 1; pos <= 10; ++pos)
    OnCommand(cm_SetPosition + pos, [this, pos, after](TMessage&) {
      const int row = CurrentRow();
      if (!entries_.CanSetPosition(row, pos)) return;
      entries_.SetPosition(row, pos);
      after(row);
    });
  // Slots stop at 9, although the grid has a tenth row: the swap commands deal with the nine
  // batting places.
  for (int slot = 1; slot <= 9; ++slot)
    OnCommand(cm_SwapWithSlot + slot, [this, slot, after](TMessage&) {
      const int row = CurrentRow();
      if (!entries_.CanSwapWith(row, slot)) return;
      entries_.SwapWith(row, slot);
      after(row);
    });
  OnCommand(cm_NewLineup, [this](TMessage&) { LoadLineup(nullptr, "Clear Lineup"); });
  OnCommand(cm_LoadLineup, [this](TMessage&) {
    if (TLineup* l = SelectedLineup()) LoadLineup(l, "Load Lineup");
  });
  OnCommand(cm_SaveLineup, [this](TMessage&) {
    // A temporary or installed lineup is not written in place; Save As makes a new list entry for
    // it instead.
    if (!current_->IsTemporary() && !current_->IsInstalled()) SaveLineup();
  });
  OnCommand(cm_SaveLineupAs, [this](TMessage&) { SaveLineupAs(); });
  OnCommand(cm_RenameLineup, [this](TMessage&) { CmRename(); });
  OnCommand(cm_DeleteLineup, [this](TMessage&) { CmDeleteLineup(); });
  OnCommand(cm_MarkovCalculation, [this](TMessage&) { CmMarkov(); });
  OnCommand(cm_HalvicOptimizer, [this](TMessage&) { CmHalvic(); });
  OnCommand(cm_NextPane, [this](TMessage&) { CycleFocus(1); });
  OnCommand(cm_PrevPane, [this](TMessage&) { CycleFocus(-1); });
  OnCommand(cm_Enter, [this](TMessage&) {
    // Enter does what a double click does: it loads the selected lineup in the lineups list and
    // otherwise reports on the player GetPlayer finds for the focused list.
    if (focusList_ == lineupsList_) {
      if (TLineup* l = SelectedLineup()) LoadLineup(l, "Load Lineup");
    } else {
      ShowPlayerReport(GetPlayer());
    }
  });
}

TLineupEdit::~TLineupEdit() = default;

const TObject* TLineupEdit::GetSubject() { return team_; }

void TLineupEdit::SetupWindow() {
  TDataChildWindow::SetupWindow();
  for (TOwnerDrawList* l : {grid_, summaryList_}) PrepareList(l, Brush(1));
  for (TOwnerDrawList* l : {playersPane_, pitchersPane_, lineupsList_}) PrepareList(l, Brush(7));
  if (auto* label = qobject_cast<QLabel*>(title_->Widget())) label->setAlignment(Qt::AlignCenter);
  headers_[2]->SetColumnText(0, "Rating");
  headers_[5]->SetColumnText(0, "LINEUPS");
  headers_[5]->SetColumnText(1, "Markov");
  // The ten grid items are added once, with the row number 1 to 10 as data. List index and row
  // differ by one, which CurrentRow and SelectRow convert.
  for (int r = 1; r <= 10; ++r) grid_->AddItemData(r);
  FillPanes();
  FillLineups();
  SetTitle();
  // Without a team, a lineup list or a lineup called "Primary" this stays null, and LoadLineup
  // then starts an unnamed empty lineup.
  TLineup* primary = team_ && team_->Lineups() ? team_->Lineups()->LineupOf("Primary") : nullptr;
  LoadLineup(primary, "Load Lineup");
  if (lineupsList_->GetCount() > 0) lineupsList_->SetSelIndex(0);
  grid_->SetTopIndex(0);
  focusList_ = grid_;
  // Comes after FillPanes and FillLineups because the layout uses the name widths they measure;
  // ArrangeControls returns early while playersNameWidth_ is still zero.
  ArrangeControls();
}

void TLineupEdit::SetTitle() {
  if (!team_) return;
  std::string disk = team_->DataDisk() ? team_->DataDisk()->DirName() : "(None)";
  SetCaption(disk + " - " + team_->NameString(TTeam::tnCityAndNickname4) + " Lineup Edit");
}

// Measures in the window font and puts the previous font back. Without a device context the result
// is 0, which leaves FillPanes and FillLineups at their minimum widths.
int TLineupEdit::TextWidth(const std::string& text) {
  auto dc = GetDC();
  if (!dc) return 0;
  TFontSpec old = dc->SelectFont(WindowFont());
  const int w = dc->GetTextExtent(text).cx;
  dc->SelectFont(old);
  return w;
}

// Rebuilds both roster panes. List items are added in the order of players_ and pitchers_, and
// PanePlayer depends on that match when it uses the selected index to look up the player.
void TLineupEdit::FillPanes() {
  if (!team_) return;
  auto fill = [this](TOwnerDrawList* pane, std::unique_ptr<TPlayerList>& list, std::uint16_t mask,
                     TColumnHeader* header, const char* label, int& width, const char* lead) {
    const int selected = pane->GetSelIndex();
    pane->ClearList();
    list = std::make_unique<TPlayerList>(20, skPositionRating, skName);
    team_->FilterRoster(mask, *list);
    // Seventeen characters is the least width; a longer name widens the column.
    width = 17 * CharWidth();
    for (int i = 0; i < list->Count(); ++i) {
      pane->AddItemData(ToLParam(list->At(i)));
      width = std::max(width, TextWidth(lead + PlayerListName(*list->At(i))));
    }
    // The selection is kept by index, not by player. With index 5 selected and five players left
    // it becomes 4, and with nothing selected (-1) it becomes 0.
    if (list->Count() > 0) pane->SetSelIndex(std::clamp(selected, 0, list->Count() - 1));
    header->SetColumnText(0, std::string(label) + std::to_string(list->Count()));
  };
  fill(playersPane_, players_, kPlayersPaneMask, headers_[3], "PLAYERS - ", playersNameWidth_, " ");
  fill(pitchersPane_, pitchers_, kPitchersPaneMask, headers_[4], "PITCHERS - ", pitchersNameWidth_, "");
}

// Refills the lineups list in the order of the team's list, which SelectedLineup relies on. The
// selection goes back to the first lineup, so a caller that wants another one must select it
// afterwards.
void TLineupEdit::FillLineups() {
  lineupsList_->ClearList();
  lineupsNameWidth_ = 18 * CharWidth();
  TLineupList* list = team_ ? team_->Lineups() : nullptr;
  for (int i = 0; list && i < list->Count(); ++i) {
    TLineup* l = list->At(i);
    lineupsList_->AddItemData(ToLParam(l));
    const std::string name = draft::TLineupListItem::Of(*l, current_).name;
    lineupsNameWidth_ = std::max(lineupsNameWidth_, TextWidth(name) + 6 * CharWidth());
  }
  if (lineupsList_->GetCount() > 0) lineupsList_->SetSelIndex(0);
}

TLineup* TLineupEdit::SelectedLineup() const {
  TLineupList* list = team_ ? team_->Lineups() : nullptr;
  const int i = lineupsList_->GetSelIndex();
  return list && i >= 0 && i < list->Count() ? list->At(i) : nullptr;
}

// Gives the selected grid row as 1 to 10, or 0 when none is selected; callers treat 0 as no row.
int TLineupEdit::CurrentRow() const {
  const int i = grid_ ? grid_->GetSelIndex() : -1;
  return i >= 0 && i < 10 ? i + 1 : 0;
}

// A row outside 1 to 10 leaves the selection where it was, but the grid is still repainted.
void TLineupEdit::SelectRow(int row) {
  if (row >= 1 && row <= 10) grid_->SetSelIndex(row - 1);
  grid_->Invalidate();
}

TPlayer* TLineupEdit::PanePlayer(int pane) const {
  const TOwnerDrawList* list = pane == 0 ? playersPane_ : pitchersPane_;
  const TPlayerList* players = pane == 0 ? players_.get() : pitchers_.get();
  const int i = list->GetSelIndex();
  return players && i >= 0 && i < players->Count() ? players->At(i) : nullptr;
}

// Prefers the roster pane used last (0 players, 1 pitchers) and falls back to the other, since 1 -
// lastPane_ flips between them. This lets Announce and Insert find a player while the focus is in
// the grid.
TPlayer* TLineupEdit::RosterPlayer() const {
  if (TPlayer* p = PanePlayer(lastPane_)) return p;
  return PanePlayer(1 - lastPane_);
}

// Gives the player of the focused list, or null when the focus is on the lineups or the summary or
// the grid row is empty.
TPlayer* TLineupEdit::GetPlayer() {
  if (focusList_ == grid_) return CurrentRow() ? entries_.Row(CurrentRow()).player : nullptr;
  if (focusList_ == playersPane_ || focusList_ == pitchersPane_) return RosterPlayer();
  return nullptr;
}

void TLineupEdit::RepaintLists() {
  for (TOwnerDrawList* l : {grid_, playersPane_, pitchersPane_, lineupsList_, summaryList_})
    l->Invalidate();
}

void TLineupEdit::UpdateSummary() {
  // The list items hold indexes into summary_, so the vector and the list have to be rebuilt
  // together.
  summary_ = draft::BuildSummary(entries_);
  summaryList_->ClearList();
  for (std::size_t i = 0; i < summary_.size(); ++i) summaryList_->AddItemData(static_cast<LPARAM>(i));
}

void TLineupEdit::ShowLineupName() {
  headers_[0]->SetColumnText(0, current_->IsTemporary() ? "(Not Named)" : current_->Name());
}

// Shows a popup of positions for a player and returns the chosen one, or 0 for none. entries_
// calls it back during Move, Insert and Announce, so it reports the choice and leaves entries_
// unchanged. Row 10 gets no menu.
int TLineupEdit::ChoosePosition(int row, TPlayer* player) {
  if (!player || row < 1 || row > 9) return 0;
  TMenu popup;
  // Position 10, the DH, is offered only while the DH rule is on.
  const int last = entries_.DHRule() ? 10 : 9;
  const int primary = player->Record().position;
  for (int pos = 1; pos <= last; ++pos) {
    std::string text = "&";
    // The shortcut key is the position digit; 10 has no single digit, so it uses D.
    text += pos == 10 ? 'D' : static_cast<char>('0' + pos);
    text += kPositionNames[pos - 1];
    if (pos <= 9) {
      const bool outfield = pos >= 7;
      // The three outfield positions test one shared rating, at 7. For position 8 that means
      // FieldingAt(7) decides whether "NR" appears, while the number shown comes from
      // FieldingRating(8). A rating of zero or less counts as not rated.
      const int rating = player->Record().FieldingAt(outfield ? 7 : pos);
      text += "\t";
      text += (outfield ? rating <= 0 : rating < 1) ? "NR" : std::to_string(player->FieldingRating(pos));
    }
    popup.AppendItem(cm_SetPosition + pos, text);
    // A primary position of 7 ticks all three outfield entries, 7 to 9; any other ticks just its
    // own. Menu items count from 0, hence pos - 1.
    if (pos == primary || (primary == 7 && pos >= 7 && pos <= 9)) popup.CheckItem(pos - 1, true);
    popup.EnableItem(pos - 1, entries_.CanSetPosition(row, pos));
  }
  // Column 1 of this header is D, so x is its right edge; cell widths are in characters and must
  // be multiplied by CharWidth.
  const int x = headers_[1]->ColumnX(1) + headers_[1]->Cell(1).width * CharWidth();
  const TPoint at = grid_->ClientToScreen({x, (row - 1) * (CharHeight() + 2)});
  // Tracked without an owner: the choice is applied here, to this row, not
  // later to whatever row is selected when a posted command would arrive.
  const int chosen = popup.TrackPopupMenu(nullptr, at) - cm_SetPosition;
  // Any result that is not one of the offered positions, as when the menu is dismissed, becomes 0.
  return chosen >= 1 && chosen <= last ? chosen : 0;
}

// Lists the nine batting places with the last names now in them and swaps the given row with the
// chosen one. As in ChoosePosition, the choice is applied here to this row and not through a
// posted command.
void TLineupEdit::ShowSwapMenu(int row) {
  TMenu popup;
  for (int s = 1; s <= 9; ++s) {
    std::string text = "   &" + std::to_string(s) + "   ";
    if (TPlayer* p = entries_.Row(s).player) text += p->Record().lastName;
    popup.AppendItem(cm_SwapWithSlot + s, CutText(text, 30));
    popup.EnableItem(s - 1, entries_.CanSwapWith(row, s));
  }
  const int x = headers_[1]->ColumnX(2);
  const int slot =
      popup.TrackPopupMenu(nullptr, grid_->ClientToScreen({x, (row - 1) * (CharHeight() + 2)})) -
      cm_SwapWithSlot;
  // A dismissed menu gives no slot from 1 to 9, and this test is what stands between that value
  // and SwapWith.
  if (!entries_.CanSwapWith(row, slot)) return;
  entries_.SwapWith(row, slot);
  UpdateSummary();
  SelectRow(row);
  RepaintLists();
}

void TLineupEdit::CmAnnounce() { PlaceRosterPlayer(false); }

void TLineupEdit::CmInsert() { PlaceRosterPlayer(true); }

// Announce or Insert the roster player at the current row.
void TLineupEdit::PlaceRosterPlayer(bool insert) {
  const int row = CurrentRow();
  TPlayer* p = RosterPlayer();
  if (!(insert ? entries_.CanInsert(row, p) : entries_.CanAnnounce(row, p))) return;
  // entries_ calls this when it needs a position from the user, so the popup may open in the
  // middle of the insert or announce.
  auto choose = [this](int r, TPlayer* pl) { return ChoosePosition(r, pl); };
  const int next = insert ? entries_.Insert(row, p, choose) : entries_.Announce(row, p, choose);
  UpdateSummary();
  SelectRow(next);
  RepaintLists();
}

void TLineupEdit::CmDelete() {
  const int row = CurrentRow();
  if (!entries_.CanDelete(row)) return;
  const int next = entries_.Delete(row);
  UpdateSummary();
  SelectRow(next);
  RepaintLists();
}

// Goes through the frame instead of refilling the list here; FillLineups runs when WMDataChanged
// receives dcLineupsChanged for this team.
void TLineupEdit::NotifyLineups() { SendToFrame(wm_DataChanged, dcLineupsChanged, ToLParam(team_)); }

// Makes lineup the current one, or a fresh unnamed one if it is null. Afterwards current_ is not
// null, and temporary_ exists only while it is the current lineup. entries_ is left alone, so Save
// As can switch lineups without losing the edits.
void TLineupEdit::ReplaceTemporary(TLineup* lineup) {
  if (temporary_ && lineup != temporary_.get()) temporary_.reset();
  current_ = lineup;
  if (!current_) {
    temporary_ = std::make_unique<TLineup>();
    current_ = temporary_.get();
  }
}

// IDYES means there was nothing to save or it has been saved, IDNO that the user declined, and
// IDCANCEL that the action should stop. Loading and closing go on after IDNO and drop the edits;
// CmMarkov insists on IDYES.
int TLineupEdit::AskSaveChanges(const char* caption) {
  if (!entries_.Changed()) return IDYES;
  const int answer = MessageBox("Lineup has changed. Save it now?", caption, mbYesNoCancel | mbIconQuestion);
  if (answer != IDYES) return answer;
  // Such a lineup has to be saved under a name first. Cancelling that dialog counts as cancelling
  // the whole action, so the edits are not dropped by a user who had just asked to save them.
  if (current_->IsTemporary() || current_->IsInstalled()) return SaveLineupAs() == IDOK ? IDYES : IDCANCEL;
  SaveLineup();
  return IDYES;
}

// Replaces the working entries with those of lineup; null clears them and starts an unnamed
// lineup.
void TLineupEdit::LoadLineup(TLineup* lineup, const char* caption) {
  if (AskSaveChanges(caption) == IDCANCEL) return;
  ReplaceTemporary(lineup);
  if (lineup && team_) {
    entries_.Load(*lineup, *team_);
  } else {
    // An empty lineup is loaded so that clearing takes the same path as loading.
    TLineup empty;
    if (team_) entries_.Load(empty, *team_);
  }
  // Loading is not an edit by the user, so the flag is cleared whatever Load did to it.
  entries_.SetChanged(false);
  UpdateSummary();
  ShowLineupName();
  SelectRow(entries_.FirstIncomplete(1));
  RepaintLists();
  grid_->SetFocus();
}

// Writes into current_ without asking, so callers first make sure it is a lineup that may be
// overwritten.
void TLineupEdit::SaveLineup() {
  entries_.StoreInto(*current_);
  if (team_) team_->MarkModified();
  // Cleared before the notice goes out, because WMDataChanged may set the flag again if it finds
  // current_ missing from the list.
  entries_.SetChanged(false);
  NotifyLineups();
}

int TLineupEdit::SaveLineupAs() {
  TLineupList* list = team_ ? team_->Lineups() : nullptr;
  if (!list) return IDCANCEL;
  TInputRequest request = LineupNameRequest(
      "Save Lineup As", current_->IsTemporary() ? "" : current_->Name(), true,
      current_->IsTemporary() ? -1 : list->IndexOf(current_), list);
  // f refers into request, which the dialog fills through the pointer, so f.text holds the entered
  // name after Execute.
  TInputField& f = request.fields[0];
  auto dialog = TInputDialog::Make(this, nullptr, &request, 49310);
  if (!dialog || dialog->Execute() != IDOK) return IDCANCEL;
  // The list lets go of a replaced lineup; it is freed once the windows are told.
  std::unique_ptr<TLineup> replaced;
  if (TLineup* old = list->LineupOf(f.text)) {
    // Clears the pointer to the lineup about to leave the list; ReplaceTemporary sets a new one
    // below.
    if (old == current_) current_ = nullptr;
    list->Delete(old);
    replaced.reset(old);
  }
  auto made = std::make_unique<TLineup>(f.text);
  TLineup* lineup = made.get();
  // The list takes ownership here. The lineup must be listed before SaveLineup sends its notice,
  // or WMDataChanged would take current_ for deleted and fall back to an unnamed lineup.
  list->Add(made.release());
  ReplaceTemporary(lineup);
  SaveLineup();
  ShowLineupName();
  return IDOK;
}

void TLineupEdit::CmRename() {
  TLineup* l = SelectedLineup();
  TLineupList* list = team_ ? team_->Lineups() : nullptr;
  if (!l || !list || l->IsInstalled()) return;
  TInputRequest request = LineupNameRequest("Rename Lineup", l->Name(), false, list->IndexOf(l), list);
  TInputField& f = request.fields[0];
  auto dialog = TInputDialog::Make(this, nullptr, &request, 49310);
  if (!dialog || dialog->Execute() != IDOK) return;
  list->Rename(l, f.text, true);
  NotifyLineups();
  if (l == current_) ShowLineupName();
  // The index is looked up again because the rename may have moved the lineup and a refill selects
  // the first item.
  const int i = list->IndexOf(l);
  if (i >= 0) lineupsList_->SetSelIndex(i);
  lineupsList_->SetFocus();
}

void TLineupEdit::CmDeleteLineup() {
  TLineup* l = SelectedLineup();
  TLineupList* list = team_ ? team_->Lineups() : nullptr;
  if (!l || !list || l->IsInstalled()) return;
  if (MessageBox("Delete \"" + l->Name() + "\"?", "Delete Lineup", mbYesNo | mbIconQuestion) != IDYES)
    return;
  // Deleting the lineup being shown keeps its entries on screen as an unnamed lineup, marked
  // changed so that loading another or closing asks about saving. current_ is moved off it before
  // it leaves the list.
  if (l == current_) {
    temporary_ = std::make_unique<TLineup>();
    current_ = temporary_.get();
    entries_.SetChanged(true);
    ShowLineupName();
  }
  list->Delete(l);
  // Holds the lineup until the function returns. The list items carry its pointer, so it has to
  // outlive the notice that refills them.
  std::unique_ptr<TLineup> gone(l);
  NotifyLineups();
}

void TLineupEdit::CmMarkov() {
  if (!entries_.IsComplete()) {
    MessageBox("Lineup does not contain 9 batters", "ERROR!", mbOk | mbIconExclamation);
    return;
  }
  // Answering No stops the calculation as well as Cancel, so the rating is worked out for entries
  // that match current_.
  if (AskSaveChanges("Markov Calculation") != IDYES) return;
  TWindowCalcOwner owner(this, TWindowCalcOwner::markov);
  auto calc = TMarkovCalc::Init(&owner, current_->IsTemporary() ? "(Not Named)" : current_->Name());
  if (!calc) {
    MessageBox("A coeffecient resource is missing. Markov cannot be run.", "ERROR!",
               mbOk | mbIconExclamation);
    return;
  }
  // Rows 1 to 9 go in as the batting order; row 10 is left out.
  for (int r = 1; r <= 9; ++r) calc->Insert(entries_.Row(r).player);
  calc->Run();
  if (calc->Cancelled()) return;
  // The rating goes straight into current_, not through entries_. The changed flag is set so that
  // the user is asked to save it, and the list is repainted for its Markov column.
  current_->SetRating(calc->Result());
  entries_.SetChanged(true);
  lineupsList_->Invalidate();
}

void TLineupEdit::CmHalvic() {
  if (!entries_.IsComplete()) {
    MessageBox("Lineup does not contain 9 batters", "ERROR!", mbOk | mbIconExclamation);
    return;
  }
  // The request is a local, so its address is good only until SendToFrame returns.
  HalvicRequest request{team_, &entries_};
  SendToFrame(wm_OpenHalvic, 0, ToLParam(&request));
}

void TLineupEdit::CycleFocus(int step) {
  TOwnerDrawList* order[5] = {grid_, playersPane_, pitchersPane_, lineupsList_, summaryList_};
  int i = 0;
  while (i < 5 && order[i] != focusList_) ++i;
  // Adding 5 keeps the index from going negative: from the grid, step -1 gives (0 - 1 + 5) % 5 =
  // 4, the summary. If no list is on record, the focus goes to the grid.
  i = i == 5 ? 0 : (i + step + 5) % 5;
  if (focusList_ == grid_) grid_->Invalidate();
  focusList_ = order[i];
  if (order[i] == playersPane_ || order[i] == pitchersPane_) lastPane_ = order[i] == playersPane_ ? 0 : 1;
  if (order[i]->GetSelIndex() < 0 && order[i]->GetCount() > 0) order[i]->SetSelIndex(0);
  order[i]->SetFocus();
  RepaintLists();
}

// Only Cancel keeps the window open at this point; after No the edits are dropped if the base
// class agrees to close.
bool TLineupEdit::CanClose() {
  const int answer = AskSaveChanges("Close Window");
  if (answer == IDCANCEL) return false;
  return TDataChildWindow::CanClose();
}

// Returns whether a command is enabled and rewrites its text to name the player or lineup it would
// act on. The tests match those in the command handlers and should change with them.
bool TLineupEdit::UpdateMenuState(int command, std::string& text, int maxLength, int& checkState,
                                  bool& checkWanted) {
  const int row = CurrentRow();
  TPlayer* roster = RosterPlayer();
  TPlayer* rowPlayer = row ? entries_.Row(row).player : nullptr;
  auto named = [&](const char* label, const TPlayer* p) {
    // The tab sets the name apart from the label; without a player the label stands alone.
    text = CutText(std::string(label) + (p ? "\t" + PlayerMenuText(p) : ""), maxLength);
  };
  auto lineupNamed = [&](const char* label, const TLineup* l) {
    text = CutText(std::string(label) + (l ? "\t" + l->Name() : ""), maxLength);
  };
  TLineup* selected = SelectedLineup();
  switch (command) {
    case cm_AnnouncePlayer: named("&Announce ", roster); return entries_.CanAnnounce(row, roster);
    case cm_RemovePlayer: named("&Remove ", rowPlayer); return entries_.CanRemove(row);
    case cm_MovePlayer: named("&Move ", rowPlayer); return entries_.CanMove(row);
    case cm_DeletePlayer:
      if (entries_.DeleteMovesUp(row)) text = "Move &Up";
      else named("&Delete ", rowPlayer);
      return entries_.CanDelete(row);
    case cm_InsertPlayer: named("&Insert ", roster); return entries_.CanInsert(row, roster);
    case cm_SwapInBattingOrder: named("&Swap ", rowPlayer); return entries_.CanSwap(row);
    case cm_MovePitcherToPlayer: text = "M&ove Pitcher to Player "; return entries_.CanMovePitcher(row);
    case cm_DHRules: text = entries_.DHRule() ? "Non-D&H Rules" : "D&H Rules"; return true;
    case cm_Bench:
      named(entries_.IsBenched(roster) ? "Rei&nstate " : "&Bench ", roster);
      return entries_.CanBench(roster);
    case cm_SaveLineup:
      lineupNamed("&Save", current_->IsTemporary() ? nullptr : current_);
      return !current_->IsTemporary() && !current_->IsInstalled();
    case cm_DeleteLineup: lineupNamed("&Delete", selected); return selected && !selected->IsInstalled();
    case cm_RenameLineup: lineupNamed("&Rename", selected); return selected && !selected->IsInstalled();
    case cm_LoadLineup: lineupNamed("&Load", selected); return selected != nullptr;
    case cm_NewLineup:
    case cm_SaveLineupAs: return true;
    case cm_HalvicOptimizer:
    case cm_MarkovCalculation: return entries_.IsComplete();
    case cm_JumpTeamLineup: return false;
    default: break;
  }
  // The base ids themselves are not commands, hence > and not >=. The offset is the position here
  // and the slot below, as registered in the constructor.
  if (command > cm_SetPosition && command <= cm_SetPosition + 10)
    return row != 0 && entries_.CanSetPosition(row, command - cm_SetPosition);
  if (command > cm_SwapWithSlot && command <= cm_SwapWithSlot + 9)
    return entries_.CanSwapWith(row, command - cm_SwapWithSlot);
  return TDataChildWindow::UpdateMenuState(command, text, maxLength, checkState, checkWanted);
}

void TLineupEdit::FontChanged() {
  TDataChildWindow::FontChanged();
  for (TColumnHeader* h : headers_) h->UpdateMetrics();
  // The names are measured again in the new font before ArrangeControls uses their widths.
  FillPanes();
  ArrangeControls();
}

// Lays out the window for its height. With h = 16 a row is 18 pixels: below 34 there is just the
// header, below 72 the header and grid, and from 72 on there are also the title band and the lower
// lists.
void TLineupEdit::ArrangeControls() {
  const int c = CharWidth(), h = CharHeight();
  if (c <= 0 || h <= 0 || playersNameWidth_ <= 0) return;
  const TRect client = GetClientRect();
  const int W = client.Width(), H = client.Height(), row = h + 2;
  // The left part gets three quarters of the width, halved between the panes. A width of 800 gives
  // left 600, right 200 and split 300; the 2-pixel insets below leave gaps of 4.
  const int left = W - W / 4, right = W - left, split = left / 2;
  auto hide = [](TWindow* w) { w->MoveWindow(0, 0, 0, 0); };
  int gridTop = row, gridHeight = 0, listsTop = H, extra = 0, rows = 0;
  if (H < 2 * h + 2) {
    headerHeight_ = H;
  } else if (H < 4 * row) {
    // The header takes up the spare pixels so that the grid holds whole rows plus one pixel. With
    // H = 60 and h = 16 it is 16 + 43 % 18 = 23 high, leaving 37 for two rows.
    headerHeight_ = h + (H - h - 1) % row;
    gridTop = headerHeight_;
    gridHeight = H - headerHeight_;
  } else {
    headerHeight_ = row;
    // The grid shows at most ten rows. With H = 200 and h = 16, 166 / 18 gives 9 rows; listsTop is
    // then 202, past the bottom, so the lower lists get zero height.
    rows = std::min((H - 2 * h - 2) / row, 10);
    gridHeight = row * rows + 2;
    if (rows < 10) {
      extra = (H - 2 * h - 2) % row;
      listsTop = row + gridHeight + h + extra;
    } else {
      // The remainder goes to the title band so that the lower lists hold whole rows plus one
      // pixel. With H = 400 and h = 16, extra is 365 % 18 = 5, listsTop is 237 and 163 pixels
      // remain, nine rows and one.
      extra = (H - 2 * h - 3) % row;
      listsTop = row + gridHeight + 2 * h + extra;
    }
  }
  // One width for both kinds of player, since a grid row can hold a name from either pane.
  const int nameWidth = std::max(playersNameWidth_, pitchersNameWidth_) + 6 * c;
  headers_[0]->SetColumnWidth(0, nameWidth);
  headers_[0]->MoveWindow(0, 0, nameWidth, headerHeight_);
  headers_[1]->MoveWindow(nameWidth, 0, std::max(left - nameWidth, 0), headerHeight_);
  // This text is a sample for measuring the caption column and is not displayed.
  const int captionWidth = TextWidth("Platoon vs Rightn");
  headers_[2]->SetColumnWidth(0, captionWidth);
  // The value column sits 21 pixels inside the right edge, but no closer than six characters past
  // the caption column.
  headers_[2]->SetColumnX(1, std::max(6 * c + captionWidth, right - 16 - 5));
  headers_[2]->MoveWindow(left, 0, right, headerHeight_);
  grid_->MoveWindow(0, gridTop, left, gridHeight);
  summaryList_->MoveWindow(left, gridTop, right, gridHeight);
  // rows is still 0 in both short layouts, where the lower half is hidden by shrinking its windows
  // to nothing.
  if (rows == 0) {
    for (TWindow* w : {static_cast<TWindow*>(band_), static_cast<TWindow*>(title_),
                       static_cast<TWindow*>(playersPane_), static_cast<TWindow*>(pitchersPane_),
                       static_cast<TWindow*>(lineupsList_), static_cast<TWindow*>(headers_[3]),
                       static_cast<TWindow*>(headers_[4]), static_cast<TWindow*>(headers_[5])})
      hide(w);
    Invalidate();
    return;
  }
  const int bandTop = row + gridHeight;
  band_->MoveWindow(0, bandTop, W, h + extra);
  title_->MoveWindow(0, bandTop + extra / 2, W, h);
  const int lower = std::max(H - listsTop, 0);
  headers_[3]->SetColumnWidth(0, playersNameWidth_);
  headers_[4]->SetColumnWidth(0, pitchersNameWidth_);
  headers_[5]->SetColumnWidth(0, lineupsNameWidth_);
  headers_[3]->MoveWindow(0, listsTop - h, split - 2, h);
  headers_[4]->MoveWindow(split + 2, listsTop - h, left - split - 4, h);
  headers_[5]->MoveWindow(left + 2, listsTop - h, right - 2, h);
  playersPane_->MoveWindow(0, listsTop, split - 2, lower);
  pitchersPane_->MoveWindow(split + 2, listsTop, left - split - 4, lower);
  lineupsList_->MoveWindow(left + 2, listsTop, right - 2, lower);
  Invalidate();
}

void TLineupEdit::WMSizeWindow(TMessage& msg) {
  DefWndProc(msg);
  ArrangeControls();
}

void TLineupEdit::WMSetFocusWindow(TMessage& msg) {
  DefWndProc(msg);
  // Hands the focus on to the list used last, so coming back to the window resumes there.
  if (focusList_) focusList_->SetFocus();
}

void TLineupEdit::ListNotify(TMessage& msg) {
  TWindow* list = ChildWithId(msg.Id());
  if (msg.NotifyCode() == LBN_SETFOCUS || msg.NotifyCode() == LBN_SELCHANGE) {
    focusList_ = list;
    auto* l = dynamic_cast<TOwnerDrawList*>(list);
    // A list that gets the focus with nothing selected takes its first item, so that commands have
    // something to act on.
    if (l && l->GetSelIndex() < 0 && l->GetCount() > 0) l->SetSelIndex(0);
    if (list == playersPane_ || list == pitchersPane_) {
      lastPane_ = list == playersPane_ ? 0 : 1;
      playersPane_->Invalidate();
      pitchersPane_->Invalidate();
    }
  } else if (msg.NotifyCode() == LBN_DBLCLK) {
    if (list == lineupsList_) {
      if (TLineup* l = SelectedLineup()) LoadLineup(l, "Load Lineup");
    } else if (list == grid_) {
      ShowPlayerReport(CurrentRow() ? entries_.Row(CurrentRow()).player : nullptr);
    } else if (list == playersPane_ || list == pitchersPane_) {
      // Asks for the clicked pane directly; RosterPlayer could fall back to a player in the other
      // one.
      ShowPlayerReport(PanePlayer(list == playersPane_ ? 0 : 1));
    }
  }
}

void TLineupEdit::WMDataChanged(TMessage& msg) {
  auto* node = msg.LParamAs<TOrgNode>();
  const int kind = static_cast<int>(msg.wParam);
  // The team goes: the window closes without asking.
  if (TeamAboutToGo(team_, kind, node)) {
    ShutDownWindow();
  } else if (node == team_ && kind == dcRenamed) {
    SetTitle();
  } else if (node == team_ && kind == dcLineupsChanged) {
    // The shown lineup was deleted or replaced elsewhere: keep its entries unnamed.
    TLineupList* list = team_->Lineups();
    // temporary_ is not in the list by design and has to be excluded, or each lineup notice would
    // mark an unnamed lineup as changed.
    if (current_ != temporary_.get() && (!list || list->IndexOf(current_) < 0)) {
      temporary_ = std::make_unique<TLineup>();
      current_ = temporary_.get();
      entries_.SetChanged(true);
      ShowLineupName();
    }
    // Runs after current_ has been settled, because FillLineups passes it to TLineupListItem::Of
    // for every item.
    FillLineups();
  }
}

// Follows players leaving or joining this team. A drop clears the grid rows whose player is no
// longer on the roster; both cases refill the panes.
void TLineupEdit::WMRosterChanged(TMessage& msg) {
  auto* m = msg.LParamAs<PlayerTeamMessage>();
  if (!m || m->node != team_ || (msg.wParam != rcDropped && msg.wParam != rcAcquired)) return;
  if (msg.wParam == rcDropped) {
    bool emptied = false;
    const bool changed = entries_.Changed();
    for (int r = 1; r <= 10; ++r)
      if (entries_.Row(r).player && !team_->OnRoster(entries_.Row(r).player)) {
        entries_.ClearEntry(r);
        emptied = true;
      }
    // Restores the flag as it was before the loop, so rows cleared by a drop do not by themselves
    // lead to a save question.
    entries_.SetChanged(changed);
    if (emptied) UpdateSummary();
  }
  FillPanes();
  RepaintLists();
}

// Registers under wm_OpenTeamLineup how to recognise an open editor for a team and how to make a
// new one. In both functions the subject is a TTeam pointer carried in an LPARAM.
void RegisterLineupEditWindow() {
  TDraftMainWindow::TWindowMaker maker;
  maker.showsSubject = [](TWindow* w, LPARAM subject) {
    // The window passed in may be of another type, in which case the cast gives null and the
    // answer is no.
    auto* edit = dynamic_cast<TLineupEdit*>(w);
    return edit && edit->GetTeam() == reinterpret_cast<TTeam*>(subject);
  };
  maker.make = [](TDraftMainWindow& frame, LPARAM subject) -> std::unique_ptr<TWindow> {
    auto* team = reinterpret_cast<TTeam*>(subject);
    if (!team) return nullptr;
    return std::make_unique<TLineupEdit>(&frame, team);
  };
  TDraftMainWindow::RegisterWindowMaker(wm_OpenTeamLineup, std::move(maker));
}

}  // namespace kt
