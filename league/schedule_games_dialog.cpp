/*
 * Plans a week of games between a home team and one visitor, and shows a small confirmation of a
 * game count. RunAddGames turns the planned week into a request, lets the dialog edit the request,
 * then copies the choices back into the week and applies it to the schedule. Inside the dialog the
 * radio buttons drive the visitor list: each change rebuilds a TScheduleWeek from the controls and
 * asks which teams are free for it. The rows of that list and listed_ must stay in the same order,
 * since a row number is the only link to a team. Both dialogs are placed next to the calendar cell
 * they belong to.
 */
#include "league/schedule_games_dialog.h"

#include <algorithm>
#include <string>

#include <QGuiApplication>
#include <QScreen>

#include "data/league.h"
#include "data/organization.h"
#include "data/team.h"
#include "platform/message_box.h"
#include "platform/qt/control.h"
#include "season/schedule.h"

namespace kt {
namespace {

constexpr int kHomeText = 100;
constexpr int kInterLeagueText = 101;
constexpr int kDateText = 102;
constexpr int kVisitorList = 103;
constexpr int kVisitorText = 105;
constexpr int kHomeName = 100;
constexpr int kVisitorName = 101;
constexpr int kGameCount = 200;

// Day d (0-based), choice k (0 Rst, 1 Aft, 2 Eve, 3 Dbl).
int RadioId(int d, int k) { return 10 * (d + 1) + 190 + (k == 0 ? 3 : k - 1); }

// A null team gives empty text, so callers can pass the result of a failed lookup or an empty
// selection.
std::string TeamText(const TTeam* team, int style) {
  std::string s;
  if (team) team->NameText(s, 80, style);
  return s;
}

TRect ScreenArea() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen to ask, a 640 by 480 area is assumed so that placement still has limits to
  // work with.
  if (!screen) return {0, 0, 640, 480};
  const QRect r = screen->availableGeometry();
  // QRect's right and bottom are the last pixels inside the area, while TRect here holds the edges
  // just past them. A screen 1920 wide starting at 0 has right() 1919, which becomes 1920.
  return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

// Moves `dialog` beside the parent's cell.
void MoveBesideCell(TWindow* dialog, const TRect& cell, bool clampToZero) {
  TWindow* parent = dialog->Parent();
  // Without a created parent the cell cannot be converted to screen coordinates, so the dialog
  // stays where it is.
  if (!parent || !parent->IsCreated()) return;
  const TPoint topLeft = parent->ClientToScreen({cell.left, cell.top});
  const TRect onScreen{topLeft.x, topLeft.y, topLeft.x + cell.Width(), topLeft.y + cell.Height()};
  const TRect box = dialog->GetWindowRect();
  const TRect screen = ScreenArea();
  const TPoint at = PlaceBesideCell(onScreen, box.Width(), box.Height(), screen.right,
                                    screen.bottom, clampToZero);
  dialog->SetWindowPos(at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

}  // namespace

// Prefers a spot 2 below the cell and goes above it when the room underneath is too small. For a
// 200 by 150 dialog, a cell with left 700, top 480 and bottom 500 on an 800 by 600 screen gives x
// = min(700, 600) = 600; only 100 remain below, so y = 480 - 150 - 2 = 328. Clamping stops a
// dialog larger than the free space from getting a negative position.
TPoint PlaceBesideCell(const TRect& cell, int width, int height, int screenWidth,
                       int screenHeight, bool clampToZero) {
  int x = std::min(cell.left, screenWidth - width);
  int y = cell.bottom + 2;
  if (screenHeight - cell.bottom < height) y = cell.top - height - 2;
  if (clampToZero) {
    x = std::max(x, 0);
    y = std::max(y, 0);
  }
  return {x, y};
}

// TScheduleGamesDialog -------------------------------------------------------

TScheduleGamesDialog::TScheduleGamesDialog(TWindow* parent, const TRect& cell,
                                           TSchedule* schedule, TTeam* homeTeam, int firstDay,
                                           const TDate& firstDate, TScheduleGamesRequest* request)
    : THelpDialog(parent, "SCHEDULEGAMES", dpTemplate, 0, dpTemplate, 0, "CORVA",
                  kScheduleGamesHelp),
      cell_(cell),
      request_(request),
      schedule_(schedule),
      home_(homeTeam),
      firstDay_(firstDay),
      firstDate_(firstDate) {
  homeText_ = Bind<TStatic>(kHomeText);
  interLeagueText_ = Bind<TStatic>(kInterLeagueText);
  dateText_ = Bind<TStatic>(kDateText);
  visitorText_ = Bind<TStatic>(kVisitorText);
  visitors_ = Bind<TListBox>(kVisitorList);
  for (int d = 0; d < kScheduleWeekDays; ++d) {
    for (int k = 0; k < 4; ++k) {
      // Day 0 uses ids 200 to 203: choices 1, 2 and 3 are 200, 201 and 202, and choice 0 is 203.
      // Day 1 starts at 210.
      radios_[d][k] = Bind<TRadioButton>(RadioId(d, k));
      // Which teams are free depends on the days and kinds chosen, so any change of a radio button
      // refills the visitor list.
      OnNotify(RadioId(d, k), [this](TMessage&) { RefillVisitors(); });
    }
  }
  OnNotify(kVisitorList, [this](TMessage& msg) {
    if (msg.NotifyCode() == LBN_SELCHANGE) VisitorChanged();
  });
}

void TScheduleGamesDialog::SetupWindow() {
  THelpDialog::SetupWindow();
  MoveBesideCell(this, cell_, true);
  homeText_->SetText(TeamText(home_, TTeam::tnWithGroup));
  std::string date = std::to_string(firstDate_.month) + "/";
  AppendDay(date, firstDate_);
  date += "/";
  AppendYear(date, firstDate_);
  dateText_->SetText(date);
  interLeagueText_->SetText(schedule_->Settings().InterLeague() ? "Allowed" : "NOT Allowed");
}

// The column index is itself the game kind, and a day with no button checked counts as 0, no game.
std::uint8_t TScheduleGamesDialog::CheckedKind(int d) const {
  for (int k = 0; k < 4; ++k)
    if (radios_[d][k]->GetCheck() == BF_CHECKED) return static_cast<std::uint8_t>(k);
  return 0;
}

TScheduleWeek TScheduleGamesDialog::WeekFromControls() const {
  TScheduleWeek week;
  week.homeId = home_->Id();
  week.firstDay = firstDay_;
  for (int d = 0; d < kScheduleWeekDays; ++d) {
    week.open[d] = request_->dayOpen[d];
    // A closed day is given kind 0 whatever its controls hold, so it cannot count as a game in
    // later checks.
    week.kind[d] = week.open[d] ? CheckedKind(d) : 0;
  }
  return week;
}

TTeam* TScheduleGamesDialog::SelectedTeam() const {
  const int i = visitors_->GetSelIndex();
  return i >= 0 && i < static_cast<int>(listed_.size()) ? listed_[i] : nullptr;
}

void TScheduleGamesDialog::RefillVisitors() {
  // Must be read before the list and listed_ are cleared, because the selection is found through
  // both.
  TTeam* remembered = SelectedTeam();
  const TScheduleWeek week = WeekFromControls();
  const std::int16_t leagueId = home_->League() ? home_->League()->Id() : 0;
  // Id 0 stands for no visitor here, as it does for a home team without a league in the line
  // above.
  const std::int16_t current = request_->visitingTeam ? request_->visitingTeam->Id() : 0;
  const std::vector<std::int16_t> ids = FreeVisitingTeams(*schedule_, week, leagueId, current);
  visitors_->ClearList();
  listed_.clear();
  // On the first fill nothing is selected yet, so the visitor from the request is used. The same
  // fallback applies later whenever the selection is empty.
  if (!remembered) remembered = request_->visitingTeam;
  int select = -1;
  TOrganization* org = home_->Organization();
  for (std::int16_t id : ids) {
    TTeam* team = org ? org->TeamById(id) : nullptr;
    // An id that gives no team is left out of both the list and listed_, which keeps their
    // positions equal.
    if (!team) continue;
    if (team == remembered) select = static_cast<int>(listed_.size());
    listed_.push_back(team);
    visitors_->AddString(TeamText(team, TTeam::tnWithGroup));
  }
  // If the remembered team is no longer free, select is still -1 and the user has to choose again.
  visitors_->SetSelIndex(select);
  VisitorChanged();
}

void TScheduleGamesDialog::VisitorChanged() {
  visitorText_->SetText(TeamText(SelectedTeam(), TTeam::tnWithGroup));
}

void TScheduleGamesDialog::TransferData(TTransferDirection direction) {
  if (direction == TTransferDirection::setData) {
    for (int d = 0; d < kScheduleWeekDays; ++d) {
      const bool open = request_->dayOpen[d];
      // Kinds above 3 are shown as 3, the last column; without the limit no button would be
      // checked for such a day.
      const int kind = std::min<int>(request_->gameKind[d], 3);
      for (int k = 0; k < 4; ++k) {
        TRadioButton* radio = radios_[d][k];
        radio->EnableWindow(open);
        radio->Show(open ? SW_SHOW : SW_HIDE);
        radio->SetCheck(open && k == kind ? BF_CHECKED : BF_UNCHECKED);
      }
    }
    // The refill reads the radio buttons, so it has to come after all days have been set.
    RefillVisitors();
    return;
  }
  // Only open days are written back; the request keeps the kind it came with for a closed day.
  request_->visitingTeam = SelectedTeam();
  for (int d = 0; d < kScheduleWeekDays; ++d)
    if (request_->dayOpen[d]) request_->gameKind[d] = CheckedKind(d);
}

bool TScheduleGamesDialog::CanClose() {
  if (!THelpDialog::CanClose()) return false;
  const TScheduleWeek week = WeekFromControls();
  bool anyGame = false;
  for (int d = 0; d < kScheduleWeekDays; ++d) anyGame |= week.open[d] && week.kind[d] != 0;
  TTeam* visitor = SelectedTeam();
  // A visitor is required only when some open day has a game. A week of rest days can go on to the
  // schedule check with visitor id 0.
  if (anyGame && !visitor) {
    visitors_->SetFocus();
    return false;
  }
  const std::string refusal = CheckScheduleWeek(*schedule_, week, visitor ? visitor->Id() : 0);
  if (!refusal.empty()) {
    MessageBox(refusal, "Schedule Games", mbOk | mbIconExclamation);
    return false;
  }
  return true;
}

// TConfirmGamesDialog --------------------------------------------------------

TConfirmGamesDialog::TConfirmGamesDialog(TWindow* parent, const TRect& cell,
                                         TConfirmGamesRequest* request)
    : THelpDialog(parent, "LOADGAMES", dpTemplate, 0, dpTemplate, 0, "CORVA", kConfirmGamesHelp),
      cell_(cell),
      request_(request) {}

void TConfirmGamesDialog::SetupWindow() {
  THelpDialog::SetupWindow();
  // Unlike the scheduling dialog, this one is not clamped, so it may start at a negative position
  // when it is larger than the space available.
  MoveBesideCell(this, cell_, false);
  // A missing team leaves the template's own text in place.
  if (request_->homeTeam)
    Item<TStatic>(kHomeName)->SetText(TeamText(request_->homeTeam, TTeam::tnCityAndNickname4));
  if (request_->visitingTeam)
    Item<TStatic>(kVisitorName)->SetText(TeamText(request_->visitingTeam, TTeam::tnCityAndNickname4));
  Item<TStatic>(kGameCount)->SetText(std::to_string(request_->gameCount));
}

// Entry points ---------------------------------------------------------------

TScheduleWeekOutcome RunAddGames(TWindow* parent, const TRect& cell, TSchedule& schedule,
                                 TTeam* team, int day) {
  // The default outcome is returned both when the team has no organization and when the dialog is
  // cancelled, so the two look alike to the caller.
  TScheduleWeekOutcome none;
  if (!team || !team->Organization()) return none;
  TScheduleWeek week = PlanScheduleWeek(schedule, team->Id(), day);
  TScheduleGamesRequest request;
  request.visitingTeam = week.opponentId ? team->Organization()->TeamById(week.opponentId) : nullptr;
  request.dayOpen = week.open;
  request.gameKind = week.kind;
  TScheduleGamesDialog dialog(parent, cell, &schedule, team, day, schedule.DateOfDay(day),
                              &request);
  if (dialog.Execute() != IDOK) return none;
  // The dialog changes only the kinds and the visitor, so the rest of the planned week is used as
  // it was.
  week.kind = request.gameKind;
  const std::int16_t visitor = request.visitingTeam ? request.visitingTeam->Id() : 0;
  TScheduleWeekOutcome out = ApplyScheduleWeek(schedule, week, visitor);
  // A refusal takes precedence: the notes are shown only when there is none, joined into one
  // message with a line for each.
  if (!out.refusal.empty()) {
    MessageBox(out.refusal, "Schedule Games", mbOk | mbIconExclamation);
  } else if (!out.keptNotes.empty()) {
    std::string text;
    for (const std::string& line : out.keptNotes) text += (text.empty() ? "" : "\n") + line;
    MessageBox(text, "Schedule Games", mbOk | mbIconInformation);
  }
  return out;
}

int RunConfirmGames(TWindow* parent, const TRect& cell, TConfirmGamesRequest& request) {
  TConfirmGamesDialog dialog(parent, cell, &request);
  return dialog.Execute();
}

}  // namespace kt
