#pragma once
// The main window's own rules apart from the menu: what the status panel
// says, when a stop asked of the game program is dropped, when the game
// program is said to have stopped answering, what a newly shown schedule
// shows first, what a double-click on the calendar means, the steps of
// playing without a user, Next Incomplete Day. From what the window holds;
// no windows here.

#include <chrono>
#include <string>
#include <vector>

#include "league/model/schedule_calendar.h"

namespace kt {

class TGameListItem;
class TGameServing;
class TOrganization;
class TSchedule;

// What the window knows of serving, for the status panel.
struct TPanelState {
  const TOrganization* org = nullptr;
  const TSchedule* schedule = nullptr;
  int conversations = 0;
  int unscheduled = 0;  // unscheduled boxscores kept
  int shutdownMode = 0;
  std::string gameProgram;  // how the game program ended or that it stopped answering
  std::string stopReason;   // why serving stopped; empty while it goes on
  std::string notice;       // from the game server, until an unscheduled game is kept
};

// The status panel's contents. Its notice is, first, that serving stopped
// and nothing was saved; else the server's notice; else why Play Automatic
// Games is off on a day with manual games left.
TCalendarStatus PanelStatus(const TPanelState& state);

// What decides whether a stop asked of the game programs is over.
struct TShutdownState {
  int mode = 0;
  bool stopped = false;      // serving stopped because a final could not be kept
  bool autoPlaying = false;  // playing without a user, which stops through the mode
  bool serving = false;      // conversations are open
  int programsRunning = 0;   // game programs started by the window still running
};

// A stop asked of the game programs ends with them: once none is served or
// running (or, `atCommand`, at a command that runs only then) the mode goes
// back to none. A stop because a final could not be kept stays, and so does
// the stop of playing without a user.
bool DropsShutdownMode(const TShutdownState& state, bool atCommand);

// Whether the claimed games hold one played by hand (at a person's pace).
bool ManualGameClaimed(const TSchedule* schedule, const std::vector<const TGameListItem*>& claims);

// How long an open conversation may stay silent.
inline constexpr std::chrono::milliseconds kSilenceLimit{60000};

// Whether an open conversation's silence means the game program stopped
// answering: serving, silent for longer than `limit`, and no manual game
// claimed.
bool SilenceMeansNotAnswering(bool serving, std::chrono::steady_clock::duration silent,
                              std::chrono::milliseconds limit, bool manualGameClaimed);

// Whether a conversation's change means the game program stopped
// answering: it ended (`kind` 1) with a claimed game still in progress.
bool EndMeansNotAnswering(int kind, const TGameListItem* claim, const TSchedule* schedule);

// What the calendar shows first of a schedule whose current day is
// `currentDay`, with `unscheduled` boxscores waiting.
struct TCalendarStart {
  int firstDay = 0;     // the day before the current one (day 0 at the start)
  int selectedDay = 0;  // the current day, in the first row
  bool showUnscheduled = false;  // the unscheduled-games area, while boxscores wait
};
TCalendarStart CalendarStart(int currentDay, int unscheduled);

// What a double-click on the calendar does.
struct TDoubleClickAction {
  int command = 0;           // the command it sends (league/model/league_commands.h); 0 none
  bool selectRow = false;    // the clicked row is selected first
  bool armButtonUp = false;  // the button's release is taken as a click
};
// On a cell (`area` 1 of TScheduleCalendar::HitTest) Add Games, when it is
// enabled; on the team column (2) Lineups For Team of that row.
TDoubleClickAction DoubleClickAction(int area, bool addGamesEnabled);

// Playing without a user (the window's TAutoPlay), as a check sees it
// after something changed, once play has started.
struct TAutoPlayState {
  int days = 0;  // days to play
  bool manual = false;  // one manual game: its program plays it and ends by itself
  int startDay = 0, currentDay = 0;
  bool stopReasonSet = false;  // a reason to stop is known already
  bool anyClaim = false;       // a game is claimed
  bool serving = false;        // conversations are open
  int programsRunning = 0;
};
struct TAutoPlayStep {
  bool daysDone = false;         // the days are played: stop at the end of the games
  bool askNothingToPlay = false;  // nothing claimed: if nothing is left to play, stop with that reason
  bool end = false;              // the game program has gone: the run ends
};
TAutoPlayStep CheckAutoPlay(const TAutoPlayState& state);

// Whether a run without a user ends with status 1: nothing was played, a
// game program ended abnormally, or serving stopped because a final could
// not be kept.
bool AutoPlayFailed(int finals, bool programFailed, bool servingStopped);

// Next Incomplete Day: while open games remain and the current day is
// complete, the day moves on (and the disk is saved); stops when a step
// does not move it. Answers the days moved.
int AdvanceToIncompleteDay(TGameServing& serving);

}  // namespace kt
