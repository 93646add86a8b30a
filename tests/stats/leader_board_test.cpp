// Custom leader boards over a played season for a table of (statistic,
// order, top count) cases: the rows listed and the ties at the cut against
// a count worked over every player or team, the headings, and statistics a
// row has no value for.

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "data/organization.h"
#include "data/player_collection.h"
#include "data/team.h"
#include "framework/report/report_table.h"
#include "framework/stats/field_attributes.h"
#include "season/player_totals.h"
#include "stats/model/leader_board.h"
#include "stats/model/leader_list.h"
#include "stats/model/shared_player_row.h"
#include "stats/model/team_stat_row.h"
#include "tests/stats/played_season.h"

namespace kt {
namespace {

// One leader board to build. The same row also drives the expected result, so a field changed here
// moves both sides of the comparison. An order of 1 ranks the largest value first and 0 the
// smallest, and top must be at least 1 because the test reads values[top - 1].
struct BoardCase {
  const char* name;
  bool teams;
  std::uint8_t category;
  std::uint16_t position;
  std::uint16_t statistic;
  std::uint8_t order;
  std::uint16_t top;
};

class LeaderBoardTest : public test::PlayedSeasonTest,
                        public ::testing::WithParamInterface<BoardCase> {
 protected:
  // Every qualifying player's or team's value, worked one by one.
  std::vector<TFieldValue> AllValues(const BoardCase& c) {
    // Teams go through no qualification, so each team id yields one value. Players are dropped
    // when they have no record of the category's kind or fall short of the playing time the
    // statistic asks for.
    std::vector<TFieldValue> values;
    TOrganization* org = Org();
    const TFieldRequest request(sdSeason, c.statistic);
    if (c.teams) {
      for (const std::int16_t id : org->TeamIds()) {
        const bool fielding = c.category == lcFielding;
        // The flags pick which records are gathered: batting for categories up to lcBaserunning
        // and for lcTeam, fielding through the position mask, pitching for lcPitching to lcRelief.
        // The range tests depend on the numeric order of the lc constants, so a constant inserted
        // between them changes what is loaded.
        auto totals = std::make_unique<TTeamTotals>(org->TeamById(id), true,
                                                    c.category <= lcBaserunning || c.category == lcTeam,
                                                    fielding ? BoardPositionMask(c.position) : 0,
                                                    c.category >= lcPitching && c.category <= lcRelief ? prAnyRole : prNoRole,
                                                    c.category >= lcPitching && c.category <= lcRelief, false);
        TTeamRowRef row(new TTeamStatRow(sdSeason, 0, 0.0, std::move(totals), tlTeam, true));
        TFieldValue v;
        row->GetField(v, request);
        values.push_back(v);
      }
      return values;
    }
    for (const TPlayer* player : *org->Players()) {
      const bool pitching = c.category >= lcPitching && c.category <= lcRelief;
      const bool fielding = c.category == lcFielding;
      auto totals = std::make_unique<TPlayerTotals>(player, org, c.category <= lcBaserunning,
                                                    fielding ? BoardPositionMask(c.position) : 0,
                                                    pitching ? prAnyRole : prNoRole, pitching, false);
      // The loaded flag has to be the one for the kind requested above, since the constructor was
      // asked for a single kind. A pitcher without batting records is thus skipped on a batting
      // board and not counted as a zero.
      const bool loaded = pitching ? totals->pitchingLoaded
                                   : fielding ? totals->defenseLoaded : totals->offenseLoaded;
      if (!loaded) continue;
      std::unique_ptr<TNodeList> teams = org->TeamsOfPlayer(player);
      // Qualification is measured against the games of the first team in the player's list, or of
      // a null team when he has none.
      const TTeam* team = teams && teams->Count() ? static_cast<TTeam*>(teams->At(0)) : nullptr;
      auto* row = new TSharedPlayerRow(std::move(totals), 0.0);
      // The row is reference counted, so this AddRef is paired with the Release at the end of the
      // loop. The value is pushed into the vector before that Release.
      row->AddRef();
      // Board positions run one behind fielding positions: 5 becomes 6, shortstop. The combined
      // outfield choice, 9, has no single position and qualifies as 7, the first of the three that
      // its mask covers.
      const int position = fielding ? (c.position == 9 ? 7 : c.position + 1) : 0;
      if (row->Qualifies(c.statistic, TeamGamesPlayed(team), position)) {
        TFieldValue v;
        row->GetField(v, request);
        values.push_back(v);
      }
      row->Release();
    }
    return values;
  }
};

TEST_P(LeaderBoardTest, ListsTheTopAndLeavesOutTiesAtTheCut) {
  const BoardCase& c = GetParam();
  TLeaderBoardParams params;
  params.teams = c.teams;
  params.category = c.category;
  params.position = c.position;
  params.statistic = c.statistic;
  params.order = c.order;
  params.topCount = c.top;
  // Report type 18 goes with team boards and 17 with player boards, so it has to agree with
  // params.teams.
  TLeaderBoard board(c.teams ? 18 : 17, 1, Org(), true, params);

  std::vector<TFieldValue> values = AllValues(c);
  // Best first in the board's direction.
  std::stable_sort(values.begin(), values.end(), [&](const TFieldValue& a, const TFieldValue& b) {
    // Equal values yield false in both directions, which the sort needs for a valid ordering.
    const int order = a.CompareValues(b);
    return c.order == 1 ? order > 0 : order < 0;
  });
  // When the values fit within the top count, all are listed and there is no tie line.
  int listed = static_cast<int>(values.size()), tied = 0;
  if (static_cast<int>(values.size()) > c.top) {
    const TFieldValue& cut = values[c.top - 1];
    // A tie matters when it straddles the cut, that is, when the first value outside equals the
    // last one inside. The whole group is then left out: with a top of 3 and values 9, 4, 4, 4 the
    // cut is 4, one row is listed and three are tied.
    if (values[c.top].CompareValues(cut) == 0) {
      listed = 0;
      tied = 0;
      for (const TFieldValue& v : values) {
        // The tied group can begin well above the cut, so it is counted over all values and not
        // just from the cut down.
        const int order = v.CompareValues(cut);
        if (order == 0) ++tied;
        else if (c.order == 1 ? order > 0 : order < 0) ++listed;
      }
    } else {
      listed = c.top;
    }
  }
  const TLeaderList& leaders = board.Leaders();
  EXPECT_EQ(leaders.Count(), listed);
  EXPECT_EQ(leaders.Tied(), tied);
  for (int i = 0; i < leaders.Count(); ++i) {
    // The rows listed are a prefix of the sorted values, because whatever beats the cut sorts
    // before it. Values are compared and not players, since two players with the same value may
    // come in either order.
    const TFieldValue& expected = values[static_cast<std::size_t>(i)];
    if (expected.status == vsEmpty) {
      // No value for the row: an empty cell, never equal to another.
      EXPECT_EQ(leaders.ValueOf(i).status, vsEmpty);
      EXPECT_EQ(leaders.ValueOf(i).DisplayText(), "");
    } else {
      EXPECT_EQ(leaders.ValueOf(i).CompareValues(expected), 0) << i;
    }
  }
  EXPECT_EQ(board.Count(), tied ? 3 : 2);  // heading, table, tie line
  EXPECT_NE(board.GetTitle(255).find(" Leaders"), std::string::npos);
}

// Both orders occur for players and for teams. The top of 1000 is there for the path where the
// values do not reach the cut, and position 9 for the mask of several positions.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeaderBoardTest,
    ::testing::Values(
        BoardCase{"HomeRunsTop5", false, lcBatting, 0, 8, 1, 5},
        BoardCase{"HitsTop10", false, lcBatting, 0, 4, 1, 10},
        BoardCase{"FewestStrikeoutsTop7", false, lcBatting, 0, 10, 0, 7},
        BoardCase{"AverageTop1", false, lcBatting, 0, 26, 1, 1},
        BoardCase{"StolenBasesTop3", false, lcBaserunning, 0, 49, 1, 3},
        BoardCase{"LowestEraTop3", false, lcPitching, 0, 124, 0, 3},
        BoardCase{"SavesTop2", false, lcRelief, 0, 146, 1, 2},
        BoardCase{"WinsTop1000", false, lcPitching, 0, 97, 1, 1000},
        BoardCase{"RangeAtShortstopTop4", false, lcFielding, 5, 83, 1, 4},
        BoardCase{"OutfieldPutOutsTop6", false, lcFielding, 9, 69, 1, 6},
        // Team games have no value for a player: every row is empty and equal.
        BoardCase{"TeamGamesForPlayers", false, lcBatting, 0, 257, 1, 5},
        BoardCase{"TeamRunsTop5", true, lcBatting, 0, 5, 1, 5},
        BoardCase{"TeamLowestEraTop3", true, lcPitching, 0, 124, 0, 3},
        BoardCase{"TeamGamesTop4", true, lcTeam, 0, 257, 1, 4},
        BoardCase{"TeamDoublePlaysTop2", true, lcTeam, 0, 259, 0, 2}),
    [](const ::testing::TestParamInfo<BoardCase>& info) { return info.param.name; });

class LeaderBoardHeadingTest : public test::PlayedSeasonTest {};

// The parameters carry over from board to board until p is reset, so each step sets just what
// differs from the one before.
TEST_F(LeaderBoardHeadingTest, WordsPositionsCompanionsAndOutOfRangeChoices) {
  TLeaderBoardParams p;
  p.statistic = 10;
  p.order = 0;
  TLeaderBoard fewest(17, 1, Org(), true, p);
  EXPECT_EQ(fewest.Heading(), "   Fewest Strikeouts   ");
  p.category = lcFielding;
  p.position = 9;
  p.statistic = 81;
  p.order = 1;
  TLeaderBoard outfield(17, 1, Org(), true, p);
  EXPECT_EQ(outfield.Heading(), "   Most Fielding Average in the Outfield   ");
  // Board position n maps to bit n + 1, so 0 gives 2. The outfield sets bits 7, 8 and 9: 128 + 256
  // + 512 = 896.
  EXPECT_EQ(BoardPositionMask(9), 896);
  EXPECT_EQ(BoardPositionMask(0), 2);
  // Team board: games companions become team games.
  p = TLeaderBoardParams{};
  p.teams = 1;
  p.statistic = 2;  // GS, companion G
  TLeaderBoard teams(18, 1, Org(), true, p);
  // The expectation follows the catalogue: a companion of 17 stays as it is, and any other must
  // have been replaced by 257, the team games field.
  EXPECT_EQ(teams.Companion(), FieldAttributes(2).Companion() == 17 ? 17 : 257);
  p.statistic = 110;  // SO pitching: companion IP
  p.category = lcPitching;
  TLeaderBoard pitching(18, 1, Org(), true, p);
  EXPECT_EQ(pitching.Companion(), 101);
  // A player board in the Team category lists nobody.
  p = TLeaderBoardParams{};
  p.category = lcTeam;
  p.statistic = 85;
  TLeaderBoard none(17, 1, Org(), true, p);
  EXPECT_EQ(none.Leaders().Count(), 0);
  // Stored choices out of range: no crash, nothing listed.
  p = TLeaderBoardParams{};
  p.category = lcFielding;
  p.position = 40;
  p.statistic = 999;
  p.topCount = 0;
  TLeaderBoard broken(17, 1, Org(), true, p);
  EXPECT_EQ(broken.Leaders().Count(), 0);
  // The position, statistic and top count from the previous board are still out of range here.
  p.category = 77;
  TLeaderBoard unknown(18, 1, Org(), true, p);
  EXPECT_EQ(unknown.Leaders().Count(), 0);
}

// The board's columns after the name, team and league: the statistic, then
// its companion only when the catalogue names one; the rows are sorted on
// the statistic, the companion (when there is one) and the name.
struct CompanionCase {
  // Companion is the expected field id, with 0 standing for none, and that 0 must not turn up as a
  // column of its own.
  const char* name;
  bool teams;
  std::uint8_t category;
  std::uint16_t position;
  std::uint16_t statistic;
  std::uint16_t companion;  // 0: none
};

class LeaderBoardCompanionTest : public test::PlayedSeasonTest,
                                 public ::testing::WithParamInterface<CompanionCase> {};

TEST_P(LeaderBoardCompanionTest, CompanionColumnOnlyWhenTheStatisticHasOne) {
  const CompanionCase& c = GetParam();
  TLeaderBoardParams p;
  p.teams = c.teams;
  p.category = c.category;
  p.position = c.position;
  p.statistic = c.statistic;
  p.order = 1;
  p.topCount = 5;
  TLeaderBoard board(c.teams ? 18 : 17, 1, Org(), true, p);
  EXPECT_EQ(board.Companion(), c.companion);
  auto* table = dynamic_cast<TReportTable*>(board.At(1));
  ASSERT_NE(table, nullptr);
  std::vector<int> fields;
  for (int k = 0; k < table->RequestCount(); ++k) fields.push_back(table->Request(k).fieldId);
  ASSERT_GE(fields.size(), 2u);
  // A statistic that is not found gives the size of the vector, which the next assertion catches
  // before the iterator arithmetic below.
  const std::size_t statAt = std::find(fields.begin(), fields.end(), c.statistic) - fields.begin();
  ASSERT_LT(statAt, fields.size());
  std::vector<int> after(fields.begin() + static_cast<std::ptrdiff_t>(statAt) + 1, fields.end());
  // Comparing everything to the right of the statistic catches a surplus column as well as a
  // missing one: field 8 must be followed by exactly 17, field 28 by nothing.
  EXPECT_EQ(after, c.companion ? std::vector<int>{c.companion} : std::vector<int>{});
  EXPECT_EQ(std::count(fields.begin(), fields.end(), 0), 0);
  EXPECT_EQ(table->ColumnCount(), table->RequestCount());

  const TStatSortedCollection& rows = board.Leaders().Rows();
  // Sort keys hold column indexes, so they are turned into field ids before comparing. Field 463,
  // the name, comes last and settles what the statistic and companion leave equal.
  std::vector<int> sortedOn;
  for (const TSortKey& key : rows.Keys())
    sortedOn.push_back(rows.Columns()[static_cast<std::size_t>(key.column)].fieldId);
  const std::vector<int> expected =
      c.companion ? std::vector<int>{c.statistic, c.companion, 463}
                  : std::vector<int>{c.statistic, 463};
  EXPECT_EQ(sortedOn, expected);
  EXPECT_GT(rows.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeaderBoardCompanionTest,
    ::testing::Values(CompanionCase{"OnBasePercentage", false, lcBatting, 0, 27, 0},
                      CompanionCase{"Slugging", false, lcBatting, 0, 28, 0},
                      CompanionCase{"TotalAverage", false, lcBatting, 0, 32, 0},
                      CompanionCase{"RangeAtShortstop", false, lcFielding, 5, 83, 0},
                      CompanionCase{"RangeInCenterField", false, lcFielding, 7, 83, 0},
                      CompanionCase{"TeamDefensiveEfficiency", true, lcTeam, 0, 85, 0},
                      CompanionCase{"TeamSlugging", true, lcBatting, 0, 28, 0},
                      CompanionCase{"HomeRunsWithPlateAppearances", false, lcBatting, 0, 8, 17},
                      CompanionCase{"TeamStrikeoutsWithInnings", true, lcPitching, 0, 110, 101}),
    [](const ::testing::TestParamInfo<CompanionCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kt
