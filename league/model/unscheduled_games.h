#pragma once
// Games played outside the schedule (GM files) on their way onto it: the
// runs of games between the same two teams, the day ranges on which neither
// team of a game plays, the lines of the three panes, and the move of one
// game's result and boxscore onto a scheduled game.

#include <cstdint>
#include <string>
#include <vector>

#include "season/boxscore_files.h"
#include "season/date_time.h"

namespace kt {

class TOrganization;
class TSchedule;

// A run of games in list order with the same home and visiting teams.
struct TSeriesItem {
  int first = 0;  // index in the unscheduled list
  int count = 0;
};

// Runs of the list, ordered by home team, visiting team, start date and time.
std::vector<TSeriesItem> BuildSeries(const TBoxscoreList& list);

inline constexpr int kToEndOfSeason = 32767;

struct TDateRangeItem {
  int firstDay = 0;
  int length = 0;  // kToEndOfSeason: to the end of the season
  TDate date{};
};

// Ranges from the schedule's current day on which neither team plays. When
// neither team has a team schedule, `allDates` is set and one open range from
// the current day is answered.
std::vector<TDateRangeItem> AvailableDates(const TSchedule& schedule, std::int16_t homeId,
                                           std::int16_t visitorId, bool& allDates);
// The range holding `day` and the days left in it from there; nullptr when none.
const TDateRangeItem* FindDateRange(const std::vector<TDateRangeItem>& ranges, int day,
                                    int& daysLeft);

// Pane lines.
std::string GameLine(const TOrganization& org, const TBoxscoreEntry& entry);
std::string SeriesLine(const TOrganization& org, const TBoxscoreEntry& first, int count);
std::string DateRangeLine(const TDateRangeItem& range);

// Puts the entry's result and boxscore on game g of its home team's game on
// `day` and applies it when the day is the current day. Refused, with nothing
// changed and `error` set, unless that game exists with the entry's home and
// visiting teams, is not yet played (status 1 to 3), and the entry holds a
// final result.
bool AssignUnscheduledGame(TSchedule& schedule, const TBoxscoreEntry& entry, int day, int g,
                           std::string& error);

// Whether the entry's teams play on `day` with `teamId` at home (its home
// team); `kind` is the day's game kind.
bool HostsEntry(const TSchedule& schedule, std::int16_t teamId, const TBoxscoreEntry& entry, int day,
                std::uint8_t& kind);
// How many of `games` (those of the first's two teams) `teamId`'s open
// games in a row from `day` take, both games of a doubleheader day counting.
int AssignableCount(const TSchedule& schedule, std::int16_t teamId, const std::vector<TBoxscoreEntry>& games,
                    int day);
// Puts the first `count` of `games` on `teamId`'s open games from `day`
// on, in order (game 1 of a doubleheader day before game 2). Answers the
// days whose games changed.
std::vector<int> AssignUnscheduledGames(TSchedule& schedule, std::int16_t teamId,
                                        const std::vector<TBoxscoreEntry>& games, int day, int count);
// Adds the first `count` of `games` as new games on `day` and the days
// after, one a day, each of its entry's kind (a day game for none), with
// the entry's result; a game that cannot take it is deleted again.
// Answers the days asked for.
std::vector<int> AddUnscheduledGames(TSchedule& schedule, const std::vector<TBoxscoreEntry>& games, int day,
                                     int count);
// The Games pane's selection after it went from `before` to `now`: when a
// game was picked, only the games of its series stay selected.
std::vector<int> SeriesSelection(const std::vector<TSeriesItem>& series, const std::vector<int>& before,
                                 const std::vector<int>& now);

}  // namespace kt
