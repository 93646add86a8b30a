#pragma once
// The two dialogs beside a calendar cell: "Schedule Games" plans one home
// team's next seven days against one visitor; "Confirm Schedule Games"
// shows a run of games between two teams before they are added.
//
// Entry points for the main window:
//   RunAddGames(parent, cell, schedule, team, day): Add Games on the cell
//     (the team at home on `day`): plans the week, runs the dialog, applies
//     it to the schedule on OK and tells the user about played games kept.
//   RunConfirmGames(parent, cell, request): 1 OK, 2 Cancel.

#include <array>
#include <cstdint>
#include <vector>

#include "framework/help_dialog.h"
#include "league/model/schedule_week.h"
#include "platform/draw.h"
#include "season/date_time.h"

namespace kt {

class TListBox;
class TRadioButton;
class TSchedule;
class TStatic;
class TTeam;

struct TScheduleGamesRequest {
  TTeam* visitingTeam = nullptr;
  std::array<bool, kScheduleWeekDays> dayOpen{};
  // 0 rest, 1 afternoon, 2 evening, 3 doubleheader.
  std::array<std::uint8_t, kScheduleWeekDays> gameKind{};
};

struct TConfirmGamesRequest {
  TTeam* homeTeam = nullptr;
  TTeam* visitingTeam = nullptr;
  std::uint16_t gameCount = 0;
};

inline constexpr std::uint16_t kScheduleGamesHelp = 49203;
inline constexpr std::uint16_t kConfirmGamesHelp = 49202;

// The dialog's top left corner beside `cell` (screen coordinates): below
// it, or above it when the screen has no room below; x kept on the screen.
TPoint PlaceBesideCell(const TRect& cell, int width, int height, int screenWidth,
                       int screenHeight, bool clampToZero);

class TScheduleGamesDialog : public THelpDialog {
 public:
  // REQUIRES: schedule, home team and request not null. `cell` is in the
  // parent's client coordinates.
  TScheduleGamesDialog(TWindow* parent, const TRect& cell, TSchedule* schedule, TTeam* homeTeam,
                       int firstDay, const TDate& firstDate, TScheduleGamesRequest* request);

  void SetupWindow() override;
  void TransferData(TTransferDirection direction) override;
  bool CanClose() override;

  // The teams of list 103, in its order.
  const std::vector<TTeam*>& ListedTeams() const { return listed_; }

 private:
  void RefillVisitors();
  void VisitorChanged();
  TScheduleWeek WeekFromControls() const;
  std::uint8_t CheckedKind(int d) const;
  TTeam* SelectedTeam() const;

  TRect cell_;
  TScheduleGamesRequest* request_;
  TSchedule* schedule_;
  TTeam* home_;
  int firstDay_;
  TDate firstDate_;
  TListBox* visitors_;
  TStatic* homeText_;
  TStatic* visitorText_;
  TStatic* dateText_;
  TStatic* interLeagueText_;
  std::vector<TTeam*> listed_;
  // Per day: Rst, Aft, Eve, Dbl.
  std::array<std::array<TRadioButton*, 4>, kScheduleWeekDays> radios_{};
};

class TConfirmGamesDialog : public THelpDialog {
 public:
  // REQUIRES: request not null.
  TConfirmGamesDialog(TWindow* parent, const TRect& cell, TConfirmGamesRequest* request);
  void SetupWindow() override;
  void TransferData(TTransferDirection) override {}

 private:
  TRect cell_;
  TConfirmGamesRequest* request_;
};

TScheduleWeekOutcome RunAddGames(TWindow* parent, const TRect& cell, TSchedule& schedule,
                                 TTeam* team, int day);
int RunConfirmGames(TWindow* parent, const TRect& cell, TConfirmGamesRequest& request);

}  // namespace kt
