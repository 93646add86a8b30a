/*
 * Shows a list of players, one row each, and sorts, searches, saves and prints it. New contents
 * come in through ShowPlayers, which owns the list and refills the rows, so row n is always meant
 * to be player n of players_. sortKey_ decides the column set and what NextGroup jumps by.
 * shownList_ only points to one of the data disk's saved lists, and since another window may
 * delete that list, CheckShownList tests it before use. Windows tell each other of saved and
 * deleted lists by wm_PlayerListChanged.
 */
#include "draft/player_list_window.h"

#include <algorithm>

#include "data/data_disk.h"
#include "data/league.h"
#include "data/named_list.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/player_collection.h"
#include "data/player_list.h"
#include "data/team.h"
#include "draft/draft_main_window.h"
#include "draft/draft_messages.h"
#include "draft/player_list_dialogs.h"
#include "draft/model/player_list_report.h"
#include "framework/column_header.h"
#include "framework/report_window.h"
#include "platform/message_box.h"
#include "platform/qt/control.h"
#include "platform/qt/wait_cursor.h"

namespace kt {

namespace {

constexpr int kHeaderId = 217;
constexpr int kListId = 223;

// The table is indexed by the distance from cm_SortFirst, so its order must follow the command ids
// and reach up to cm_SortLast: cm_SortFirst + 5 gives key 9.
std::uint8_t SortKeyOfCommand(int command) {
  static const std::uint8_t keys[] = {13, 1, 2, 3, 4, 9, 14, 15, 5, 6, 7, 8, 10, 11};
  return keys[command - cm_SortFirst];
}

// The header's columns of a column set.
std::vector<TColumnDef> HeaderColumns(int set) {
  std::vector<TColumnDef> defs;
  for (const TPlayerColumn& c : ColumnSet(set))
    defs.push_back({c.fieldId, c.right ? caRight : caLeft, c.width});
  return defs;
}

}  // namespace

TPlayerListWindow::TPlayerListWindow(TDraftMainWindow* frame, std::string_view title,
                                     std::string_view menuName, int windowMenuPos,
                                     std::uint32_t helpContext)
    : TDataChildWindow(frame, title, menuName, windowMenuPos, helpContext) {
  header_ = MakeChild<TColumnHeader>(kHeaderId, Color(2), Brush(9), HeaderColumns(0), 14);
  list_ = MakeChild<TOwnerDrawList>(kListId, 0, 0, 0, 0);
  if (frame) printerFont_ = frame->PrinterFont();
  OnMessage(WM_SETFOCUS, &TPlayerListWindow::WMSetFocusWindow);
  OnMessage(WM_SIZE, &TPlayerListWindow::WMSizeWindow);
  OnMessage(WM_VKEYTOITEM, &TPlayerListWindow::WMVKeyToItem);
  OnMessage(WM_DRAWITEM, &TPlayerListWindow::WMDrawItemList);
  OnMessage(wm_PlayerListChanged, &TPlayerListWindow::WMPlayerListChanged);
  OnNotify(kListId, &TPlayerListWindow::ListNotify);
  OnCommand(cm_NewList, [this](TMessage&) { NewList(); });
  OnCommand(cm_LoadList, [this](TMessage&) { LoadList(); });
  OnCommand(cm_SaveList, [this](TMessage&) { SaveList(); });
  OnCommand(cm_SaveListAs, [this](TMessage&) { SaveListAs(); });
  OnCommand(cm_DeleteList, [this](TMessage&) { DeleteList(); });
  OnCommand(cm_PrintList, [this](TMessage&) { PrintList(); });
  // Each handler captures its own copy of id, as the loop variable is gone when the command
  // arrives.
  for (int id = cm_SortFirst; id <= cm_SortLast; ++id)
    OnCommand(id, [this, id](TMessage&) { SortBy(SortKeyOfCommand(id)); });
  OnCommand(cm_RemoveFromList, [this](TMessage&) { RemoveFromList(); });
  // Acts on the shown list only, just like cm_RemoveFromList.
  OnCommand(cm_DeletePlayer, [this](TMessage&) { RemoveFromList(); });
  OnCommand(cm_FindPlayer, [this](TMessage&) { FindPlayer(""); });
  OnCommand(cm_NextGroup, [this](TMessage&) { NextGroup(); });
  OnCommand(cm_Enter, [this](TMessage&) { ShowPlayerReport(GetPlayer()); });
}

TPlayerListWindow::~TPlayerListWindow() = default;

void TPlayerListWindow::SetupWindow() {
  TDataChildWindow::SetupWindow();
  TOrganization* org = GetOrganization();
  // Comes before ArrangeControls, because it sets the nameWidth_ that the layout needs.
  ShowPlayers(SortPlayers(org ? org->Players() : nullptr, skName, sortKey_));
  list_->SetTopIndex(0);
  PrepareList(list_, Brush(7));
  ArrangeControls();
}

void TPlayerListWindow::FontChanged() {
  TDataChildWindow::FontChanged();
  header_->UpdateMetrics();
  MeasureColumns();
  ArrangeControls();
}

// Measures anew, so the name column can also shrink, whereas ShowPlayers only lets it grow. The
// leading space is measured because DrawPlayerRow prints it too. Without a device context the
// minimum of 20 character widths remains.
void TPlayerListWindow::MeasureColumns() {
  if (!players_) return;
  int widest = 0;
  if (auto dc = GetDC()) {
    TFontSpec old = dc->SelectFont(WindowFont());
    for (int i = 0; i < players_->Count(); ++i)
      widest = std::max(widest, dc->GetTextExtent(" " + PlayerListName(*players_->At(i))).cx);
    dc->SelectFont(old);
  }
  nameWidth_ = std::max(widest, 20 * CharWidth());
}

TPlayer* TPlayerListWindow::SelectedListPlayer() const {
  int row = list_ ? list_->GetSelIndex() : -1;
  return players_ && row >= 0 && row < players_->Count() ? players_->At(row) : nullptr;
}

TPlayer* TPlayerListWindow::GetPlayer() { return SelectedListPlayer(); }

// Compares addresses, so an equal player held in another object is not found.
int TPlayerListWindow::RowOf(const TPlayer* player) const {
  if (!players_ || !player) return -1;
  for (int i = 0; i < players_->Count(); ++i)
    if (players_->At(i) == player) return i;
  return -1;
}

void TPlayerListWindow::SelectRow(int row, bool toTop) {
  // Lets callers pass a row of -1 unchecked; the selection then stays as it was.
  if (row < 0 || row >= list_->GetCount()) return;
  list_->SetSelIndex(row);
  if (toTop) list_->SetTopIndex(row);
}

// Takes over the list and makes it the window's contents; null leaves the present one in place.
// Set shownList_ before the call, as SetColumns at the end writes the caption from it.
void TPlayerListWindow::ShowPlayers(std::unique_ptr<TPlayerList> list) {
  if (!list) return;
  TWaitCursor wait;
  // Emptied first, so that no row refers to the old list when the assignment destroys it.
  list_->ClearList();
  players_ = std::move(list);
  int widest = 0;
  auto dc = GetDC();
  std::optional<TFontSpec> old;
  if (dc) old = dc->SelectFont(WindowFont());
  for (int i = 0; i < players_->Count(); ++i) {
    list_->AddItemData(ToLParam(players_->At(i)));
    if (dc) widest = std::max(widest, dc->GetTextExtent(" " + PlayerListName(*players_->At(i))).cx);
  }
  if (dc && old) dc->SelectFont(*old);
  if (players_->Count() > 0) list_->SetSelIndex(0);
  std::uint8_t first = players_->Keys()[0];
  // Sorting by bats or throws does not become the window's key: sortKey_ keeps the earlier one,
  // and with it the column set. Any other key is also preset in the next search dialog.
  if (first != skBats && first != skThrows) {
    sortKey_ = first;
    search_.sortOrder = first;
  }
  // Never narrower than before: an old width of 180, a widest name of 150 and a character width of
  // 8 give max(180, 150, 120) = 180.
  nameWidth_ = std::max({nameWidth_, widest, 15 * CharWidth()});
  SetColumns();
}

void TPlayerListWindow::SortBy(std::uint8_t key) {
  // SortPlayers reads the present list before ShowPlayers replaces it. The present key is passed
  // along with the new one.
  ShowPlayers(SortPlayers(players_.get(), key, sortKey_));
}

void TPlayerListWindow::SetColumns() {
  if (CharWidth() <= 0 || nameWidth_ <= 0) return;
  int set = ColumnSetOfKey(sortKey_);
  // A negative answer means that the key has no column set of its own, so the current one stays.
  if (set >= 0) columnSet_ = set;
  header_->SetColumns(HeaderColumns(columnSet_), 14);
  header_->SetColumnWidth(0, nameWidth_ + 3 * CharWidth());
  // Must follow the two calls above: it sets heading texts and may widen column 0, which
  // SetColumns would undo.
  ShowCaption();
  teamStep_ = 7 * CharWidth();
}

TNamedList* TPlayerListWindow::SavedLists() {
  TDataDisk* disk = GetDataDisk();
  return disk ? disk->PlayerSorts() : nullptr;
}

// Forgets shownList_ once the data disk no longer holds it. Only the addresses are compared,
// because the list behind the pointer may already be freed.
void TPlayerListWindow::CheckShownList() {
  if (!shownList_) return;
  TNamedList* lists = SavedLists();
  bool held = false;
  for (int i = 0; lists && i < lists->Count() && !held; ++i) held = lists->At(i) == shownList_;
  if (!held) shownList_ = nullptr;
}

void TPlayerListWindow::ShowCaption() {
  CheckShownList();
  std::string count = players_ ? std::to_string(players_->Count()) : "0";
  std::string name = shownList_ ? shownList_->Name() : "(List Not Named)";
  // With a title control the list's name goes there and the heading shows the count; otherwise the
  // heading holds both.
  if (titleControl_) {
    column0_ = "PLAYERS - " + count;
    titleControl_->SetText(name);
  } else {
    column0_ = name + " - " + count;
    if (shownList_) {
      int w = TextWidth(name) + 4 * CharWidth();
      if (w > nameWidth_) {
        nameWidth_ = w;
        header_->SetColumnWidth(0, TextWidth(name) + 10 * CharWidth());
        list_->Invalidate();
      }
    }
  }
  if (!titleControl_) {
    // The heading stays clear of the next column.
    int needed = TextWidth(column0_) + CharWidth();
    // With a character width of 8 and nameWidth_ 120 the column is 144 wide. A heading of 150
    // needs 158, so nameWidth_ becomes 134 and the column 158, which keeps the distance of 3
    // characters between them.
    if (CharWidth() > 0 && needed > nameWidth_ + 3 * CharWidth()) {
      nameWidth_ = needed - 3 * CharWidth();
      header_->SetColumnWidth(0, needed);
      list_->Invalidate();
    }
  }
  header_->SetColumnText(0, column0_);
  header_->SetColumnText(13, "Tm");
  TOrganization* org = GetOrganization();
  if (org && org->CountOf(ntLeague) > 0) header_->SetColumnText(14, "Lg");
}

void TPlayerListWindow::WMSetFocusWindow(TMessage& msg) {
  DefWndProc(msg);
  // Returns to the control that last had the focus, or to the list if none is remembered.
  TWindow* target = focusControl_ ? focusControl_ : list_;
  target->SetFocus();
  if (target == list_ && list_->GetSelIndex() < 0 && list_->GetCount() > 0) list_->SetSelIndex(0);
}

void TPlayerListWindow::WMSizeWindow(TMessage& msg) {
  DefWndProc(msg);
  ArrangeControls();
}

void TPlayerListWindow::ListNotify(TMessage& msg) {
  if (msg.NotifyCode() == LBN_DBLCLK) ShowPlayerReport(SelectedListPlayer());
  else if (msg.NotifyCode() == LBN_SETFOCUS || msg.NotifyCode() == LBN_SELCHANGE) {
    focusControl_ = list_;
    if (list_->GetSelIndex() < 0 && list_->GetCount() > 0) list_->SetSelIndex(0);
  }
}

void TPlayerListWindow::WMVKeyToItem(TMessage& msg) {
  int vk = LoWord(msg.wParam);
  // A plain letter opens the find dialog with that letter typed in; with Ctrl held it is left
  // alone. GetKeyState is negative while the key is down.
  if (vk >= 'A' && vk <= 'Z' && !(GetKeyState(VK_CONTROL) < 0)) {
    FindPlayer(std::string(1, static_cast<char>(vk)));
    // For a list box -2 means the key is dealt with, and -1 below asks for its normal action.
    msg.result = -2;
    return;
  }
  msg.result = -1;
}

void TPlayerListWindow::WMDrawItemList(TMessage& msg) {
  auto* dis = msg.LParamAs<TDrawItemStruct>();
  if (!dis || dis->ctlId != kListId) {
    DefWndProc(msg);
    return;
  }
  // Covers an empty list and the moment in RemoveFromList when players_ is already one shorter
  // than the rows.
  if (!players_ || dis->itemId < 0 || dis->itemId >= players_->Count()) {
    DrawEmptyRow(*dis, Brush(2), Brush(7));
    return;
  }
  TPlayer* player = players_->At(dis->itemId);
  TTeam* team = GetTeam();
  // Players on the current team's roster get their own colours, with and without the focus.
  bool onTeam = team && team->OnRoster(player);
  TDC& dc = *dis->dc;
  bool focus = (dis->itemState & ODS_FOCUS) != 0;
  if (focus) {
    dc.FillRect(dis->rcItem, onTeam ? Brush(4) : Brush(2));
    dc.SetTextColor(Color(2));
  } else {
    dc.FillRect(dis->rcItem, Brush(7));
    dc.SetTextColor(onTeam ? Color(3) : Color(1));
    if (dis->itemState & ODS_SELECTED) dc.FrameRect(dis->rcItem, Brush(3));
  }
  // Keeps the font, alignment and background mode set for this row from reaching the next one.
  dc.SaveDC();
  DrawPlayerRow(*dis);
  dc.RestoreDC();
}

void TPlayerListWindow::DrawPlayerRow(const TDrawItemStruct& dis) {
  TDC& dc = *dis.dc;
  dc.SetBkMode(TBkMode::transparent);
  dc.SelectFont(WindowFont());
  const TPlayer& player = *players_->At(dis.itemId);
  auto texts = PlayerRowTexts(player, columnSet_);
  int left = dis.rcItem.left;
  int top = dis.rcItem.top;
  // Columns 0 to 12 come from PlayerRowTexts; the teams follow from column 13 on.
  for (int col = 0; col < 13; ++col) {
    if (texts[col].empty()) continue;
    dc.SetTextAlign((header_->ColumnAlign(col) == caRight ? taRight : taLeft) | taTop);
    dc.TextOut(left + header_->ColumnX(col), top, col == 0 ? " " + texts[0] : texts[col]);
  }
  TOrganization* org = GetOrganization();
  if (!org) return;
  auto teams = org->TeamsOfPlayer(&player);
  if (!teams) return;
  int x = left + header_->ColumnX(13);
  dc.SetTextAlign((header_->ColumnAlign(13) == caRight ? taRight : taLeft) | taTop);
  // A player can be on several teams. Each team is followed by its league, if it has one, at steps
  // of teamStep_: with a step of 56, two teams with leagues print at x, x + 56, x + 112 and x +
  // 168.
  for (int i = 0; i < teams->Count(); ++i) {
    TOrgNode* t = teams->At(i);
    dc.TextOut(x, top, t->AbbrevString(0));
    x += teamStep_;
    if (TLeague* league = t->League()) {
      dc.TextOut(x, top, league->AbbrevString(0));
      x += teamStep_;
    }
  }
}

// Builds a new list from the search criteria. They stay in search_, so the next search starts from
// them.
void TPlayerListWindow::NewList() {
  TOrganization* org = GetOrganization();
  TDataDisk* disk = GetDataDisk();
  std::unique_ptr<TNodeList> leagues = org ? org->ListOf(ntLeague) : nullptr;
  // Lent for this call only: the node list is freed on return, so the pointer is cleared at the
  // end, after cancelling too.
  search_.leagues = leagues.get();
  auto dialog = TPlayerSearchDialog::Make(this, &search_);
  bool ok = dialog && dialog->Execute() == IDOK;
  if (ok && disk) {
    std::unique_ptr<TPlayerList> list;
    {
      TWaitCursor wait;
      list = BuildSearchList(*disk, org, search_);
    }
    // A search result has no name; this must be cleared before ShowPlayers writes the caption.
    shownList_ = nullptr;
    ShowPlayers(std::move(list));
  }
  search_.leagues = nullptr;
}

void TPlayerListWindow::LoadList() {
  TNamedList* lists = SavedLists();
  if (!lists || lists->Count() == 0) return;
  TChooseListTransfer transfer{nullptr, 0};
  TChooseListDialog dialog(this, lists, Scheme(), &transfer);
  if (dialog.Execute() != IDOK || !transfer.chosen) return;
  shownList_ = transfer.chosen;
  // The window works on a copy, so removing rows leaves the saved list as it was until SaveList.
  ShowPlayers(transfer.chosen->CloneList());
}

void TPlayerListWindow::SaveList() {
  CheckShownList();
  TDataDisk* disk = GetDataDisk();
  if (!shownList_ || !disk || !players_) return;
  // The order matters: the saved list takes the window's contents, the disk stores it, and only
  // then do other windows hear of it. The first message parameter names this window, so
  // WMPlayerListChanged can skip the sender.
  shownList_->SetList(players_.get());
  disk->SavePlayerSorts();
  SendToFrame(wm_PlayerListChanged, ToWParam(this), ToLParam(shownList_));
}

void TPlayerListWindow::SaveListAs() {
  TNamedList* lists = SavedLists();
  TDataDisk* disk = GetDataDisk();
  if (!lists || !disk || !players_) return;
  CheckShownList();
  TInputRequest request;
  request.caption = "Save Player List As...";
  request.noun = "player list";
  request.fieldCount = 1;
  TInputField& f = request.fields[0];
  f.label = "&Name";
  f.fieldNoun = "name";
  f.maxLength = 15;
  f.required = true;
  f.mayOverwrite = true;
  f.namedList = lists;
  f.ownIndex = static_cast<std::int16_t>(shownList_ ? lists->IndexOfName(shownList_->Name()) : -1);
  auto dialog = TInputDialog::Make(this, nullptr, &request, 49307);
  if (!dialog || dialog->Execute() != IDOK) return;
  auto* existing = dynamic_cast<TNamedPlayerList*>(lists->ItemOf(std::string_view(f.text)));
  // Saving under a name in use refills the existing object instead of replacing it, so pointers
  // other windows hold to it stay valid.
  if (existing) {
    existing->SetList(players_.get());
    shownList_ = existing;
  } else {
    auto made = std::make_unique<TNamedPlayerList>(f.text, players_->Clone());
    // Taken before the move, which leaves `made` empty.
    TNamedPlayerList* raw = made.get();
    // A refused list changes neither shownList_ nor the disk.
    if (lists->Add(std::move(made)) < 0) return;
    shownList_ = raw;
  }
  ShowCaption();
  disk->SavePlayerSorts();
  SendToFrame(wm_PlayerListChanged, ToWParam(this), ToLParam(shownList_));
}

void TPlayerListWindow::DeleteList() {
  TNamedList* lists = SavedLists();
  TDataDisk* disk = GetDataDisk();
  if (!lists || !disk || lists->Count() == 0) return;
  TChooseListTransfer transfer{nullptr, 1};
  TChooseListDialog dialog(this, lists, Scheme(), &transfer);
  if (dialog.Execute() != IDOK || !transfer.chosen) return;
  TNamedPlayerList* list = transfer.chosen;
  if (MessageBox("Delete player list \"" + list->Name() + "\"?", "Delete List?",
                 mbYesNo | mbIconQuestion) != idYes)
    return;
  // A first parameter of 0 announces a deletion. It is sent while the list still exists, so that
  // windows showing it can drop their pointer.
  SendToFrame(wm_PlayerListChanged, 0, ToLParam(list));
  lists->Delete(list);
  // Frees the list at the end of the function, after the remaining ones are saved. Delete must
  // therefore only take it out of the collection.
  std::unique_ptr<TNamedPlayerList> gone(list);
  disk->SavePlayerSorts();
}

// Either a list is about to be deleted (first parameter 0) or a window has saved one.
void TPlayerListWindow::WMPlayerListChanged(TMessage& msg) {
  auto* list = msg.LParamAs<TNamedPlayerList>();
  if (!list || !shownList_) return;
  if (msg.wParam == 0) {
    // About to be deleted: whatever it holds, let go of it.
    if (list == shownList_) {
      shownList_ = nullptr;
      ShowCaption();
    }
    return;
  }
  TDataDisk* disk = GetDataDisk();
  // The saved list is matched by disk number and name, not by address. A window showing a list of
  // that name reloads it, which also replaces changes not saved there.
  if (list->Count() == 0 || !disk || !list->DataDisk() ||
      list->DataDisk()->Number() != disk->Number() || list->Name() != shownList_->Name())
    return;
  if (msg.wParam == ToWParam(this)) return;
  shownList_ = list;
  ShowPlayers(list->CloneList());
}

void TPlayerListWindow::RemoveFromList() {
  TPlayer* player = SelectedListPlayer();
  if (player) {
    const TPlayerRec& r = player->Record();
    if (MessageBox("Remove " + r.firstName + " " + r.lastName + " From Player List ?",
                   "Remove Player?", mbYesNo | mbIconQuestion) == idYes) {
      int row = list_->GetSelIndex();
      // Both deletions use the same index, which keeps row n and player n together.
      players_->AtDelete(row);
      list_->DeleteString(row);
      // Selects the row above: after removing row 4 it is row 3, after row 0 the new row 0.
      if (list_->GetCount() > 0) list_->SetSelIndex(std::max(row - 1, 0));
      ShowCaption();
    }
  }
  list_->SetFocus();
}

void TPlayerListWindow::FindPlayer(const std::string& initial) {
  if (!players_ || players_->Count() == 0) return;
  TInputRequest request;
  request.caption = "Find Player";
  request.noun = "player";
  request.fieldCount = 1;
  // Lets the user type on after the letter that opened the dialog.
  request.caretToEnd = true;
  TInputField& f = request.fields[0];
  f.text = initial;
  f.maxLength = 30;
  f.label = "&Name";
  f.fieldNoun = "name";
  auto dialog = TInputDialog::Make(this, nullptr, &request, 49309);
  if (!dialog || dialog->Execute() != IDOK || f.text.empty()) return;
  // The player found is scrolled to the top of the list.
  SelectRow(FindPlayerRow(*players_, f.text), true);
  list_->SetFocus();
}

// Jumps to the next position or next initial letter, depending on the order. Under other keys
// there are no groups and the row stays.
void TPlayerListWindow::NextGroup() {
  if (!players_ || players_->Count() == 0) return;
  int row = list_->GetSelIndex();
  if (sortKey_ == skPositionRating) SelectRow(NextPositionRow(*players_, row), true);
  else if (sortKey_ == skName) SelectRow(NextLetterRow(*players_, row), true);
  list_->SetFocus();
}

void TPlayerListWindow::PrintList() {
  TOrganization* org = GetOrganization();
  if (!org || !players_) return;
  TWaitCursor wait;
  // The report uses the window's own list and ends with this function, so printing must be done
  // with it on return.
  TPlayerListReport report(players_.get(), org, sortKey_);
  PrintReportWithFont(this, false, &report, printerFont_);
}

bool TPlayerListWindow::UpdateMenuState(int command, std::string& text, int maxLength,
                                        int& checkState, bool& checkWanted) {
  auto max = static_cast<std::size_t>(maxLength);
  bool havePlayers = players_ && players_->Count() > 0;
  if (command >= cm_SortFirst && command <= cm_SortLast) return havePlayers;
  switch (command) {
    case cm_NewList: return true;
    case cm_LoadList:
    case cm_DeleteList: {
      TWaitCursor wait;
      TNamedList* lists = SavedLists();
      return lists && lists->Count() > 0;
    }
    case cm_SaveList:
      // Must come before shownList_->Name() below, as the list may have been deleted since.
      CheckShownList();
      text = CutText(shownList_ ? "&Save \t" + shownList_->Name() : "&Save ", max);
      return shownList_ != nullptr;
    case cm_SaveListAs: return havePlayers;
    case cm_PrintList: case cm_FindPlayer: return havePlayers;
    case cm_RemoveFromList: {
      TPlayer* p = SelectedListPlayer();
      text = CutText(p ? "&Remove \t" + PlayerMenuText(p) : "&Remove ", max);
      return p != nullptr;
    }
    case cm_NextGroup:
      text = CutText(std::string("Ne&xt") + (sortKey_ == skName ? " Letter"
                                             : sortKey_ == skPositionRating ? " Position" : ""),
                     max);
      // Usable only in the two orders NextGroup can handle.
      return havePlayers && (sortKey_ == skName || sortKey_ == skPositionRating);
    default:
      return TDataChildWindow::UpdateMenuState(command, text, maxLength, checkState, checkWanted);
  }
}

}  // namespace kt
