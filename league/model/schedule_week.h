#pragma once
// Add Games on the calendar: one home team's next seven days planned at a
// time (rest, afternoon, evening or doubleheader against one visitor), then
// written into the schedule. No windows here; the schedule-games dialog
// fills the plan's kinds and visitor, this unit checks and applies them.
//
// Played games are never removed: a later day whose home game against the
// same opponent has been played is not open and is kept, and the caller is
// told. A plan that would give a team two games on one day, or a game past
// the schedule's last day, is refused whole with a message.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kt {

class TSchedule;

inline constexpr int kScheduleWeekDays = 7;

struct TScheduleWeek {
  std::int16_t homeId = 0;
  int firstDay = 0;
  // Day 1's opponent (0: no game that day).
  std::int16_t opponentId = 0;
  std::array<bool, kScheduleWeekDays> open{};
  // 0 rest, 1 afternoon, 2 evening, 3 doubleheader (the game kinds).
  std::array<std::uint8_t, kScheduleWeekDays> kind{};
  // Days (schedule day numbers) hosting the opponent whose game has been
  // played: they stay as they are.
  std::vector<int> keptDays;
};

// Day 1 is always open; a later day is open when the team has no game, or
// hosts day 1's opponent in a game not yet played. Each open day carries
// the kind of the game already there.
TScheduleWeek PlanScheduleWeek(const TSchedule& schedule, std::int16_t homeId, int firstDay);

// The teams free on every open day that gets a game (kind not 0), within
// `leagueId` unless inter-league play is allowed, by id; without the home
// team, with `currentVisitor` (when not 0). Empty when no day gets a game.
std::vector<std::int16_t> FreeVisitingTeams(const TSchedule& schedule, const TScheduleWeek& week,
                                            std::int16_t leagueId, std::int16_t currentVisitor);

// The refusal of the plan with `visitorId` as the visiting team (empty when
// it can be applied): a game day without a visitor, a game past the last
// day, or a team that would play twice on one day.
std::string CheckScheduleWeek(const TSchedule& schedule, const TScheduleWeek& week,
                              std::int16_t visitorId);

struct TScheduleWeekOutcome {
  bool applied = false;
  std::string refusal;                 // why nothing was changed
  std::vector<std::string> keptNotes;  // one line per played game kept
  std::vector<int> changedDays;
  // Every team whose cells changed: the home team, old opponents, the visitor.
  std::vector<std::int16_t> teams;
};

// Deletes the home team's game on each open day and adds the planned game
// against `visitorId`; nothing at all when CheckScheduleWeek refuses. A
// played game found on an open day is kept and noted.
TScheduleWeekOutcome ApplyScheduleWeek(TSchedule& schedule, const TScheduleWeek& week,
                                       std::int16_t visitorId);

// True when either game of the entry on that day has a final status or is
// being played.
bool DayGamePlayed(const TSchedule& schedule, std::int16_t teamId, int day);

}  // namespace kt
