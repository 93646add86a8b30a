/*
 * Turns team lists into dated games in two stages: each league first becomes a list of rounds of
 * (home, visitor) indices, then all leagues walk their rounds in step along one running day count,
 * each pair expanding into a series. Both stages draw from the same random source, so an added,
 * dropped or reordered draw shifts everything drawn after it. A round uses each team once and
 * rounds do not overlap in days, which keeps the schedule writer's rule of at most one game per
 * team and day.
 */
#include "tools/sample_season/season_calendar.h"

#include <algorithm>
#include <utility>

namespace kt {
namespace {

using Pairing = std::pair<int, int>;  // indices into a league, (home, visitor) once oriented
using Round = std::vector<Pairing>;

// The circle method: n - 1 rounds in which every team meets every other
// once; the orientation alternates so that home games spread evenly.
std::vector<Round> RoundRobin(int n) {
  std::vector<Round> rounds;
  std::vector<int> ring(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) ring[static_cast<std::size_t>(i)] = i;
  for (int r = 0; r < n - 1; ++r) {
    Round round;
    for (int i = 0; i < n / 2; ++i) {
      int a = ring[static_cast<std::size_t>(i)];
      int b = ring[static_cast<std::size_t>(n - 1 - i)];
      // For n = 4 the rounds come out as (0,3)(2,1), then (2,0)(3,1), then (0,1)(3,2).
      if ((r + i) % 2 == 1) std::swap(a, b);
      round.emplace_back(a, b);
    }
    rounds.push_back(std::move(round));
    // Place 0 stays fixed and the last team moves to place 1: 0 1 2 3 becomes 0 3 1 2. Rotating
    // the whole ring would bring pairings back too early.
    std::rotate(ring.begin() + 1, ring.end() - 1, ring.end());
  }
  return rounds;
}

// Pairs every team once, division rivals first where the seed allows.
Round ExtraPairing(const std::vector<TCalendarTeam>& teams, TSampleRandom& random) {
  std::vector<int> order(teams.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  random.Shuffle(order);
  std::vector<bool> used(teams.size(), false);
  Round round;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const int a = order[i];
    if (used[static_cast<std::size_t>(a)]) continue;
    int partner = -1;
    for (std::size_t j = i + 1; j < order.size(); ++j) {
      const int b = order[j];
      if (used[static_cast<std::size_t>(b)]) continue;
      // The first free team is only the fallback; the search goes on, and a division rival
      // replaces it.
      if (partner < 0) partner = b;
      if (teams[static_cast<std::size_t>(b)].division == teams[static_cast<std::size_t>(a)].division) {
        partner = b;
        break;
      }
    }
    // The even team count required by the header guarantees a partner here; with an odd one the
    // last team would leave it at -1, an invalid index.
    used[static_cast<std::size_t>(a)] = used[static_cast<std::size_t>(partner)] = true;
    round.emplace_back(a, partner);
  }
  return round;
}

// Rounds of one league for the whole season, each oriented (home, visitor).
std::vector<Round> LeagueRounds(const std::vector<TCalendarTeam>& teams, int roundCount,
                                TSampleRandom& random) {
  const int n = static_cast<int>(teams.size());
  const std::vector<Round> base = RoundRobin(n);
  std::vector<Round> rounds;
  // Adds whole round robins only: 14 teams and 54 rounds give four cycles of 13, leaving two
  // rounds for the loop below.
  for (int cycle = 0; static_cast<int>(rounds.size()) + (n - 1) <= roundCount; ++cycle) {
    std::vector<Round> cycleRounds = base;
    random.Shuffle(cycleRounds);
    for (Round& round : cycleRounds) {
      // Odd cycles swap home and visitor, so two cycles in a row give each pair a series in both
      // parks.
      if (cycle % 2 == 1)
        for (Pairing& p : round) std::swap(p.first, p.second);
      rounds.push_back(round);
    }
  }
  // What is left: one pairing played home and away, as often as needed.
  while (static_cast<int>(rounds.size()) < roundCount) {
    Round round = ExtraPairing(teams, random);
    rounds.push_back(round);
    if (static_cast<int>(rounds.size()) < roundCount) {
      for (Pairing& p : round) std::swap(p.first, p.second);
      rounds.push_back(round);
    }
  }
  return rounds;
}

// 0 Saturday .. 6 Friday.
int Weekday(const TDate& date) {
  const std::int32_t n = DayNumber(date);
  // The second modulo brings a negative day number into 0..6 as well.
  return static_cast<int>(((n % 7) + 7) % 7);
}

// The order of the tests matters: a Saturday that ends a series keeps the Saturday odds, and a
// Sunday makes no draw at all.
std::uint8_t KindOfDay(const TDate& date, bool lastOfSeries, TSampleRandom& random) {
  const int weekday = Weekday(date);
  if (weekday == 1) return 1;                                  // Sunday
  if (weekday == 0) return random.Chance(0.5) ? 1 : 2;         // Saturday
  if (lastOfSeries) return random.Chance(0.45) ? 1 : 2;        // getaway day
  return random.Chance(0.1) ? 1 : 2;
}

}  // namespace

TDate SeasonStartDate(int year) {
  TDate date = MakeDate(1, 4, year);
  while (Weekday(date) != 2) date = AddDays(date, 1);
  return date;
}

TSeasonCalendar MakeSeasonCalendar(const std::vector<std::vector<TCalendarTeam>>& leagues,
                                   TDate startDate, int gamesPerTeam, TSampleRandom& random) {
  constexpr int kSeriesLength = 3;
  // 162 games give 54 full rounds; 160 give 53 and a last round of one game.
  const int fullRounds = gamesPerTeam / kSeriesLength;
  const int lastLength = gamesPerTeam % kSeriesLength;
  const int roundCount = fullRounds + (lastLength > 0 ? 1 : 0);

  std::vector<std::vector<Round>> rounds;
  for (const auto& league : leagues) rounds.push_back(LeagueRounds(league, roundCount, random));

  TSeasonCalendar calendar;
  calendar.startDate = startDate;
  int day = 0;
  int lastDay = 0;
  for (int r = 0; r < roundCount; ++r) {
    const int length = r < fullRounds ? kSeriesLength : lastLength;
    for (std::size_t l = 0; l < leagues.size(); ++l) {
      for (const Pairing& p : rounds[l][static_cast<std::size_t>(r)]) {
        const std::uint16_t home = leagues[l][static_cast<std::size_t>(p.first)].id;
        const std::uint16_t visitor = leagues[l][static_cast<std::size_t>(p.second)].id;
        // About one series in ten has a doubleheader on its second day.
        const bool doubleheader = length == kSeriesLength && random.Chance(0.1);
        int played = 0;
        // `played` counts games and `d` days: a doubleheader series goes 1, then 3, and ends after
        // two days.
        for (int d = 0; played < length; ++d) {
          TScheduledGame game;
          game.day = static_cast<std::int16_t>(day + d);
          game.homeId = home;
          game.visitorId = visitor;
          if (doubleheader && d == 1) {
            game.kind = 3;
            played += 2;
          } else {
            game.kind = KindOfDay(AddDays(startDate, day + d), played + 1 == length, random);
            played += 1;
          }
          calendar.games.push_back(game);
          lastDay = std::max(lastDay, day + d);
        }
      }
    }
    // Advances by the full length even where a doubleheader ended a series early, so all pairs
    // start the next round together.
    day += length;
    // An off day after every third round, and a three-day break at mid-season.
    if (r % 3 == 2) day += 1;
    if (r == roundCount / 2) day += 3;
  }
  // Days count from 0, so a last game on day 181 makes a season of 182 days.
  calendar.seasonLength = static_cast<std::uint16_t>(lastDay + 1);
  return calendar;
}

}  // namespace kt

