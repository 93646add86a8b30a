// The game program's whole conversation with a game server in this process:
// listing, claiming, authorizing, running and final scores with boxscores,
// refusals, games handed back, unscheduled games, and the program itself.

#include <QProcess>
#include <QProcessEnvironment>

#include <cstdlib>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/league.h"
#include "data/lineup.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/player_list.h"
#include "data/team.h"
#include "season/apply_game.h"
#include "season/schedule.h"
#include "season/stat_files.h"
#include "tests/support/disk_fixture.h"
#include "tests/support/dde_dir_test.h"
#include "tests/support/temp_dir.h"
#include "tools/moxal/boxscore_check.h"
#include "tools/moxal/game_exchange.h"
#include "tools/moxal/moxal_client.h"
#include "tools/moxal/moxal_unit.h"
#include "tools/moxal/tests/sample_teams.h"
#include "tools/moxal/tests/test_game_server.h"

namespace kt::moxal {
namespace {

using test::TTestGameServer;

using kt::test::WaitFor;

// Sets up a data disk with five teams, serves its organization from a test server and lets the
// client play against it. Tests add games to the schedule, call RunClient, and then look at both
// ends: the client's exit code, counts and messages, and what the server received and the schedule
// now holds.
class ConversationTest : public kt::test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    // Set before the server is made. The last test hands the same directory to a separate process,
    // which is how that process and this server meet.
    setenv("KT_DDE_DIR", (dir() / "dde").c_str(), 1);
    MoxalUnitInit();
    // What the league program's server needs besides.
    StatFilesUnitInit();
    ApplyGameUnitInit();
    disk_ = std::make_unique<kt::test::DiskFixture>(dir() / "install", "S94", 94, "1994 Sample", 1994);
    std::vector<kt::test::FixturePlayer> players;
    // A player without a pitching record is written with none, not with a record of zeros.
    for (const TSamplePlayer& p : test::SampleSeason().players)
      players.push_back({p.rec, p.batting, p.hasPitching ? std::optional<TPStatRec>(p.pitching) : std::nullopt});
    disk_->WritePlayers(players);
    TDataDisk& disk = *DataDisks()->Search(94);
    org_ = disk.NewOrganization("Test League", "TL");
    ASSERT_NE(org_, nullptr);
    TLeague* league = org_->AddLeague("League", "", "LG");
    // Teams 1..4 of the sample season with their rosters; a fifth of five players.
    for (int k = 1; k <= 5; ++k) {
      const TSampleTeam& source = test::SampleSeason().teams.at(k - 1);
      TTeam* team = org_->AddTeam(league, source.source.nickname, source.source.city, "");
      int added = 0;
      // Zero entries are empty roster places. Team 5 stops at five players, four short of a game,
      // which the handed-back test relies on.
      for (std::uint16_t n : source.source.roster)
        if (n != 0 && (k < 5 || added < 5)) {
          team->AddPlayer(disk.PlayerByNumber(n));
          ++added;
        }
      teams_.push_back(team);
    }
    TScheduleSettings settings = TScheduleSettings::Defaults();
    settings.SetStartDate(TDate{1, 4, 1994});
    settings.SetSeasonLength(10);
    org_->Schedule()->ApplySettings(settings);
    // The separate process of the last test can see the organization and its teams only through
    // the disk's files, so they are saved before any test body runs.
    disk.SaveChanges();
    server_ = std::make_unique<TTestGameServer>(*org_);
    ASSERT_TRUE(server_->Instance().Id() != 0);
    options_.seed = 5;
    options_.waitStep = 50;
    // The refused-game test lasts until the client gives up waiting, so a larger limit makes it
    // slower.
    options_.waitLimit = 300;
  }

  void TearDown() override {
    // The server was built on an organization of this disk, so it goes before the disk does.
    server_.reset();
    disk_.reset();
    unsetenv("KT_DDE_DIR");
    TempDirTest::TearDown();
  }

  // Teams count from 1 here, so Id(1) is teams_[0]. A number outside 1..5 makes at() throw.
  std::int16_t Id(int k) const { return teams_.at(static_cast<std::size_t>(k - 1))->Id(); }
  TSchedule& Schedule() { return *org_->Schedule(); }

  // Each run has a new client, so the three counts describe the latest run alone, while log_ and
  // err_ gather the text of all runs in a test.
  int RunClient() {
    TMoxalClient client(server_->Instance(), source_, options_, log_, err_);
    const int code = client.Run();
    played_ = client.Played();
    refused_ = client.Refused();
    handedBack_ = client.HandedBack();
    return code;
  }

  // Lists both rosters in full, because the checker complains about a served player without a line
  // as well as a line for a player not served. Index 0 is the visitor, 1 the home team.
  TBoxscoreExpectation Expect(std::int16_t visitor, std::int16_t home) {
    TBoxscoreExpectation e;
    e.visitorId = visitor;
    e.homeId = home;
    for (int s = 0; s < 2; ++s) {
      TTeam* team = org_->TeamById(s == 0 ? visitor : home);
      for (std::uint16_t n : *team->Roster())
        if (n != 0) e.served[s].push_back(n);
    }
    return e;
  }

  std::unique_ptr<kt::test::DiskFixture> disk_;
  // Belongs to the disk, as do the teams below; neither is to be used once TearDown has dropped
  // disk_.
  TOrganization* org_ = nullptr;
  std::vector<TTeam*> teams_;
  std::unique_ptr<TTestGameServer> server_;
  TDataDiskTeamSource source_;
  TMoxalOptions options_;
  std::ostringstream log_, err_;
  int played_ = 0, refused_ = 0, handedBack_ = 0;
};

// AddGame takes the day, then the home team, then the visitor: team 1 visits 2 and team 3 visits 4
// on day 0, and team 2 visits 1 on day 1.
TEST_F(ConversationTest, PlaysTheScheduleDayByDayUntilNothingIsLeft) {
  ASSERT_TRUE(Schedule().AddGame(0, Id(2), Id(1), gkNight));
  ASSERT_TRUE(Schedule().AddGame(0, Id(4), Id(3), gkDay));
  ASSERT_TRUE(Schedule().AddGame(1, Id(1), Id(2), gkNight));
  // Team 1 is served its lineup against right-handed starters.
  auto lineup = std::make_unique<TLineup>("vs RHP DH");
  const TSimTeam served = test::SampleTeam(1, kLineupVsRightDh);
  // Lineup slots count from 1 and the served array from 0, hence s - 1.
  for (int s = 1; s <= kLineupSlots; ++s)
    lineup->SetSlot(s, (*served.lineup)[s - 1].player, (*served.lineup)[s - 1].position);
  server_->SetLineup(Id(1), std::move(lineup));

  EXPECT_EQ(RunClient(), kExitDone) << err_.str();
  EXPECT_EQ(played_, 3);
  EXPECT_TRUE(err_.str().empty()) << err_.str();
  EXPECT_NE(log_.str().find("Sent none"), std::string::npos) << log_.str();
  EXPECT_TRUE(server_->Problems().empty()) << server_->Problems().front();

  int finals = 0;
  // The scores stand in the order they arrived, running and final ones mixed. The checks on the
  // neighbour below depend on that order.
  for (std::size_t i = 0; i < server_->Scores().size(); ++i) {
    const test::TReceivedScore& score = server_->Scores()[i];
    if (!score.final) {
      EXPECT_EQ(score.result.Status(), gsInProgress);
      continue;
    }
    ++finals;
    SCOPED_TRACE("final " + std::to_string(finals));
    // A final needs a score before it, and this also keeps i - 1 from wrapping round at index 0.
    ASSERT_GT(i, 0u);
    EXPECT_FALSE(server_->Scores()[i - 1].final) << "running scores come before the final";
    EXPECT_EQ(score.result.Status(), gsRegulation);
    const TGameListItem* item = nullptr;
    (void)item;
    // The score names the home team, and here that settles the visitor: home 2 had team 1, home 4
    // had team 3, and home 1 had team 2.
    const std::int16_t visitor = score.homeId == Id(2) ? Id(1) : score.homeId == Id(4) ? Id(3) : Id(2);
    const std::vector<std::string> problems =
        CheckBoxscoreStream(score.boxscore, score.result, Expect(visitor, score.homeId));
    // The message is put together only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(Schedule().GameStatus(score.homeId, score.day, 1), gsRegulation);
    EXPECT_TRUE(Schedule().HasBoxscore(score.homeId, score.day, 1));
    if (score.homeId == Id(2)) {
      // The served lineup is the one played.
      std::string error;
      std::unique_ptr<TBoxscore> box = ParseBoxscore(score.boxscore, nullptr, error);
      ASSERT_TRUE(box) << error;
      // Team 1 is the visitor in this game and so side 1. Its first line must be the player and
      // position of the served slot 1.
      const TBoxscoreSide& side = *box->Side(1);
      const TLineRef& first = side.At(0);
      EXPECT_EQ(first.PlayerNumber(), (*served.lineup)[0].player);
      EXPECT_EQ(first.Line()->Rec().Position(), (*served.lineup)[0].position);
    }
  }
  EXPECT_EQ(finals, 3);
  // An applied game adds one win and one loss across the league. Three games applied once give 3
  // and 3; one applied twice would give 4 and 4.
  std::uint16_t wins = 0, losses = 0, allWins = 0, allLosses = 0;
  for (int k = 1; k <= 4; ++k) {
    teams_[k - 1]->WonLost(wins, losses);
    allWins += wins;
    allLosses += losses;
  }
  EXPECT_EQ(allWins, 3) << "every game was applied once";
  EXPECT_EQ(allLosses, 3);
  EXPECT_EQ(Schedule().CurrentDay(), 1);
}

TEST_F(ConversationTest, RefusedGameIsReportedAndLeftAlone) {
  ASSERT_TRUE(Schedule().AddGame(0, Id(2), Id(1), gkNight));
  server_->refuseClaims = true;
  EXPECT_EQ(RunClient(), kExitFailed);
  // The client goes on waiting after the refusal until its limit, with the game still unplayed. A
  // second claim would raise this count to 2.
  EXPECT_EQ(refused_, 1) << "the game is not asked for again";
  EXPECT_EQ(played_, 0);
  EXPECT_NE(err_.str().find("the league program refused team " + std::to_string(Id(1)) + " at team " +
                            std::to_string(Id(2)) + ", day 0 game 1"),
            std::string::npos)
      << err_.str();
  EXPECT_NE(err_.str().find("gave up after waiting"), std::string::npos) << err_.str();
  EXPECT_TRUE(server_->Scores().empty());
  EXPECT_EQ(Schedule().GameStatus(Id(2), 0, 1), gsUnplayed);
}

// A busy league program (a dialog is editing) is asked again; past the wait
// limit the client gives up.
TEST_F(ConversationTest, BusyPokesAreAskedAgainWithinTheWaitLimit) {
  // With a step of 1 and a limit of 20, three busy answers leave time to play the game, while a
  // thousand outlast the limit.
  options_.waitStep = 1;
  options_.waitLimit = 20;
  struct Case {
    int busy;
    int home, visitor;
    int code;
    int played;
  };
  for (const Case c : {Case{3, 2, 1, kExitDone, 1}, Case{1000, 4, 3, kExitFailed, 0}}) {
    SCOPED_TRACE(c.busy);
    // The first case's game is finished by the time the second is added, so the second run has
    // just its own game to play. CurrentDay keeps the new game on the day the schedule has
    // reached.
    ASSERT_TRUE(Schedule().AddGame(Schedule().CurrentDay(), Id(c.home), Id(c.visitor), gkNight));
    server_->busyPokes = c.busy;
    EXPECT_EQ(RunClient(), c.code) << err_.str();
    EXPECT_EQ(played_, c.played);
    if (c.code == kExitFailed) {
      EXPECT_NE(err_.str().find("busy"), std::string::npos) << err_.str();
    }
  }
}

// One unplayable game must not stop the others: the client hands back the game at team 5, plays
// the one at team 4, and still reports failure because the first is left over.
TEST_F(ConversationTest, GameThatCannotBePlayedIsHandedBack) {
  ASSERT_TRUE(Schedule().AddGame(0, Id(5), Id(1), gkNight));
  ASSERT_TRUE(Schedule().AddGame(0, Id(4), Id(3), gkNight));
  EXPECT_EQ(RunClient(), kExitFailed) << "the unplayable game stays on the list";
  EXPECT_EQ(played_, 1);
  EXPECT_EQ(handedBack_, 1);
  EXPECT_NE(err_.str().find("has 5 players able to play; a game needs nine"), std::string::npos) << err_.str();
  int resets = 0;
  for (const test::TReceivedScore& score : server_->Scores()) {
    // Handing back is sent as a score with the status gsReset and without the final mark, so it is
    // picked out by its status.
    if (score.result.Status() != gsReset) continue;
    ++resets;
    EXPECT_EQ(score.homeId, Id(5));
    EXPECT_FALSE(score.final);
  }
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(Schedule().GameStatus(Id(5), 0, 1), gsUnplayed) << "handed back, the game is unplayed";
  EXPECT_EQ(Schedule().GameStatus(Id(4), 0, 1), gsRegulation);
}

TEST_F(ConversationTest, UnscheduledGameGoesToItsTopic) {
  options_.mode = TPlayMode::unscheduled;
  // The lower-case disk name is deliberate input: the team source compares directory names without
  // regard to case, so "s94" finds the disk S94.
  options_.unscheduledVisitor = {"s94", org_->Number(), Id(3)};
  options_.unscheduledHome = {"S94", org_->Number(), Id(4)};
  EXPECT_EQ(RunClient(), kExitDone) << err_.str();
  ASSERT_EQ(server_->Unscheduled().size(), 1u);
  const std::string& data = server_->Unscheduled()[0];
  TScoreHeader header;
  ASSERT_TRUE(TScoreHeader::FromBytes(data, header));
  EXPECT_EQ(header.visitorId, Id(3));
  EXPECT_EQ(header.homeId, Id(4));
  EXPECT_EQ(header.flag, 1);
  // The boxscore follows the header directly, so the stream to check starts at byte kSize.
  const std::vector<std::string> problems =
      CheckBoxscoreStream(std::string_view(data).substr(TScoreHeader::kSize), header.result, Expect(Id(3), Id(4)));
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(ConversationTest, NoServerIsACleanFailure) {
  // The server object stays alive but its service name is withdrawn, so the client has nothing to
  // connect to.
  ASSERT_TRUE(server_->Instance().NameService(0, dde::dnsUnregister));
  options_.connectTimeout = 500;
  EXPECT_EQ(RunClient(), kExitNoServer);
  EXPECT_NE(err_.str().find("cannot reach the league program (service KTPennwick"), std::string::npos)
      << err_.str();
}

// Runs the real executable instead of a client object, so the command line, the environment and
// the exit code are tested too.
TEST_F(ConversationTest, TheProgramPlaysAsTheLeagueProgramStartsIt) {
  ASSERT_TRUE(Schedule().AddGame(0, Id(2), Id(1), gkNight));
  ASSERT_TRUE(Schedule().AddGame(0, Id(4), Id(3), gkNight));
  QProcess moxal;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The child shares no memory with this test, so the temporary directories reach it through its
  // environment.
  env.insert("KT_WINDIR", QString::fromStdString(winDir().string()));
  env.insert("KT_DDE_DIR", QString::fromStdString((dir() / "dde").string()));
  moxal.setProcessEnvironment(env);
  moxal.start(KT_MOXAL_EXE, {"PlayAuto", "NoIntro", "NoLogo", "Voice", "--seed", "3"});
  ASSERT_TRUE(moxal.waitForStarted(5000));
  // The server lives in this process and must be able to answer the child during this wait.
  ASSERT_TRUE(WaitFor([&] { return moxal.state() == QProcess::NotRunning; }, 30000))
      << moxal.readAllStandardError().toStdString();
  // Looked at before the exit code, which Qt gives a meaning only after a normal exit.
  EXPECT_EQ(moxal.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(moxal.exitCode(), kExitDone) << moxal.readAllStandardError().toStdString();
  EXPECT_EQ(Schedule().GameStatus(Id(2), 0, 1), gsRegulation);
  EXPECT_EQ(Schedule().GameStatus(Id(4), 0, 1), gsRegulation);
  EXPECT_TRUE(server_->Problems().empty());
  // The child has already exited, but the server may notice the closed conversation a little
  // later, so the count is waited for.
  EXPECT_TRUE(WaitFor([&] { return server_->Conversations() == 0; }, 5000)) << "the program hung up";
}

}  // namespace
}  // namespace kt::moxal
