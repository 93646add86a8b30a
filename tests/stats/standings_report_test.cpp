// The standings report: its entries and tables by subject, and its won-lost
// figures against the records of the played games.

#include <gtest/gtest.h>

#include "data/division.h"
#include "data/league.h"
#include "data/organization.h"
#include "data/standings_list.h"
#include "data/team.h"
#include "framework/report/report_table.h"
#include "stats/model/standings_report.h"
#include "tests/stats/played_season.h"
#include "tests/stats/report_test_util.h"

namespace kt {
namespace {

// Builds standings reports for an organization, a league, a division and a team and checks which
// entries they keep and what their cells hold. The figures are read through the table's row
// sources and compared with tallies kept apart from the report. The tests over the rows walk
// KeptEntries() and test::EntryRows in step, so index k must mean the same entry in both; they
// assert equal sizes before they index.
TFieldValue Cell(TReportTable& table, int row, int field, int param = 0) {
  return test::SeasonField(table.RowSource(row), field, param);
}

class StandingsReportTest : public test::PlayedSeasonTest {};

TEST_F(StandingsReportTest, TeamRowsShowTheWonLostOfThePlayedGames) {
  TOrganization* org = Org();
  TStandingsReport report(1, 1, org, true);
  EXPECT_EQ(report.GetTitle(255).find(" - Standings") != std::string::npos, true);
  // One entry for each league, division and team: 2 leagues, 4 divisions and 12 teams, say, make
  // 18. The organization itself has none.
  ASSERT_EQ(report.KeptEntries().size(),
            static_cast<std::size_t>(org->CountOf(ntLeague) + org->CountOf(ntDivision) +
                                     org->CountOf(ntTeam)));
  // With interleague statistics the leagues share one table; otherwise there is a table for each
  // league.
  const int tables = org->HasILStatistics() ? 1 : org->CountOf(ntLeague);
  ASSERT_EQ(report.Count(), tables);
  // The tables' rows, in order, are the kept entries.
  const std::vector<std::pair<TReportTable*, int>> rows = test::EntryRows(report);
  ASSERT_EQ(rows.size(), report.KeptEntries().size());
  int teamRows = 0;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    TTeam* team = StandingsEntryTeam(*report.KeptEntries()[k]);
    if (team == nullptr || StandingsEntryKind(*report.KeptEntries()[k]) != ntTeam) continue;
    // at() throws for a team missing from the tally, where operator[] would compare with a made-up
    // zero record.
    const test::TBoxTally& t = Season().teams.at(team->Id());
    auto [table, r] = rows[k];
    EXPECT_EQ(Cell(*table, r, 385).IntValue(), t.wins) << team->NameString(1);
    EXPECT_EQ(Cell(*table, r, 386).IntValue(), t.losses) << team->NameString(1);
    ++teamRows;
  }
  // Proves that the loop compared something: rows skipped by mistake would otherwise let the test
  // pass.
  EXPECT_EQ(teamRows, org->CountOf(ntTeam));
}

// A league or division row shows its name only: every other cell is blank.
TEST_F(StandingsReportTest, LeagueAndDivisionRowsShowOnlyTheirNames) {
  TOrganization* org = Org();
  TStandingsReport report(1, 1, org, true);
  const std::vector<std::pair<TReportTable*, int>> rows = test::EntryRows(report);
  ASSERT_EQ(rows.size(), report.KeptEntries().size());
  int groupRows = 0;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const TStandingsEntry& entry = *report.KeptEntries()[k];
    const bool team = StandingsEntryKind(entry) == ntTeam;
    auto [table, r] = rows[k];
    SCOPED_TRACE(entry.Item()->NameString(0));
    int filled = 0;
    for (int c = 0; c < table->RequestCount(); ++c) {
      const TFieldRequest& request = table->Request(c);
      TFieldValue v;
      v.ClearValue();
      table->RowSource(r)->GetField(v, request);
      // find_first_not_of gives npos for an empty text as well as for one of spaces, so both count
      // as blank.
      const bool blank = v.DisplayText().find_first_not_of(' ') == std::string::npos;
      // Field 463 is the name, the one cell that has to be filled in a row of whatever kind.
      if (request.fieldId == 463) {
        EXPECT_FALSE(blank);
      } else if (!team) {
        EXPECT_TRUE(blank) << "field " << request.fieldId << ": " << v.DisplayText();
      } else if (!blank) {
        ++filled;
      }
    }
    // A team row needs at least six filled cells besides its name, so a report that left its
    // figures blank everywhere would fail here.
    if (team) EXPECT_GT(filled, 5);
    else ++groupRows;
  }
  EXPECT_EQ(groupRows, org->CountOf(ntLeague) + org->CountOf(ntDivision));
}

// Narrows the subject from a division to its league and to one team, and counts what is kept for
// it.
TEST_F(StandingsReportTest, SubjectsKeepTheirOwnEntriesAndThoseBelow) {
  TOrganization* org = Org();
  std::unique_ptr<TNodeList> divisions = org->ListOf(ntDivision);
  ASSERT_TRUE(divisions);
  TOrgNode* division = divisions->At(0);
  TStandingsReport byDivision(1, 1, division, true);
  // The division's own row and its teams: a division of 5 teams keeps 6 entries. The front entry
  // is the division, so the group row precedes its teams.
  ASSERT_EQ(byDivision.KeptEntries().size(),
            static_cast<std::size_t>(1 + division->CountOf(ntTeam)));
  EXPECT_TRUE(SameNode(byDivision.KeptEntries().front()->Item(), division));
  for (const TStandingsEntry* e : byDivision.KeptEntries())
    EXPECT_NE(StandingsEntryKind(*e), ntLeague);
  // A league of two: the other league's table is empty and not shown.
  TStandingsReport byLeague(1, 1, division->League(), true);
  EXPECT_EQ(byLeague.Count(), 1);
  std::unique_ptr<TNodeList> teams = division->ListOf(ntTeam);
  TStandingsReport byTeam(1, 1, teams->At(0), true);
  // Nothing lies below a team, and the league and division above it are not kept.
  ASSERT_EQ(byTeam.KeptEntries().size(), 1u);
  auto* table = dynamic_cast<TReportTable*>(byTeam.At(0));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->RowSourceCount(), 2);  // captions and the team
  // The division columns follow: nine figures after the name, then one per division.
  const int divisionsShown = org->HasILStatistics() ? org->CountOf(ntDivision)
                                                     : division->League()->CountOf(ntDivision);
  // The 10 is the name and the nine figures. With interleague statistics the divisions of the
  // whole organization follow, otherwise those of the team's own league: 3 of them make 13
  // columns.
  EXPECT_EQ(table->ColumnCount(), 10 + divisionsShown);
}

}  // namespace
}  // namespace kt
