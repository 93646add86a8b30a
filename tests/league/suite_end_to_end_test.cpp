// The road of a season from the league program to the statistics program:
// a generated disk installed, corva (which starts moxal) run as a process
// for at least ten days and killed once in the middle of a day, then the
// standings and the batting leaders of the statistics program's report
// documents checked against sums worked from the boxscore files.

#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "data/organization.h"
#include "data/player.h"
#include "data/standings_list.h"
#include "data/team.h"
#include "season/boxscore.h"
#include "season/schedule.h"
#include "stats/model/leader_list.h"
#include "stats/model/leader_report.h"
#include "stats/model/shared_player_row.h"
#include "stats/model/standings_report.h"
#include "tests/league/corva_process.h"
#include "tests/stats/report_test_util.h"
#include "tests/support/dde_dir_test.h"

namespace kt {
namespace {

// Four games a day.
class SuiteEndToEndTest : public test::CorvaProcessTest {
 protected:
  SuiteEndToEndTest() { teams_ = 8; }
};

struct TeamSums {
  int wins = 0, losses = 0;
};
struct PlayerSums {
  int runs = 0, hits = 0;
};

TEST_F(SuiteEndToEndTest, TenDaysWithAKillShowTheBoxscoreSumsInStandingsAndLeaders) {
  constexpr int kDays = 10;
  Reload();
  StartCorva(kDays + 2);
  // Kill in the sixth day, after its first game is over.
  ASSERT_TRUE(test::WaitFor([&] { return FinalGamesOnDisk() >= 5 * 4 + 1; }, 60000));
  ::kill(static_cast<pid_t>(corva_.processId()), SIGKILL);
  ASSERT_TRUE(corva_.waitForFinished(5000));
  Reload();
  ASSERT_NE(Org(), nullptr);
  const int dayAtKill = Org()->Schedule()->CurrentDay();
  ASSERT_LT(dayAtKill, kDays);
  Reload();
  StartCorva(kDays - dayAtKill);
  FinishCorva();

  std::map<std::int16_t, TeamSums> teams;
  std::map<std::uint16_t, PlayerSums> players;
  ExpectSeasonMatchesBoxscores(kDays, [&](const TBoxscore& box) {
    const int vr = box.TeamLineOf(1)->Runs(), hr = box.TeamLineOf(2)->Runs();
    ++(vr > hr ? teams[box.TeamOf(1)].wins : teams[box.TeamOf(2)].wins);
    ++(vr > hr ? teams[box.TeamOf(2)].losses : teams[box.TeamOf(1)].losses);
    for (int side = 1; side <= 2; ++side) {
      // A player's counters are his totals in the game so far: his
      // largest are his game's.
      std::map<std::uint16_t, PlayerSums> game;
      for (const TLineRef& ref : box.Side(side)->Order()) {
        const TPlayerLine* line = ref.Line();
        if (line == nullptr) continue;
        const TPlayerLineRec& rec = line->Rec();
        PlayerSums& g = game[ref.PlayerNumber()];
        g.runs = std::max<int>(g.runs, rec.At(TPlayerLineRec::kRuns));
        g.hits = std::max<int>(g.hits, rec.At(TPlayerLineRec::kSingles) + rec.At(TPlayerLineRec::kDoubles) +
                                           rec.At(TPlayerLineRec::kTriples) + rec.At(TPlayerLineRec::kHomeRuns));
      }
      for (const auto& [number, g] : game) {
        players[number].runs += g.runs;
        players[number].hits += g.hits;
      }
    }
  });
  ASSERT_FALSE(HasFailure());
  TOrganization* org = Org();
  ASSERT_NE(org, nullptr);

  // Standings: won 385, lost 386 of every team row.
  TStandingsReport standings(1, 1, org, true);
  int teamRows = 0;
  const auto rows = test::EntryRows(standings);
  ASSERT_EQ(rows.size(), standings.KeptEntries().size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const TStandingsEntry& entry = *standings.KeptEntries()[k];
    TTeam* team = StandingsEntryTeam(entry);
    if (team == nullptr || StandingsEntryKind(entry) != ntTeam) continue;
    SCOPED_TRACE(team->NameString(1));
    auto [table, r] = rows[k];
    EXPECT_EQ(test::SeasonField(table->RowSource(r), 385).IntValue(), teams[team->Id()].wins);
    EXPECT_EQ(test::SeasonField(table->RowSource(r), 386).IntValue(), teams[team->Id()].losses);
    ++teamRows;
  }
  EXPECT_EQ(teamRows, teams_);

  // Batting leaders: runs (category 7) and hits (category 9), each leader's
  // value his sum, the first the largest of all.
  TBattingLeadersReport leaders(9, 1, org, true);
  struct Category {
    int index;
    int PlayerSums::*sum;
  };
  for (const Category c : {Category{6, &PlayerSums::runs}, Category{8, &PlayerSums::hits}}) {
    SCOPED_TRACE("category " + std::to_string(c.index + 1));
    const TLeaderList& list = leaders.Leaders(c.index);
    ASSERT_GT(list.Count(), 0);
    int most = 0;
    for (const auto& [number, p] : players) most = std::max(most, p.*c.sum);
    EXPECT_EQ(list.ValueOf(0).IntValue(), most);
    for (int i = 0; i < list.Count(); ++i) {
      auto* row = static_cast<TSharedPlayerRow*>(list.Rows().At(i));
      ASSERT_NE(row->Player(), nullptr);
      EXPECT_EQ(list.ValueOf(i).IntValue(), players[row->Player()->Number()].*c.sum)
          << row->Player()->Number();
    }
  }
}

}  // namespace
}  // namespace kt
