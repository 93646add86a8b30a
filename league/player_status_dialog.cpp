/*
 * Shows a role-filtered, owner-drawn list of players and opens an editor for one player's status
 * record. The list dialog owns a TPlayerStatusList; Fill asks it for the visible indexes, keeps
 * them in shown_ and gives each row a pointer to its item, which WMDrawItem later paints. A double
 * click lets the editor change the record in memory, after which the list is told which index was
 * edited. The status file is written only by Save, reached from the Save button, from OK or from a
 * Yes when cancelling with changes pending.
 */
#include "league/player_status_dialog.h"

#include <algorithm>

#include <QListWidget>

#include "data/organization.h"
#include "data/player.h"
#include "framework/colors.h"
#include "league/lineup_dialog.h"
#include "platform/message_box.h"
#include "platform/qt/application.h"
#include "platform/qt/control.h"
#include "platform/qt/wait_cursor.h"
#include "season/player_status_file.h"
#include "season/player_status_schedule.h"
#include "season/schedule.h"

namespace kt {
namespace {

constexpr int kDisplay = 101;
constexpr int kSave = 102;
constexpr int kPlayers = 200;
constexpr int kNote = 210;
constexpr std::array<int, 9> kRoleBoxes{400, 401, 402, 403, 404, 410, 411, 412, 413};
// Parallel to kRoleBoxes: CheckedRoles pairs the two by index, so they must be reordered together.
// Index 5, for example, pairs box 410 with prRegular.
constexpr std::array<int, 9> kRoleOfBox{prStarter, prSpotStarter, prLongReliever, prShortReliever,
                                        prStopper, prRegular, prUtility, prPlatoon, prPartTime};
// Column headings.
constexpr int kStatusHead = 300, kDaysHead = 301, kRoleHead = 302, kPrHead = 303, kSfHead = 304,
              kFatigueHead = 305, kRrHead = 306, kDorHead = 307, kMaxHead = 309;

constexpr int kName = 101;
constexpr int kFirstLabel = 301, kFirstFrame = 303;
constexpr int kSecondLabel = 310, kSecondFrame = 313;
constexpr int kInjuryCombo = 400, kDaysLabel = 401, kDaysFrame = 403;

const char* const kInitialNote =
    "NOTE : Editing a player's initial status DOES effect the player's current status,\r"
    "              UNLESS the player played or was eligible to play in a completed game.";
const char* const kCurrentNote =
    "NOTE : Pitcher's readiness rating (RR) is NOT adjusted for days of rest (DOR).";

// The order of the texts matters, because the position chosen in the combo box is passed on as the
// form's roleIndex. The vectors are static, so the returned reference stays valid after the call.
const std::vector<std::string>& RoleTexts(bool pitcher) {
  static const std::vector<std::string> kPitchers{"Starter", "Spot Starter", "Long Reliever",
                                                  "Short Reliever", "Stopper"};
  static const std::vector<std::string> kOthers{"Regular", "Utility", "Platoon", "Part Time"};
  return pitcher ? kPitchers : kOthers;
}

}  // namespace

// TSelectPlayerDialog --------------------------------------------------------

TSelectPlayerDialog::TSelectPlayerDialog(TWindow* parent, std::uint8_t xMode, int x,
                                         std::uint8_t yMode, int y, TPlayerStatusFile* file,
                                         TSchedule& schedule, std::uint8_t mode)
    : THelpDialog(parent, "EDITSELECTPLAYER", xMode, x, yMode, y, "CORVA", kSelectPlayerHelp),
      mode_(mode) {
  {
    // The inner block ends the wait cursor's life as soon as the list has been built, before the
    // controls are bound.
    TWaitCursor wait;
    // The cast has to succeed, since its result is dereferenced in the next statement.
    // EditPlayerStatus turns away a schedule with any other kind of owner before it builds this
    // dialog.
    auto* org = dynamic_cast<TOrganization*>(schedule.Owner());
    list_ = std::make_unique<TPlayerStatusList>(file, *org, mode, schedule.CurrentDay(),
                                                schedule.Settings().GamesPerTeam());
  }
  players_ = Bind<TListBox>(kPlayers);
  note_ = Bind<TStatic>(kNote);
  for (int i = 0; i < 9; ++i) {
    roles_[i] = Bind<TCheckBox>(kRoleBoxes[i]);
    // A notification from any role box rebuilds the list, so the filter takes effect at once
    // without a separate button.
    OnNotify(kRoleBoxes[i], [this](TMessage&) { Fill(); });
  }
  OnCommand(kSave, [this](TMessage&) { Save(); });
  OnCommand(kDisplay, [this](TMessage&) {
    // The row is a position in the filtered list, and shown_ turns it into an index of list_. With
    // nothing selected, or with no main window to receive the message, the button does nothing.
    const int row = players_->GetSelIndex();
    TApplication* app = GetApplication();
    if (row < 0 || row >= static_cast<int>(shown_.size()) || !app || !app->MainWindow()) return;
    app->MainWindow()->PostMessage(wm_ShowPlayerDetail, 0,
                                   ToLParam(list_->At(shown_[row]).player));
  });
  OnNotify(kPlayers, [this](TMessage& msg) {
    if (msg.NotifyCode() == LBN_DBLCLK) EditSelected();
  });
  OnMessage(WM_DRAWITEM, &TSelectPlayerDialog::WMDrawItem);
}

void TSelectPlayerDialog::SetupWindow() {
  THelpDialog::SetupWindow();
  SetCaption(std::string("Edit ") + (mode_ == skInitial ? "INITIAL" : "CURRENT") +
             " Player Management Status");
  // The note's carriage return starts its second line.
  std::string note = mode_ == skInitial ? kInitialNote : kCurrentNote;
  std::replace(note.begin(), note.end(), '\r', '\n');
  note_->SetText(note);
  // The rows are drawn on black, and so is the list below them.
  if (QListWidget* list = players_->listWidget()) {
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, Qt::black);
    list->setPalette(palette);
  }
}

// Each checked box sets the bit whose number is its role code. With only boxes 400 and 402
// checked, the set holds the bits prStarter and prLongReliever.
TRoleSet TSelectPlayerDialog::CheckedRoles() const {
  TRoleSet set = 0;
  for (int i = 0; i < 9; ++i)
    if (roles_[i]->GetCheck() == BF_CHECKED) set |= static_cast<TRoleSet>(1u << kRoleOfBox[i]);
  return set;
}

void TSelectPlayerDialog::Fill() {
  // The selection is remembered as a row number, not as a player, and must be read before the list
  // is cleared. If row 7 was selected and 5 rows remain, row 4 is selected; a negative index
  // becomes row 0.
  const int remembered = players_->GetSelIndex();
  players_->ClearList();
  shown_ = list_->Visible(CheckedRoles());
  // Each row carries the address of its item in list_, so the items must not move in memory while
  // the rows exist. shown_ is replaced first because drawing checks row numbers against it.
  for (int i : shown_) players_->AddItemData(ToLParam(&list_->At(i)));
  if (!shown_.empty()) players_->SetSelIndex(std::min<int>(std::max(0, remembered),
                                                           static_cast<int>(shown_.size()) - 1));
}

void TSelectPlayerDialog::TransferData(TTransferDirection direction) {
  if (direction == TTransferDirection::setData) {
    // The dialog opens with all nine roles checked, so the list starts with every role selected.
    // The boxes have to be set before Fill reads them.
    for (TCheckBox* box : roles_) box->Check();
    Fill();
    return;
  }
  Save();
}

void TSelectPlayerDialog::Save() {
  // Without pending changes the file is not written, so pressing OK after merely looking leaves it
  // untouched.
  if (!list_->Changed()) return;
  if (!list_->Save())
    MessageBox("The player status file could not be written.", "Error !", mbOk | mbIconStop);
  // Row colours depend on each item's changed flag, so the rows are repainted after a save
  // attempt.
  players_->Invalidate();
}

void TSelectPlayerDialog::Cancel(TMessage&) {
  if (list_->Changed()) {
    const int answer = MessageBox(
        "Your changes to player status have not been saved. Do you wish to save them now?",
        "Warning !", mbYesNoCancel | mbIconQuestion);
    // Answering Cancel keeps the dialog open with its edits. Yes saves and No skips the save; both
    // then go on to close with IDCANCEL.
    if (answer == idCancel) return;
    if (answer == idYes) Save();
  }
  EndDialog(IDCANCEL);
}

void TSelectPlayerDialog::EditSelected() {
  const int row = players_->GetSelIndex();
  if (row < 0 || row >= static_cast<int>(shown_.size())) return;
  const int index = shown_[row];
  TPlayerStatusItem& item = list_->At(index);
  // An item lacking a player or a status record cannot be edited, and the editor dereferences both
  // pointers without testing them.
  if (!item.player || !item.status) return;
  // The editor receives the item's own record, not a copy, and writes to it when accepted. Edited
  // is therefore called only after IDOK, when the record may really differ.
  TEditPlayerStatusDialog edit(this, dpCentre, 0, dpCentre, 0, item.player, item.status.get(),
                               item.currentDay);
  if (edit.Execute() != IDOK) return;
  list_->Edited(index);
  players_->Invalidate();
}

// Turns the screen edges of the heading controls into offsets from the list's left edge. With the
// list at 100 and a heading starting at 240, the offset is 140, and drawing adds it to the row's
// own left edge. A heading that is not found gives 0.
void TSelectPlayerDialog::MeasureColumns() {
  const int left = players_->GetWindowRect().left;
  auto leftOf = [&](int id) { TWindow* w = Item(id); return w ? w->GetWindowRect().left - left : 0; };
  auto rightOf = [&](int id) { TWindow* w = Item(id); return w ? w->GetWindowRect().right - left : 0; };
  roleLeft_ = leftOf(kRoleHead);
  prRight_ = rightOf(kPrHead);
  sfRight_ = rightOf(kSfHead);
  maxRight_ = rightOf(kMaxHead);
  rrRight_ = rightOf(kRrHead);
  daysRight_ = rightOf(kDaysHead);
  dorRight_ = rightOf(kDorHead);
  statusLeft_ = leftOf(kStatusHead);
  fatigueLeft_ = leftOf(kFatigueHead);
  columnsMeasured_ = true;
}

void TSelectPlayerDialog::WMDrawItem(TMessage& msg) {
  auto* dis = msg.LParamAs<TDrawItemStruct>();
  if (!dis || !dis->dc || static_cast<int>(msg.wParam) != kPlayers) return;
  // The item data is the pointer that Fill stored for the row, while itemId is the row's position
  // in shown_. Both are checked, since the colours come from the item and the texts from the
  // index.
  const auto* item = reinterpret_cast<const TPlayerStatusItem*>(dis->itemData);
  if (!item || dis->itemId < 0 || dis->itemId >= static_cast<int>(shown_.size())) return;
  // Measuring waits for the first row to be drawn and is then done once, so the columns do not
  // follow headings that move later.
  if (!columnsMeasured_) MeasureColumns();
  TDC& dc = *dis->dc;
  // Paired with RestoreDC at the end, so the colours, alignment and background mode set here do
  // not leak into later drawing. A return added in between would have to restore too.
  dc.SaveDC();
  const TRect& rc = dis->rcItem;
  const bool selected = (dis->itemState & ODS_SELECTED) != 0;
  const bool focused = selected && (dis->itemState & ODS_FOCUS) != 0;
  dc.FillRect(rc, focused ? colorRed : colorBlack);
  // A changed item is yellow whatever its selection state. Otherwise the text is black on the red
  // focused row and white on black elsewhere; a selected row without focus is marked by a yellow
  // frame instead of a red fill.
  dc.SetTextColor(item->changed ? colorYellow : (focused ? colorBlack : colorWhite));
  if (selected && !focused) dc.FrameRect(rc, colorYellow);
  dc.SetBkMode(TBkMode::transparent);
  const TPlayerStatusLine line = list_->Line(shown_[dis->itemId]);
  // Text is aligned by its bottom edge, so the row's bottom serves as the vertical position for
  // all columns.
  const int y = rc.bottom;
  auto leftText = [&](int x, const std::string& s) {
    dc.SetTextAlign(taLeft | taBottom);
    dc.TextOut(rc.left + x + 1, y, s);
  };
  auto rightText = [&](int x, const std::string& s) {
    dc.SetTextAlign(taRight | taBottom);
    dc.TextOut(rc.left + x, y, s);
  };
  leftText(0, line.name);
  leftText(roleLeft_, line.role);
  rightText(prRight_, line.playRating);
  rightText(sfRight_, line.seasonFactor);
  rightText(maxRight_, line.maxReadiness);
  rightText(rrRight_, line.readiness);
  leftText(statusLeft_, line.injury);
  rightText(daysRight_, line.days);
  rightText(dorRight_ - 2, line.daysOfRest);
  leftText(fatigueLeft_, line.fatigue);
  dc.RestoreDC();
}

// TEditPlayerStatusDialog ----------------------------------------------------

TEditPlayerStatusDialog::TEditPlayerStatusDialog(TWindow* parent, std::uint8_t xMode, int x,
                                                 std::uint8_t yMode, int y, const TPlayer* player,
                                                 TPlayerStatus* status, int currentDay)
    : THelpDialog(parent, "EDITPLAYEROXT", xMode, x, yMode, y, "CORVA", kEditPlayerStatusHelp),
      player_(player),
      status_(status),
      currentDay_(currentDay) {
  name_ = Bind<TStatic>(kName);
  role_ = Bind<TComboBox>(kStatusRoleCombo);
  firstLabel_ = Bind<TStatic>(kFirstLabel);
  first_ = Bind<TEdit>(kStatusFirstEdit);
  secondLabel_ = Bind<TStatic>(kSecondLabel);
  second_ = Bind<TEdit>(kStatusSecondEdit);
  injury_ = Bind<TComboBox>(kInjuryCombo);
  daysLabel_ = Bind<TStatic>(kDaysLabel);
  days_ = Bind<TEdit>(kStatusDaysEdit);
  OnNotify(kInjuryCombo, [this](TMessage& msg) {
    if (msg.NotifyCode() == CBN_SELCHANGE) InjuryChanged();
  });
}

void TEditPlayerStatusDialog::SetupWindow() {
  THelpDialog::SetupWindow();
  SetCaption(std::string("Edit ") + (status_->Record().kind == skInitial ? "Initial" : "CURRENT") +
             " Player Status");
}

void TEditPlayerStatusDialog::InjuryChanged() {
  // Index 1 is "Injured" because TransferData adds "Available" first. Hiding the days edit does
  // not clear it, and FormFromControls still reads its text.
  const bool injured = injury_->GetSelIndex() == 1;
  for (int id : {kDaysLabel, kDaysFrame, kStatusDaysEdit})
    if (TWindow* w = Item(id)) w->Show(injured ? SW_SHOW : SW_HIDE);
}

TStatusEditForm TEditPlayerStatusDialog::FormFromControls() const {
  // Starting from form_ keeps the values that have no control of their own, such as pitcher and
  // secondShown, as they were when the record was loaded.
  TStatusEditForm f = form_;
  f.roleIndex = role_->GetSelIndex();
  f.first = first_->GetText();
  f.second = second_->GetText();
  f.injured = injury_->GetSelIndex() == 1;
  f.days = days_->GetText();
  return f;
}

void TEditPlayerStatusDialog::TransferData(TTransferDirection direction) {
  if (direction == TTransferDirection::getData) {
    // The form is built by the same function that CanClose uses, so the values checked and the
    // values applied are read in the same way.
    ApplyStatusEdit(FormFromControls(), currentDay_, status_->Record());
    return;
  }
  form_ = StatusEditFormOf(*player_, status_->Record(), currentDay_);
  name_->SetText(player_->Record().lastName + ", " + player_->Record().firstName);
  // The list is emptied first so that a repeated transfer does not add the roles twice. The role
  // texts must be in place before an index can be selected.
  role_->ClearList();
  for (const std::string& text : RoleTexts(form_.pitcher)) role_->AddString(text);
  role_->SetSelIndex(form_.roleIndex);
  firstLabel_->SetText(form_.pitcher ? "Max. Readiness Rating" : "Play Rating");
  first_->SetText(form_.first);
  secondLabel_->SetText(form_.pitcher ? "Last Readiness Rating" : "Season Factor");
  second_->SetText(form_.second);
  for (int id : {kSecondLabel, kSecondFrame, kStatusSecondEdit})
    if (TWindow* w = Item(id)) w->Show(form_.secondShown ? SW_SHOW : SW_HIDE);
  injury_->ClearList();
  injury_->AddString("Available");
  injury_->AddString("Injured");
  injury_->SetSelIndex(form_.injured ? 1 : 0);
  days_->SetText(form_.days);
  // Called directly so that the days controls match the selection just made, without relying on a
  // notification for it.
  InjuryChanged();
}

bool TEditPlayerStatusDialog::CanClose() {
  if (!THelpDialog::CanClose()) return false;
  const TStatusEditRefusal refusal = CheckStatusEdit(FormFromControls());
  // Control 0 means that the form was accepted. Any other number names the control to blame, which
  // receives the focus after the message.
  if (refusal.control == 0) return true;
  // The icon follows the caption text exactly, so rewording "ERROR!" where refusals are made would
  // change the icon shown here.
  const unsigned icon = refusal.caption == "ERROR!" ? mbIconExclamation : mbIconStop;
  MessageBox(refusal.text, refusal.caption, mbOk | icon);
  if (TWindow* w = Item(refusal.control)) w->SetFocus();
  return false;
}

int EditPlayerStatus(TWindow* parent, TSchedule& schedule, std::uint8_t mode) {
  TPlayerStatusFile* file = StatusFile(schedule);
  // These tests meet the list dialog's requirements of a non-null file and a TOrganization as
  // owner.
  if (!file || !dynamic_cast<TOrganization*>(schedule.Owner())) return IDCANCEL;
  TSelectPlayerDialog dialog(parent, dpCentre, 0, dpCentre, 0, file, schedule, mode);
  return dialog.Execute();
}

}  // namespace kt
