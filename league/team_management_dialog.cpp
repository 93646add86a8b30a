/*
 * Edits a team's manager choice, rotation and two platoon lineup lists through a TTeamManagement
 * model, with list boxes that only mirror it. Setting data builds a fresh model from params_ and
 * fills the controls. After that the buttons change the model first and then refill the lists
 * concerned, while DrawItem looks up the text when a row is painted. Rows carry just a pitcher
 * index or a TLineup pointer, so they have to be refilled whenever the model's lineups change.
 * Reading back puts the choices in the params' result fields, and RunTeamManagement passes them to
 * the schedule only after IDOK.
 */
#include "league/team_management_dialog.h"

#include "data/player.h"
#include "data/team.h"
#include "league/lineup_dialog.h"
#include "league/model/lineup_editor.h"
#include "platform/message_box.h"
#include "platform/qt/control.h"
#include "season/manager_file.h"
#include "season/schedule.h"

namespace kt {
namespace {

// In the same order as lists_, so a position found here also picks the list box: id 211 is
// position 1 and gives lists_[1].
constexpr int kListIds[3] = {201, 211, 221};
constexpr TColor kWhite = RGB(255, 255, 255);
constexpr TColor kBlack = RGB(0, 0, 0);
constexpr TColor kRed = RGB(255, 0, 0);
constexpr TColor kYellow = RGB(255, 255, 0);

const char* const kEliminated =
    "Entries have been eliminated from this team's rotation or play lists.  This is caused by:\r"
    "    1. a change of rules from DH to Non-DH or vice versa, or\r"
    "    2. the lineup was deleted from the team's lineup list.";

}  // namespace

std::unique_ptr<TTeamManagementDialog> TTeamManagementDialog::Init(
    TWindow* parent, std::uint8_t xMode, int x, std::uint8_t yMode, int y,
    TTeamManagementParams* params, std::string_view helpFile, std::uint16_t howDoI,
    std::uint16_t glossary) {
  // SetupWindow and TransferData use gameLineup without looking again, so the refusal has to
  // happen before a dialog exists.
  if (params == nullptr || params->gameLineup == nullptr) return nullptr;
  // The constructor is private, which rules out std::make_unique here.
  return std::unique_ptr<TTeamManagementDialog>(
      new TTeamManagementDialog(parent, xMode, x, yMode, y, params, helpFile, howDoI, glossary));
}

// Binds the controls and wires the handlers, but leaves model_ empty. The model first appears when
// SetupWindow transfers data, so Model() must not be called before then.
TTeamManagementDialog::TTeamManagementDialog(TWindow* parent, std::uint8_t xMode, int x,
                                             std::uint8_t yMode, int y,
                                             TTeamManagementParams* params,
                                             std::string_view helpFile, std::uint16_t howDoI,
                                             std::uint16_t glossary)
    : THelpDialog(parent, "LINEUPLIST", xMode, x, yMode, y, helpFile, 49008),
      params_(params),
      howDoI_(howDoI),
      glossary_(glossary),
      manager_(Bind<TComboBox>(103)),
      manual_(Bind<TRadioButton>(101)),
      automatic_(Bind<TRadioButton>(102)),
      lists_{Bind<TListBox>(201), Bind<TListBox>(211), Bind<TListBox>(221)},
      pitchers_(Bind<TListBox>(301)),
      available_(Bind<TListBox>(401)) {
  OnCommand(202, [this](TMessage&) { AddPitcher(); });
  OnNotify(301, [this](TMessage& m) {
    if (m.NotifyCode() == LBN_DBLCLK) AddPitcher();
  });
  OnCommand(203, [this](TMessage&) { AddLineup(tlRotation); });
  OnCommand(212, [this](TMessage&) { AddLineup(tlVsRight); });
  OnCommand(222, [this](TMessage&) { AddLineup(tlVsLeft); });
  OnCommand(204, [this](TMessage&) { Drop(tlRotation); });
  OnCommand(213, [this](TMessage&) { Drop(tlVsRight); });
  OnCommand(223, [this](TMessage&) { Drop(tlVsLeft); });
  // Works as a reset: the model is rebuilt from params_, and choices made since the dialog opened
  // are dropped.
  OnCommand(502, [this](TMessage&) { TransferData(TTransferDirection::setData); });
  OnCommand(501, [this](TMessage&) { Edit(); });
  OnNotify(103, [this](TMessage& m) {
    if (m.NotifyCode() != CBN_SELCHANGE) return;
    // Both buttons are cleared first, so UpdateRadios starts without the mode that was checked for
    // the previous manager.
    manual_->Uncheck();
    automatic_->Uncheck();
    UpdateRadios();
  });
  OnMessage(WM_DRAWITEM, [this](TMessage& m) { DrawItem(m); });
  OnMessage(WM_MEASUREITEM, [this](TMessage& m) {
    auto* mis = m.LParamAs<TMeasureItemStruct>();
    if (mis == nullptr) return;
    std::unique_ptr<TDC> dc = GetDC();
    const int h = dc->GetTextMetrics().height;
    // Pitcher rows hold one line of text and lineup rows two, each with two spare pixels: a text
    // height of 16 gives 18 and 34.
    mis->itemHeight = static_cast<int>(m.wParam) == 301 ? h + 2 : 2 * h + 2;
  });
}

TTeamManagementDialog::~TTeamManagementDialog() = default;

// Finds any of the five list boxes by control id; an id that belongs to none of them gives
// nullptr.
TListBox* TTeamManagementDialog::List(int id) const {
  for (int i = 0; i < 3; ++i)
    if (kListIds[i] == id) return lists_[i];
  return id == 301 ? pitchers_ : id == 401 ? available_ : nullptr;
}

void TTeamManagementDialog::SetupWindow() {
  THelpDialog::SetupWindow();
  std::string team;
  if (TTeam* t = params_->gameLineup->Team()) t->NameText(team, 30, TTeam::tnCityAndNickname4);
  SetCaption("Select Starting Manager, Rotation and Lineups for " + team);
  PaintListsBlack({lists_[0], lists_[1], lists_[2], pitchers_, available_});
  // Comes after the base class setup because it fills the controls, and it creates the model that
  // the handlers and DrawItem use.
  TransferData(TTransferDirection::setData);
}

// With setData, loads the dialog from params_, both at the start and on a reset. With any other
// direction, collects the result fields from the controls and the model.
void TTeamManagementDialog::TransferData(TTransferDirection direction) {
  if (direction == TTransferDirection::setData) {
    // Results of an earlier run must not survive into one that is reset or cancelled.
    params_->resultLineup.reset();
    params_->resultRotation.reset();
    params_->resultVsRight.reset();
    params_->resultVsLeft.reset();
    model_ = std::make_unique<TTeamManagement>(*params_->gameLineup, params_->rotation,
                                               params_->vsRight, params_->vsLeft);
    const int dropped = model_->Reset();
    pitchers_->ClearList();
    // The item data is the index into Pitchers(), which DrawItem uses to find the player.
    for (std::size_t i = 0; i < model_->Pitchers().size(); ++i) pitchers_->AddItemData(static_cast<std::intptr_t>(i));
    if (pitchers_->GetCount() > 0) pitchers_->SetSelIndex(0);
    Refill(dropped);
    manager_->ClearList();
    TTeam* teamNode = params_->gameLineup->Team();
    managers_ = teamNode ? NewManagerList(*teamNode) : nullptr;
    const TManagerFile* current = model_->Lineup().Manager();
    if (managers_)
      for (int i = 0; i < managers_->Count(); ++i) {
        manager_->AddString(ManagerText(*managers_->At(i), 63));
        // The team's manager is matched by comparison, not by address, since the list is newly
        // made. Without a match nothing is selected here; if several compare equal, the last one
        // stays selected.
        if (current && CompareManagers(*current, *managers_->At(i)) == 0) manager_->SetSelIndex(i);
      }
    const std::uint8_t use = model_->Lineup().ManagerUse();
    // Uses 0 and 3 check manual and 1 checks automatic; any other value leaves both clear until
    // UpdateRadios runs.
    manual_->SetCheck(use == 0 || use == 3 ? BF_CHECKED : BF_UNCHECKED);
    automatic_->SetCheck(use == 1 ? BF_CHECKED : BF_UNCHECKED);
    UpdateRadios();
    return;
  }
  const TManagerFile* chosen = ChosenManager(*manager_, managers_.get());
  // Has to precede the Clone below, since RunTeamManagement takes the manager from that clone.
  // Automatic counts only while manual is not checked as well.
  model_->SetManagerChoice(chosen, automatic_->GetCheck() == BF_CHECKED && manual_->GetCheck() != BF_CHECKED);
  params_->resultRotation = model_->Result(tlRotation);
  params_->resultVsRight = model_->Result(tlVsRight);
  params_->resultVsLeft = model_->Result(tlVsLeft);
  params_->resultLineup = model_->Lineup().Clone();
}

// Reloads the available lineups and all three team lists from the model; `dropped` is the number
// of entries the model removed.
void TTeamManagementDialog::Refill(int dropped) {
  const int selected = available_->GetSelIndex();
  available_->ClearList();
  for (TLineup* l : model_->Available()) available_->AddItemData(reinterpret_cast<std::intptr_t>(l));
  // Keeps the selected row number, not the lineup, and clamps it: row 5 becomes row 3 in a list
  // cut to four, and no selection (-1) becomes row 0.
  if (available_->GetCount() > 0) available_->SetSelIndex(std::min(std::max(0, selected), available_->GetCount() - 1));
  for (int w = 0; w < 3; ++w) FillList(static_cast<TTeamList>(w));
  // Comes last, so that any repainting behind the message box already finds the new rows.
  if (dropped > 0) MessageBox(kEliminated, "Information", mbOk | mbIconInformation);
}

void TTeamManagementDialog::FillList(TTeamList which) {
  TListBox* list = lists_[which];
  const int selected = list->GetSelIndex();
  list->ClearList();
  for (TLineup* l : model_->List(which)) list->AddItemData(reinterpret_cast<std::intptr_t>(l));
  if (list->GetCount() > 0) list->SetSelIndex(std::min(std::max(0, selected), list->GetCount() - 1));
}

void TTeamManagementDialog::AddPitcher() {
  const int row = pitchers_->GetSelIndex();
  if (row < 0 || row >= static_cast<int>(model_->Pitchers().size())) return;
  // The list box row serves directly as the index into Pitchers(), so the rows must stay in the
  // order TransferData added them. The rotation's selected row tells the model where to work.
  const int next = model_->AddPitcher(*model_->Pitchers()[static_cast<std::size_t>(row)], lists_[0]->GetSelIndex());
  FillList(tlRotation);
  // FillList has just restored the old row, so the model's next row is set afterwards. With five
  // rows, 4 selects the last one and 5 clears the selection.
  lists_[0]->SetSelIndex(next < lists_[0]->GetCount() ? next : -1);
}

void TTeamManagementDialog::AddLineup(TTeamList which) {
  const int row = available_->GetSelIndex();
  if (row < 0) return;
  const auto* lineup = reinterpret_cast<const TLineup*>(available_->GetItemData(row));
  const int next = model_->AddLineup(which, *lineup, lists_[which]->GetSelIndex());
  // A negative answer leaves the list and its selection as they were.
  if (next < 0) return;
  FillList(which);
  lists_[which]->SetSelIndex(next < lists_[which]->GetCount() ? next : -1);
}

// FillList keeps the row number after the drop, so when the last of three rows goes, the selection
// moves from row 2 to row 1.
void TTeamManagementDialog::Drop(TTeamList which) {
  model_->Drop(which, lists_[which]->GetSelIndex());
  FillList(which);
}

void TTeamManagementDialog::Edit() {
  TLineupDialogParams params;
  params.unplacedColor = params_->unplacedColor;
  params.placedColor = params_->placedColor;
  params.unplacedSelectedText = params_->unplacedSelectedText;
  params.placedSelectedText = params_->placedSelectedText;
  params.mode = ldEditLineups;
  // The lineup dialog gets the model's own lineup object, not the one in params_.
  params.gameLineup = &model_->Lineup();
  if (auto dialog = TLineupDialog::Init(this, dpOrigin, 0, dpOrigin, 0, &params, false, HelpFile(),
                                        howDoI_, glossary_))
    dialog->Execute();
  // Runs whatever the lineup dialog answered, because the rows hold raw TLineup pointers that must
  // be renewed from the model.
  Refill(model_->RefreshLineups());
}

void TTeamManagementDialog::UpdateRadios() {
  UpdateManagerRadios(ChosenManager(*manager_, managers_.get()), *manual_, *automatic_);
}

void TTeamManagementDialog::DrawItem(TMessage& msg) {
  auto* dis = msg.LParamAs<TDrawItemStruct>();
  // Windows sends item -1 for an empty list box that has the focus; there is no row to draw then.
  if (dis == nullptr || dis->dc == nullptr || dis->itemId < 0) return;
  TDC& dc = *dis->dc;
  const bool selected = (dis->itemState & ODS_SELECTED) != 0;
  const TColor own = params_->unplacedColor;
  dc.FillRect(dis->rcItem, selected ? own : kBlack);
  dc.SetBkMode(TBkMode::transparent);
  // A selected row swaps the scheme: the team colour becomes the background instead of the text.
  const TColor text = selected ? params_->unplacedSelectedText : own;
  dc.SetTextColor(text);
  const TTextMetrics tm = dc.GetTextMetrics();
  const int cw = std::max(1, tm.aveCharWidth);
  const TRect& r = dis->rcItem;
  if (dis->ctlId == 301) {
    const auto i = static_cast<std::size_t>(dis->itemData);
    if (i >= model_->Pitchers().size()) return;
    const TPlayerRec& rec = model_->Pitchers()[i]->Record();
    dc.TextOut(r.left + 1, r.top + 1, rec.lastName);
    dc.TextOut(r.left + 16 * cw, r.top + 1, std::string(HandLetter(rec.throws)));
    // Start grade 12 with relief grade 7 gives "12/7", and a relief grade alone gives "7". A
    // relief grade above 0 also puts a star in its own column.
    std::string grade = rec.startGrade > 0 ? std::to_string(rec.startGrade) : "";
    if (rec.reliefGrade > 0) grade += (grade.empty() ? "" : "/") + std::to_string(rec.reliefGrade);
    dc.TextOut(r.left + 19 * cw, r.top + 1, grade);
    if (rec.reliefGrade > 0) dc.TextOut(r.left + 25 * cw, r.top + 1, "*");
    dc.TextOut(r.left + 27 * cw, r.top + 1, model_->Pitchers()[i]->MarkerText());
  } else {
    const auto* lineup = reinterpret_cast<const TLineup*>(dis->itemData);
    if (lineup == nullptr) return;
    int x = r.left + 1;
    // Team list rows are numbered from 1, so item 0 shows "1 - " and its text starts six character
    // widths further right. Available lineups have no order to show.
    if (dis->ctlId != 401) {
      dc.TextOut(x, r.top + 1, std::to_string(dis->itemId + 1) + " - ");
      x += 6 * cw;
    }
    const TLineupListItem t = LineupListItem(*lineup, model_->Lineup());
    dc.SetTextColor(t.upperWhite ? kWhite : text);
    dc.TextOut(x, r.top + 1, t.upper);
    dc.SetTextColor(t.lowerRed ? kRed : text);
    dc.TextOut(x + 2 * cw, r.top + 1 + tm.height, t.lower);
  }
  // Sets apart a selection whose list lacks the focus, as happens once a button has been clicked.
  if (selected && !(dis->itemState & ODS_FOCUS)) dc.FrameRect(r, kYellow);
}

int RunTeamManagement(TWindow* parent, TTeamManagementParams& params, TSchedule& schedule,
                      std::string_view helpFile, std::uint16_t howDoI, std::uint16_t glossary) {
  auto dialog = TTeamManagementDialog::Init(parent, dpOrigin, 0, dpOrigin, 0, &params, helpFile,
                                            howDoI, glossary);
  if (!dialog) return 0;
  const int result = dialog->Execute();
  if (result == IDOK && params.gameLineup->Team()) {
    const TManagerFile* manager = params.resultLineup ? params.resultLineup->Manager() : nullptr;
    // The three lists are moved out, leaving those params fields empty, while resultLineup keeps
    // its manager and the schedule gets a clone. Without a team nothing is stored, yet the answer
    // is still IDOK.
    schedule.SetTeamLists(params.gameLineup->Team()->Id(), manager ? manager->Clone() : nullptr,
                          std::move(params.resultRotation), std::move(params.resultVsRight),
                          std::move(params.resultVsLeft));
  }
  return result;
}

}  // namespace kt
