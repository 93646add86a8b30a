// The club reports of a played season: team rows against the boxscores,
// their order, the total row, the scoring tables, and a league that has
// not played.

#include <gtest/gtest.h>

#include "data/organization.h"
#include "data/team.h"
#include "framework/report/report_table.h"
#include "stats/model/club_report.h"
#include "tests/stats/played_season.h"
#include "tests/stats/report_test_util.h"

namespace kt {
namespace {

using test::SeasonField;

// Season() supplies a tally of the boxscores for each team id, and the tests hold the report rows
// against it, finding a row's tally by the id of the row's node. Fields are read by number, so a
// renumbered field shows up as a wrong value.
class ClubReportTest : public test::PlayedSeasonTest {};

TEST_F(ClubReportTest, BattingRowsAddUpToTheBoxscoresInAverageOrder) {
  TOrganization* org = Org();
  TClubReport report(ClubBattingKind(), 5, 1, org, true);
  EXPECT_NE(report.GetTitle(255).find(" - Club Batting"), std::string::npos);
  const auto& rows = report.Rows().Rows();
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(org->CountOf(ntTeam)));
  // Summed over the teams while the rows are checked, to be held against the total row afterwards.
  int runs = 0, hits = 0, atBats = 0, games = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto* node = rows[i]->Totals()->Node();
    const test::TBoxTally& t = Season().teams.at(node->Id());
    EXPECT_EQ(SeasonField(rows[i], 5).IntValue(), t.runs);
    EXPECT_EQ(SeasonField(rows[i], 4).IntValue(), t.hits);
    EXPECT_EQ(SeasonField(rows[i], 3).IntValue(), t.atBats);
    EXPECT_EQ(SeasonField(rows[i], 8).IntValue(), t.homeRuns);
    EXPECT_EQ(SeasonField(rows[i], 11).IntValue(), t.walks);
    // Equal neighbours are allowed; only a rise from one row to the next breaks the order.
    if (i > 0) {
      EXPECT_GE(SeasonField(rows[i - 1], 26).Number(), SeasonField(rows[i], 26).Number());
    }
    runs += t.runs;
    hits += t.hits;
    atBats += t.atBats;
    games += t.games;
  }
  TTeamStatRow* total = report.Rows().Total();
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(SeasonField(total, 5).IntValue(), runs);
  EXPECT_EQ(SeasonField(total, 4).IntValue(), hits);
  EXPECT_EQ(SeasonField(total, 3).IntValue(), atBats);
  // A game is in the tallies of both its teams, so the sum is twice the games played: 10 games add
  // up to 20 here, and the total row shows 10.
  EXPECT_EQ(SeasonField(total, 257).IntValue(), games / 2);
  EXPECT_EQ(SeasonField(total, 257).status, vsHighlighted);
  EXPECT_EQ(SeasonField(total, 463).TextValue(), org->NameString(1));
  auto* table = dynamic_cast<TReportTable*>(report.At(0));
  ASSERT_NE(table, nullptr);
  // One caption row and the total row come on top of the teams.
  EXPECT_EQ(table->RowSourceCount(), static_cast<int>(rows.size()) + 2);
  auto* identity = dynamic_cast<TTableColumn*>(table->ColumnLine(0));
  EXPECT_EQ(identity->Style().headerText, std::to_string(rows.size()) + " Teams");
}

TEST_F(ClubReportTest, PitchingSortsOnEarnedRunAverageLowestFirst) {
  TOrganization* org = Org();
  TClubReport report(ClubPitchingKind(), 7, 1, org, true);
  const auto& rows = report.Rows().Rows();
  ASSERT_GT(rows.size(), 2u);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const double a = SeasonField(rows[i - 1], 124).Number(), b = SeasonField(rows[i], 124).Number();
    EXPECT_LE(a, b);
    // On equal averages the team with more outs pitched comes first.
    if (a == b) {
      EXPECT_GE(SeasonField(rows[i - 1], 100).IntValue(), SeasonField(rows[i], 100).IntValue());
    }
  }
  for (TTeamStatRow* row : rows) {
    const test::TBoxTally& t = Season().teams.at(row->Totals()->Node()->Id());
    EXPECT_EQ(SeasonField(row, 107).IntValue(), t.earnedRuns);
    EXPECT_EQ(SeasonField(row, 100).IntValue(), t.outsPitched);
    // Nine innings are 27 outs, so 4 earned runs in 54 outs make 27 * 4 / 54 = 2.00. The tolerance
    // allows for floating-point rounding.
    EXPECT_NEAR(SeasonField(row, 124).Number(), 27.0 * t.earnedRuns / t.outsPitched, 1e-9);
  }
  // A team subject: one row, no total.
  TTeam* team = org->TeamById(org->TeamIds().front());
  TClubReport one(ClubFieldingKind(), 8, 1, team, true);
  EXPECT_EQ(one.Rows().Rows().size(), 1u);
  EXPECT_EQ(one.Rows().Total(), nullptr);
}

TEST_F(ClubReportTest, ScoringHasATableATeamAndOneForTheTotals) {
  TOrganization* org = Org();
  TOrgNode* league = org->ListOf(ntLeague)->At(0);
  TClubScoringReport report(6, 1, league, true);
  const int teams = league->CountOf(ntTeam);
  ASSERT_EQ(static_cast<int>(report.Lines(1).size()), teams);
  EXPECT_EQ(report.Count(), teams + 1);
  // The four kinds are parallel lists: index i has to name the same team in each, because a team's
  // table is put together from one line of each kind.
  for (int kind = 1; kind <= 4; ++kind)
    for (int i = 0; i < teams; ++i)
      EXPECT_EQ(report.Lines(kind)[static_cast<std::size_t>(i)]->Totals()->Node(),
                report.Lines(1)[static_cast<std::size_t>(i)]->Totals()->Node());
  for (TTeamStatRow* row : report.Lines(1)) {
    const test::TBoxTally& t = Season().teams.at(row->Totals()->Node()->Id());
    EXPECT_EQ(SeasonField(row, 267).IntValue(), t.runs);
  }
  // Kind 1 holds the runs scored and kind 2 the runs allowed, both under the same field number.
  for (TTeamStatRow* row : report.Lines(2)) {
    const test::TBoxTally& t = Season().teams.at(row->Totals()->Node()->Id());
    EXPECT_EQ(SeasonField(row, 267).IntValue(), t.runsAllowed);
  }
  ASSERT_NE(report.Total(1), nullptr);
  EXPECT_EQ(SeasonField(report.Total(1), 371).TextValue(), "Tot");
  EXPECT_EQ(SeasonField(report.Total(1), 363).TextValue(), "Lg");
  // A team: one table of four lines.
  TClubScoringReport single(6, 1, org->TeamById(org->TeamIds().front()), true);
  EXPECT_EQ(single.Count(), 1);
  auto* table = dynamic_cast<TReportTable*>(single.At(0));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->RowSourceCount(), 5);
}

class ClubReportWithoutGamesTest : public test::PlayedSeasonTest {
 protected:
  // Zero games still leave a league to report on, so the reports get a valid subject without any
  // data.
  int Games() const override { return 0; }
};

TEST_F(ClubReportWithoutGamesTest, ALeagueThatHasNotPlayedShowsOnlyItsCaptions) {
  TOrgNode* league = Org()->ListOf(ntLeague)->At(0);
  TClubReport report(ClubBattingKind(), 5, 1, league, true);
  EXPECT_TRUE(report.Rows().Rows().empty());
  EXPECT_EQ(report.Rows().Total(), nullptr);
  auto* table = dynamic_cast<TReportTable*>(report.At(0));
  ASSERT_NE(table, nullptr);
  // Only the caption row is left: a team without games gets no row, and without rows there is no
  // total.
  EXPECT_EQ(table->RowSourceCount(), 1);
  TClubScoringReport scoring(6, 1, league, true);
  // The scoring report does not even keep a table for its captions.
  EXPECT_EQ(scoring.Count(), 0);
}

}  // namespace
}  // namespace kt
