/*
 * Turns what the main window knows into decisions, leaving the window to carry them out. The
 * functions keep nothing between calls, so each answer is as fresh as the values passed in. The
 * answer of ManualGameClaimed is meant to be handed to SilenceMeansNotAnswering, which has no
 * access to the schedule itself. AdvanceToIncompleteDay alone changes anything: it moves the
 * schedule on through the serving object.
 */
#include "league/model/main_window_rules.h"

#include <algorithm>

#include "league/model/game_serving.h"
#include "league/model/league_commands.h"
#include "season/game.h"
#include "season/schedule.h"
#include "season/schedule_game_list.h"

namespace kt {

TCalendarStatus PanelStatus(const TPanelState& state) {
  TCalendarStatus status;
  status.conversations = state.conversations;
  status.unscheduled = state.unscheduled;
  status.shutdownMode = state.shutdownMode;
  status.gameProgram = state.gameProgram;
  // Only the presence of a stop reason counts here; its own text does not reach the panel.
  if (!state.stopReason.empty())
    status.notice = "Stopped: not saved";
  else if (!state.notice.empty())
    status.notice = state.notice;
  else
    status.notice = ManualGamesOnlyNote(state.org, state.schedule, state.conversations > 0);
  return status;
}

bool DropsShutdownMode(const TShutdownState& state, bool atCommand) {
  // Open conversations block the drop even at a command. `atCommand` waives just the count of
  // running programs: with one still running and nothing served, the mode goes at a command and
  // otherwise stays.
  if (state.mode == smNone || state.stopped || state.autoPlaying || state.serving) return false;
  return atCommand || state.programsRunning == 0;
}

bool ManualGameClaimed(const TSchedule* schedule, const std::vector<const TGameListItem*>& claims) {
  if (!schedule) return false;
  for (const TGameListItem* claim : claims)
    if (claim && schedule->PlayMode(claim->homeId, claim->day, claim->gameOfDay) == 1) return true;
  return false;
}

bool SilenceMeansNotAnswering(bool serving, std::chrono::steady_clock::duration silent,
                              std::chrono::milliseconds limit, bool manualGameClaimed) {
  // The limit itself is still allowed: with 60000 ms, silence counts from the first tick beyond
  // it.
  return serving && silent > limit && !manualGameClaimed;
}

bool EndMeansNotAnswering(int kind, const TGameListItem* claim, const TSchedule* schedule) {
  return kind == 1 && claim && schedule &&
         schedule->GameStatus(claim->homeId, claim->day, claim->gameOfDay) == gsInProgress;
}

TCalendarStart CalendarStart(int currentDay, int unscheduled) {
  TCalendarStart start;
  // Day 5 puts day 4 in the first row; day 0 has no day before it and stays at 0.
  start.firstDay = std::max(0, currentDay - 1);
  start.selectedDay = currentDay;
  start.showUnscheduled = unscheduled > 0;
  return start;
}

TDoubleClickAction DoubleClickAction(int area, bool addGamesEnabled) {
  TDoubleClickAction action;
  if (area == 1) {
    if (addGamesEnabled)
      action.command = cm_AddGames;
    else
      action.armButtonUp = true;
  } else if (area == 2) {
    action.command = cm_TeamLineups;
    action.selectRow = true;
  }
  return action;
}

TAutoPlayStep CheckAutoPlay(const TAutoPlayState& state) {
  TAutoPlayStep step;
  // A run of 3 days from day 10 is done once the current day is 13, with days 10 to 12 played.
  step.daysDone = !state.manual && state.currentDay - state.startDay >= state.days;
  // A day without automatic games, or the season's end: the game program
  // would be told to wait for ever.
  step.askNothingToPlay = !step.daysDone && !state.manual && !state.stopReasonSet && !state.anyClaim;
  // The run ends with the game program, whether it was told to stop or not,
  // once it has said how it ended.
  step.end = !state.serving && state.programsRunning == 0;
  return step;
}

bool AutoPlayFailed(int finals, bool programFailed, bool servingStopped) {
  return finals == 0 || programFailed || servingStopped;
}

int AdvanceToIncompleteDay(TGameServing& serving) {
  TSchedule* schedule = serving.Schedule();
  if (!schedule) return 0;
  const int first = schedule->CurrentDay();
  while (schedule->OpenGameCount() > 0 && schedule->DayComplete()) {
    const int day = schedule->CurrentDay();
    serving.AdvanceScheduleDay();
    // A step that leaves the day where it was would repeat for ever, since the loop's condition
    // would still hold.
    if (schedule->CurrentDay() == day) break;
  }
  return schedule->CurrentDay() - first;
}

}  // namespace kt
