/*
 * Checks the schedule stream writer and the season calendar. One test compares the written bytes
 * with a hex dump, the next reads a stream back to see the game numbers. The parameterized test
 * then builds calendars for several league sizes and counts games per team, and the last pins the
 * opening day. An entry of kind 3 is a doubleheader and counts as two games, which both the
 * numbering and the totals depend on.
 */
#include "tools/sample_season/schedule_file_writer.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "tools/sample_season/season_calendar.h"
#include "tools/sample_season/tests/schedule_file_reader.h"

namespace kt {
namespace {

// Turns pairs of hex digits into raw bytes. Extraction skips any run of blanks, so the groups in
// the dump may be spaced freely; FF becomes 255 and is narrowed to one char.
std::string Hex(const std::string& text) {
  std::istringstream in(text);
  std::string out, byte;
  while (in >> byte) out.push_back(static_cast<char>(std::stoi(byte, nullptr, 16)));
  return out;
}

// Two teams, a night game and a doubleheader the next day; team 1 has a
// rotation of one pitcher in the tenth slot. Teams are given out of order.
TEST(ScheduleFileWriterTest, WritesTheStreamLayoutByteForByte) {
  TScheduleFileData data;
  data.startDate = MakeDate(4, 4, 1994);
  data.seasonLength = 2;
  data.gamesPerTeam = 2;
  data.roleBaseGames = 2;
  TTeamScheduleData one;
  one.teamId = 1;
  TScheduleLineup starter;
  starter.name = "$temp";
  starter.slots[9] = {7, 1};
  one.rotation.push_back(starter);
  TTeamScheduleData two;
  two.teamId = 2;
  data.teams = {two, one};
  // Fields are day, home team, visitor and kind. The stream is ordered by visitor, so the second
  // game, where team 1 visits, comes out first although it is played a day later.
  data.games = {{0, 1, 2, 2}, {1, 2, 1, 3}};

  const std::string emptyList = "EA 03 00 00 0A 00 0A 00 ";
  const std::string expected = Hex(
      "CE 04 "                                                     // schedule
      "04 04 CA 07 02 00 00 02 00 00 00 00 02 00 "                 // settings
      "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "        // reserved
      "00 00 "                                                     // current day
      "CF 04 02 00 1E 00 0A 00 "                                   // team list
      "D0 04 01 00 00 00 "                                         // team 1, no manager
      "EA 03 01 00 0A 00 0A 00 E9 03 05 00 24 74 65 6D 70 FF FF 00 "
      "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
      "07 00 01 00 00 00 00 00 00 00 00 00 " +
      emptyList + emptyList +
      "D0 04 02 00 00 00 " + emptyList + emptyList + emptyList +
      "00 "                                                        // duplicates
      "02 00 "                                                     // games
      "01 00 D3 04 01 00 00 00 00 00 00 00 00 00 D2 04 01 00 00 00 00 00 00 00 00 00 "
      "02 00 01 00 03 00 00 00 00 00 00 00 00 "
      "00 00 D3 04 00 00 00 00 00 00 00 00 00 00 D2 04 00 00 00 00 00 00 00 00 00 00 "
      "01 00 02 00 02 00 00 00 00 00 00 00 00");
  EXPECT_EQ(ScheduleFileBytes(data), expected);
}

// Numbers count games, not days: the idle day 2 uses none, and the doubleheader on day 3 takes 2
// and 3, so day 4 starts at 4.
TEST(ScheduleFileWriterTest, NumbersEachTeamsGamesThroughItsSeason) {
  TScheduleFileData data;
  data.startDate = MakeDate(4, 4, 1994);
  data.teams = {{1, {}, {}, {}}, {2, {}, {}, {}}};
  // Days 0 and 1 single games, a doubleheader on day 3, a game on day 4.
  data.games = {{0, 1, 2, 2}, {1, 2, 1, 2}, {3, 1, 2, 3}, {4, 2, 1, 1}};
  test::TReadSchedule read;
  std::string why;
  ASSERT_TRUE(test::ReadScheduleFile(ScheduleFileBytes(data), read, why)) << why;
  std::map<int, int> homeNumberByDay, visitorNumberByDay;
  for (const test::TReadGame& g : read.games) {
    homeNumberByDay[g.day] = g.homeNumber;
    visitorNumberByDay[g.day] = g.visitorNumber;
  }
  EXPECT_EQ(homeNumberByDay, (std::map<int, int>{{0, 0}, {1, 1}, {3, 2}, {4, 4}}));
  EXPECT_EQ(visitorNumberByDay, (std::map<int, int>{{0, 0}, {1, 1}, {3, 2}, {4, 4}}));
}

struct CalendarCase {
  const char* name;
  std::vector<int> leagueSizes;
  int games;
  bool balanced;  // as many home games as away for every team
};

class SeasonCalendarTest : public ::testing::TestWithParam<CalendarCase> {};

TEST_P(SeasonCalendarTest, EveryTeamPlaysItsGamesOncePerDayWithinItsLeague) {
  const CalendarCase& c = GetParam();
  std::vector<std::vector<TCalendarTeam>> leagues;
  std::map<std::uint16_t, int> leagueOf;
  std::uint16_t id = 0;
  for (std::size_t l = 0; l < c.leagueSizes.size(); ++l) {
    leagues.emplace_back();
    for (int t = 0; t < c.leagueSizes[l]; ++t) {
      // Ids run on across leagues, so with sizes {4, 8} the second league has 5 to 12. The second
      // value cycles through 0, 1 and 2.
      leagues.back().push_back({++id, t % 3});
      leagueOf[id] = static_cast<int>(l);
    }
  }
  // A fixed seed gives the same calendar on each run, so a failure can be repeated.
  TSampleRandom random(42);
  const TSeasonCalendar calendar = MakeSeasonCalendar(leagues, SeasonStartDate(1994), c.games, random);

  std::map<std::uint16_t, int> total, home, away;
  std::set<std::pair<std::uint16_t, int>> busy;
  int lastDay = 0;
  for (const TScheduledGame& g : calendar.games) {
    const int count = g.kind == 3 ? 2 : 1;
    total[g.homeId] += count;
    total[g.visitorId] += count;
    home[g.homeId] += count;
    away[g.visitorId] += count;
    EXPECT_NE(g.homeId, g.visitorId);
    EXPECT_EQ(leagueOf[g.homeId], leagueOf[g.visitorId]);
    EXPECT_TRUE(busy.insert({g.homeId, g.day}).second) << "team " << g.homeId << " twice on day " << g.day;
    EXPECT_TRUE(busy.insert({g.visitorId, g.day}).second) << "team " << g.visitorId << " twice on day " << g.day;
    lastDay = std::max<int>(lastDay, g.day);
  }
  // Days count from 0: a last game on day 179 means a length of 180.
  EXPECT_EQ(calendar.seasonLength, lastDay + 1);
  // Looking up a team without games adds it with 0, so it fails the check rather than being passed
  // over.
  for (std::uint16_t t = 1; t <= id; ++t) {
    EXPECT_EQ(total[t], c.games) << "team " << t;
    if (c.balanced) { EXPECT_EQ(home[t], away[t]) << "team " << t; }
  }
}

// Uneven home and away counts are allowed for the last two cases: 12 games among four teams, and
// 50 games, which three does not divide.
INSTANTIATE_TEST_SUITE_P(
    Sizes, SeasonCalendarTest,
    ::testing::Values(CalendarCase{"TwoLeaguesOf14", {14, 14}, 162, true},
                      CalendarCase{"TwoLeaguesOf6", {6, 6}, 30, true},
                      CalendarCase{"OneLeagueOf4OddRounds", {4}, 12, false},
                      CalendarCase{"GamesNotAMultipleOfThree", {4, 8}, 50, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SeasonCalendarTest, StartsOnTheFirstMondayOfApril) {
  EXPECT_EQ(SeasonStartDate(1994), MakeDate(4, 4, 1994));  // 1 April 1994 was a Friday
  EXPECT_EQ(SeasonStartDate(2002), MakeDate(1, 4, 2002));  // a Monday itself
}

}  // namespace
}  // namespace kt
