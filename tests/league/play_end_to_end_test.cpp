// The league program and the game program as separate processes on a small
// generated season: corva started offscreen with "--play-days", which
// starts moxal, which plays the days' games over DDE. Afterwards the files
// are read again and checked against the boxscores kept: statuses, won-lost
// records and the team statistics. Then the same with corva killed in the
// middle of a day and started again, with a damaged file under the game
// program, and runs that find nothing to play.

#include <signal.h>

#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/organization.h"
#include "season/boxscore.h"
#include "season/game.h"
#include "season/manager_file.h"
#include "season/schedule.h"
#include "season/schedule_game_list.h"
#include "tests/league/corva_process.h"
#include "tests/league/playable_league.h"
#include "tests/support/dde_dir_test.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

class PlayEndToEndTest : public test::CorvaProcessTest {};

TEST_F(PlayEndToEndTest, ThreeDaysPlayedAutomaticallyAddUp) {
  Reload();
  StartCorva(3);
  FinishCorva();
  ExpectSeasonMatchesBoxscores(3);
}

// The game program meets a damaged statistics file of the data disk: it says
// which file and ends with an error, and the league program, playing days
// without a user, says that the game program ended abnormally and ends with
// an error too.
TEST_F(PlayEndToEndTest, GameProgramEndingOnADamagedFileEndsThePlayWithAnError) {
  Reload();
  fs::path nstat;
  for (const auto& e : fs::recursive_directory_iterator(dir() / "install"))
    if (e.path().filename() == "NSTAT.DAT") nstat = e.path();
  ASSERT_FALSE(nstat.empty());
  fs::resize_file(nstat, 40);  // one record and a piece of the next
  StartCorva(1);
  ASSERT_TRUE(test::WaitFor([&] { return corva_.state() == QProcess::NotRunning; }, 120000));
  const std::string output = corva_.readAll().toStdString();
  EXPECT_EQ(corva_.exitStatus(), QProcess::NormalExit) << output;
  EXPECT_NE(corva_.exitCode(), 0) << output;
  EXPECT_NE(output.find("moxal: System Error !: File Error : \""), std::string::npos) << output;
  EXPECT_NE(output.find("NSTAT.DAT\"\nErrCode="), std::string::npos) << output;
  EXPECT_NE(output.find("corva: the game program ended abnormally (exit code 4)"), std::string::npos) << output;
  EXPECT_EQ(FinalGamesOnDisk(), 0);
}

// Six games a day, so that the kill comes while the day is still being played.
class PlayKilledTest : public PlayEndToEndTest {
 protected:
  PlayKilledTest() { teams_ = 12; }
};

TEST_F(PlayKilledTest, KilledInTheMiddleOfADayLosesNoGameAndCountsNoneTwice) {
  Reload();
  StartCorva(1);
  // Kill as soon as the first boxscore of the day is written.
  ASSERT_TRUE(test::WaitFor([&] { return FinalGamesOnDisk() >= 1; }, 60000));
  ::kill(static_cast<pid_t>(corva_.processId()), SIGKILL);
  ASSERT_TRUE(corva_.waitForFinished(5000));
  EXPECT_LT(FinalGamesOnDisk(), 6) << "killed after the day was over";
  // The game program, left alone, ends on its own; a new run plays on.
  StartCorva(1);
  FinishCorva();
  ExpectSeasonMatchesBoxscores(1);
}

// One team played by hand: Play Manual Game (at start-up) starts the game
// program in its manual mode, which plays that team's game of the day and
// ends; the day's automatic game stays for automatic play.
TEST_F(PlayEndToEndTest, PlayManualGamePlaysTheDaysManualGame) {
  TSchedule& s = *Org()->Schedule();
  const int day = s.CurrentDay();
  std::unique_ptr<TGameList> games = s.GamesOfDay(day, 1u << gsUnplayed, 0xFF);
  ASSERT_EQ(games->Count(), 2);
  const TGameListItem manual = *games->At(0), automatic = *games->At(1);
  ASSERT_NO_FATAL_FAILURE(test::PlayTeamManually(*Org(), manual.visitorId));
  ASSERT_EQ(s.PlayMode(manual.homeId, day, manual.gameOfDay), 1);
  ASSERT_EQ(s.PlayMode(automatic.homeId, day, automatic.gameOfDay), 2);
  Org()->DataDisk()->SaveChanges();
  Reload();
  StartCorvaWith({"--play-manual"});
  std::string output;
  ASSERT_EQ(CorvaEnded(output), 0) << output;
  EXPECT_NE(output.find("(day " + std::to_string(day) + ", game 1)"), std::string::npos) << output;

  Reload();
  TSchedule& after = *Org()->Schedule();
  EXPECT_EQ(after.CurrentDay(), day);
  EXPECT_TRUE(IsFinalStatus(after.GameStatus(manual.homeId, day, manual.gameOfDay)));
  const TGameResult* result = after.GameResult(manual.homeId, day, manual.gameOfDay);
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->Applied());
  EXPECT_NE(after.LoadBoxscore(manual.homeId, day, manual.gameOfDay), nullptr);
  EXPECT_EQ(after.GameStatus(automatic.homeId, day, automatic.gameOfDay), gsUnplayed);
  EXPECT_EQ(FinalGamesOnDisk(), 1);

  // A second run finds no manual game left: it says so and ends with 1.
  Reload();
  StartCorvaWith({"--play-manual"});
  EXPECT_EQ(CorvaEnded(output), 1) << output;
  EXPECT_NE(output.find("has no manual games left to play"), std::string::npos) << output;
}

// The day's last final kept, and corva killed in the save before the day
// moved on: the next run moves it on at start and plays on.
TEST_F(PlayEndToEndTest, DayLeftCompleteMovesOnAtStartAndPlayGoesOn) {
  test::FinishCurrentDay(*Org());
  if (HasFatalFailure()) return;
  Org()->DataDisk()->SaveChanges();
  ASSERT_GT(Org()->Schedule()->OpenGameCount(), 0);
  Reload();
  StartCorva(1);
  FinishCorva();
  ExpectSeasonMatchesBoxscores(2);
}

// Nothing to play on the current day: corva ends at once, says why and
// answers 1, without the game program.
struct NothingToPlayCase {
  const char* name;
  std::function<void(TOrganization&)> make;
  const char* line;
};

class NothingToPlayTest : public test::CorvaProcessTest, public ::testing::WithParamInterface<NothingToPlayCase> {};

TEST_P(NothingToPlayTest, EndsAtOnceSayingWhy) {
  TOrganization& org = *Org();
  GetParam().make(org);
  if (HasFatalFailure()) return;
  org.DataDisk()->SaveChanges();
  const int day = org.Schedule()->CurrentDay();
  const int boxscores = FinalGamesOnDisk();
  Reload();
  StartCorva(2);
  std::string output;
  EXPECT_EQ(CorvaEnded(output), 1) << output;
  EXPECT_NE(output.find(GetParam().line), std::string::npos) << output;
  EXPECT_EQ(FinalGamesOnDisk(), boxscores);
  Reload();
  EXPECT_EQ(Org()->Schedule()->CurrentDay(), day);
}

const NothingToPlayCase kNothingToPlay[] = {
    {"SeasonOver",
     [](TOrganization& org) {
       TSchedule& s = *org.Schedule();
       for (int days = 0; s.OpenGameCount() > 0 && days < 400; ++days) {
         test::FinishCurrentDay(org);
         if (::testing::Test::HasFatalFailure()) return;
         s.NextDay();
       }
       ASSERT_EQ(s.OpenGameCount(), 0);
     },
     "The season is over"},
    {"DayWithoutAutomaticGames",
     [](TOrganization& org) {
       // No team has a computer manager: every game is played by hand.
       for (const std::int16_t id : org.TeamIds()) org.Schedule()->SetTeamLists(id, nullptr, nullptr, nullptr, nullptr);
       ASSERT_GT(org.Schedule()->CountGamesOfDay(org.Schedule()->CurrentDay(), 2, 2), 0);
     },
     "has no automatic games left to play"},
};

INSTANTIATE_TEST_SUITE_P(Cases, NothingToPlayTest, ::testing::ValuesIn(kNothingToPlay),
                         [](const ::testing::TestParamInfo<NothingToPlayCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kt
