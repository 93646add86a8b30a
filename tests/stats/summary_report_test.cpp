// The summary report by unit and the team against team grid of a played
// season.

#include <cstdio>

#include <gtest/gtest.h>

#include "data/organization.h"
#include "data/standings_list.h"
#include "data/team.h"
#include "framework/report/report_table.h"
#include "season/standings_record.h"
#include "stats/model/standings_report.h"
#include "stats/model/summary_report.h"
#include "tests/stats/played_season.h"
#include "tests/stats/report_test_util.h"

namespace kt {
namespace {

using test::SeasonField;

// Checks two reports against sums made from the tallies of the played games. The summary's league
// rows must equal the runs of the teams each league contains, and its total row the sum of those.
// For the team against team grid the sum runs the other way: a team's cells are added up across
// its opponents and must give its overall record.
class SummaryReportTest : public test::PlayedSeasonTest {};

TEST_F(SummaryReportTest, AnOrganizationSumsItsLeaguesAndADivisionItsTeams) {
  TOrganization* org = Org();
  TSummaryReport byLeague(2, 1, org, true);
  EXPECT_EQ(byLeague.LevelWord(), "League");
  ASSERT_EQ(byLeague.Rows(0).size(), 2u);
  int runs = 0;
  for (TTeamStatRow* row : byLeague.Rows(0)) {
    int expected = 0;
    // Walks the teams of the whole organization and leaves it to the row's node to say which are
    // its own, so the expected sum does not rely on the report's grouping.
    for (const std::int16_t id : org->TeamIds())
      if (row->Totals()->Node()->ContainsTeam(id)) expected += Season().teams.at(id).runs;
    EXPECT_EQ(SeasonField(row, 5).IntValue(), expected);
    runs += expected;
  }
  ASSERT_NE(byLeague.Total(), nullptr);
  // Field 5 is runs; the total row must agree with the leagues' sums added up above.
  EXPECT_EQ(SeasonField(byLeague.Total(), 5).IntValue(), runs);
  EXPECT_FALSE(byLeague.Total()->Highlight());  // units are not teams
  auto* batting = dynamic_cast<TReportTable*>(byLeague.At(0));
  ASSERT_NE(batting, nullptr);
  EXPECT_EQ(batting->Request(batting->RequestCount() - 1).fieldId, 272);  // RRpW
  EXPECT_EQ(dynamic_cast<TTableColumn*>(batting->ColumnLine(0))->Style().headerText,
            "League Batting");
  // Pitching by ERA, lowest first.
  const auto& pitching = byLeague.Rows(1);
  EXPECT_LE(SeasonField(pitching[0], 124).Number(), SeasonField(pitching[1], 124).Number());

  TOrgNode* division = org->ListOf(ntDivision)->At(0);
  TSummaryReport byTeam(2, 1, division, true);
  EXPECT_EQ(byTeam.LevelWord(), "Team");
  EXPECT_EQ(static_cast<int>(byTeam.Rows(2).size()), division->CountOf(ntTeam));
  ASSERT_NE(byTeam.Total(), nullptr);
  EXPECT_TRUE(byTeam.Total()->Highlight());
  auto* teamBatting = dynamic_cast<TReportTable*>(byTeam.At(0));
  // The closing RRpW column belongs to the summary by league and must be gone when the units are
  // teams.
  EXPECT_NE(teamBatting->Request(teamBatting->RequestCount() - 1).fieldId, 272);
  EXPECT_EQ(byTeam.Count(), 3);
}

TEST_F(SummaryReportTest, TeamAgainstTeamRecordsAddUpToEachTeamsWonLost) {
  TOrganization* org = Org();
  TTeamVsTeamReport report(4, 1, org, true);
  EXPECT_NE(report.GetTitle(255).find(" - Team vs Team"), std::string::npos);
  const std::vector<std::pair<TReportTable*, int>> rows = test::EntryRows(report);
  ASSERT_EQ(rows.size(), report.KeptEntries().size());
  int teams = 0;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const TStandingsEntry* entry = report.KeptEntries()[k];
    if (StandingsEntryKind(*entry) != ntTeam) continue;
    TTeam* team = StandingsEntryTeam(*entry);
    auto [table, r] = rows[k];
    int wins = 0, losses = 0;
    // Column 0 is the name. From column 1 on, a request's parameter is the opponent's team id.
    for (int c = 1; c < table->RequestCount(); ++c) {
      const TFieldValue v = SeasonField(table->RowSource(r), 395, table->Request(c).parameter);
      int w = 0, l = 0;
      // A cell such as "7-3" adds 7 wins and 3 losses. Cells that are not text, or do not hold two
      // numbers, add nothing.
      if (v.kind == vkText && std::sscanf(std::string(v.TextValue()).c_str(), "%d-%d", &w, &l) == 2) {
        wins += w;
        losses += l;
      }
      // The column of the team itself must be empty or zero, as a record there would count towards
      // the sums.
      if (table->Request(c).parameter == team->Id()) {
        EXPECT_EQ(w + l, 0) << "against itself";
      }
    }
    const test::TBoxTally& t = Season().teams.at(team->Id());
    // A game missing from the grid, or entered under two opponents, would put these sums off the
    // record from the box scores.
    EXPECT_EQ(wins, t.wins) << team->NameString(1);
    EXPECT_EQ(losses, t.losses) << team->NameString(1);
    ++teams;
  }
  EXPECT_EQ(teams, org->CountOf(ntTeam));
  // A team subject: its own row.
  TTeamVsTeamReport one(4, 1, org->TeamById(org->TeamIds().front()), true);
  EXPECT_EQ(one.KeptEntries().size(), 1u);
}

}  // namespace
}  // namespace kt
