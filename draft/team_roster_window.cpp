/*
 * Shows a team's roster in two panes, pitchers and other players, above the inherited player list,
 * and moves players between list and team. Each pane has a player list beside it in which row i is
 * the player drawn in row i, so FillPane rebuilds the two together. focusControl_ remembers which
 * of the three lists was used last and so decides which player a command means. Acquire and Drop
 * change the team first, then tell the frame, then refill the pane concerned. The window shuts
 * when its team, or a node the team lies within, is about to be deleted.
 */
#include "draft/team_roster_window.h"

#include <algorithm>

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include "data/organization.h"
#include "data/player.h"
#include "data/player_list.h"
#include "data/team.h"
#include "draft/draft_messages.h"
#include "draft/model/draft_texts.h"
#include "draft/model/edit_rules.h"
#include "framework/column_header.h"
#include "platform/message_box.h"
#include "platform/qt/control.h"

namespace kt {

namespace {

constexpr int kPlayersHeaderId = 218;
constexpr int kPitchersHeaderId = 219;
constexpr int kPlayersPaneId = 224;
constexpr int kPitchersPaneId = 225;

// DrawPaneRow writes its texts by column index, so a change of order here needs the same change
// there.
std::vector<TColumnDef> PlayersPaneColumns() {
  return {{0, caLeft, 15}, {313, caLeft, 4}, {314, caRight, 3},
          {287, caRight, 3}, {301, caRight, 4}, {317, caRight, 4}};
}

// DrawPaneRow fills columns 0 to 3 and 5 for a pitcher; column 4 gets no text.
std::vector<TColumnDef> PitchersPaneColumns() {
  return {{0, caLeft, 15}, {291, caRight, 2}, {0, caRight, 8}, {275, caRight, 1},
          {0, caRight, 2}, {280, caLeft, 4},  {0, caLeft, 0},  {0, caLeft, 0}};
}

}  // namespace

TTeamRosterEdit::TTeamRosterEdit(TDraftMainWindow* frame, TTeam* team, std::string_view title)
    : TPlayerListWindow(frame, title, "MENUTEAMEDIT", 6, 49316), team_(team) {
  band_ = MakeChild<TStatic>(-1, "", 0, 0, 0, 0);
  titleControl_ = MakeChild<TStatic>(-1, "PLAYER LIST", 0, 0, 0, 0);
  titleControl_->Attr.style |= SS_CENTER;
  playersHeader_ = MakeChild<TColumnHeader>(kPlayersHeaderId, Color(2), Brush(9),
                                            PlayersPaneColumns(), 5);
  pitchersHeader_ = MakeChild<TColumnHeader>(kPitchersHeaderId, Color(2), Brush(9),
                                             PitchersPaneColumns(), 7);
  playersPane_ = MakeChild<TOwnerDrawList>(kPlayersPaneId, 0, 0, 0, 0);
  pitchersPane_ = MakeChild<TOwnerDrawList>(kPitchersPaneId, 0, 0, 0, 0);
  OnMessage(wm_DataChanged, &TTeamRosterEdit::WMDataChanged);
  OnMessage(WM_DRAWITEM, &TTeamRosterEdit::WMDrawItemPanes);
  OnNotify(kPlayersPaneId, &TTeamRosterEdit::PaneNotify);
  OnNotify(kPitchersPaneId, &TTeamRosterEdit::PaneNotify);
  OnCommand(cm_AcquirePlayer, [this](TMessage&) { Acquire(); });
  OnCommand(cm_AnnouncePlayer, [this](TMessage&) { Acquire(); });
  OnCommand(cm_DropPlayer, [this](TMessage&) { Drop(); });
  // The same command drops the player from the team when a pane was used last, and otherwise takes
  // him off the list.
  OnCommand(cm_DeletePlayer, [this](TMessage&) {
    TrackFocus();
    if (focusControl_ == playersPane_ || focusControl_ == pitchersPane_) Drop();
    else RemoveFromList();
  });
  OnCommand(cm_NextPane, [this](TMessage&) { FocusNext(true); });
  OnCommand(cm_PrevPane, [this](TMessage&) { FocusNext(false); });
}

TTeamRosterEdit::~TTeamRosterEdit() = default;

void TTeamRosterEdit::SetupWindow() {
  TPlayerListWindow::SetupWindow();
  for (TWindow* caption : {static_cast<TWindow*>(band_), static_cast<TWindow*>(titleControl_)})
    if (QWidget* w = caption->Widget()) {
      TColor b = Brush(8);
      QPalette palette = w->palette();
      palette.setColor(QPalette::Window, QColor(GetRValue(b), GetGValue(b), GetBValue(b)));
      palette.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::HighlightedText));
      w->setPalette(palette);
      // Without this Qt would not paint the palette's window colour behind the text.
      w->setAutoFillBackground(true);
    }
  PrepareList(playersPane_, Brush(1));
  PrepareList(pitchersPane_, Brush(1));
  // The panes are filled before MeasureColumns, which reads their names, and that comes before
  // ArrangeControls, which uses the widths.
  FillPlayersPane();
  FillPitchersPane();
  MeasureColumns();
  ArrangeControls();
  focusControl_ = list_;
}

const TObject* TTeamRosterEdit::GetSubject() { return team_; }

// Focus on anything but the three lists leaves the last choice standing, so a command still knows
// its list after the focus has moved elsewhere. It can be const because focusControl_ is mutable.
void TTeamRosterEdit::TrackFocus() const {
  TWindow* focus = TWindow::GetFocus();
  if (focus == list_ || focus == playersPane_ || focus == pitchersPane_) focusControl_ = focus;
}

// Gives nullptr when the main list was used last, when the pane has not been filled yet, or when
// no row is selected.
TPlayer* TTeamRosterEdit::GetPanePlayer() const {
  TrackFocus();
  const TOwnerDrawList* pane = nullptr;
  const TPlayerList* list = nullptr;
  if (focusControl_ == playersPane_) pane = playersPane_, list = playersList_.get();
  else if (focusControl_ == pitchersPane_) pane = pitchersPane_, list = pitchersList_.get();
  if (!pane || !list) return nullptr;
  int row = pane->GetSelIndex();
  return row >= 0 && row < list->Count() ? list->At(row) : nullptr;
}

TPlayer* TTeamRosterEdit::GetPlayer() {
  TrackFocus();
  if (focusControl_ == playersPane_ || focusControl_ == pitchersPane_) return GetPanePlayer();
  return SelectedListPlayer();
}

// The pane is emptied before its old list is replaced. Afterwards row 0 is selected, whatever was
// selected before, so a caller that wants another row must select it again. With 14 players the
// caption becomes "PLAYERS - 14".
void TTeamRosterEdit::FillPane(TOwnerDrawList* pane, std::unique_ptr<TPlayerList>& list,
                               std::uint16_t mask, TColumnHeader* header, const char* label) {
  pane->ClearList();
  list = std::make_unique<TPlayerList>(20, skPositionRating, skName);
  team_->FilterRoster(mask, *list);
  for (int i = 0; i < list->Count(); ++i) pane->AddItemData(ToLParam(list->At(i)));
  if (list->Count() > 0) pane->SetSelIndex(0);
  header->SetColumnText(0, std::string(label) + std::to_string(list->Count()));
}

void TTeamRosterEdit::FillPlayersPane() {
  FillPane(playersPane_, playersList_, kPlayersPaneMask, playersHeader_, "PLAYERS - ");
}

void TTeamRosterEdit::FillPitchersPane() {
  FillPane(pitchersPane_, pitchersList_, kPitchersPaneMask, pitchersHeader_, "PITCHERS - ");
}

void TTeamRosterEdit::MeasureColumns() {
  int widest = 0;
  int widestPitcher = 0;
  if (auto dc = GetDC()) {
    TFontSpec old = dc->SelectFont(WindowFont());
    auto measure = [&](const TPlayerList* list, int& w) {
      // The pane lists are null until first filled, hence the check. The leading space is measured
      // because DrawPaneRow draws it too.
      for (int i = 0; list && i < list->Count(); ++i)
        w = std::max(w, dc->GetTextExtent(" " + PlayerListName(*list->At(i))).cx);
    };
    measure(Players(), widest);
    measure(playersList_.get(), widest);
    measure(pitchersList_.get(), widestPitcher);
    dc->SelectFont(old);
  }
  // At a character width of 8 the name column is at least 120 wide. If the widest name in the list
  // or players pane is 134 and the widest pitcher 110, both widths become 134.
  nameWidth_ = std::max(widest, 15 * CharWidth());
  pitcherNameWidth_ = std::max(widestPitcher, nameWidth_);
}

void TTeamRosterEdit::ArrangeControls() {
  int h = CharHeight();
  // Until the font has been measured there are no row heights to divide by.
  if (h <= 0 || CharWidth() <= 0) return;
  TRect c = GetClientRect();
  int W = c.Width();
  int H = c.Height();
  int r = h + 2;
  int headerHeight = 0, pane = 0, listHeight = 0, extra = 0, y0 = 0;
  // Too low for a row: only the pane headers show, and y0 puts the list's header and the list
  // below the client area.
  if (H < 2 * h + 2) {
    headerHeight = H;
    y0 = H;
  } else if (H < 4 * r) {
    // The header takes the odd pixels so that the pane holds whole rows plus 2. With h 16 and H
    // 60, r is 18, the header 22 and the pane 38, two rows and 2.
    headerHeight = h + H % r;
    pane = H - headerHeight;
    y0 = H;
  } else {
    headerHeight = r;
    // The panes get about two thirds of the height in whole rows, 15 at most. With h 16 and H 400
    // this is 244 / 18 = 13 rows, so 236.
    pane = std::min(((H - 2 * h - 2) / 3 * 2) / r * r + 2, 15 * r + 2);
    // The title band takes up the remainder, which leaves the list whole rows plus 1. For H 400
    // extra is 5, y0 is 275 and the list height 109, six rows of 18 and 1.
    extra = (H - 3 - 2 * h) % r;
    y0 = r + pane + h + extra;
    listHeight = std::max(H - y0 - h, 0);
  }
  // One row less than fits, but at least 1 even when the height is 0.
  paneRows_ = std::max(pane / r - 1, 1);
  pageRows_ = std::max(listHeight / r - 1, 1);
  int half = W / 2;
  playersHeader_->MoveWindow(0, 0, half, headerHeight);
  pitchersHeader_->MoveWindow(half, 0, W - half, headerHeight);
  playersPane_->MoveWindow(0, headerHeight, std::max(half - 2, 0), pane);
  pitchersPane_->MoveWindow(half + 2, headerHeight, std::max(W - half - 2, 0), pane);
  band_->MoveWindow(0, headerHeight + pane, W, h + extra);
  titleControl_->MoveWindow(0, headerHeight + pane + extra / 2, W, h);
  header_->MoveWindow(0, y0, W, h);
  list_->MoveWindow(0, y0 + h, W, listHeight);
  playersHeader_->SetColumnWidth(0, nameWidth_ + 3 * CharWidth());
  pitchersHeader_->SetColumnWidth(0, pitcherNameWidth_ + CharWidth());
  SetColumns();
  Invalidate();
}

void TTeamRosterEdit::FocusNext(bool forward) {
  TrackFocus();
  TWindow* order[] = {list_, pitchersPane_, playersPane_};
  // Forward goes list, pitchers, players and round again; swapping the last two turns the ring the
  // other way.
  if (!forward) std::swap(order[1], order[2]);
  int at = 0;
  for (int i = 0; i < 3; ++i)
    if (order[i] == focusControl_) at = i;
  focusControl_ = order[(at + 1) % 3];
  auto* pane = static_cast<TListBox*>(focusControl_);
  // A list entered without a selection gets its first row, so that commands have a player to work
  // on.
  if (pane->GetSelIndex() < 0 && pane->GetCount() > 0) pane->SetSelIndex(0);
  focusControl_->SetFocus();
}

void TTeamRosterEdit::PaneNotify(TMessage& msg) {
  auto* pane = msg.Control() == pitchersPane_ ? pitchersPane_ : playersPane_;
  if (msg.NotifyCode() == LBN_DBLCLK) {
    // Set before the report is asked for, because GetPanePlayer picks its pane by focusControl_.
    focusControl_ = pane;
    ShowPlayerReport(GetPanePlayer());
  } else if (msg.NotifyCode() == LBN_SETFOCUS || msg.NotifyCode() == LBN_SELCHANGE) {
    focusControl_ = pane;
    if (pane->GetSelIndex() < 0 && pane->GetCount() > 0) pane->SetSelIndex(0);
  }
}

void TTeamRosterEdit::Acquire() {
  TPlayer* player = SelectedListPlayer();
  // The player is dereferenced below without another check, so this relies on MayAcquire refusing
  // nullptr.
  if (!MayAcquire(*team_, player)) return;
  if (team_->RosterFull()) {
    MessageBox("Roster is full, cannot acquire player", "ERROR!", mbOk | mbIconExclamation);
    list_->SetFocus();
    return;
  }
  std::string question = DraftQuestion(*team_, *player);
  // An empty question means there is nothing to confirm, and the player is added at once.
  if (!question.empty() && MessageBox(question, "Draft Player?", mbYesNo | mbIconQuestion) != idYes)
    return;
  team_->AddPlayer(player);
  // The message lives on this stack frame, so a receiver may use its address only during the call.
  PlayerTeamMessage message{team_, player};
  SendToFrame(wm_RosterChanged, rcAcquired, ToLParam(&message));
  SendToFrame(wm_DataChanged, dcRosterChanged, ToLParam(team_));
  bool pitcher = player->Record().position == 1;
  if (pitcher) FillPitchersPane();
  else FillPlayersPane();
  TOwnerDrawList* pane = pitcher ? pitchersPane_ : playersPane_;
  TPlayerList* list = pitcher ? pitchersList_.get() : playersList_.get();
  // FillPane has selected row 0; this moves the selection to the new player, wherever the sort has
  // put him.
  for (int i = 0; list && i < list->Count(); ++i)
    if (list->At(i) == player) pane->SetSelIndex(i);
  list_->SetSelIndex(list_->GetSelIndex());
  list_->Invalidate();
}

// True only if the player was removed. The team is changed before the messages go out, so
// receivers that read the roster find him gone; the lineups message follows only when RemovePlayer
// reports that he was in one.
bool TTeamRosterEdit::ConfirmDrop(TPlayer* player) {
  if (MessageBox(DropQuestion(*team_, *player),
                 "Drop Player?", mbYesNo | mbIconQuestion) != idYes)
    return false;
  bool inLineup = false;
  team_->RemovePlayer(player, inLineup);
  PlayerTeamMessage message{team_, player};
  SendToFrame(wm_RosterChanged, rcDropped, ToLParam(&message));
  SendToFrame(wm_DataChanged, dcRosterChanged, ToLParam(team_));
  if (inLineup) SendToFrame(wm_DataChanged, dcLineupsChanged, ToLParam(team_));
  return true;
}

void TTeamRosterEdit::Drop() {
  TPlayer* player = GetPanePlayer();
  if (!player || !team_->Organization() || team_->Organization()->IsProtected()) return;
  // Kept because the question box, the messages and the refill can all move the focus, and with it
  // focusControl_; both are put back below.
  TWindow* pane = focusControl_;
  if (ConfirmDrop(player)) {
    if (pane == pitchersPane_) FillPitchersPane();
    else FillPlayersPane();
  }
  if (pane) pane->SetFocus();
  focusControl_ = pane;
  // RowOf compares pointers, so the player must still exist after the drop. The list needs a
  // repaint only if it shows him.
  if (RowOf(player) >= 0) list_->Invalidate();
}

void TTeamRosterEdit::SetTitle() { SetCaption(TeamRosterTitle(*team_)); }

// Nodes of another organization are ignored. For a team node only this window's team counts; for
// other nodes only a deletion that takes in the team does, since team_ must not be used once the
// team is gone.
void TTeamRosterEdit::WMDataChanged(TMessage& msg) {
  auto* node = msg.LParamAs<TOrgNode>();
  if (!node || !team_ || !node->Organization() ||
      !SameNode(node->Organization(), team_->Organization()))
    return;
  if (node->NodeType() == ntTeam) {
    if (!SameNode(node, team_)) return;
    if (msg.wParam == dcRenamed) SetTitle();
    else if (msg.wParam == dcAboutToDelete) ShutDownWindow();
    return;
  }
  if (msg.wParam == dcAboutToDelete && TOrgNode::IsWithin(team_, node)) ShutDownWindow();
}

void TTeamRosterEdit::WMDrawItemPanes(TMessage& msg) {
  auto* dis = msg.LParamAs<TDrawItemStruct>();
  if (dis && (dis->ctlId == kPlayersPaneId || dis->ctlId == kPitchersPaneId)) {
    DrawPaneRow(*dis, dis->ctlId == kPitchersPaneId);
    return;
  }
  // Rows of the inherited list are drawn by the base.
  WMDrawItemList(msg);
}

void TTeamRosterEdit::DrawPaneRow(const TDrawItemStruct& dis, bool pitchers) {
  const TPlayerList* list = pitchers ? pitchersList_.get() : playersList_.get();
  // The control can ask for a row that has no player, such as the focus row of an empty pane.
  if (!list || dis.itemId < 0 || dis.itemId >= list->Count()) {
    DrawEmptyRow(dis, Brush(2), Brush(1));
    return;
  }
  TDC& dc = *dis.dc;
  bool focus = (dis.itemState & ODS_FOCUS) != 0;
  // The focused row is filled in the highlight colours; a selected row without focus keeps the
  // plain background and gets only a frame.
  dc.FillRect(dis.rcItem, focus ? Brush(2) : Brush(1));
  if (!focus && (dis.itemState & ODS_SELECTED)) dc.FrameRect(dis.rcItem, Brush(3));
  dc.SetTextColor(focus ? Color(2) : Color(1));
  dc.SetBkMode(TBkMode::transparent);
  dc.SelectFont(WindowFont());
  const TPlayer& p = *list->At(dis.itemId);
  const TPlayerRec& r = p.Record();
  TColumnHeader* header = pitchers ? pitchersHeader_ : playersHeader_;
  std::array<std::string, 6> t{};
  t[0] = " " + PlayerListName(p);
  if (pitchers) {
    t[1] = HandLetter(r.throws);
    t[2] = GradesText(p);
    t[3] = ReliefMark(p);
    t[5] = p.MarkerText();
  } else {
    // Bit n stands for position n, and the main position's own bit is cleared. For position 6 with
    // flags 0x50, 0x10 is left and a "+" is added; with 0x40 alone nothing is left and none is.
    std::uint16_t others = p.PositionFlags() & ~(1u << r.position);
    t[1] = PositionAbbrev(r.position) + (others ? "+" : "");
    t[2] = std::to_string(r.FieldingAt(r.position));
    t[3] = HandLetter(r.bats);
    t[4] = std::to_string(r.speed);
    if (r.position == 2) t[5] = std::to_string(r.catcherThrow);
  }
  for (int col = 0; col < 6; ++col) {
    if (t[col].empty()) continue;
    dc.SetTextAlign((header->ColumnAlign(col) == caRight ? taRight : taLeft) | taTop);
    dc.TextOut(dis.rcItem.left + header->ColumnX(col), dis.rcItem.top, t[col]);
  }
}

bool TTeamRosterEdit::UpdateMenuState(int command, std::string& text, int maxLength,
                                      int& checkState, bool& checkWanted) {
  auto max = static_cast<std::size_t>(maxLength);
  // A team without an organization counts as protected, so neither command is offered.
  bool protectedOrg = !team_->Organization() || team_->Organization()->IsProtected();
  switch (command) {
    case cm_JumpTeamRoster: return false;
    case cm_AcquirePlayer: {
      TPlayer* p = SelectedListPlayer();
      text = CutText(p ? "&Acquire \t" + PlayerMenuText(p) : "&Acquire ", max);
      // A full roster does not disable the item; Acquire reports that itself.
      return p && !team_->OnRoster(p) && !protectedOrg;
    }
    case cm_DropPlayer: {
      TPlayer* p = GetPanePlayer();
      text = CutText(p ? "&Drop \t" + PlayerMenuText(p) : "&Drop ", max);
      return p && !protectedOrg;
    }
    default:
      return TPlayerListWindow::UpdateMenuState(command, text, maxLength, checkState, checkWanted);
  }
}

}  // namespace kt
