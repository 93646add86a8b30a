// The "Dates Available" lines of the unscheduled-games area and finding
// the range of a day.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "league/model/unscheduled_games.h"
#include "season/date_time.h"

namespace kt {
namespace {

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
  EXPECT_EQ(left, 2);
  EXPECT_EQ(FindDateRange(ranges, 5, left), nullptr);
  EXPECT_EQ(FindDateRange(ranges, 400, left), &ranges[1]);
}

}  // namespace
}  // namespace kt
