// A season run end to end: the sample season generated and installed, a
// thousand of its games played day by day by the simulation, each boxscore
// checked, kept through the schedule and applied as the league program does;
// then the won-lost records and the statistics files against the boxscore
// lines the test kept, and the same once the organization is read again
// from disk.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/ini_settings.h"
#include "data/install_data_disk.h"
#include "data/organization.h"
#include "data/team.h"
#include "platform/profile.h"
#include "season/apply_game.h"
#include "season/boxscore.h"
#include "season/game.h"
#include "season/player_totals.h"
#include "season/schedule.h"
#include "season/schedule_game_list.h"
#include "season/season_units.h"
#include "season/stat_files.h"
#include "tests/support/temp_dir.h"
#include "tools/moxal/boxscore_check.h"
#include "tools/moxal/game_sim.h"
#include "tools/moxal/tests/line_counters.h"
#include "tools/moxal/tests/served_game.h"
#include "tools/sample_season/sample_season.h"

namespace kt::moxal {
namespace {

namespace fs = std::filesystem;

// The length of the run in the first test. ExpectSeason compares its totals with this number, so
// it fits only a run of exactly that many games.
constexpr int kGames = 1000;
// The same for every game and every run, so that a failing run can be repeated.
constexpr std::uint64_t kRunSeed = 1994;

// What the boxscore lines add up to, for a player or a team.
struct TBatting {
  int games = 0, atBats = 0, runs = 0, hits = 0, homeRuns = 0, strikeouts = 0, walks = 0;
  // Compares every field, so a counter added here is checked wherever two of these are compared.
  bool operator==(const TBatting&) const = default;
};
struct TPitching {
  int games = 0, outs = 0, runs = 0, strikeouts = 0, wins = 0, losses = 0, saves = 0;
  bool operator==(const TPitching&) const = default;
};
// GoogleTest uses this operator to print the counters when a comparison fails, in place of raw
// bytes.
std::ostream& operator<<(std::ostream& os, const TBatting& b) {
  return os << "G " << b.games << " AB " << b.atBats << " R " << b.runs << " H " << b.hits << " HR "
            << b.homeRuns << " SO " << b.strikeouts << " BB " << b.walks;
}
std::ostream& operator<<(std::ostream& os, const TPitching& p) {
  return os << "G " << p.games << " outs " << p.outs << " R " << p.runs << " SO " << p.strikeouts
            << " W " << p.wins << " L " << p.losses << " SV " << p.saves;
}

// Gathers one team's figures by separate routes: games, wins and losses from the results, batting
// and pitching from the player lines, lineRuns and lineHits from the team lines. ExpectSeason
// holds them against each other and against the files.
struct TTeamTally {
  int games = 0, wins = 0, losses = 0;
  int lineRuns = 0, lineHits = 0;  // from the team lines
  TBatting batting;
  TPitching pitching;
};

// Everything the test kept of the games it played.
struct TKept {
  // The team is part of the key because the season totals are looked up for a player with a team.
  std::map<std::pair<std::uint16_t, std::int16_t>, TBatting> batting;    // player, team
  std::map<std::pair<std::uint16_t, std::int16_t>, TPitching> pitching;  // player, team
  std::map<std::int16_t, TTeamTally> teams;
  std::set<std::tuple<std::int16_t, int, int>> games;  // home, day, game of the day
};

// Adds one side's player lines. A line's counters are the player's game
// totals up to the end of its stint, so the last stint holds the game.
void Tally(const TBoxscoreSide& side, TKept& kept) {
  const std::int16_t team = side.TeamId();
  TTeamTally& t = kept.teams[team];
  t.lineRuns += side.TeamLine().Runs();
  t.lineHits += side.TeamLine().Hits();
  const auto& lines = side.TeamLine().Lines();
  for (int i = 0; i < lines.Count(); ++i) {
    const TPlayerLine* line = lines.At(i);
    const std::uint16_t player = side.PlayerRefs().at(static_cast<std::size_t>(i)).number;
    const TPlayerLineRec& r = line->Rec();
    // A player with a batting slot counts a game even without an at-bat; one outside slots 1 to 9
    // gets no batting entry.
    if (r.Slot() >= 1 && r.Slot() <= 9) {
      TBatting b;
      b.games = 1;
      b.atBats = r.At(TPlayerLineRec::kAtBats);
      b.runs = r.At(TPlayerLineRec::kRuns);
      // Hits are the sum of the four kinds: three singles, a double and a home run make 5.
      b.hits = r.At(TPlayerLineRec::kSingles) + r.At(TPlayerLineRec::kDoubles) +
               r.At(TPlayerLineRec::kTriples) + r.At(TPlayerLineRec::kHomeRuns);
      b.homeRuns = r.At(TPlayerLineRec::kHomeRuns);
      b.strikeouts = r.At(TPlayerLineRec::kStrikeouts);
      b.walks = r.At(TPlayerLineRec::kWalks);
      // One line feeds both sums. The team's batting games are therefore player games, one for
      // each line with a slot, and not the games the team played, which TTeamTally counts by
      // itself.
      for (TBatting* sum : {&kept.batting[{player, team}], &t.batting}) {
        sum->games += b.games;
        sum->atBats += b.atBats;
        sum->runs += b.runs;
        sum->hits += b.hits;
        sum->homeRuns += b.homeRuns;
        sum->strikeouts += b.strikeouts;
        sum->walks += b.walks;
      }
    }
    // The line at hand is the last stint, and a pitcher may have ended the game at another
    // position, so the earlier stints are searched as well.
    bool pitched = false;
    for (const TPlayerLine* stint = line; stint != nullptr; stint = stint->Previous())
      pitched = pitched || stint->Rec().Position() == 1;
    if (!pitched) continue;
    // Win, loss and save are read from the last stint only, so a pitcher with several stints does
    // not count them twice.
    const std::uint16_t flags = r.Flags();
    for (TPitching* sum : {&kept.pitching[{player, team}], &t.pitching}) {
      sum->games += 1;
      sum->outs += r.At(TPlayerLineRec::kOutsPitched);
      sum->runs += r.At(TPlayerLineRec::kRunsAllowed);
      sum->strikeouts += r.At(TPlayerLineRec::kPitchingStrikeouts);
      sum->wins += (flags & lfWin) != 0;
      sum->losses += (flags & lfLoss) != 0;
      sum->saves += (flags & lfSave) != 0;
    }
  }
}

// Brings stored totals into the form that Tally builds, so the two can be compared as a whole.
TBatting BattingOf(const TOffenseTotals& o) {
  TBatting b;
  b.games = o.c[TOffenseTotals::kGames];
  b.atBats = o.c[TOffenseTotals::kAtBats];
  b.runs = o.c[TOffenseTotals::kRuns];
  b.hits = o.c[TOffenseTotals::kSingles] + o.c[TOffenseTotals::kDoubles] +
           o.c[TOffenseTotals::kTriples] + o.c[TOffenseTotals::kHomeRuns];
  b.homeRuns = o.c[TOffenseTotals::kHomeRuns];
  b.strikeouts = o.c[TOffenseTotals::kStrikeouts];
  b.walks = o.c[TOffenseTotals::kWalks];
  return b;
}

// Adds two totals, as for a team's starting and relief pitching. With one argument it converts
// that total alone.
TPitching PitchingOf(const TPitchingTotals& a, const TPitchingTotals& b = {}) {
  auto sum = [&](int i) {
    return a.c[static_cast<std::size_t>(i)] + b.c[static_cast<std::size_t>(i)];
  };
  TPitching p;
  p.games = sum(TPitchingTotals::kGames);
  p.outs = sum(TPitchingTotals::kOutsPitched);
  p.runs = sum(TPitchingTotals::kRuns);
  p.strikeouts = sum(TPitchingTotals::kStrikeouts);
  p.wins = sum(TPitchingTotals::kWins);
  p.losses = sum(TPitchingTotals::kLosses);
  p.saves = sum(TPitchingTotals::kSaves);
  return p;
}

// Gives each test a sample season freshly generated, written and installed under its own temporary
// directory. GoogleTest makes a new fixture object for each test, so kept_ starts out empty.
class SeasonRunTest : public kt::test::TempDirTest {
 protected:
  void SetUp() override {
    // Comes first, because the paths below are built on dir().
    TempDirTest::SetUp();
    ModelUnitsInit();
    // Other tests of this program put in hooks of their own.
    OrganizationUnitInit();
    StatFilesUnitInit();
    ApplyGameUnitInit();
    // Drops disks still loaded from an earlier test before the install path changes.
    FreeDataDisks();
    fs::create_directories(dir() / "install");
    // Must be set before the installer is used, so that the disk goes into the temporary
    // directory.
    ASSERT_TRUE(WritePrivateProfileString(ini::kCommon, ini::kInstallPath,
                                          (dir() / "install").c_str(), kIniFileName));
    TSampleSeason season = MakeSampleSeason(TSampleOptions{});
    // Set before the season is written, since the games are played from the installed copy and not
    // from this object.
    season.organizations.at(0).schedule.injuryRules = InjuryRules();
    seasonGames_ = static_cast<int>(season.organizations.at(0).schedule.games.size());
    std::string error;
    ASSERT_TRUE(WriteSampleSeason(season, dir() / "sample", error)) << error;
    TDiskInstaller installer(kIniFileName);
    const TDataDiskSource& source = installer.Examine(dir() / "sample");
    ASSERT_EQ(source.status, TSourceStatus::kInstallable);
    const TInstallResult installed = installer.Install(source.name, source.title);
    ASSERT_TRUE(installed.ok) << installed.error;
    diskNumber_ = installed.number;
    ASSERT_NE(Org(), nullptr);
  }
  void TearDown() override {
    // Lets go of the loaded disks before the base class cleans up.
    FreeDataDisks();
    TempDirTest::TearDown();
  }
  // The season's injury and fatigue rules.
  virtual std::uint8_t InjuryRules() const { return 0; }

  // Looks the organization up by disk number on each call, because FreeDataDisks leaves earlier
  // pointers stale. Gives null if the disk, its list or organization 1 is not there.
  TOrganization* Org() const {
    TDataDisk* disk = DataDisks()->Search(diskNumber_);
    TOrganizationList* orgs = disk != nullptr ? disk->Organizations() : nullptr;
    return orgs != nullptr ? orgs->Search(1) : nullptr;
  }

  // Plays the game, checks its boxscore, keeps it and applies it as the
  // league program does with a final score: the result and its status,
  // the boxscore file through the schedule, then the apply.
  void PlayAndApply(TOrganization& org, const TGameListItem& item) {
    TSchedule& schedule = *org.Schedule();
    const std::int16_t home = item.homeId;
    const int day = item.day, g = item.gameOfDay;
    schedule.SetGameStatus(home, day, g, gsInProgress);  // claimed by the game program
    TGameSetup setup;
    std::string error;
    // Built anew for each game, since the games applied before may have changed the organization.
    ASSERT_TRUE(test::ServedGameSetup(org, item, kRunSeed, setup, error)) << error;
    TPlayedGame played;
    ASSERT_TRUE(PlayGame(setup, played, error)) << error;

    TBoxscoreExpectation expect;
    expect.visitorId = item.visitorId;
    expect.homeId = home;
    for (const TSimPlayer& p : setup.visitor.players) expect.served[0].push_back(p.number);
    for (const TSimPlayer& p : setup.home.players) expect.served[1].push_back(p.number);
    const std::vector<std::string> problems = CheckBoxscore(*played.boxscore, played.result, expect);
    ASSERT_TRUE(problems.empty()) << problems.front();
    // The hook sees the game once it has passed the checker and before it is stored or applied. It
    // is empty unless a test sets it, and calling an empty std::function would throw.
    if (onPlayed_) onPlayed_(played);

    const std::uint8_t status = played.result.Status();
    ASSERT_TRUE(IsFinalStatus(status)) << int(status);
    // ApplyGameResult is handed only the schedule and the game's place in it, so the result, the
    // status and the boxscore must all be stored there first.
    schedule.GameResult(home, day, g)->SetResultRec(played.result);
    schedule.SetGameStatus(home, day, g, status);
    ASSERT_TRUE(schedule.SaveBoxscore(home, day, g, BoxscoreBytes(*played.boxscore), error)) << error;
    ASSERT_EQ(ApplyGameResult(schedule, home, day, g), TApplyOutcome::applied);

    // Reached only after the apply succeeded, so kept_ holds applied games alone.
    ASSERT_TRUE(kept_.games.insert({home, day, g}).second) << "played twice";
    // The won-lost record and the statistics are separate questions put to the status, so a game
    // may count for one without the other.
    if (CountsForWonLost(status)) {
      const bool visitorWon = played.result.Side(1).runs > played.result.Side(2).runs;
      kept_.teams[visitorWon ? item.visitorId : home].wins += 1;
      kept_.teams[visitorWon ? home : item.visitorId].losses += 1;
    }
    if (CountsForStatistics(status)) {
      kept_.teams[item.visitorId].games += 1;
      kept_.teams[home].games += 1;
      Tally(*played.boxscore->Side(1), kept_);
      Tally(*played.boxscore->Side(2), kept_);
    }
  }

  // The first `count` games of the schedule, day by day; a doubleheader's
  // second game is open once the first is final.
  void PlaySeason(TOrganization& org, int count) {
    TSchedule& schedule = *org.Schedule();
    int played = 0;
    while (played < count) {
      const std::int16_t day = schedule.CurrentDay();
      // Each pass asks for the list again, because a doubleheader's second game is missing from it
      // until the first is final. An empty list ends the day.
      for (;;) {
        // The statuses wanted are a set with one bit each, here the unplayed games alone.
        std::unique_ptr<TGameList> games = schedule.GamesOfDay(day, 1u << gsUnplayed, 0xFF);
        if (games->Count() == 0 || played == count) break;
        for (const TGameListItem* item : *games) {
          if (played == count) break;
          PlayAndApply(org, *item);
          // A failed ASSERT only returns from PlayAndApply, so the failure must be passed on here
          // or the next game would be played.
          if (HasFatalFailure()) return;
          ++played;
        }
      }
      // The count may run out in the middle of a day, which is then not complete and must not be
      // closed.
      if (played == count) break;
      ASSERT_TRUE(schedule.DayComplete()) << "day " << day;
      // Without open games the loop would go from one empty day to the next and never reach the
      // count.
      ASSERT_GT(schedule.OpenGameCount(), 0) << "the schedule ran out after " << played << " games";
      schedule.NextDay();
      ASSERT_EQ(schedule.CurrentDay(), day + 1);
    }
  }

  // The season as the organization's files hold it, against what was kept.
  void ExpectSeason(TOrganization& org) {
    // Every game kept has its boxscore and is applied, and no other game is.
    TSchedule& schedule = *org.Schedule();
    int applied = 0;
    for (const TTeamSchedule* ts : schedule.TeamSchedules()) {
      for (int day = 0; day < ts->DayCount(); ++day) {
        bool isRef = false;
        std::int16_t number = 0;
        // Entries that only refer to a game elsewhere are skipped, so each game is met once, under
        // its home team as in kept_.
        if (ts->GameAt(isRef, number, day) == nullptr || isRef) continue;
        for (int g = 1; g <= 2; ++g) {
          const TGameResult* result = ts->GameResult(day, g);
          const bool kept = kept_.games.count({ts->TeamId(), day, g}) != 0;
          // Checks both directions: a kept game must be applied, and a game not kept must have
          // either no result or one not yet applied.
          EXPECT_EQ(result != nullptr && result->Applied(), kept)
              << "home " << ts->TeamId() << " day " << day << " game " << g;
          if (!kept) continue;
          ++applied;
          EXPECT_TRUE(schedule.HasBoxscore(ts->TeamId(), day, g));
          EXPECT_TRUE(IsFinalStatus(schedule.GameStatus(ts->TeamId(), day, g)));
        }
      }
    }
    // Catches a kept game that no team schedule contains, which the loop above would never meet.
    EXPECT_EQ(applied, kGames);

    int wins = 0, losses = 0;
    for (const std::int16_t id : org.TeamIds()) {
      // A team that has not played gets a tally of zeros here, and its record must then be zero
      // too.
      const TTeamTally& t = kept_.teams[id];
      std::uint16_t w = 0, l = 0;
      org.TeamById(id)->WonLost(w, l);
      EXPECT_EQ(w, t.wins) << "wins of team " << id;
      EXPECT_EQ(l, t.losses) << "losses of team " << id;
      wins += w;
      losses += l;
    }
    // Each game gives one win and one loss, so either sum over all teams is the number of games.
    EXPECT_EQ(wins, kGames);
    EXPECT_EQ(losses, kGames);

    TStatFiles* files = org.StatFiles();
    ASSERT_NE(files, nullptr);
    ASSERT_TRUE(files->OpenTeamOfP());
    for (const std::int16_t id : org.TeamIds()) {
      SCOPED_TRACE("team " + std::to_string(id));
      const TTeamTally& t = kept_.teams[id];
      std::uint8_t key[2], bytes[TTeamOfPRec::kSize];
      TTeamOfPFile::MakeKey(static_cast<std::uint16_t>(id), key);
      std::int32_t recNo = 0;
      // Must stop on failure, since bytes is not initialized and is decoded right after.
      ASSERT_EQ(files->TeamOfP()->Find(0, key, recNo, bytes, TTeamOfPRec::kSize), TKeyedFile::kfFound);
      const TTeamOfPRec rec = TTeamOfPRec::FromBytes(bytes);
      EXPECT_EQ(rec.game.c[TTeamGameTotals::kGames], t.games);
      EXPECT_EQ(BattingOf(rec.offense), t.batting);
      // With the comparison above, this ties the runs in the player lines to those in the team
      // lines through the stored record.
      EXPECT_EQ(rec.offense.c[TOffenseTotals::kRuns], t.lineRuns);
      EXPECT_EQ(BattingOf(rec.offense).hits, t.lineHits);
      // The record keeps starting and relief pitching apart and Tally does not, so the two are
      // added first.
      EXPECT_EQ(PitchingOf(rec.pitching[prStarting], rec.pitching[prRelieving]), t.pitching);
      // The pitchers' win and loss flags must add up to the team's own record, which came from the
      // scores.
      EXPECT_EQ(t.pitching.wins, t.wins);
      EXPECT_EQ(t.pitching.losses, t.losses);
    }
    // Every player who played, through the season totals.
    for (const auto& [key, expected] : kept_.batting) {
      const TPlayerTotals totals(org.PlayerByNumber(key.first), org.TeamById(key.second), true, 0,
                                 prNoRole, false, true);
      EXPECT_EQ(BattingOf(totals.batting), expected)
          << "batting of player " << key.first << " for team " << key.second;
    }
    for (const auto& [key, expected] : kept_.pitching) {
      // prAnyRole takes starts and relief together, again to match Tally.
      const TPlayerTotals totals(org.PlayerByNumber(key.first), org.TeamById(key.second), false, 0,
                                 prAnyRole, false, true);
      EXPECT_EQ(PitchingOf(totals.pitching), expected)
          << "pitching of player " << key.first << " for team " << key.second;
    }
    // Leaves no statistics file open when the caller frees the disks and reads them again.
    files->CloseAll();
  }

  std::uint16_t diskNumber_ = 0;
  // The number of games in the generated schedule, used as the count for playing a whole season.
  int seasonGames_ = 0;
  TKept kept_;
  std::function<void(const TPlayedGame&)> onPlayed_;
};

TEST_F(SeasonRunTest, ThousandGamesAppliedDayByDayAddUpBeforeAndAfterReload) {
  TOrganization* org = Org();
  ASSERT_EQ(org->Schedule()->CurrentDay(), 0);
  const auto start = std::chrono::steady_clock::now();
  PlaySeason(*org, kGames);
  if (HasFatalFailure()) return;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Recorded and not checked, because the speed depends on the machine.
  RecordProperty("games_per_second", std::to_string(kGames / seconds));
  ASSERT_EQ(static_cast<int>(kept_.games.size()), kGames);
  const std::int16_t lastDay = org->Schedule()->CurrentDay();
  // The games must spread over many days, so that the change of day is really exercised.
  ASSERT_GT(lastDay, 50);
  EXPECT_TRUE(org->HasStatistics());
  // The folder used while applying must be gone once the last game is in.
  EXPECT_FALSE(fs::exists(fs::path(org->DirPath()) / kApplyStagingFolder));
  {
    // The block ends this trace before the second pass sets its own.
    SCOPED_TRACE("as played");
    ExpectSeason(*org);
  }

  // Everything was written with each game: read again, nothing saved.
  FreeDataDisks();
  // The old pointer went with FreeDataDisks, so the organization is fetched again.
  org = Org();
  ASSERT_NE(org, nullptr);
  EXPECT_TRUE(org->HasStatistics());
  EXPECT_EQ(org->Schedule()->CurrentDay(), lastDay);
  // A kept game applies once only.
  for (const auto& [home, day, g] : kept_.games)
    ASSERT_EQ(ApplyGameResult(*org->Schedule(), home, day, g), TApplyOutcome::alreadyApplied)
        << "home " << home << " day " << day << " game " << g;
  // Runs after the repeated applies, so it also shows that they left the records and statistics
  // unchanged.
  SCOPED_TRACE("read again from disk");
  ExpectSeason(*org);
}

// A whole season as the league program serves it, without and with the
// fatigue rules (readiness served with every player): every counter the
// reports read shows figures, starters rotate and now and then go the
// distance, and no arm is worked as no manager would.
class WholeSeasonTest : public SeasonRunTest, public ::testing::WithParamInterface<int> {
 protected:
  std::uint8_t InjuryRules() const override { return static_cast<std::uint8_t>(GetParam()); }
};

TEST_P(WholeSeasonTest, EveryCounterShowsAndPitchersAreUsedAsInASeason) {
  // What one pitcher did for one team in the season; outs count only in games he did not start.
  struct TArm {
    int games = 0, starts = 0, reliefOuts = 0;
  };
  std::map<std::pair<std::int16_t, std::uint16_t>, TArm> arms;  // team, player
  test::TCounterSums counted;
  int games = 0;
  // The locals are captured by reference, which holds because PlaySeason makes its calls while
  // this body is still running.
  onPlayed_ = [&](const TPlayedGame& played) {
    ++games;
    for (int side = 1; side <= 2; ++side) {
      const TBoxscoreSide& s = *played.boxscore->Side(side);
      counted.Add(s, "game " + std::to_string(games) + " side " + std::to_string(side));
      for (int i = 0; i < s.TeamLine().Lines().Count(); ++i) {
        const TPlayerLine* line = s.TeamLine().Lines().At(i);
        const TPlayerLineRec& r = line->Rec();
        // Passes over players who did not appear and those whose last stint was not as pitcher.
        if (line->Sequence() < 0 || r.Position() != 1) continue;
        TArm& arm = arms[{s.TeamId(), s.PlayerRefs()[static_cast<std::size_t>(i)].number}];
        ++arm.games;
        if (r.Flags() & lfStarted) ++arm.starts;
        else arm.reliefOuts += r.At(TPlayerLineRec::kOutsPitched);
      }
    }
  };
  PlaySeason(*Org(), seasonGames_);
  if (HasFatalFailure()) return;
  // Shows that the hook ran for every game, so the figures below cover the whole season.
  ASSERT_EQ(games, seasonGames_);

  test::ExpectEveryCounterShows(counted);

  for (const auto& [who, arm] : arms) {
    SCOPED_TRACE("team " + std::to_string(who.first) + " player " + std::to_string(who.second));
    EXPECT_LE(arm.games, 90);
    EXPECT_LE(arm.starts, 40);
    // In outs: 150 innings of three outs make 450.
    EXPECT_LE(arm.reliefOuts, 3 * 150);
  }
}

// Plays the season once for each value, which InjuryRules() puts into the schedule during SetUp.
INSTANTIATE_TEST_SUITE_P(InjuryRules, WholeSeasonTest, ::testing::Values(0, 1));

}  // namespace
}  // namespace kt::moxal
