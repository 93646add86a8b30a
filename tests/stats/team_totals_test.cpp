// Team and league totals of a played season against the sums worked from
// its boxscores, and the team row's own fields.

#include <gtest/gtest.h>

#include "data/league.h"
#include "data/organization.h"
#include "data/team.h"
#include "framework/stats/field_request.h"
#include "season/stat_files.h"
#include "stats/model/team_stat_row.h"
#include "tests/stats/played_season.h"
#include "tests/support/org_fixture.h"

namespace kt {
namespace {

using test::TBoxTally;

// Starts from a fresh TFieldValue each time, so neither the status nor the value of an earlier
// field can satisfy a later check.
TFieldValue Ask(TTeamStatRow& row, int id, int param = 0) {
  TFieldValue v;
  row.GetField(v, TFieldRequest(sdSeason, id, param));
  return v;
}

// Returns an owning raw pointer; every caller here puts it straight into a TTeamRowRef, and a new
// caller should do the same. The totals object is handed over to the row. The defaults give a
// plain, unhighlighted row with an empty position mask.
TTeamStatRow* Row(const TOrgNode* node, std::uint16_t mask = 0, std::uint16_t kind = tlPlain,
                  bool highlight = false) {
  auto* row = new TTeamStatRow(sdSeason, 0, 0.0,
                               std::make_unique<TTeamTotals>(node, true, true, mask, prAnyRole,
                                                             true, false),
                               kind, highlight);
  return row;
}

class TeamTotalsTest : public test::PlayedSeasonTest {};

TEST_F(TeamTotalsTest, EveryTeamAddsUpToItsBoxscores) {
  TOrganization* org = Org();
  int teams = 0;
  for (const std::int16_t id : org->TeamIds()) {
    SCOPED_TRACE("team " + std::to_string(id));
    const TBoxTally& t = Season().teams.at(id);
    TTeamRowRef row(Row(org->TeamById(id)));
    EXPECT_EQ(Ask(*row.get(), 257).IntValue(), t.games);
    EXPECT_EQ(Ask(*row.get(), 3).IntValue(), t.atBats);
    EXPECT_EQ(Ask(*row.get(), 5).IntValue(), t.runs);
    EXPECT_EQ(Ask(*row.get(), 4).IntValue(), t.hits);
    EXPECT_EQ(Ask(*row.get(), 100).IntValue(), t.outsPitched);  // innings in thirds
    EXPECT_EQ(Ask(*row.get(), 107).IntValue(), t.earnedRuns);
    EXPECT_EQ(Ask(*row.get(), 106).IntValue(), t.runsAllowed);
    EXPECT_EQ(Ask(*row.get(), 97).IntValue(), t.wins);
    EXPECT_EQ(Ask(*row.get(), 98).IntValue(), t.losses);
    // Innings pitched in the usual notation: whole innings, then thirds.
    EXPECT_NEAR(Ask(*row.get(), 101).Number(), t.outsPitched / 3 + (t.outsPitched % 3) / 10.0,
                1e-9);
    EXPECT_EQ(Ask(*row.get(), 371).TextValue(), std::string_view());  // plain line: no Tm
    if (t.games > 0) ++teams;
  }
  // Without this floor, a season with almost no games would pass by comparing zeros with zeros.
  EXPECT_GT(teams, 20);
}

TEST_F(TeamTotalsTest, LeagueAndOrganizationTotalsHalveTheTeamGames) {
  TOrganization* org = Org();
  std::unique_ptr<TNodeList> leagues = org->ListOf(ntLeague);
  ASSERT_TRUE(leagues);
  TBoxTally all;
  int allGames = 0;
  for (TOrgNode* league : *leagues) {
    SCOPED_TRACE(league->NameString());
    TBoxTally sum;
    int games = 0;
    for (const std::int16_t id : org->TeamIds())
      if (league->ContainsTeam(id)) {
        const TBoxTally& t = Season().teams.at(id);
        games += t.games;
        sum.runs += t.runs;
        sum.hits += t.hits;
        sum.atBats += t.atBats;
        sum.outsPitched += t.outsPitched;
        sum.earnedRuns += t.earnedRuns;
      }
    TTeamRowRef row(Row(league, 0, tlTeam, true));
    const TFieldValue g = Ask(*row.get(), 257);
    // A game stands in the tallies of both its teams, so the sum counts it twice: two teams that
    // met 3 times give 6, and the row must say 3. Runs, hits and the other counters belong to one
    // team each and are not halved.
    EXPECT_EQ(g.IntValue(), games / 2);
    EXPECT_EQ(g.status, vsHighlighted);
    EXPECT_EQ(Ask(*row.get(), 5).IntValue(), sum.runs);
    EXPECT_EQ(Ask(*row.get(), 4).IntValue(), sum.hits);
    EXPECT_EQ(Ask(*row.get(), 3).IntValue(), sum.atBats);
    EXPECT_EQ(Ask(*row.get(), 100).IntValue(), sum.outsPitched);
    EXPECT_EQ(Ask(*row.get(), 107).IntValue(), sum.earnedRuns);
    EXPECT_EQ(Ask(*row.get(), 371).TextValue(), "Tot");
    EXPECT_EQ(Ask(*row.get(), 363).TextValue(), "Lg");
    // Kept unhalved, so that the halving for the whole organization happens once, on the full sum;
    // an odd league sum loses its half in the integer division.
    allGames += games;
    all.runs += sum.runs;
  }
  TTeamRowRef whole(Row(org));
  EXPECT_EQ(Ask(*whole.get(), 257).IntValue(), allGames / 2);
  EXPECT_EQ(Ask(*whole.get(), 257).status, vsValid);  // not a total row
  EXPECT_EQ(Ask(*whole.get(), 5).IntValue(), all.runs);
  // Checks the grouping as well: a team with games that belonged to no league, or to two, would
  // upset this sum.
  EXPECT_EQ(allGames, 2 * Season().gamesPlayed);
}

TEST_F(TeamTotalsTest, ScoringLinesSplitTheRunsByInning) {
  TOrganization* org = Org();
  const std::int16_t id = org->TeamIds().front();
  TTeamRowRef own(Row(org->TeamById(id), 0, tlTeam));
  TTeamRowRef pct(Row(org->TeamById(id), 0, tlTeamPercent));
  const TBoxTally& t = Season().teams.at(id);
  EXPECT_EQ(Ask(*own.get(), 267).IntValue(), t.runs);
  double innings = 0, percent = 0;
  // Field 265 takes the inning as its parameter. As the ten values must add up to all the runs,
  // any scored after the ninth have to be within them too.
  for (int n = 1; n <= 10; ++n) {
    innings += Ask(*own.get(), 265, n).Number();
    percent += Ask(*pct.get(), 265, n).Number();
  }
  // Whole run counts are exact in a double, so they can be compared for equality; the percentages
  // are rounded quotients and need the tolerance.
  EXPECT_EQ(innings, t.runs);
  EXPECT_NEAR(percent, 100.0, 1e-6);
  EXPECT_EQ(Ask(*own.get(), 269).Number() + Ask(*own.get(), 270).Number() +
                Ask(*own.get(), 271).Number(),
            t.runs);
  EXPECT_EQ(Ask(*own.get(), 266).TextValue(), "Runs");
  EXPECT_EQ(Ask(*pct.get(), 266).TextValue(), "Pct");
  EXPECT_EQ(Ask(*pct.get(), 371).TextValue(), std::string_view());  // Tm only on kind 1
  EXPECT_EQ(Ask(*own.get(), 371).TextValue(), org->TeamById(id)->AbbrevString());
  EXPECT_EQ(Ask(*own.get(), 363).TextValue(), org->TeamById(id)->League()->AbbrevString());
}

class TeamTotalsWithoutGamesTest : public test::OrgTest {};

TEST_F(TeamTotalsWithoutGamesTest, NoRecordsLeaveEveryCounterZeroAndPercentagesUndefined) {
  test::SmallOrganization small = BuildAndSave();
  TTeamRowRef row(Row(small.boston, 0, tlTeamPercent));
  EXPECT_FALSE(row->Totals()->offenseLoaded);
  EXPECT_FALSE(row->Totals()->teamBlockLoaded);
  // The same lack of data shows in two ways: a plain counter is a valid 0, while a share of zero
  // runs has no value and must be undefined.
  EXPECT_EQ(Ask(*row.get(), 3).IntValue(), 0);
  EXPECT_EQ(Ask(*row.get(), 3).status, vsValid);
  EXPECT_EQ(Ask(*row.get(), 265, 1).status, vsUndefined);
  EXPECT_EQ(Ask(*row.get(), 269).status, vsUndefined);
  EXPECT_EQ(Ask(*row.get(), 35).status, vsUndefined);  // R/G without games
  // Other source of data: nothing.
  TFieldValue v;
  row->GetField(v, TFieldRequest(sdDataDisk, 3));
  EXPECT_EQ(v.status, vsEmpty);
  // Names by position mask.
  const std::pair<std::uint16_t, std::string> masks[] = {
      {896, "Outfield Total"}, {4, "Catcher Total"}, {6, "Position Total"},
      {1022, small.boston->NameString(1)}, {0, small.boston->NameString(1)}};
  // Bit n of the mask selects position n: 896 is 128 + 256 + 512, bits 7 to 9; 4 is bit 2; 6 is
  // bits 1 and 2, a mix that gets only the general name. 1022 sets all of bits 1 to 9 and, like 0,
  // gives the team's own name.
  for (const auto& [mask, name] : masks) {
    TTeamRowRef r(Row(small.boston, mask));
    EXPECT_EQ(Ask(*r.get(), 463).TextValue(), name) << mask;
  }
  // A total row names the node whatever the mask.
  TTeamRowRef total(Row(small.boston, 896, tlPlain, true));
  EXPECT_EQ(Ask(*total.get(), 463).TextValue(), small.boston->NameString(1));
}

}  // namespace
}  // namespace kt
