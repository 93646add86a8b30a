/*
 * Runs the modal window in which a team's batting order, positions and manager are chosen, or its
 * stored lineups are edited. RunLineupDialog builds it through Init, and SetupWindow fills it by
 * way of TransferData. Menu items and accelerator keys lead to Command, which asks the
 * TLineupEditor whether the command is enabled, runs it there and refreshes the marker. The editor
 * holds the working lineup; list rows carry just slot numbers, roster indices or lineup pointers,
 * from which DrawItem looks up the current state at each paint. On OK, TransferData moves the
 * edited lineup into the params in the modes that return one.
 */
#include "league/lineup_dialog.h"

#include <QBoxLayout>
#include <QListWidget>
#include <QMenuBar>
#include <QWidget>

#include "data/lineup.h"
#include "data/lineup_list.h"
#include "data/player.h"
#include "data/player_list.h"
#include "data/team.h"
#include "platform/message_box.h"
#include "platform/qt/application.h"
#include "platform/qt/control.h"
#include "platform/qt/help.h"
#include "platform/qt/menu.h"
#include "season/condition_summary.h"
#include "season/game_player_status.h"
#include "season/manager_file.h"

namespace kt {
namespace {

constexpr TColor kYellow = RGB(255, 255, 0);
constexpr TColor kGreen = RGB(0, 255, 0);
constexpr TColor kRed = RGB(255, 0, 0);
constexpr TColor kWhite = RGB(255, 255, 255);
constexpr TColor kBlack = RGB(0, 0, 0);
constexpr TColor kDimmed = RGB(191, 191, 191);
// Bind, the notifications, MeasureItem and DrawItem all tell the lists apart by these ids, so they
// must agree with the dialog templates.
constexpr int kOrderList = 110, kPlayersList = 310, kPitchersList = 410, kLineupsList = 210;

struct TModeInfo {
  const char* caption;
  std::uint16_t context;
};
// Indexed directly by the params' mode, so the rows must keep the order of the mode constants. The
// rows for modes that Init turns away still hold their places, or "Display Lineup" would move to
// another index.
constexpr TModeInfo kModes[] = {
    {"Select Starting Lineup", 49001}, {"Edit Lineups", 49002}, {"Defensive Substitution", 49003},
    {"Pinch Hit or Run", 49004},       {"Change Manager", 49005}, {"Display Lineup", 49006}};

// Shared by all lineup dialogs in the process. When false, the popup menus are still built and
// lastPopup_ is still recorded; only the call to TrackPopupMenu is left out.
bool g_trackPopups = true;

// Static 105: a small box, red while the shown lineup has unsaved changes.
class TChangedMarker : public TControl {
 public:
  TChangedMarker(TWindow* parent, int id) : TControl(parent, id) {}
  void Paint(TDC& dc, bool, const TRect&) override {
    dc.FillRect(GetClientRect(), changed ? kRed : kGreen);
  }
  // Written by RefreshChangedMarker, which invalidates the control afterwards, because setting the
  // flag alone repaints nothing.
  bool changed = false;
};

std::string Name(const TPlayer& p) { return p.Record().lastName + ", " + p.Record().firstName; }

}  // namespace

void SetLineupPopupTracking(bool track) { g_trackPopups = track; }

// Needs the Qt widgets to exist: a list without one is skipped and keeps its default background.
// The QListWidget selector keeps the black off child widgets such as the scroll bars.
void PaintListsBlack(std::initializer_list<TListBox*> lists) {
  for (TListBox* list : lists)
    if (list && list->listWidget())
      list->listWidget()->setStyleSheet(QStringLiteral("QListWidget { background: black; }"));
}

// Subtracting one window rectangle from the other cancels the dialog's place on the screen. With a
// header from 140 to 180 and a list that starts at 100, the answer is 40, or 80 for the right
// edge. DrawItem asks again at each paint, so the columns follow a new layout.
int HeaderX(const TWindow& dialog, int headerId, const TWindow* list, bool rightEdge,
            int fallback) {
  const TWindow* header = dialog.GetDlgItem(headerId);
  if (header == nullptr || list == nullptr || !header->IsCreated() || !list->IsCreated())
    return fallback;
  const TRect h = header->GetWindowRect();
  const TRect l = list->GetWindowRect();
  return (rightEdge ? h.right : h.left) - l.left;
}

// The row number serves as the list index, which relies on the combo keeping the order in which
// FillManagers adds one string per manager. An empty selection, a missing list or a row past its
// end gives nullptr.
const TManagerFile* ChosenManager(const TComboBox& combo, const TManagerList* managers) {
  const int row = combo.GetSelIndex();
  return row >= 0 && managers && row < managers->Count() ? managers->At(row) : nullptr;
}

// Both old states are read before anything changes, since the choice depends on them. Buttons are
// unchecked before others are checked, so the two are not both checked on the way. If manual was
// checked and the new manager allows just automatic, manual is hidden and unchecked, then
// automatic is checked.
void UpdateManagerRadios(const TManagerFile* chosen, TRadioButton& manual, TRadioButton& automatic) {
  const bool wasManual = manual.GetCheck() == BF_CHECKED, wasAutomatic = automatic.GetCheck() == BF_CHECKED;
  const TManagerUseChoice c = ManagerUseChoice(AllowedManagerUses(chosen), wasManual, wasAutomatic);
  manual.Show(c.manualShown ? SW_SHOW : SW_HIDE);
  automatic.Show(c.automaticShown ? SW_SHOW : SW_HIDE);
  if (wasManual && !c.manual) manual.Uncheck();
  if (wasAutomatic && !c.automatic) automatic.Uncheck();
  if (c.manual && !wasManual) manual.Check();
  if (c.automatic && !wasAutomatic) automatic.Check();
}

// DrawItem uses the first two colours as row text and, on a selected row, as the fill, with the
// last two as the text on it. White therefore goes with the darker fill and black with the
// brighter one.
void SetLeagueLineupColors(TLineupDialogParams& params) {
  params.unplacedColor = RGB(0, 160, 160);
  params.placedColor = RGB(0, 255, 255);
  params.unplacedSelectedText = kWhite;
  params.placedSelectedText = kBlack;
}

// Turns away what the constructor cannot handle, because its initializer list already dereferences
// params and the game lineup. The dialog keeps the params pointer and writes the result through
// it, so the params must outlive the dialog.
std::unique_ptr<TLineupDialog> TLineupDialog::Init(TWindow* parent, std::uint8_t xMode, int x,
                                                   std::uint8_t yMode, int y,
                                                   TLineupDialogParams* params, bool withDrop,
                                                   std::string_view helpFile,
                                                   std::uint16_t howDoI, std::uint16_t glossary) {
  if (params == nullptr || params->gameLineup == nullptr) return nullptr;
  // This program opens modes 0 and 1; the substitution modes have no template here.
  const std::uint8_t mode = params->mode;
  if (mode != ldSelectStarting && mode != ldEditLineups && mode != ldDisplayLineup) return nullptr;
  // Edit mode has a single template, so withDrop matters only in the other modes.
  const char* resource = mode == ldEditLineups ? "LINEUPEDIT"
                         : withDrop            ? "LINEUPSETORDROP"
                                               : "LINEUPSET";
  return std::unique_ptr<TLineupDialog>(new TLineupDialog(parent, resource, xMode, x, yMode, y,
                                                          params, kModes[mode].context, helpFile,
                                                          howDoI, glossary));
}

TLineupDialog::TLineupDialog(TWindow* parent, std::string_view resource, std::uint8_t xMode,
                             int x, std::uint8_t yMode, int y, TLineupDialogParams* params,
                             std::uint16_t context, std::string_view helpFile,
                             std::uint16_t howDoI, std::uint16_t glossary)
    : THelpDialog(parent, resource, xMode, x, yMode, y, helpFile, context),
      params_(params),
      howDoI_(howDoI),
      glossary_(glossary),
      editor_(std::make_unique<TLineupEditor>(*params->gameLineup, params->mode)) {
  const std::uint8_t mode = params->mode;
  // Edit mode leaves all three pointers null. They are set together, so a test of manager_ also
  // covers the two radio buttons, as FillManagers and UpdateRadios assume.
  if (mode != ldEditLineups) {
    manager_ = Bind<TComboBox>(220);
    manual_ = Bind<TRadioButton>(221);
    automatic_ = Bind<TRadioButton>(222);
  }
  lineups_ = Bind<TListBox>(kLineupsList);
  order_ = Bind<TListBox>(kOrderList);
  players_ = Bind<TListBox>(kPlayersList);
  pitchers_ = Bind<TListBox>(kPitchersList);
  marker_ = Bind<TChangedMarker>(105);
  name_ = Bind<TStatic>(108);
  accelerators_ = TAccelTable::Load("ACLINEUPEDIT");

  // Everything goes through Command, so the check for an enabled command sits in one place. The id
  // is captured by value because the loop variable is gone when the handler runs.
  for (int id : {cm_LUNew, cm_LULoad, cm_LUSave, cm_LUSaveAs, cm_LUResetChanges,
                 cm_LUDeleteLineup, cm_LUDHRules, cm_LUAnnounce, cm_LUMove, cm_LUMovePitcher,
                 cm_LUBench, cm_LURosterStats, cm_LUShowFatigue, cm_LUInsert, cm_LURemove,
                 cm_LUDeleteEntry, cm_LULineupStats, cm_LUSwap, cm_HelpHowDoI, cm_HelpGlossary})
    OnCommand(id, [this, id](TMessage&) { Command(id); });
  // The two id ranges count differently: position ids start at cm_LUPosition itself, slot ids one
  // past cm_LUSwapSlot. So cm_LUPosition + 3 means position 4, while cm_LUSwapSlot + 4 means slot
  // 4.
  for (int id = cm_LUPosition; id < cm_LUPosition + 10; ++id)
    OnCommand(id, [this, id](TMessage&) { Command(id); });
  for (int id = cm_LUSwapSlot + 1; id <= cm_LUSwapSlot + 9; ++id)
    OnCommand(id, [this, id](TMessage&) { Command(id); });
  OnCommand(500, [this](TMessage&) { Command(cm_LUNew); });
  // Drop ends the dialog with answer 3; this handler itself calls neither CanClose nor
  // TransferData.
  OnCommand(3, [this](TMessage&) { EndDialog(3); });
  // In edit mode Cancel must also pass CanClose, which can ask about unsaved changes. In the other
  // modes it leaves without that question.
  OnCommand(IDCANCEL, [this](TMessage& m) {
    if (params_->mode != ldEditLineups || CanClose()) Cancel(m);
  });
  OnCommand(501, [this](TMessage&) {
    TApplication* app = GetApplication();
    if (params_->commands[0] != 0 && app && app->MainWindow())
      app->MainWindow()->PostMessage(WM_COMMAND, params_->commands[0], 0);
  });
  OnNotify(kLineupsList, [this](TMessage& m) {
    if (m.NotifyCode() == LBN_DBLCLK && Editor().Enabled(cm_LULoad, 0, -1, SelectedLineup(), nullptr))
      Command(cm_LULoad);
  });
  // An empty slot has no player, and ShowPlayerDetail ignores nullptr, so a double-click on such a
  // row does nothing.
  OnNotify(kOrderList, [this](TMessage& m) {
    if (m.NotifyCode() == LBN_DBLCLK) {
      const int slot = SelectedSlot();
      if (slot > 0) ShowPlayerDetail(Editor().Lineup().RosterPlayer(Editor().Lineup().Slot(slot).index));
    }
  });
  // The roster index comes from the item data, because the roster is split over two lists and a
  // row number says nothing about it. Without a selected row the index is -1, which clears the
  // selected player.
  for (TListBox* list : {players_, pitchers_})
    OnNotify(list->Attr.id, [this, list](TMessage& m) {
      const int row = list->GetSelIndex();
      const int index = row >= 0 ? static_cast<int>(list->GetItemData(row)) : -1;
      if (m.NotifyCode() == LBN_SELCHANGE) SelectPlayer(index);
      if (m.NotifyCode() == LBN_DBLCLK && index >= 0)
        ShowPlayerDetail(Editor().Lineup().RosterPlayer(index));
    });
  if (manager_)
    OnNotify(220, [this](TMessage& m) {
      if (m.NotifyCode() != CBN_SELCHANGE) return;
      // Both buttons are cleared first so that UpdateRadios sees no earlier choice and checks the
      // first use the new manager allows, not the one picked for the previous manager.
      manual_->Uncheck();
      automatic_->Uncheck();
      UpdateRadios();
    });
  // Lets accelerator keys work while a list has the focus. Answer -1 asks the list to handle the
  // key as usual; -2 says the key is used up, without which the list would also act on it, for
  // instance by moving its selection. With no accelerator table loaded, keys go to the list.
  OnMessage(WM_VKEYTOITEM, [this](TMessage& m) {
    const int command = accelerators_ ? accelerators_->Translate(LoWord(m.wParam), GetKeyState(VK_SHIFT) < 0,
                                                                 GetKeyState(VK_CONTROL) < 0, false)
                                      : 0;
    if (command == 0) {
      m.result = -1;
      return;
    }
    SendCommand(command);
    m.result = -2;
  });
  OnMessage(WM_DRAWITEM, [this](TMessage& m) { DrawItem(m); });
  OnMessage(WM_MEASUREITEM, [this](TMessage& m) { MeasureItem(m); });
}

TLineupDialog::~TLineupDialog() = default;

// The base call comes first, since the steps below need the widgets of the dialog and its
// controls. TransferData comes last and fills the finished window.
void TLineupDialog::SetupWindow() {
  THelpDialog::SetupWindow();
  // The menu is kept in a member because the bar shows the menu's actions and needs them as long
  // as it is open. The bar itself is a child of the dialog's widget, so Qt deletes it.
  menu_ = TMenu::Load(params_->mode == ldEditLineups ? "MNLINEUPEDIT" : "MNLINEUPSET");
  if (menu_ && Widget() && Widget()->layout()) {
    menu_->SetOwner(this);
    auto* bar = new QMenuBar(Widget());
    bar->addActions(menu_->BarActions());
    Widget()->layout()->setMenuBar(bar);
  }
  // The header row keeps its template widths, so that the totals row's
  // statics (laid out with the same widths) stand under "Def" and "Inf".
  for (int id : {100, 105, 101, 108, 102, 107, 104, 103, 106})
    if (TWindow* header = GetDlgItem(id); header && header->Widget())
      header->Widget()->setFixedWidth(header->Widget()->minimumWidth());
  if (marker_->Widget()) marker_->Widget()->setMinimumHeight(12);
  PaintListsBlack({lineups_, order_, players_, pitchers_});
  std::string team;
  if (TTeam* t = params_->gameLineup->Team()) t->NameText(team, 30, TTeam::tnCityAndNickname4);
  SetCaption((std::string(kModes[params_->mode].caption) + " for " + team).substr(0, 127));
  TransferData(TTransferDirection::setData);
}

// Filling also serves as the Reset Changes command, so it can run many times on an open dialog and
// must set each control anew.
void TLineupDialog::TransferData(TTransferDirection direction) {
  if (direction == TTransferDirection::setData) {
    // Must come before the Fill calls, which all read the editor. It also hands over this window
    // and the two message numbers that SendLineupMessage acts on.
    editor_->Reset(this, wm_LineupPlayerChanged, wm_LineupSlotChanged);
    FillStoredLineups();
    FillManagers();
    FillPlayers();
    RebuildRows();
    name_->SetText("");
    RefreshChangedMarker();
    return;
  }
  const std::uint8_t mode = params_->mode;
  // These modes return no lineup; clearing the result keeps the caller from picking up one left
  // from an earlier run.
  if (mode == ldEditLineups || mode == ldDisplayLineup) {
    params_->result.reset();
    return;
  }
  const TManagerFile* chosen = manager_ ? ChosenManager(*manager_, managers_.get()) : nullptr;
  // The manager choice has to be in the working lineup before TakeLineup hands that lineup over.
  // Automatic counts only when its button is checked and the manual one is not.
  editor_->SetManagerChoice(chosen, automatic_ && automatic_->GetCheck() == BF_CHECKED &&
                                        manual_->GetCheck() != BF_CHECKED);
  params_->result = editor_->TakeLineup();
  // The old editor has given its lineup away, while painting and notifications can still reach
  // editor_ until the window is gone. A fresh editor on the caller's game lineup keeps those calls
  // working.
  editor_ = std::make_unique<TLineupEditor>(*params_->gameLineup, mode);
}

bool TLineupDialog::CanClose() {
  if (!THelpDialog::CanClose()) return false;
  std::string message;
  switch (editor_->CheckClose(message)) {
    case TLineupEditor::TCloseCheck::close: return true;
    case TLineupEditor::TCloseCheck::askDH:
      return MessageBox(message, "Verify", mbYesNo | mbIconQuestion) == idYes;
    case TLineupEditor::TCloseCheck::incomplete:
      MessageBox(message, "Warning", mbOk | mbIconStop);
      return false;
    // Yes keeps the dialog open here, the reverse of the DH question above, where Yes lets it
    // close. The wording from CheckClose and this test must change together.
    case TLineupEditor::TCloseCheck::askUnsaved:
      return MessageBox(message, "Warning", mbYesNo | mbIconStop) != idYes;
  }
  return true;
}

// Row 0 is slot 1 and row 9 is slot 10, the one drawn as "P.". This holds because RebuildRows adds
// the slots from 1 upward without gaps.
int TLineupDialog::SelectedSlot() const {
  if (params_->mode >= ldPinchHitOrRun || order_ == nullptr) return 0;
  const int row = order_->GetSelIndex();
  return row >= 0 ? row + 1 : 0;
}

void TLineupDialog::SelectSlot(int slot) {
  if (order_ && slot >= 1 && slot <= order_->GetCount()) order_->SetSelIndex(slot - 1);
}

// An index outside the roster becomes -1, so selectedPlayer_ is either a valid index or none. With
// -1 no highlight is moved, so commands must go by selectedPlayer_ and not by the row a list shows
// as selected.
void TLineupDialog::SelectPlayer(int rosterIndex) {
  selectedPlayer_ = rosterIndex >= 0 && rosterIndex < editor_->Lineup().RosterCount() ? rosterIndex : -1;
  for (TListBox* list : {players_, pitchers_})
    for (int r = 0; r < list->GetCount(); ++r)
      if (static_cast<int>(list->GetItemData(r)) == selectedPlayer_) list->SetSelIndex(r);
  players_->Invalidate();
  pitchers_->Invalidate();
}

// The pointer comes from the item data that FillStoredLineups stored. It is good only while the
// stored list stays unchanged, so the rows must be refilled after a save or delete.
const TLineup* TLineupDialog::SelectedLineup() const {
  const int row = lineups_ ? lineups_->GetSelIndex() : -1;
  return row >= 0 ? reinterpret_cast<const TLineup*>(lineups_->GetItemData(row)) : nullptr;
}

// Picks the slot the same way as Command does; if the two differed, the menu could offer an item
// that Command then refuses. A text supplied by the editor replaces the one set here.
bool TLineupDialog::UpdateMenuState(int command, std::string& text, int, int&, bool&) {
  if (command == cm_LUShowFatigue) text = showFatigue_ ? "Hide &Fatigue" : "Show &Fatigue";
  const int slot = command > cm_LUSwapSlot && command <= cm_LUSwapSlot + 9 ? swapSource_ : SelectedSlot();
  std::string given;
  const bool enabled = editor_->Enabled(command, slot, selectedPlayer_, SelectedLineup(), &given);
  if (!given.empty()) text = given;
  return enabled;
}

// Repainting is enough, because the rows hold slot numbers and roster indices and DrawItem fetches
// the rest from the editor. Messages that come before the window exists are dropped.
void TLineupDialog::SendLineupMessage(std::uint16_t message, std::uint16_t wParam, TTeam*) {
  if (!IsCreated()) return;
  if (message == wm_LineupSlotChanged) {
    order_->Invalidate();
    SetDlgItemText(120, std::to_string(editor_->Lineup().InfieldRating()));
    SetDlgItemText(121, std::to_string(editor_->Lineup().DefenseRating()));
  } else if (message == wm_LineupPlayerChanged) {
    (void)wParam;
    players_->Invalidate();
    pitchers_->Invalidate();
  }
}

// Enabled is asked again here because buttons, keys and popups can deliver a command without
// passing the menu's own state. The slot and player are read before the switch, since several
// commands move the selection. The reference e stays valid through Reset Changes, as TransferData
// then resets the editor in place and does not replace it.
void TLineupDialog::Command(int id) {
  TLineupEditor& e = *editor_;
  const int slot = SelectedSlot();
  const int player = selectedPlayer_;
  std::string unused;
  const int checkSlot = id > cm_LUSwapSlot && id <= cm_LUSwapSlot + 9 ? swapSource_ : slot;
  if (!e.Enabled(id, checkSlot, player, SelectedLineup(), nullptr)) return;
  switch (id) {
    case cm_LUNew: e.New(); name_->SetText(kNotNamed); SelectFirstOpenRow(); break;
    case cm_LULoad:
      if (const TLineup* l = SelectedLineup()) {
        e.Load(*l);
        name_->SetText(e.ShownName());
        SelectFirstOpenRow();
      }
      break;
    case cm_LUSave:
      if (e.Save()) FillStoredLineups();
      break;
    case cm_LUSaveAs: SaveAs(); break;
    case cm_LUDeleteLineup: DeleteLineup(); break;
    case cm_LUResetChanges: TransferData(TTransferDirection::setData); break;
    case cm_LUDHRules: e.ToggleDHRules(); RebuildRows(); break;
    // The popup takes its choices from the selected slot, so it must come before
    // SelectFirstOpenRow moves the selection on.
    case cm_LUAnnounce: ShowPositionPopup(e.Announce(slot, player)); SelectFirstOpenRow(); break;
    case cm_LUMove: ShowPositionPopup(e.MovePositions(slot)); break;
    case cm_LUMovePitcher: e.MovePitcher(slot); SelectFirstOpenRow(); break;
    case cm_LUBench: e.Bench(player); break;
    case cm_LURosterStats: ShowPlayerDetail(e.Lineup().RosterPlayer(player)); break;
    case cm_LULineupStats: ShowPlayerDetail(e.Lineup().RosterPlayer(e.Lineup().Slot(slot).index)); break;
    case cm_LUShowFatigue: showFatigue_ = !showFatigue_; players_->Invalidate(); pitchers_->Invalidate(); break;
    case cm_LUInsert: ShowPositionPopup(e.Insert(slot, player)); SelectFirstOpenRow(); break;
    case cm_LURemove: e.Remove(slot); break;
    case cm_LUDeleteEntry: e.DeleteEntry(slot); break;
    // The target slot arrives later as a command of its own, so the source must be remembered.
    // Swapping from slot 3 and then choosing 7 runs Swap(3, 7).
    case cm_LUSwap: swapSource_ = slot; ShowSwapPopup(); break;
    case cm_HelpHowDoI: WinHelp(this, HelpPath(), THelpCommand::context, howDoI_); break;
    case cm_HelpGlossary: WinHelp(this, HelpPath(), THelpCommand::context, glossary_); break;
    default:
      if (id >= cm_LUPosition && id < cm_LUPosition + 10) e.ChoosePosition(slot, id - cm_LUPosition + 1);
      else if (id > cm_LUSwapSlot && id <= cm_LUSwapSlot + 9) e.Swap(swapSource_, id - cm_LUSwapSlot);
      break;
  }
  RefreshChangedMarker();
}

// The old row is read before the list is cleared and then clamped to the new length. If row 4 of
// five was selected and one lineup is deleted, row 3 is selected; with no earlier selection, -1
// becomes row 0.
void TLineupDialog::FillStoredLineups() {
  if (lineups_ == nullptr) return;
  const int selected = lineups_->GetSelIndex();
  lineups_->ClearList();
  const TLineupList& stored = editor_->StoredLineups();
  for (int i = 0; i < stored.Count(); ++i) lineups_->AddItemData(reinterpret_cast<std::intptr_t>(stored.At(i)));
  if (lineups_->GetCount() > 0) lineups_->SetSelIndex(std::min(std::max(0, selected), lineups_->GetCount() - 1));
}

// The lineup's own manager takes precedence over the row selected before. It is looked up with
// CompareManagers because the list has just been built anew. With no match the old row is kept,
// clamped to the new count.
void TLineupDialog::FillManagers() {
  if (manager_ == nullptr) return;
  const int remembered = manager_->GetSelIndex();
  manager_->ClearList();
  TTeam* team = params_->gameLineup->Team();
  managers_ = team ? NewManagerList(*team) : nullptr;
  int select = remembered;
  const TManagerFile* current = editor_->Lineup().Manager();
  if (managers_)
    for (int i = 0; i < managers_->Count(); ++i) {
      manager_->AddString(ManagerText(*managers_->At(i), 127));
      if (current && CompareManagers(*current, *managers_->At(i)) == 0) select = i;
    }
  // Uses 0 and 3 check manual, 1 checks automatic, and other values check neither. This and the
  // combo selection must precede UpdateRadios, which reads both to decide what to show and check.
  const std::uint8_t use = editor_->Lineup().ManagerUse();
  manual_->SetCheck(use == 0 || use == 3 ? BF_CHECKED : BF_UNCHECKED);
  automatic_->SetCheck(use == 1 ? BF_CHECKED : BF_UNCHECKED);
  if (manager_->GetCount() > 0) manager_->SetSelIndex(std::min(std::max(0, select), manager_->GetCount() - 1));
  UpdateRadios();
}

void TLineupDialog::UpdateRadios() {
  if (manager_ == nullptr) return;
  UpdateManagerRadios(ChosenManager(*manager_, managers_.get()), *manual_, *automatic_);
}

// Codes 2 to 7 go to the fielders and 1 and 8 to the pitchers; a player with another code appears
// in neither list. Each row stores the roster index found again by the player's number, and a
// player not found there gets no row and is not counted in the header.
void TLineupDialog::FillPlayers() {
  const TGameLineup& g = editor_->Lineup();
  TPlayerList fielders(30, 13, 1), pitchers(10, 13, 1);
  for (int i = 0; i < g.RosterCount(); ++i)
    if (TPlayer* p = g.RosterPlayer(i)) {
      const int code = p->PositionCode();
      if (code >= 2 && code <= 7) fielders.Insert(p);
      else if (code == 1 || code == 8) pitchers.Insert(p);
    }
  auto fill = [&](TListBox* list, const TPlayerList& from, int header, const char* caption) {
    list->ClearList();
    for (const TPlayer* p : from) {
      int index = -1;
      if (g.FindRosterIndex(p->Number(), 0, index)) list->AddItemData(index);
    }
    SetDlgItemText(header, caption + std::to_string(list->GetCount()));
  };
  fill(players_, fielders, 300, "Players - ");
  fill(pitchers_, pitchers, 400, "Pitchers - ");
}

// Needed when the number of slots can change, as after a change of the DH rules. Other edits keep
// the rows and need only a repaint.
void TLineupDialog::RebuildRows() {
  order_->ClearList();
  for (int s = 1; s <= editor_->SlotCount(); ++s) order_->AddItemData(s);
  SelectFirstOpenRow();
  SetDlgItemText(120, std::to_string(editor_->Lineup().InfieldRating()));
  SetDlgItemText(121, std::to_string(editor_->Lineup().DefenseRating()));
}

// Moves on to the next row to fill after a command has used one. When no row is open, the
// selection stays where it is, and row 0 is chosen only if nothing is selected.
void TLineupDialog::SelectFirstOpenRow() {
  if (params_->mode >= ldPinchHitOrRun) return;
  const int row = editor_->FirstOpenRow();
  if (row > 0) SelectSlot(row);
  else if (order_->GetSelIndex() < 0 && order_->GetCount() > 0) order_->SetSelIndex(0);
}

void TLineupDialog::ShowPositionPopup(std::uint16_t mask) {
  // Recorded before the early return, so it also holds a mask that led to no choices.
  lastPopup_ = mask;
  const std::vector<TPositionChoice> choices = editor_->PositionChoices(SelectedSlot(), mask);
  if (choices.empty()) return;
  TMenu popup;
  for (const TPositionChoice& c : choices) {
    popup.AppendItem(c.command, c.text);
    // EnableItem and CheckItem get the item's position here, not its command id, and the item just
    // added is the last one.
    const int pos = popup.GetItemCount() - 1;
    if (!c.enabled) popup.EnableItem(pos, false);
    if (c.checked) popup.CheckItem(pos, true);
  }
  // Opens the menu one pixel to the right of the batting order, level with its top.
  if (g_trackPopups) popup.TrackPopupMenu(this, order_->ClientToScreen({order_->GetClientRect().right + 1, 0}));
}

// Only slots 1 to 9 can be swapped, so slot 10 gets no menu. The "&" makes each digit the key that
// chooses its item.
void TLineupDialog::ShowSwapPopup() {
  if (swapSource_ < 1 || swapSource_ > 9) return;
  TMenu popup;
  for (int n = 1; n <= 9; ++n) popup.AppendItem(cm_LUSwapSlot + n, "&" + std::to_string(n));
  popup.SetOwner(this);
  if (g_trackPopups) popup.TrackPopupMenu(this, order_->ClientToScreen({order_->GetClientRect().right + 1, 0}));
}

void TLineupDialog::SaveAs() {
  std::string name;
  TNameLineupDialog dialog(this, dpCentre, 0, dpCentre, 0, name, kLineupNameMax, HelpFile());
  if (dialog.Execute() != IDOK) return;
  std::string message;
  // The editor calls the lambda to have the replacement of a lineup confirmed. A failure that
  // leaves the message empty ends without a box, and the list and name are updated only after a
  // successful save.
  const bool saved = editor_->SaveAs(name, [](const std::string& text) {
    return MessageBox(text, "Replace Lineup?", mbYesNo | mbIconQuestion) == idYes;
  }, message);
  if (!message.empty()) MessageBox(message, "Error", mbOk | mbIconExclamation);
  if (!saved) return;
  FillStoredLineups();
  name_->SetText(editor_->ShownName());
}

void TLineupDialog::DeleteLineup() {
  const TLineup* lineup = SelectedLineup();
  if (lineup == nullptr) return;
  if (MessageBox("Lineup \"" + lineup->Name() + "\" will be deleted. Please confirm.",
                 "Delete Lineup?", mbYesNo | mbIconQuestion) != idYes)
    return;
  // The lineup belongs to the stored list, so the pointer must not be used after Delete. Refilling
  // at once replaces the row that still held it.
  if (editor_->Delete(*lineup)) FillStoredLineups();
}

// The message is posted and carries the bare pointer, so the player must still exist when the main
// window gets to it.
void TLineupDialog::ShowPlayerDetail(const TPlayer* player) {
  TApplication* app = GetApplication();
  if (player && app && app->MainWindow())
    app->MainWindow()->PostMessage(wm_ShowPlayerDetail, 0, ToLParam(player));
}

// The marker shows a star while the shown lineup has unsaved changes.
void TLineupDialog::RefreshChangedMarker() {
  // The cast holds because the constructor binds this control as a TChangedMarker. The member is a
  // plain TControl since that class is local to this source file.
  auto* marker = static_cast<TChangedMarker*>(marker_);
  marker->changed = editor_->Changed();
  marker->Invalidate();
}

void TLineupDialog::MeasureItem(TMessage& msg) {
  auto* mis = msg.LParamAs<TMeasureItemStruct>();
  if (mis == nullptr) return;
  std::unique_ptr<TDC> dc = GetDC();
  const TTextMetrics tm = dc->GetTextMetrics();
  // Stored lineups take two text lines, other rows one, plus a pixel above and below. With a text
  // height of 16 that makes 34 and 18.
  mis->itemHeight = static_cast<int>(msg.wParam) == kLineupsList ? 2 * tm.height + 2 : tm.height + 2;
}

void TLineupDialog::DrawItem(TMessage& msg) {
  auto* dis = msg.LParamAs<TDrawItemStruct>();
  // A negative item id stands for a list without rows, so there is no item data to read.
  if (dis == nullptr || dis->dc == nullptr || dis->itemId < 0) return;
  TDC& dc = *dis->dc;
  const TGameLineup& g = editor_->Lineup();
  const TTextMetrics tm = dc.GetTextMetrics();
  const int cw = std::max(1, tm.aveCharWidth);
  const bool selected = (dis->itemState & ODS_SELECTED) != 0;
  // Fills the row's background, so it must run before any text is drawn. It returns the row's
  // normal text colour, which callers set again after drawing something in yellow or red.
  auto colours = [&](bool placed) {
    const TColor text = placed ? params_->placedColor : params_->unplacedColor;
    const TColor selText = placed ? params_->placedSelectedText : params_->unplacedSelectedText;
    dc.FillRect(dis->rcItem, selected ? text : kBlack);
    dc.SetBkMode(TBkMode::transparent);
    dc.SetTextColor(selected ? selText : text);
    return selected ? selText : text;
  };
  const TRect& r = dis->rcItem;
  const int y = r.top + 1;
  switch (dis->ctlId) {
    case kOrderList: {
      const int slot = static_cast<int>(dis->itemData);
      if (slot < 1 || slot > kGameLineupSlots) return;
      const TColor own = colours(false);
      const TGameLineup::TBattingSlot& s = g.Slot(slot);
      auto at = [&](int id, bool right, int fallback) {
        return r.left + HeaderX(*this, id, dis->control, right, fallback * cw);
      };
      // Measures the text and starts it that far left of the edge: with the edge at 60 and a text
      // 14 wide, drawing begins at 46.
      auto rightAligned = [&](int rightX, const std::string& text) {
        dc.TextOut(rightX - dc.GetTextExtent(text).cx, y, text);
      };
      rightAligned(at(100, true, 3) - 1, slot == 10 ? "P." : std::to_string(slot) + ".");
      const TPlayer* p = g.RosterPlayer(s.index);
      const int nameX = at(101, false, 6);
      const int posX = at(102, false, 46);
      // An empty slot is drawn as a line to fill in, from the name column up to just before the
      // position column.
      if (p == nullptr) {
        dc.SetPen(own);
        dc.MoveTo(nameX, r.bottom - 2);
        dc.LineTo(posX - 2, r.bottom - 2);
        break;
      }
      const TPlayerGameStatus* st = g.RosterStatus(s.index);
      // Marks a row that needs attention: no position yet, or a player who is ejected, injured or
      // disabled. The position of such a row is also put in parentheses.
      const bool star = s.position == 0 || (st && (st->state == psEjected || st->state == psInjured || st->state == psDisabled));
      if (star) {
        dc.SetTextColor(kYellow);
        dc.TextOut(at(105, false, 4), y, "*");
        dc.SetTextColor(own);
      }
      dc.TextOut(nameX, y, Name(*p));
      std::string_view pos = PositionAbbrev(s.position);
      if (!pos.empty()) {
        const int primary = p->Record().position;
        // A primary position of 7 covers 7 to 9, so such a player at 9 keeps the normal colour. A
        // player whose primary is 4 is drawn at 6 in yellow if he has a rating there, otherwise in
        // red.
        const bool natural = s.position == 10 || s.position == primary || (primary == 7 && s.position >= 7 && s.position <= 9);
        dc.SetTextColor(natural ? own : p->FieldingRating(s.position) > 0 ? kYellow : kRed);
        dc.TextOut(posX, y, star ? "(" + std::string(pos) + ")" : std::string(pos));
        dc.SetTextColor(own);
      }
      dc.TextOut(at(107, false, 51), y, std::string(HandLetter(p->Record().bats)));
      // Positions 1 to 6 show their rating in both columns, 7 to 9 only in the first, and position
      // 10 in neither.
      if (s.position >= 1 && s.position <= 9)
        rightAligned(at(104, true, 57), std::to_string(p->FieldingRating(s.position)));
      if (s.position >= 1 && s.position <= 6)
        rightAligned(at(103, true, 61), std::to_string(p->FieldingRating(s.position)));
      if (params_->mode == ldSelectStarting && st && st->hasSummary) {
        const TConditionSummary summary = TConditionSummary::Of(*st);
        static const char* const kTired[] = {nullptr, nullptr, nullptr, "Tired", "Worn Out", "Itchy", nullptr, "Bushed"};
        const int code = summary.fatigue;
        // Codes with a null entry print nothing, and the bound keeps codes of 8 and above from
        // reading past the table.
        if (code < 8 && kTired[code]) {
          dc.SetTextColor(kWhite);
          dc.TextOut(at(106, false, 64) + cw / 2, y, kTired[code]);
        }
      }
      break;
    }
    case kPlayersList:
    case kPitchersList: {
      const int index = static_cast<int>(dis->itemData);
      const TPlayer* p = g.RosterPlayer(index);
      const TPlayerGameStatus* st = g.RosterStatus(index);
      if (p == nullptr) return;
      // The placed colours need both a batting slot and the in-lineup state; either one alone
      // leaves the player in the unplaced colours.
      colours(st && st->battingSlot != 0 && st->state == psInLineup);
      dc.TextOut(r.left + 1, y, p->Record().lastName);
      const bool fielders = dis->ctlId == kPlayersList;
      auto at = [&](int id, bool right, int fallback) {
        return r.left + HeaderX(*this, id, dis->control, right, fallback * cw);
      };
      auto rightAligned = [&](int rightX, const std::string& text) {
        dc.TextOut(rightX - dc.GetTextExtent(text).cx, y, text);
      };
      // Takes the larger offset of the two lists so that the state text starts equally far in on
      // both: with 96 and 104, both use 104.
      const int stateX = std::max(HeaderX(*this, 301, players_, false, 16 * cw),
                                  HeaderX(*this, 401, pitchers_, false, 16 * cw)) + r.left;
      const std::string stateText = RosterStateText(st, showFatigue_);
      if (!stateText.empty()) {
        dc.SetTextColor(kDimmed);
        dc.TextOut(stateX, y, stateText);
        // The state text takes the place of the ratings. Leaving by break, not return, still lets
        // the frame at the end be drawn.
        break;
      }
      const TPlayerRec& rec = p->Record();
      if (fielders) {
        // A "+" follows the position when the player has a rating at another position from 1 to 7.
        // The array starts at 0, so position q is read at q - 1.
        bool other = false;
        for (int q = 1; q <= 7; ++q)
          if (q != rec.position && rec.fielding[static_cast<std::size_t>(q - 1)] > 0) other = true;
        std::string pos = p->PositionCode() == 8 ? "P*" : rec.position == 7 ? "OF" : std::string(PositionAbbrev(rec.position));
        dc.TextOut(at(301, false, 16), y, pos + (other ? "+" : ""));
        rightAligned(at(302, true, 23), std::to_string(p->FieldingRating(rec.position)));
        dc.TextOut(at(303, false, 25), y, std::string(HandLetter(rec.bats)));
        rightAligned(at(304, true, 31), std::to_string(rec.speed));
      } else {
        dc.TextOut(at(401, false, 16), y, std::string(HandLetter(rec.throws)));
        // A start grade of 8 and a relief grade of 5 give "8/5", a relief grade alone gives "5",
        // and none gives an empty text. A relief grade also adds the star in the next column.
        std::string grade;
        if (rec.startGrade > 0) grade = std::to_string(rec.startGrade);
        if (rec.reliefGrade > 0) grade += (grade.empty() ? "" : "/") + std::to_string(rec.reliefGrade);
        rightAligned(at(402, true, 23), grade);
        if (rec.reliefGrade > 0) dc.TextOut(at(403, false, 24), y, "*");
        dc.TextOut(at(404, false, 26), y, p->MarkerText());
      }
      break;
    }
    case kLineupsList: {
      const auto* lineup = reinterpret_cast<const TLineup*>(dis->itemData);
      if (lineup == nullptr) return;
      const TColor own = colours(false);
      const TLineupListItem text = LineupListItem(*lineup, g);
      dc.SetTextColor(text.upperWhite ? kWhite : own);
      dc.TextOut(r.left + 1, y, text.upper);
      dc.SetTextColor(text.lowerRed ? kRed : own);
      dc.TextOut(r.left + 1 + 2 * cw, y + tm.height, text.lower);
      break;
    }
    default: return;
  }
  // Keeps the selected row easy to find in a list that does not have the focus.
  if (selected && !(dis->itemState & ODS_FOCUS)) dc.FrameRect(r, kYellow);
}

// The dialog is destroyed on return, so a caller gets the edited lineup from params.result and
// nowhere else.
int RunLineupDialog(TWindow* parent, TLineupDialogParams& params, bool withDrop,
                    std::string_view helpFile, std::uint16_t howDoI, std::uint16_t glossary) {
  std::unique_ptr<TLineupDialog> dialog =
      TLineupDialog::Init(parent, dpOrigin, 0, dpOrigin, 0, &params, withDrop, helpFile, howDoI, glossary);
  if (!dialog) return 0;
  return dialog->Execute();
}

}  // namespace kt
