// The player fielding report of a played season: its tables by level, the
// rows per position, the catchers' stolen-base order and putouts that add
// up to the outs the team's pitchers got.

#include <gtest/gtest.h>

#include "data/organization.h"
#include "data/team.h"
#include "framework/report/report_table.h"
#include "framework/stats/stat_sorted_collection.h"
#include "stats/model/player_fielding_report.h"
#include "tests/stats/played_season.h"
#include "tests/stats/report_test_util.h"

namespace kt {
namespace {

using test::SeasonField;

// The text is the header of the first column on the table's first column line; an item that is not
// a table gives an empty string.
std::string Heading(TReport& report, int item) {
  auto* table = dynamic_cast<TReportTable*>(report.At(item));
  return table ? dynamic_cast<TTableColumn*>(table->ColumnLine(0))->Style().headerText : "";
}

class PlayerFieldingTest : public test::PlayedSeasonTest {};

TEST_F(PlayerFieldingTest, TeamLevelHasElevenTablesAndPutOutsMatchTheOutsPitched) {
  TOrganization* org = Org();
  TTeam* team = org->TeamById(org->TeamIds().front());
  // At team level the position passed here (3) does not narrow the report: the tables of all
  // positions are made.
  TPlayerFieldingReport report(14, 3, team, true);
  ASSERT_EQ(report.Count(), 11);
  int rows = 0;
  // A player has a row for each position counted, so the nine counts together must equal both the
  // closing table's rows and the collection's size.
  for (int p = 1; p <= 9; ++p) rows += report.CountAt(p);
  EXPECT_EQ(rows, report.CountAt(10));
  EXPECT_EQ(rows, report.Players().Count());
  // Every out the team's pitchers got is some fielder's putout.
  int putOuts = 0;
  for (int i = 0; i < report.Players().Count(); ++i) putOuts += SeasonField(report.Players().At(i), 69).IntValue();
  // The expected figure comes from the boxscores, independently of the fielding records the report
  // reads.
  EXPECT_EQ(putOuts, Season().teams.at(team->Id()).outsPitched);
  EXPECT_EQ(SeasonField(report.PositionTotals(10), 69).IntValue(), putOuts);
  EXPECT_EQ(SeasonField(report.PositionTotals(10), 463).TextValue(), team->NameString(1));
  EXPECT_EQ(SeasonField(report.PositionTotals(2), 463).TextValue(), "Catcher Total");
  // Catchers first, pitchers last.
  EXPECT_EQ(SeasonField(report.Players().At(0), 322).IntValue(), 1);
  // Field 322 follows the report's order, not the position numbers CountAt takes: catchers are 1
  // here but position 2 there.
  EXPECT_EQ(SeasonField(report.Players().At(report.Players().Count() - 1), 322).IntValue(), 9);
  const int catchers = report.CountAt(2);
  EXPECT_EQ(Heading(report, 0), std::to_string(catchers) + " Catcher" + (catchers == 1 ? "" : "s"));
  const int firsts = report.CountAt(3);
  // Items are not numbered like positions either: catchers (position 2) head item 0 and first base
  // (position 3) item 2.
  EXPECT_EQ(Heading(report, 2), std::to_string(firsts) + " Firstbasemen");
  EXPECT_EQ(Heading(report, 10), std::to_string(rows) + " Players");
}

TEST_F(PlayerFieldingTest, CatchersOfALeagueByNameAndByStolenBaseAverage) {
  TOrgNode* league = Org()->ListOf(ntLeague)->At(0);
  TPlayerFieldingReport report(14, 2, league, true);
  ASSERT_EQ(report.Count(), 2);
  const TStatSortedCollection& players = report.Players();
  // With too few players the pairwise order checks below would prove little or nothing.
  ASSERT_GT(players.Count(), 5);
  for (int i = 1; i < players.Count(); ++i)
    EXPECT_LE(std::string(SeasonField(players.At(i - 1), 463).TextValue()),
              std::string(SeasonField(players.At(i), 463).TextValue()));
  const TStatSortedCollection& catchers = report.Catchers();
  // The second order must hold as many catchers as the first, so none is dropped for lacking an
  // average.
  EXPECT_EQ(catchers.Count(), players.Count());
  for (int i = 1; i < catchers.Count(); ++i) {
    const TFieldValue a = SeasonField(catchers.At(i - 1), 80), b = SeasonField(catchers.At(i), 80);
    // A pair with an invalid average is skipped: 0.200, invalid, 0.150 would pass, as neither
    // neighbouring pair is compared.
    if (a.status == vsValid && b.status == vsValid) {
      EXPECT_LE(a.Number(), b.Number());
    }
  }
  // Another position of the league: one table.
  TPlayerFieldingReport shortstops(14, 6, league, true);
  EXPECT_EQ(shortstops.Count(), 1);
  EXPECT_EQ(shortstops.CountAt(6), shortstops.Players().Count());
}

}  // namespace
}  // namespace kt
