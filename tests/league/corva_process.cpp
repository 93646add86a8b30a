/*
 * Starts the league program as a child process on the fixture's own directories, waits for it to
 * end, and compares the files it leaves with the kept boxscores. A test starts the child, then
 * waits with FinishCorva, which fails the test on a bad exit, or with CorvaEnded, which hands the
 * outcome back. The checks on files belong after that wait, since they read what the child has
 * stored. TearDown stops a child that is still running.
 */
#include "tests/league/corva_process.h"

#include <signal.h>

#include <QProcessEnvironment>

#include <cstdio>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "data/organization.h"
#include "data/team.h"
#include "season/boxscore.h"
#include "season/game.h"
#include "season/schedule.h"
#include "season/stat_files.h"
#include "season/stat_files_records.h"
#include "tests/support/dde_dir_test.h"

namespace kt::test {

namespace fs = std::filesystem;

// The child is stopped before the base class tears down, so that it no longer works in the
// fixture's directories by then.
void CorvaProcessTest::TearDown() {
  if (corva_.state() != QProcess::NotRunning) {
    corva_.kill();
    corva_.waitForFinished(5000);
  }
  PlayableLeagueTest::TearDown();
}

void CorvaProcessTest::StartCorva(int days) { StartCorvaWith({"--play-days", QString::number(days)}); }

void CorvaProcessTest::StartCorvaWith(const QStringList& arguments) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("KT_WINDIR", QString::fromStdString(winDir().string()));
  env.insert("KT_DDE_DIR", QString::fromStdString(ddeDir().string()));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  // Its own runtime directory: a suite program running elsewhere would
  // otherwise stop it (the exclusion list).
  const fs::path runtime = dir() / "runtime";
  fs::create_directories(runtime);
  // The XDG convention wants the runtime directory to be accessible to its owner alone.
  fs::permissions(runtime, fs::perms::owner_all);
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
  corva_.setProcessEnvironment(env);
  // With stderr merged into stdout, one readAll gives everything the child wrote for the failure
  // messages.
  corva_.setProcessChannelMode(QProcess::MergedChannels);
  corva_.start(KT_CORVA_EXE, arguments);
  ASSERT_TRUE(corva_.waitForStarted(5000));
}
void CorvaProcessTest::FinishCorva() {
  // The message is evaluated only on failure, so after a normal wait the output is still unread
  // for the exit code check below.
  ASSERT_TRUE(test::WaitFor([&] { return corva_.state() == QProcess::NotRunning; }, 120000))
      << corva_.readAll().toStdString();
  EXPECT_EQ(corva_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(corva_.exitCode(), 0) << corva_.readAll().toStdString();
}

// On a timeout `output` holds what was written so far and the child keeps running until TearDown.
int CorvaProcessTest::CorvaEnded(std::string& output) {
  const bool ended = test::WaitFor([&] { return corva_.state() == QProcess::NotRunning; }, 60000);
  output = corva_.readAll().toStdString();
  return ended && corva_.exitStatus() == QProcess::NormalExit ? corva_.exitCode() : -1;
}

int CorvaProcessTest::FinalGamesOnDisk() {
  int n = 0;
  // A name counts when it begins with T and its first G is at index 6: T12345G1 does, T1234G1
  // (index 5) does not. An empty path from OrgDir makes the iterator throw.
  for (const auto& e : fs::directory_iterator(OrgDir()))
    if (e.path().filename().string().rfind("T", 0) == 0 && e.path().filename().string().find('G') == 6) ++n;
  return n;
}
fs::path CorvaProcessTest::OrgDir() const {
  char name[16];
  // Padded to five digits: number 7 gives ORG00007.
  std::snprintf(name, sizeof name, "ORG%05u", orgNumber_);
  // Looks one level below "install" and takes the first directory holding that name; the result is
  // an empty path when there is none.
  for (const auto& e : fs::directory_iterator(dir() / "install"))
    if (e.is_directory() && fs::exists(e.path() / name)) return e.path() / name;
  return {};
}

// Works in two passes: the first walks the schedule and adds up each team's results from the
// boxscores, the second compares these sums with the won-lost records and the team statistics
// file.
void CorvaProcessTest::ExpectSeasonMatchesBoxscores(int minDays, const std::function<void(const TBoxscore&)>& each) {
  Reload();
  TOrganization* org = Org();
  ASSERT_NE(org, nullptr);
  TSchedule& schedule = *org->Schedule();
  EXPECT_GE(schedule.CurrentDay(), minDays);
  struct Tally {
    int games = 0, wins = 0, losses = 0, runs = 0, hits = 0;
  };
  std::map<std::int16_t, Tally> kept;
  int finals = 0;
  for (const TTeamSchedule* ts : schedule.TeamSchedules()) {
    for (int day = 0; day < ts->DayCount(); ++day) {
      bool isRef = false;
      std::int16_t number = 0;
      TGame* game = ts->GameAt(isRef, number, day);
      // A game stands in the schedules of both teams; skipping the reference counts it once, under
      // the home team.
      if (!game || isRef) continue;
      for (int g = 1; g <= (game->IsDoubleheader() ? 2 : 1); ++g) {
        SCOPED_TRACE("home " + std::to_string(ts->TeamId()) + " day " + std::to_string(day) + " game " +
                     std::to_string(g));
        const std::uint8_t status = schedule.GameStatus(ts->TeamId(), day, g);
        const TGameResult* result = ts->GameResult(day, g);
        if (day >= schedule.CurrentDay()) {
          EXPECT_FALSE(IsFinalStatus(status));
          continue;
        }
        ASSERT_TRUE(IsFinalStatus(status)) << int(status);
        ASSERT_TRUE(result && result->Applied());
        std::unique_ptr<TBoxscore> box = schedule.LoadBoxscore(ts->TeamId(), day, g);
        ASSERT_NE(box, nullptr);
        ++finals;
        if (each) each(*box);
        const int vr = box->TeamLineOf(1)->Runs(), hr = box->TeamLineOf(2)->Runs();
        // A tie would be counted as a loss for both sides below, so it stops the check here.
        ASSERT_NE(vr, hr);
        const std::int16_t ids[2] = {box->TeamOf(1), box->TeamOf(2)};
        EXPECT_EQ(ids[1], ts->TeamId());
        for (int side = 0; side < 2; ++side) {
          Tally& t = kept[ids[side]];
          t.games += 1;
          t.runs += box->TeamLineOf(side + 1)->Runs();
          t.hits += box->TeamLineOf(side + 1)->Hits();
          // Side 0 is the visitor, side 1 the home team. At 3 to 5 the visitor gets the loss and
          // the home team the win.
          const bool won = side == 0 ? vr > hr : hr > vr;
          (won ? t.wins : t.losses) += 1;
        }
      }
    }
  }
  // Asks for two games a day on average, 6 for 3 days; without it an empty schedule would pass by
  // comparing zeros with zeros.
  EXPECT_GE(finals, 2 * minDays);
  TStatFiles* files = org->StatFiles();
  ASSERT_NE(files, nullptr);
  ASSERT_TRUE(files->OpenTeamOfP());
  for (const std::int16_t id : org->TeamIds()) {
    SCOPED_TRACE("team " + std::to_string(id));
    // A team without a final game gets a new tally of zeros here, so its records must be zero too.
    const Tally& t = kept[id];
    std::uint16_t w = 0, l = 0;
    org->TeamById(id)->WonLost(w, l);
    EXPECT_EQ(w, t.wins);
    EXPECT_EQ(l, t.losses);
    std::uint8_t key[2], bytes[TTeamOfPRec::kSize];
    TTeamOfPFile::MakeKey(static_cast<std::uint16_t>(id), key);
    std::int32_t recNo = 0;
    ASSERT_EQ(files->TeamOfP()->Find(0, key, recNo, bytes, TTeamOfPRec::kSize), TKeyedFile::kfFound);
    const TTeamOfPRec rec = TTeamOfPRec::FromBytes(bytes);
    EXPECT_EQ(rec.game.c[TTeamGameTotals::kGames], t.games);
    EXPECT_EQ(rec.offense.c[TOffenseTotals::kRuns], t.runs);
    // Hits are compared as the sum of the four kinds: 5 singles, 2 doubles, no triple and 1 home
    // run must match 8 hits in the boxscores.
    const auto& o = rec.offense.c;
    EXPECT_EQ(o[TOffenseTotals::kSingles] + o[TOffenseTotals::kDoubles] + o[TOffenseTotals::kTriples] +
                  o[TOffenseTotals::kHomeRuns],
              t.hits);
  }
  files->CloseAll();
}

}  // namespace kt::test
