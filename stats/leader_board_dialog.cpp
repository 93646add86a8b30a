/*
 * Runs the choice of one leader board on a working copy of the caller's parameters. TransferData
 * loads the copy and sets the controls from it; the button handlers then change the copy and
 * rebuild the statistic list, which BoardStatistics filters from the field table. The list box and
 * ids_ run in parallel, so a selected index gives a field id. The caller's parameters change only
 * when TransferData reads the controls back, and that step needs a count CanClose has accepted.
 */
#include "stats/leader_board_dialog.h"

#include <algorithm>
#include <cctype>

#include "data/str_utils.h"
#include "framework/stats/field_attributes.h"
#include "framework/stats/field_request.h"
#include "platform/message_box.h"
#include "platform/qt/control.h"
#include "stats/report_selection_dialog.h"

namespace kt {

namespace {

constexpr int kTitle = 101;
constexpr int kPlayers = 201;
constexpr int kTeams = 202;
constexpr int kAscending = 301;
constexpr int kFirstCategory = 401;
constexpr int kTeamCategory = 407;
constexpr int kFirstPosition = 501;
constexpr int kStatistics = 701;
constexpr int kTopCount = 601;
constexpr std::uint16_t kHelpContext = 49401;

// Fielding statistics a position does not offer.
bool LeftOutAtPosition(int id, std::uint16_t position) {
  // Only the catcher keeps 76 to 80, and he loses 83 instead. Pitcher and first base lose both,
  // while position 4, for instance, drops 78 but keeps 83.
  const bool catching = id >= 76 && id <= 80;
  switch (position) {
    case 0:  // pitcher
    case 2:  // first base
      return catching || id == 83;
    case 1:  // catcher
      return id == 83;
    default:
      return catching;
  }
}

}  // namespace

std::vector<TBoardStatistic> BoardStatistics(const TLeaderBoardParams& params) {
  std::vector<TBoardStatistic> listed;
  const std::uint8_t group = CategoryGroup(params.category);
  for (int id = 1; id <= kAttributedFields; ++id) {
    const TFieldAttributes& a = FieldAttributes(id);
    // Without the sgNone test, a category that has no group would take in each field that has none
    // either.
    bool candidate = a.group == group && group != sgNone;
    // These id ranges join a group whatever group their own attributes name: 150 is offered for
    // relief, 140 for starting and 166 for pitching. They must still pass the players-or-teams
    // test below.
    if (group == sgRelief && id >= 146 && id <= 157) candidate = true;
    if (group == sgStarting && id >= 139 && id <= 145) candidate = true;
    if (group == sgPitching && (id == 166 || id == 214)) candidate = true;
    if (!candidate) continue;
    if (group == sgFielding && LeftOutAtPosition(id, params.position)) continue;
    const bool allowed = params.teams == 0 ? (a.boards == lbPlayersAndTeams || a.boards == lbPlayers)
                                           : (a.boards == lbPlayersAndTeams || a.boards == lbTeams);
    if (!allowed) continue;
    std::string caption = FieldCaption(id, true).substr(0, 127);
    // Only the part after the last comma goes, so "A, B, C" becomes "A, B". The cut to 127
    // characters comes first, so a later comma is not seen.
    if (const auto comma = caption.rfind(','); comma != std::string::npos) caption.resize(comma);
    if (caption.empty()) continue;
    listed.push_back({caption, static_cast<std::uint16_t>(id)});
  }
  // The list box sorts its entries; equal texts keep their order.
  std::stable_sort(listed.begin(), listed.end(), [](const TBoardStatistic& a, const TBoardStatistic& b) {
    // Compares without regard to case. The casts matter because std::tolower is undefined for a
    // negative char.
    return std::lexicographical_compare(
        a.caption.begin(), a.caption.end(), b.caption.begin(), b.caption.end(),
        [](char x, char y) { return std::tolower(static_cast<unsigned char>(x)) <
                                    std::tolower(static_cast<unsigned char>(y)); });
  });
  return listed;
}

TLeaderBoardDialog::TLeaderBoardDialog(TWindow* parent, const TDialogPlace& place,
                                       TLeaderBoardParams* params, bool teamLevel,
                                       std::string_view helpFile)
    : THelpDialog(parent, "LEADERBOARD", place, helpFile, kHelpContext),
      params_(params),
      teamLevel_(teamLevel) {
  title_ = Bind<TStatic>(kTitle);
  // In each group the control ids are consecutive, so a button's array index is also the value
  // stored in copy_ for it.
  for (int i = 0; i < 2; ++i) who_[static_cast<std::size_t>(i)] = Bind<TRadioButton>(kPlayers + i);
  for (int i = 0; i < 2; ++i) order_[static_cast<std::size_t>(i)] = Bind<TRadioButton>(kAscending + i);
  for (int i = 0; i < 7; ++i)
    category_[static_cast<std::size_t>(i)] = Bind<TRadioButton>(kFirstCategory + i);
  for (int i = 0; i < 10; ++i)
    position_[static_cast<std::size_t>(i)] = Bind<TRadioButton>(kFirstPosition + i);
  list_ = Bind<TListBox>(kStatistics);
  top_ = Bind<TEdit>(kTopCount, 4);
  // The style only restricts typing; CanClose still checks the text itself.
  top_->Attr.style |= ES_NUMBER;
  OnNotify(kPlayers, &TLeaderBoardDialog::Players);
  OnNotify(kTeams, &TLeaderBoardDialog::Teams);
  // The index is captured by value, since the handlers run long after the loop variable is gone.
  for (int i = 0; i < 2; ++i) OnNotify(kAscending + i, [this, i](TMessage&) { Order(i); });
  for (int i = 0; i < 7; ++i)
    OnNotify(kFirstCategory + i, [this, i](TMessage&) { Category(i); });
  for (int i = 0; i < 10; ++i)
    OnNotify(kFirstPosition + i, [this, i](TMessage&) { Position(i); });
  OnNotify(kStatistics, &TLeaderBoardDialog::StatisticChosen);
  OnCommand(id_PrintButton, &TLeaderBoardDialog::Print);
}

template <std::size_t N>
int TLeaderBoardDialog::Ticked(const std::array<TRadioButton*, N>& group) {
  for (std::size_t i = 0; i < N; ++i)
    if (group[i]->GetCheck() == BF_CHECKED) return static_cast<int>(i);
  return -1;
}

void TLeaderBoardDialog::TransferData(TTransferDirection direction) {
  if (direction == TTransferDirection::setData) {
    // Without a parameter block the dialog works on copy_ as it stands.
    if (params_) copy_ = *params_;
    title_->SetText(copy_.text);
    auto tick = [](auto& group, std::size_t index) {
      for (std::size_t i = 0; i < group.size(); ++i) group[i]->SetCheck(i == index);
    };
    // The clamps make sure one button of each group is ticked, even for a stored value out of
    // range: a category of 9 ticks button 6.
    tick(who_, std::min<std::size_t>(copy_.teams, 1));
    tick(order_, std::min<std::size_t>(copy_.order, 1));
    tick(category_, std::min<std::size_t>(copy_.category, 6));
    SetOrderCaptions(copy_.statistic);
    if (category_[lcFielding]->GetCheck() == BF_CHECKED) {
      savedPosition_ = std::min<std::uint16_t>(copy_.position, 9);
      tick(position_, savedPosition_);
      positionsEnabled_ = true;
    } else {
      savedPosition_ = std::min<std::uint16_t>(copy_.position, 9);
      tick(position_, savedPosition_);
      // The tick set just above is taken off again here, after DisablePositions has noted it as
      // the position to restore.
      DisablePositions();
    }
    // At team level there is nothing to choose between, so the board is forced to players whatever
    // was stored.
    if (teamLevel_) {
      who_[0]->Check();
      who_[1]->Uncheck();
      who_[1]->EnableWindow(false);
      copy_.teams = 0;
      DisableTeamCategory();
    }
    // Has to come before the list is filled, because it may move copy_.category from team to
    // batting and the list follows that value.
    if (who_[0]->GetCheck() == BF_CHECKED) DisableTeamCategory();
    FillStatistics(false);
    // A stored statistic that is no longer offered leaves nothing selected; CanClose then takes
    // the first one.
    list_->SetSelIndex(-1);
    for (std::size_t i = 0; i < ids_.size(); ++i)
      if (ids_[i] == copy_.statistic) list_->SetSelIndex(static_cast<int>(i));
    top_->SetText(IntToText(copy_.topCount));
    return;
  }
  // A group with no tick leaves its value alone. That is how copy_.position keeps the remembered
  // position while the position buttons are disabled and unticked.
  if (int i = Ticked(who_); i >= 0) copy_.teams = static_cast<std::uint8_t>(i);
  if (int i = Ticked(order_); i >= 0) copy_.order = static_cast<std::uint8_t>(i);
  if (int i = Ticked(category_); i >= 0) copy_.category = static_cast<std::uint8_t>(i);
  if (int i = Ticked(position_); i >= 0) copy_.position = static_cast<std::uint16_t>(i);
  const int selected = list_->GetSelIndex();
  if (selected >= 0 && selected < static_cast<int>(ids_.size()))
    copy_.statistic = ids_[static_cast<std::size_t>(selected)];
  // std::stoi throws on text without digits, so CanClose must have passed before this runs.
  copy_.topCount = static_cast<std::uint16_t>(std::stoi(top_->GetText()));
  if (params_) *params_ = copy_;
}

bool TLeaderBoardDialog::CanClose() {
  if (!THelpDialog::CanClose()) return false;
  const std::string text = top_->GetText();
  // Four digits at most keep std::stoi far from overflow. Text that fails counts as 0 and falls to
  // the range test: "0007" passes as 7, while "1001" and "12a" are refused.
  const bool digits = !text.empty() && text.size() <= 4 &&
                      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  const int count = digits ? std::stoi(text) : 0;
  if (count < 1 || count > 1000) {
    MessageBox("Value is not in the range 1 to 1000.", "Invalid Entry", mbOk | mbIconExclamation);
    top_->SetFocus();
    return false;
  }
  // A board needs a statistic: one listed is taken when none is chosen.
  if (list_->GetSelIndex() < 0) {
    // With no statistic to offer, the dialog stays open without a message.
    if (ids_.empty()) return false;
    list_->SetSelIndex(0);
  }
  return true;
}

// Checks and transfers here before ending the dialog with its own result, so the caller finds its
// parameters filled in.
void TLeaderBoardDialog::Print(TMessage&) {
  if (!CanClose()) return;
  TransferData(TTransferDirection::getData);
  EndDialog(kPrintResult);
}

void TLeaderBoardDialog::Players(TMessage&) {
  copy_.teams = 0;
  // May switch the category to batting, so it precedes the refill.
  DisableTeamCategory();
  FillStatistics(true);
}

void TLeaderBoardDialog::Teams(TMessage&) {
  copy_.teams = 1;
  category_[lcTeam]->EnableWindow(true);
  FillStatistics(true);
}

void TLeaderBoardDialog::Order(int order) { copy_.order = static_cast<std::uint8_t>(order); }

// The position group is settled first: EnablePositions puts the remembered position into copy_,
// and the fielding list depends on it.
void TLeaderBoardDialog::Category(int category) {
  if (category == lcFielding) {
    EnablePositions();
  } else if (positionsEnabled_) {
    DisablePositions();
  }
  copy_.category = static_cast<std::uint8_t>(category);
  FillStatistics(true);
}

void TLeaderBoardDialog::Position(int position) {
  copy_.position = static_cast<std::uint16_t>(position);
  FillStatistics(true);
}

// Only renames the order buttons; the chosen id reaches copy_.statistic in TransferData.
void TLeaderBoardDialog::StatisticChosen(TMessage&) {
  const int selected = list_->GetSelIndex();
  if (selected >= 0 && selected < static_cast<int>(ids_.size()))
    SetOrderCaptions(ids_[static_cast<std::size_t>(selected)]);
}

void TLeaderBoardDialog::DisablePositions() {
  positionsEnabled_ = false;
  for (std::size_t i = 0; i < position_.size(); ++i) {
    if (position_[i]->GetCheck() == BF_CHECKED) {
      position_[i]->Uncheck();
      // Remembered so that EnablePositions can tick it again: with 6 ticked, going to batting and
      // back to fielding returns to 6.
      savedPosition_ = static_cast<std::uint16_t>(i);
      copy_.position = savedPosition_;
    }
    position_[i]->EnableWindow(false);
  }
}

void TLeaderBoardDialog::EnablePositions() {
  positionsEnabled_ = true;
  for (TRadioButton* b : position_) b->EnableWindow(true);
  position_[savedPosition_]->Check();
  copy_.position = savedPosition_;
}

void TLeaderBoardDialog::DisableTeamCategory() {
  // Batting takes over so that the category group is not left without a tick. Neither category
  // uses positions, so those buttons need no change.
  if (category_[lcTeam]->GetCheck() == BF_CHECKED) {
    category_[lcTeam]->Uncheck();
    category_[lcBatting]->Check();
    copy_.category = lcBatting;
  }
  category_[lcTeam]->EnableWindow(false);
}

void TLeaderBoardDialog::SetOrderCaptions(int fieldId) {
  static constexpr const char* kWords[4][2] = {
      {" Fewest ", " Most "}, {" Least ", " Most "}, {" Lowest ", " Highest "}, {" Worst ", " Best "}};
  const std::uint8_t sense = FieldAttributes(fieldId).titleWords;
  // The field's titleWords picks the row: 2 gives " Lowest " and " Highest ". A field id out of
  // range or a value of 4 or more leaves both captions blank.
  const bool known = fieldId >= 1 && fieldId <= kAttributedFields && sense < 4;
  order_[0]->SetCaption(known ? kWords[sense][0] : "");
  order_[1]->SetCaption(known ? kWords[sense][1] : "");
}

// Empties the list box and ids_ together and refills them from copy_, so the handlers must update
// copy_ before calling this.
void TLeaderBoardDialog::FillStatistics(bool selectFirst) {
  list_->ClearList();
  ids_.clear();
  for (const TBoardStatistic& s : BoardStatistics(copy_)) {
    // The id goes where the sorted list put its text.
    const int at = list_->AddString(s.caption);
    // With two ids held, a returned index of 1 puts the new id between them and 2 appends it. An
    // index outside that range, such as a negative one, also appends.
    const auto index = at >= 0 && at <= static_cast<int>(ids_.size()) ? ids_.begin() + at : ids_.end();
    ids_.insert(index, s.field);
  }
  if (selectFirst && !ids_.empty()) list_->SetSelIndex(0);
}

}  // namespace kt
