// Game summaries of a played season against its boxscores: every applied
// game once, most recent first, each team's runs and hits line by line.

#include <gtest/gtest.h>

#include "data/organization.h"
#include "data/team.h"
#include "framework/report/report_table.h"
#include "framework/report/report_text.h"
#include "stats/model/game_summaries_report.h"
#include "tests/stats/played_season.h"
#include "tests/stats/report_test_util.h"

namespace kt {
namespace {

using test::SeasonField;

// Season() gives the expected runs, hits and games by team id. The report shows two team rows for
// each game, so the tests add these up by team: a game left out or shown twice makes a sum differ.
class GameSummariesTest : public test::PlayedSeasonTest {};

TEST_F(GameSummariesTest, EveryGameOnceWithEachSidesLineScore) {
  TOrganization* org = Org();
  TGameSummariesReport report(16, 1, org, true);
  ASSERT_EQ(report.GamesShown(), Season().gamesPlayed);
  EXPECT_FALSE(report.CutShort());
  auto* heading = dynamic_cast<TReportText*>(report.At(0));
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->Text(), std::to_string(Season().gamesPlayed) + " Games Played");
  // The rows carry the team's name and not its id, so the sums are kept by name.
  std::map<std::string, int> runs, hits;
  for (int i = 2; i < report.Count(); ++i) {
    auto* table = dynamic_cast<TReportTable*>(report.At(i));
    ASSERT_NE(table, nullptr);
    // Items 0 and 1 come before the games, and each table from item 2 on is one game. The two team
    // rows end the table, after one leading row in the first table and two in the later ones.
    const int first = i == 2 ? 1 : 2;
    ASSERT_EQ(table->RowSourceCount(), first + 2);
    for (int r = first; r < first + 2; ++r) {
      const std::string team(SeasonField(table->RowSource(r), 463).TextValue());
      runs[team] += std::atoi(SeasonField(table->RowSource(r), 403).DisplayText().c_str());
      hits[team] += std::atoi(SeasonField(table->RowSource(r), 404).DisplayText().c_str());
    }
  }
  int teams = 0;
  for (const std::int16_t id : org->TeamIds()) {
    const test::TBoxTally& t = Season().teams.at(id);
    // A team that has not played appears in no row, so there is no sum to look up.
    if (t.games == 0) continue;
    const std::string name = org->TeamById(id)->NameString(1);
    ASSERT_TRUE(runs.count(name)) << name;
    EXPECT_EQ(runs[name], t.runs) << name;
    EXPECT_EQ(hits[name], t.hits) << name;
    ++teams;
  }
  // Guards against a season in which the loop skips so many teams that it proves little.
  EXPECT_GT(teams, 20);
  // A team: its own games only.
  TTeam* team = org->TeamById(org->TeamIds().front());
  TGameSummariesReport mine(16, 1, team, true);
  EXPECT_EQ(mine.GamesShown(), Season().teams.at(team->Id()).games);
}

class GameSummariesWithoutGamesTest : public test::PlayedSeasonTest {
 protected:
  int Games() const override { return 0; }
};

TEST_F(GameSummariesWithoutGamesTest, NoGamesPlayedSaysSo) {
  TGameSummariesReport report(16, 1, Org(), true);
  EXPECT_EQ(report.GamesShown(), 0);
  // The two leading items stay, and no game table follows them.
  ASSERT_EQ(report.Count(), 2);
  EXPECT_EQ(dynamic_cast<TReportText*>(report.At(0))->Text(), "0 Games Played");
}

}  // namespace
}  // namespace kt
