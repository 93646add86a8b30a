/*
 * Checks the text shown in a lineup's summary, from the helpers that turn numbers into words and
 * averages up to the full list built from the entries. BuildSummary returns captioned lines, which
 * the tests look up by caption or compare in sequence. Entries are announced first and summarized
 * afterwards, so a summary taken before a change can be compared with one taken after it.
 */
#include "draft/model/lineup_summary.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "data/data_disk.h"
#include "data/player.h"
#include "data/player_stats.h"
#include "draft/model/lineup_entries.h"
#include "tests/support/org_fixture.h"

namespace kt::draft {
namespace {

// A word covers the values above its lower bound up to and including the next one: 29 is still
// Poor, 29.5 is Avg. A value under the first bound gets the first word, one over the last bound in
// use gets Error, and without data the value is ignored.
TEST(RatingWord, BoundsPickTheWord) {
  const std::array<const char*, 5> words{"Poor", "Avg", "Good", "", ""};
  const std::array<double, 6> defence{1, 29, 34, 41, 0, 0};
  const std::array<const char*, 5> rising{"Bad", "Poor", "Avg", "Good", "Excl"};
  const std::array<double, 6> arms{1, 84, 90, 96, 102, 120};
  struct Case {
    bool data;
    double value;
    bool arms;
    const char* word;
  };
  const Case cases[] = {
      {false, 30, false, "-----"}, {true, 1, false, "Poor"},   {true, 29, false, "Poor"},
      {true, 29.5, false, "Avg"},  {true, 34, false, "Avg"},   {true, 41, false, "Good"},
      {true, 42, false, "Error"},  {true, 0, false, "Poor"},   // below the first bound
      {true, 85, true, "Poor"},    {true, 102, true, "Good"},  {true, 120, true, "Excl"},
      {true, 121, true, "Error"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RatingWord(c.data, c.value, c.arms ? arms : defence, c.arms ? rising : words), c.word)
        << c.value;
}

// The arguments are a count and a sum: 2.0 over 2 gives 1.000. A blank replaces the leading zero
// to keep the width at five, and a count of 0 gives dashes instead of a division.
TEST(AverageText, ThreeDecimalsWithoutTheLeadingZero) {
  EXPECT_EQ(AverageText(1, 0.263), " .263");
  EXPECT_EQ(AverageText(2, 2.0), "1.000");
  EXPECT_EQ(AverageText(3, 0.0), " .000");
  EXPECT_EQ(AverageText(0, 0.3), "----");
}

class LineupSummaryTest : public test::OrgTest {
 protected:
  TPlayer* P(int n) { return Disk().PlayerByNumber(static_cast<std::uint16_t>(n)); }
  std::string Value(const std::vector<TSummaryLine>& lines, const std::string& caption) {
    for (const TSummaryLine& l : lines)
      if (l.caption == caption) return l.value;
    // Records a failure without ending the test, so an empty string is returned for the caller to
    // compare.
    ADD_FAILURE() << caption;
    return {};
  }
};

TEST_F(LineupSummaryTest, AnEmptyLineupHasNoRatings) {
  TLineupEntries e;
  const auto lines = BuildSummary(e);
  ASSERT_EQ(lines.size(), 14u);
  const char* captions[] = {"IF Defense", "Team Defense", "OF Arms", "AVG", "OBP",
                            "SLG", "HR", "RC/G", "Platoon vs Left", "Platoon vs Right",
                            "Average Speed", "SB", "CS", "SBP"};
  // Totals such as HR and SB read 0 with no players, while averages and ratings have nothing to
  // divide by and show dashes.
  const char* values[] = {"-----", "-----", "-----", "----", "----", "----", "0",
                          "-----", "-----", "-----", "-----", "0", "0", "-----"};
  for (int i = 0; i < 14; ++i) {
    EXPECT_EQ(lines[i].caption, captions[i]);
    EXPECT_EQ(lines[i].value, values[i]) << captions[i];
  }
}

TEST_F(LineupSummaryTest, BattersCountInTheBattingLinesAndTheSpareArmInDefenceOnly) {
  TLineupEntries e;
  e.SetDHRule(true);
  e.Announce(1, P(1), [](int, TPlayer*) { return 2; });  // Adams, speed 3
  e.Announce(2, P(2), [](int, TPlayer*) { return 3; });  // Baker, speed 2
  const auto before = BuildSummary(e);
  // The team figure is the mean of the players' averages, not total hits over total at bats, so
  // both batters weigh the same.
  auto avg = [&](int n) {
    const TNStatRec& r = P(n)->Stats()->Batting();
    return double(r.hits) / r.atBats;
  };
  char want[16];
  std::snprintf(want, sizeof want, "%5.3f", (avg(1) + avg(2)) / 2);
  // Skips the leading 0 of the printed number and puts a blank in its place, which holds for a
  // mean below 1.
  EXPECT_EQ(Value(before, "AVG"), std::string(" ") + (want + 1));
  // Speed (3 + 2) / 2 = 2.5: "V Slow".
  EXPECT_EQ(Value(before, "Average Speed"), "V Slow");
  // The pitcher who does not bat adds nothing to the batting lines.
  e.Announce(10, P(7), nullptr);
  const auto after = BuildSummary(e);
  for (const char* c : {"AVG", "OBP", "SLG", "HR", "RC/G", "Average Speed", "SB", "CS", "SBP"})
    EXPECT_EQ(Value(after, c), Value(before, c)) << c;
}

}  // namespace
}  // namespace kt::draft
