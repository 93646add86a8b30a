#pragma once
// Lays out a season of games: within each league every team meets every
// other in three-game series, home and away in turn, round after round on
// one calendar for all leagues, with off days, a break at mid-season and
// an occasional doubleheader.

#include <cstdint>
#include <vector>

#include "season/date_time.h"
#include "tools/sample_season/sample_random.h"
#include "tools/sample_season/schedule_file_writer.h"

namespace kt {

struct TCalendarTeam {
  std::uint16_t id = 0;
  int division = 0;  // teams of one division are paired first for extra series
};

struct TSeasonCalendar {
  TDate startDate;
  std::uint16_t seasonLength = 0;  // days from the start date through the last game day
  std::vector<TScheduledGame> games;
};

// The first Monday on or after 1 April of `year`.
TDate SeasonStartDate(int year);

// REQUIRES: every league has an even number of teams, at least 2.
// Each team plays `gamesPerTeam` games; with an even number of rounds left
// over after the full round robins (as for 14 teams and 162 games) every
// team plays as many games at home as away.
TSeasonCalendar MakeSeasonCalendar(const std::vector<std::vector<TCalendarTeam>>& leagues,
                                   TDate startDate, int gamesPerTeam, TSampleRandom& random);

}  // namespace kt
