// The league program and the game program as separate processes on a small
// generated season: corva started offscreen with "--play-days", which
// starts moxal, which plays the days' games over DDE. Afterwards the files
// are read again and checked against the boxscores kept: statuses, won-lost
// records and the team statistics. Then the same with corva killed in the
// middle of a day and started again, and with a damaged file under the
// game program.

#include <signal.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/league/corva_process.h"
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

}  // namespace
}  // namespace kt
