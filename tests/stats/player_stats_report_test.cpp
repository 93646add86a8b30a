// The player statistics reports of a played season: every player with a
// record, in name order (at team level by average), and totals lines that
// add up to the boxscores.

#include <gtest/gtest.h>

#include "data/organization.h"
#include "data/team.h"
#include "framework/report/report_table.h"
#include "framework/stats/stat_sorted_collection.h"
#include "stats/model/player_stats_report.h"
#include "tests/stats/played_season.h"
#include "tests/stats/report_test_util.h"

namespace kt {
namespace {

using test::SeasonField;

class PlayerStatsReportTest : public test::PlayedSeasonTest {};

TEST_F(PlayerStatsReportTest, BattingListsEveryBatterByNameAndTotalsTheBoxscores) {
  TOrganization* org = Org();
  TPlayerStatsReport report(PlayerBattingKind(), 12, 1, org, true);
  const TStatSortedCollection& players = report.Players();
  ASSERT_GT(players.Count(), 250);  // nine batters or more a team
  int hits = 0, atBats = 0;
  for (int i = 0; i < players.Count(); ++i) {
    hits += SeasonField(players.At(i), 4).IntValue();
    atBats += SeasonField(players.At(i), 3).IntValue();
    if (i > 0) {
      EXPECT_LE(std::string(SeasonField(players.At(i - 1), 463).TextValue()),
                std::string(SeasonField(players.At(i), 463).TextValue()));
    }
  }
  int boxHits = 0, boxAtBats = 0;
  for (const auto& [id, t] : Season().teams) {
    boxHits += t.hits;
    boxAtBats += t.atBats;
  }
  EXPECT_EQ(hits, boxHits);
  EXPECT_EQ(atBats, boxAtBats);
  ASSERT_NE(report.Totals(), nullptr);
  EXPECT_EQ(SeasonField(report.Totals(), 4).IntValue(), boxHits);
  EXPECT_EQ(SeasonField(report.Totals(), 463).TextValue(), org->NameString(1));
  EXPECT_EQ(report.Count(), 1);  // the sub-type's table only
  TPlayerStatsReport part2(PlayerBattingKind(), 12, 2, org, true);
  auto* table = dynamic_cast<TReportTable*>(part2.At(0));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->Request(4).fieldId, 27);  // OBP after name, Tm, Lg, AVG
}

TEST_F(PlayerStatsReportTest, TeamLevelShowsBothTablesSortedByAverage) {
  TOrganization* org = Org();
  TTeam* team = org->TeamById(org->TeamIds().front());
  TPlayerStatsReport report(PlayerBattingKind(), 12, 1, team, true);
  EXPECT_EQ(report.Count(), 2);
  const TStatSortedCollection& players = report.Players();
  ASSERT_GT(players.Count(), 5);
  for (int i = 1; i < players.Count(); ++i)
    EXPECT_GE(SeasonField(players.At(i - 1), 26).Number(), SeasonField(players.At(i), 26).Number());
  EXPECT_EQ(SeasonField(report.Totals(), 4).IntValue(), Season().teams.at(team->Id()).hits);
  // Pitching: outs and earned runs add up to the team's.
  TPlayerStatsReport pitching(PlayerPitchingKind(), 13, 1, team, true);
  int outs = 0, earned = 0;
  for (int i = 0; i < pitching.Players().Count(); ++i) {
    outs += SeasonField(pitching.Players().At(i), 100).IntValue();
    earned += SeasonField(pitching.Players().At(i), 107).IntValue();
  }
  EXPECT_EQ(outs, Season().teams.at(team->Id()).outsPitched);
  EXPECT_EQ(earned, Season().teams.at(team->Id()).earnedRuns);
  EXPECT_EQ(pitching.Count(), 2);
  // Relief: only relief figures.
  TPlayerStatsReport relief(PlayerReliefKind(), 3, 1, team, true);
  int reliefOuts = 0;
  for (int i = 0; i < relief.Players().Count(); ++i)
    reliefOuts += SeasonField(relief.Players().At(i), 100).IntValue();
  EXPECT_LT(reliefOuts, outs);
  EXPECT_EQ(SeasonField(relief.Totals(), 100).IntValue(), reliefOuts);
}

}  // namespace
}  // namespace kt
