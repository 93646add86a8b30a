// The "Dates Available" lines of the unscheduled-games area, finding the
// range of a day, and the Games pane's selection kept to one series.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "league/model/unscheduled_games.h"
#include "season/date_time.h"

namespace kt {
namespace {

// Checks three functions on small literal tables, with no disk or window needed. DateRangeLine
// turns a range into text, FindDateRange finds the range holding a day and hands back the days
// left through its last argument, and SeriesSelection compares the selection before and after a
// click.
TEST(DateRangeLineTest, LengthFirstDateAndEnd) {
  const TDate april4 = MakeDate(4, 4, 1994);
  const struct {
    TDateRangeItem range;
    const char* line;
  } cases[] = {
      {{0, 1, april4}, "    1  Apr. 4,1994"},
      {{0, 3, april4}, "    3  Apr. 4,1994 to Apr. 6,1994"},
      {{0, 27, april4}, "   27  Apr. 4,1994 to Apr. 30,1994"},
      {{0, kToEndOfSeason, april4}, "       Apr. 4,1994 to End of Season"},
  };
  for (const auto& c : cases) EXPECT_EQ(DateRangeLine(c.range), c.line);
}

TEST(DateRangeLineTest, FindDateRangeCountsTheDaysLeft) {
  const std::vector<TDateRangeItem> ranges = {{2, 3, {}}, {9, kToEndOfSeason, {}}};
  int left = 0;
  EXPECT_EQ(FindDateRange(ranges, 1, left), nullptr);
  EXPECT_EQ(FindDateRange(ranges, 3, left), &ranges[0]);
  // The range starts on day 2 and lasts 3 days, so it covers 2 to 4; the day asked for counts too:
  // 2 + 3 - 3 = 2.
  EXPECT_EQ(left, 2);
  EXPECT_EQ(FindDateRange(ranges, 5, left), nullptr);
  EXPECT_EQ(FindDateRange(ranges, 400, left), &ranges[1]);
}

TEST(SeriesSelection, APickedGameKeepsOnlyItsSeriesSelected) {
  // Each series is its first index and its number of games: 0 to 2, 3 to 4, and 5.
  const std::vector<TSeriesItem> series = {{0, 3}, {3, 2}, {5, 1}};
  const struct {
    const char* name;
    std::vector<int> before, now, kept;
  } cases[] = {
      {"a game of another series", {0, 1}, {0, 1, 4}, {4}},
      {"a game of the same series", {0}, {0, 2}, {0, 2}},
      {"a game unselected", {0, 1, 2}, {0, 2}, {0, 2}},
      {"a series of one", {3, 4}, {3, 4, 5}, {5}},
      {"nothing before", {}, {1}, {1}},
  };
  for (const auto& c : cases) EXPECT_EQ(SeriesSelection(series, c.before, c.now), c.kept) << c.name;
}

}  // namespace
}  // namespace kt
