/*
 * Turns seven days of one home team's schedule into an editable plan and writes the plan back.
 * PlanScheduleWeek takes a snapshot; the caller changes the kinds, picks a visitor from
 * FreeVisitingTeams and hands both to ApplyScheduleWeek, which runs CheckScheduleWeek before it
 * touches the schedule. Check and apply read the schedule again instead of relying on the
 * snapshot, so a game started since planning is noticed. Plan index d stands for schedule day
 * firstDay + d.
 */
#include "league/model/schedule_week.h"

#include <algorithm>

#include "season/date_time.h"
#include "season/game.h"
#include "season/schedule.h"
#include "season/schedule_owner.h"

namespace kt {
namespace {

// Falls back to a text such as "Team 12" when there is no owner or its name is empty, so a message
// still identifies the team.
std::string TeamName(const TSchedule& schedule, std::int16_t id) {
  std::string name = schedule.Owner() ? schedule.Owner()->TeamCityAndNickname(id) : std::string();
  return name.empty() ? "Team " + std::to_string(id) : name;
}

// A date with year 0 counts as no date. Days are zero-based, so day 0 then reads "day 1".
std::string DayText(const TSchedule& schedule, int day) {
  const TDate date = schedule.DateOfDay(day);
  return date.year != 0 ? FormatDateMDY(date) : "day " + std::to_string(day + 1);
}

// The home team's opponent that day when it plays at home, else 0; -1 when
// it plays away.
std::int16_t HomeOpponent(const TSchedule& schedule, std::int16_t homeId, int day) {
  bool away = false;
  std::int16_t number = 0;
  std::int16_t opponent = 0;
  std::int16_t opponentNumber = 0;
  std::uint8_t kind = 0;
  // Callers rely on the sign: above 0 is a hosted game that may be replaced, 0 a free day, below 0
  // an away game that must stay.
  if (!schedule.OpponentOn(away, number, opponent, opponentNumber, kind, homeId, day)) return 0;
  return away ? -1 : opponent;
}

std::uint8_t KindOn(const TSchedule& schedule, std::int16_t teamId, int day) {
  bool isRef = false;
  std::int16_t number = 0;
  const TGame* game = schedule.GameFor(isRef, number, teamId, day);
  return game ? game->KindField() : 0;
}

void AddTeam(std::vector<std::int16_t>& teams, std::int16_t id) {
  if (id > 0 && std::find(teams.begin(), teams.end(), id) == teams.end()) teams.push_back(id);
}

}  // namespace

// One started game of a doubleheader locks the whole day, because DeleteGame takes a team and a
// day but no game number.
bool DayGamePlayed(const TSchedule& schedule, std::int16_t teamId, int day) {
  for (int g = 1; g <= 2; ++g) {
    const std::uint8_t s = schedule.GameStatus(teamId, day, g);
    if (s == gsInProgress || IsFinalStatus(s)) return true;
  }
  return false;
}

TScheduleWeek PlanScheduleWeek(const TSchedule& schedule, std::int16_t homeId, int firstDay) {
  TScheduleWeek week;
  week.homeId = homeId;
  week.firstDay = firstDay;
  const std::int16_t first = HomeOpponent(schedule, homeId, firstDay);
  // An away game on the first day (-1) is stored as 0, so no later hosted game can match and,
  // besides the first day, just those without a game open up.
  week.opponentId = first > 0 ? first : 0;
  for (int d = 0; d < kScheduleWeekDays; ++d) {
    const int day = firstDay + d;
    const std::int16_t opponent = HomeOpponent(schedule, homeId, day);
    // With opponent 5 on the first day, later days holding 5, nothing, 7 and an away game come out
    // open, open, closed, closed.
    bool open = d == 0 || opponent == 0 || (week.opponentId != 0 && opponent == week.opponentId);
    if (open && d > 0 && opponent != 0 && DayGamePlayed(schedule, homeId, day)) {
      open = false;
      week.keptDays.push_back(day);
    }
    week.open[d] = open;
    week.kind[d] = open ? KindOn(schedule, homeId, day) : 0;
  }
  return week;
}

std::vector<std::int16_t> FreeVisitingTeams(const TSchedule& schedule, const TScheduleWeek& week,
                                            std::int16_t leagueId, std::int16_t currentVisitor) {
  std::vector<std::int16_t> set;
  bool found = false;
  for (int d = 0; d < kScheduleWeekDays; ++d) {
    if (!week.open[d] || week.kind[d] == 0) continue;
    std::vector<std::int16_t> free = schedule.TeamsWithoutGame(week.firstDay + d, leagueId);
    // The flag separates the first game day, whose teams start the set, from an intersection that
    // has become empty. Teams 3, 5, 8 on one day and 5, 8, 9 on the next leave 5 and 8.
    if (!found) {
      set = std::move(free);
      found = true;
      continue;
    }
    std::erase_if(set, [&](std::int16_t id) {
      return std::find(free.begin(), free.end(), id) == free.end();
    });
  }
  if (!found) return set;
  std::erase(set, week.homeId);
  // A visitor already booked against the home team on these days is not free there and would drop
  // out of the choice. lower_bound needs the set in ascending id order and keeps it so.
  if (currentVisitor != 0 && currentVisitor != week.homeId &&
      std::find(set.begin(), set.end(), currentVisitor) == set.end()) {
    set.insert(std::lower_bound(set.begin(), set.end(), currentVisitor), currentVisitor);
  }
  return set;
}

std::string CheckScheduleWeek(const TSchedule& schedule, const TScheduleWeek& week,
                              std::int16_t visitorId) {
  bool anyGame = false;
  for (int d = 0; d < kScheduleWeekDays; ++d) anyGame |= week.open[d] && week.kind[d] != 0;
  // A week of rest days needs no visitor, so this must come before the visitor tests.
  if (!anyGame) return {};
  if (visitorId == 0) return "Please choose the visiting team.";
  if (visitorId == week.homeId) return "A team cannot play against itself.";
  if (schedule.Owner() && !schedule.Owner()->HasTeam(visitorId))
    return "The visiting team is not a team of this organization.";
  for (int d = 0; d < kScheduleWeekDays; ++d) {
    if (!week.open[d] || week.kind[d] == 0) continue;
    const int day = week.firstDay + d;
    if (week.kind[d] > gkDoubleheader) return "Unknown kind of game on " + DayText(schedule, day) + ".";
    if (day > kLastScheduleDay) {
      return "No game can be scheduled on " + DayText(schedule, day) +
             ": the schedule ends with day " + std::to_string(kLastScheduleDay + 1) + ".";
    }
    const std::int16_t homeSide = HomeOpponent(schedule, week.homeId, day);
    if (homeSide < 0 || (homeSide > 0 && DayGamePlayed(schedule, week.homeId, day))) {
      return TeamName(schedule, week.homeId) + " already plays on " + DayText(schedule, day) +
             ". A team plays one game a day, or a doubleheader.";
    }
    // The visitor may only be playing the home team's game that is replaced.
    const bool visitorBusy = schedule.EntryFor(visitorId, day) != nullptr && homeSide != visitorId;
    if (visitorBusy) {
      return TeamName(schedule, visitorId) + " already plays on " + DayText(schedule, day) +
             ". A team plays one game a day, or a doubleheader.";
    }
  }
  return {};
}

TScheduleWeekOutcome ApplyScheduleWeek(TSchedule& schedule, const TScheduleWeek& week,
                                       std::int16_t visitorId) {
  TScheduleWeekOutcome out;
  out.refusal = CheckScheduleWeek(schedule, week, visitorId);
  if (!out.refusal.empty()) return out;
  for (int day : week.keptDays) {
    out.keptNotes.push_back("The game of " + DayText(schedule, day) + " against " +
                            TeamName(schedule, week.opponentId) +
                            " has been played and is kept.");
  }
  AddTeam(out.teams, week.homeId);
  for (int d = 0; d < kScheduleWeekDays; ++d) {
    if (!week.open[d]) continue;
    const int day = week.firstDay + d;
    const std::int16_t old = HomeOpponent(schedule, week.homeId, day);
    // CheckScheduleWeek skips rest days, so a started game on a day planned as rest gets this far
    // and has to be kept here.
    if (old != 0 && DayGamePlayed(schedule, week.homeId, day)) {
      out.keptNotes.push_back("The game of " + DayText(schedule, day) + " against " +
                              TeamName(schedule, old) + " has been played and is kept.");
      continue;
    }
    bool changed = false;
    // A rest day simply loses its hosted game. A game planned again unchanged is also deleted and
    // added anew, so its day counts as changed.
    if (old > 0) {
      AddTeam(out.teams, old);
      schedule.DeleteGame(week.homeId, day);
      changed = true;
    }
    if (week.kind[d] != 0 && schedule.AddGame(day, week.homeId, visitorId, week.kind[d])) {
      AddTeam(out.teams, visitorId);
      changed = true;
    }
    if (changed) out.changedDays.push_back(day);
  }
  out.applied = true;
  return out;
}

}  // namespace kt
