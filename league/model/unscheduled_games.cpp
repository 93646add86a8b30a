/*
 * Brings the results of games played outside the schedule onto it. BuildSeries groups the
 * unscheduled list into runs, AvailableDates and FindDateRange find days when neither team plays,
 * and the line functions format both as text. AssignUnscheduledGame does the transfer for one
 * game; AssignUnscheduledGames repeats it over existing games, and AddUnscheduledGames over games
 * it creates first. AssignableCount and the assigning functions share OpenStatus as the test for a
 * game that can still take a result.
 */
#include "league/model/unscheduled_games.h"

#include <algorithm>

#include "data/organization.h"
#include "data/team.h"
#include "season/game.h"
#include "season/schedule.h"

namespace kt {

namespace {

// Depends on the order of the status values; a game in progress still counts as open.
bool OpenStatus(std::uint8_t s) { return s >= gsUnplayed && s <= gsInProgress; }

std::string TeamName(const TOrganization& org, std::int16_t id) {
  TTeam* team = org.TeamById(id);
  return team ? team->NameString(4) : std::string("?");
}

std::string DateShort(const TDate& date) {
  std::string text;
  AppendMonthDayYear(text, date, true);
  return text;
}

}  // namespace

std::vector<TSeriesItem> BuildSeries(const TBoxscoreList& list) {
  std::vector<TSeriesItem> series;
  for (int i = 0; i < list.Count(); ++i) {
    const TBoxscoreEntry& e = list.At(i);
    // Just the latest run is compared, so A-B, A-B, A-C, A-B gives runs of 2, 1 and 1; the sort
    // below brings both A-B runs together without merging them.
    if (!series.empty()) {
      const TBoxscoreEntry& open = list.At(series.back().first);
      if (open.homeId == e.homeId && open.visitorId == e.visitorId) {
        ++series.back().count;
        continue;
      }
    }
    series.push_back({i, 1});
  }
  // The sort moves runs, not games: first still indexes the unsorted list.
  std::stable_sort(series.begin(), series.end(), [&](const TSeriesItem& a, const TSeriesItem& b) {
    const TBoxscoreEntry& x = list.At(a.first);
    const TBoxscoreEntry& y = list.At(b.first);
    if (x.homeId != y.homeId) return x.homeId < y.homeId;
    if (x.visitorId != y.visitorId) return x.visitorId < y.visitorId;
    if (const int c = CompareDates(x.result.StartDate(), y.result.StartDate())) return c < 0;
    return CompareTimes(x.result.StartTime(), y.result.StartTime()) < 0;
  });
  return series;
}

std::vector<TDateRangeItem> AvailableDates(const TSchedule& schedule, std::int16_t homeId,
                                           std::int16_t visitorId, bool& allDates) {
  std::vector<TDateRangeItem> ranges;
  allDates = false;
  const int current = schedule.CurrentDay();
  auto add = [&](int first, int length) {
    ranges.push_back({first, length, schedule.DateOfDay(first)});
  };
  const TTeamSchedule* home = schedule.FindTeamSchedule(homeId);
  const TTeamSchedule* visitor = schedule.FindTeamSchedule(visitorId);
  if (!home && !visitor) {
    allDates = true;
    add(current, kToEndOfSeason);
    return ranges;
  }
  const TTeamSchedule* a = home;
  const TTeamSchedule* b = visitor;
  // Makes a the longer schedule, or the one that exists, and leaves b possibly null. Days past the
  // end of a are then free for both teams, so the loop can stop there.
  if (!a || (b && b->DayCount() > a->DayCount())) std::swap(a, b);
  int open = -1;
  for (int day = current; day < a->DayCount(); ++day) {
    const bool taken = a->EntryAt(day) || (b && day < b->DayCount() && b->EntryAt(day));
    if (!taken) {
      if (open < 0) open = day;
    } else if (open >= 0) {
      // From current day 10, with games on 13 and 14 in a 20-day schedule, this adds 10 for 3
      // days, and the closing range starts at 15.
      add(open, day - open);
      open = -1;
    }
  }
  // An open-ended range closes the list whether or not the last day is taken, so the answer is not
  // empty; max covers a current day already past the schedule's end.
  add(open >= 0 ? open : std::max(current, a->DayCount()), kToEndOfSeason);
  return ranges;
}

const TDateRangeItem* FindDateRange(const std::vector<TDateRangeItem>& ranges, int day,
                                    int& daysLeft) {
  for (const TDateRangeItem& r : ranges) {
    if (day < r.firstDay) continue;
    if (r.length == kToEndOfSeason) {
      daysLeft = kToEndOfSeason;
      return &r;
    }
    if (day < r.firstDay + r.length) {
      // The day itself counts: day 11 in a range from 10 for 3 days leaves 2. The answered pointer
      // goes into the caller's vector and lasts while that is unchanged.
      daysLeft = r.firstDay + r.length - day;
      return &r;
    }
  }
  daysLeft = 0;
  return nullptr;
}

std::string GameLine(const TOrganization& org, const TBoxscoreEntry& entry) {
  return FormatDateMDY(entry.result.StartDate()) + " " + FormatTime(entry.result.StartTime(), false, false) +
         "   " + TeamName(org, entry.visitorId) + " at " + TeamName(org, entry.homeId);
}

std::string SeriesLine(const TOrganization& org, const TBoxscoreEntry& first, int count) {
  return GameLine(org, first) + "  -  " + std::to_string(count) + " games";
}

std::string DateRangeLine(const TDateRangeItem& range) {
  std::string length = range.length == kToEndOfSeason ? std::string() : std::to_string(range.length);
  // Right-aligns the length in five columns: 12 gets three leading blanks, an open-ended range
  // five.
  std::string line = std::string(5 - std::min<std::size_t>(5, length.size()), ' ') + length + "  " +
                     DateShort(range.date);
  if (range.length == kToEndOfSeason)
    line += " to End of Season";
  else if (range.length > 1)
    line += " to " + DateShort(AddDays(range.date, range.length - 1));
  return line;
}

bool AssignUnscheduledGame(TSchedule& schedule, const TBoxscoreEntry& entry, int day, int g,
                           std::string& error) {
  if (!IsFinalStatus(entry.result.Status())) {
    error = "The unscheduled game holds no final result.";
    return false;
  }
  bool away = false;
  std::int16_t number = 0, opponent = 0, opponentNumber = 0;
  std::uint8_t kind = 0;
  // OpponentOn fills the variables that the later tests read, so it has to stay ahead of them in
  // this chain.
  if (entry.homeId == 0 || entry.visitorId == 0 ||
      !schedule.OpponentOn(away, number, opponent, opponentNumber, kind, entry.homeId, day) || away ||
      opponent != entry.visitorId) {
    error = "The scheduled game is not between the unscheduled game's teams.";
    return false;
  }
  // Game 2 exists just on a doubleheader day, so g is settled before its status is asked.
  if ((g == 2 && kind != gkDoubleheader) || (g != 1 && g != 2) ||
      !OpenStatus(schedule.GameStatus(entry.homeId, day, g))) {
    error = "The scheduled game has been played already.";
    return false;
  }
  // The boxscore first: when it cannot be moved the game stays as it was.
  if (!schedule.Unscheduled().AssignBoxscore(schedule, entry.homeId, day, g, entry.fileName, error))
    return false;
  // A copy, because the target's game number may differ from the one in the entry, which stays
  // unchanged.
  TGameResultRec rec = entry.result;
  rec.SetGameOfDay(static_cast<std::uint8_t>(g));
  schedule.SetGameStatus(entry.homeId, day, g, rec.Status());
  if (TGameResult* result = schedule.GameResult(entry.homeId, day, g)) result->SetResultRec(rec);
  if (day == schedule.CurrentDay()) schedule.ApplyResult(entry.homeId, day, g);
  return true;
}

bool HostsEntry(const TSchedule& schedule, std::int16_t teamId, const TBoxscoreEntry& entry, int day,
                std::uint8_t& kind) {
  bool away = false;
  std::int16_t number = 0, opponent = 0, opponentNumber = 0;
  return schedule.OpponentOn(away, number, opponent, opponentNumber, kind, teamId, day) && !away &&
         entry.homeId == teamId && entry.visitorId == opponent;
}

int AssignableCount(const TSchedule& schedule, std::int16_t teamId, const std::vector<TBoxscoreEntry>& games,
                    int day) {
  if (games.empty()) return 0;
  int count = 0;
  // Just the first entry's teams are tested, so the list must hold one pairing. Three games from a
  // doubleheader day followed by a single-game day count 2, then 3. One game on a doubleheader day
  // counts 2 and is cut back to 1 below.
  for (; count < static_cast<int>(games.size()); ++day) {
    std::uint8_t kind = 0;
    if (!HostsEntry(schedule, teamId, games.front(), day, kind) || !OpenStatus(schedule.GameStatus(teamId, day, 1)))
      break;
    ++count;
    if (kind == gkDoubleheader) {
      if (!OpenStatus(schedule.GameStatus(teamId, day, 2))) break;
      ++count;
    }
  }
  return std::min(count, static_cast<int>(games.size()));
}

std::vector<int> AssignUnscheduledGames(TSchedule& schedule, std::int16_t teamId,
                                        const std::vector<TBoxscoreEntry>& games, int day, int count) {
  std::vector<int> changed;
  int k = 0;
  for (int i = 0; i < count && i < static_cast<int>(games.size()); ++i) {
    const TBoxscoreEntry& e = games[static_cast<std::size_t>(i)];
    std::uint8_t kind = 0;
    int g = 0;
    if (HostsEntry(schedule, teamId, e, day + k, kind)) {
      if (OpenStatus(schedule.GameStatus(teamId, day + k, 1)))
        g = 1;
      else if (kind == gkDoubleheader && OpenStatus(schedule.GameStatus(teamId, day + k, 2)))
        g = 2;
    }
    std::string error;
    if (g > 0 && AssignUnscheduledGame(schedule, e, day + k, g, error)) changed.push_back(day + k);
    // Stays on the day after game 1 of a doubleheader so the next entry can take game 2: three
    // games over a doubleheader on day 20 and a single game on 21 answer 20, 20 and 21. A day that
    // takes nothing still uses up its entry.
    if (!(g == 1 && kind == gkDoubleheader)) ++k;
  }
  return changed;
}

std::vector<int> AddUnscheduledGames(TSchedule& schedule, const std::vector<TBoxscoreEntry>& games, int day,
                                     int count) {
  std::vector<int> days;
  for (int i = 0; i < count && i < static_cast<int>(games.size()); ++i) {
    const TBoxscoreEntry& e = games[static_cast<std::size_t>(i)];
    const std::uint8_t kind = e.result.Kind() >= 1 && e.result.Kind() <= 3 ? e.result.Kind() : gkDay;
    // Recorded before the attempt, so the answer also names days where nothing was added.
    days.push_back(day + i);
    if (!schedule.AddGame(day + i, e.homeId, e.visitorId, kind)) continue;
    std::string error;
    const int g = kind == gkDoubleheader && e.result.GameOfDay() == 2 ? 2 : 1;
    // Without its result the new game would stay behind on the schedule as an unplayed one.
    if (!AssignUnscheduledGame(schedule, e, day + i, g, error)) schedule.DeleteGame(e.homeId, day + i);
  }
  return days;
}

std::vector<int> SeriesSelection(const std::vector<TSeriesItem>& series, const std::vector<int>& before,
                                 const std::vector<int>& now) {
  // Looks for the first index in now that before lacks; if there is none, nothing was picked and
  // the selection stands.
  int added = -1;
  for (int i : now)
    if (std::find(before.begin(), before.end(), i) == before.end()) {
      added = i;
      break;
    }
  if (added < 0) return now;
  // Only games of the newly picked game's series stay selected.
  int first = added, last = added;
  // A game outside the known series forms a range of its own. With a series at 4 to 6, going from
  // 1, 2 to 1, 2, 5 keeps 5, and from 4 to 4, 6 keeps both.
  for (const TSeriesItem& s : series)
    if (added >= s.first && added < s.first + s.count) {
      first = s.first;
      last = s.first + s.count - 1;
    }
  std::vector<int> kept;
  for (int i : now)
    if (i >= first && i <= last) kept.push_back(i);
  return kept;
}

}  // namespace kt
