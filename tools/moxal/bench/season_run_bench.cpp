// The whole sample season (28 teams, 162 games each: 2,268 games) played
// and applied as the league program does it: the sample season generated
// and installed into a fresh settings and install directory, then day by
// day every game simulated, its boxscore checked, kept through the schedule
// and applied, each apply one group commit. The generator makes at most 28
// teams, so a 30-team season of 2,430 games cannot be had.
//
// Counters: games/s over the whole run, and the seconds spent simulating
// (with the check) and keeping and applying.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "data/data_disk.h"
#include "data/ini_settings.h"
#include "data/install_data_disk.h"
#include "data/organization.h"
#include "data/team.h"
#include "platform/profile.h"
#include "season/apply_game.h"
#include "season/boxscore.h"
#include "season/game.h"
#include "season/schedule.h"
#include "season/schedule_game_list.h"
#include "season/season_units.h"
#include "tools/moxal/boxscore_check.h"
#include "tools/moxal/game_sim.h"
#include "tools/moxal/tests/served_game.h"
#include "tools/sample_season/sample_season.h"

namespace kt::moxal {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A fresh settings directory with the sample season installed.
class InstalledSeason {
 public:
  // Sets up the whole chain in order: the folders, KT_WINDIR, the install path in the settings,
  // then the sample written and installed. KT_WINDIR must come before the install path is written,
  // so that the setting lands in this run's own directory. Each step that fails throws.
  explicit InstalledSeason(const TSampleSeason& season) {
    std::string tmpl = (fs::temp_directory_path() / "kt-season-run-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = tmpl;
    fs::create_directories(root_ / "windows");
    fs::create_directories(root_ / "install");
    setenv("KT_WINDIR", (root_ / "windows").c_str(), 1);
    FreeDataDisks();
    WritePrivateProfileString(ini::kCommon, ini::kInstallPath, (root_ / "install").c_str(),
                              kIniFileName);
    std::string error;
    if (!WriteSampleSeason(season, root_ / "sample", error)) throw std::runtime_error(error);
    TDiskInstaller installer(kIniFileName);
    const TDataDiskSource& source = installer.Examine(root_ / "sample");
    const TInstallResult installed = installer.Install(source.name, source.title);
    if (!installed.ok) throw std::runtime_error(installed.error);
    TDataDisk* disk = DataDisks()->Search(installed.number);
    // The disk is looked up by the number the install gave it, and its organization by number 1.
    org_ = disk != nullptr ? disk->Organizations()->Search(1) : nullptr;
    if (org_ == nullptr) throw std::runtime_error("the installed organization is missing");
  }
  ~InstalledSeason() {
    // The data disks go first, while their files and the settings directory are still there.
    FreeDataDisks();
    unsetenv("KT_WINDIR");
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  InstalledSeason(const InstalledSeason&) = delete;
  InstalledSeason& operator=(const InstalledSeason&) = delete;

  TOrganization& Org() const { return *org_; }

 private:
  fs::path root_;
  // Not owned: it was reached through DataDisks(), so it must not be used after FreeDataDisks().
  TOrganization* org_ = nullptr;
};

// Times are in seconds. A game is counted only once it has been applied, so one that throws adds
// nothing.
struct RunTimes {
  int games = 0;
  double simulate = 0, apply = 0;
};

TGameSetup Setup(TOrganization& org, const TGameListItem& item) {
  TGameSetup setup;
  std::string error;
  if (!test::ServedGameSetup(org, item, 77, setup, error)) throw std::runtime_error(error);
  return setup;
}

// Takes one game from unplayed to applied. The first time span covers the setup, the simulation
// and the check, the second storing the result and boxscore and applying them.
void PlayAndApply(TOrganization& org, const TGameListItem& item, RunTimes& times) {
  TSchedule& schedule = *org.Schedule();
  const Clock::time_point start = Clock::now();
  schedule.SetGameStatus(item.homeId, item.day, item.gameOfDay, gsInProgress);
  const TGameSetup setup = Setup(org, item);
  TPlayedGame played;
  std::string error;
  if (!PlayGame(setup, played, error)) throw std::runtime_error(error);
  TBoxscoreExpectation expect;
  expect.visitorId = item.visitorId;
  expect.homeId = item.homeId;
  // The checker gets the ids from the schedule, so a boxscore for the wrong teams is noticed
  // before anything of it is stored.
  const std::vector<std::string> problems = CheckBoxscore(*played.boxscore, played.result, expect);
  if (!problems.empty()) throw std::runtime_error(problems.front());
  const Clock::time_point simulated = Clock::now();

  // ApplyGameResult is given only the schedule and the game's key, so the result, the status and
  // the boxscore must be in the schedule before it is called.
  schedule.GameResult(item.homeId, item.day, item.gameOfDay)->SetResultRec(played.result);
  schedule.SetGameStatus(item.homeId, item.day, item.gameOfDay, played.result.Status());
  if (!schedule.SaveBoxscore(item.homeId, item.day, item.gameOfDay, BoxscoreBytes(*played.boxscore),
                             error))
    throw std::runtime_error(error);
  if (ApplyGameResult(schedule, item.homeId, item.day, item.gameOfDay) != TApplyOutcome::applied)
    throw std::runtime_error("day " + std::to_string(item.day) + ": a game was not applied");
  const Clock::time_point applied = Clock::now();
  times.simulate += std::chrono::duration<double>(simulated - start).count();
  times.apply += std::chrono::duration<double>(applied - simulated).count();
  ++times.games;
}

// Every game of the schedule, day by day.
void PlaySeason(TOrganization& org, RunTimes& times) {
  TSchedule& schedule = *org.Schedule();
  for (;;) {
    const std::int16_t day = schedule.CurrentDay();
    for (;;) {
      // The mask has just the bit of gsUnplayed set, so games already played drop out. The list is
      // fetched anew after each pass, and the day is done when it comes back empty.
      std::unique_ptr<TGameList> games = schedule.GamesOfDay(day, 1u << gsUnplayed, 0xFF);
      if (games->Count() == 0) break;
      for (const TGameListItem* item : *games) PlayAndApply(org, *item, times);
    }
    if (schedule.OpenGameCount() == 0) return;
    schedule.NextDay();
    // If the day did not move on while games are open, the loop would never end.
    if (schedule.CurrentDay() == day) throw std::runtime_error("the season stopped with open games");
  }
}

void BM_PlayAndApplySeason(benchmark::State& state) {
  ModelUnitsInit();
  const TSampleSeason season = MakeSampleSeason(TSampleOptions{});
  // Each game counts for two teams: 28 teams with 162 games each make 28 * 162 / 2 = 2,268.
  const int expected = static_cast<int>(season.teams.size()) * TSampleOptions{}.gamesPerTeam / 2;
  RunTimes times;
  for (auto _ : state) {
    // Generating the files and installing them is kept out of the measured time.
    state.PauseTiming();
    auto installed = std::make_unique<InstalledSeason>(season);
    state.ResumeTiming();
    RunTimes run;
    try {
      PlaySeason(installed->Org(), run);
    } catch (const std::exception& e) {
      // After SkipWithError the loop has to be left by hand.
      state.SkipWithError(e.what());
      break;
    }
    state.PauseTiming();
    // A season can end without open games and still have played too few or too many. Such a run is
    // reported as an error, and its times are not added to the totals.
    if (run.games != expected) {
      state.SkipWithError(("played " + std::to_string(run.games) + " of " +
                           std::to_string(expected) + " games")
                              .c_str());
      break;
    }
    times.games += run.games;
    times.simulate += run.simulate;
    times.apply += run.apply;
    // Removed while the clock stands still. It must also be gone before the next iteration builds
    // its own, since the destructor unsets the KT_WINDIR they share.
    installed.reset();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["games"] = expected;
  state.counters["games/s"] = benchmark::Counter(times.games, benchmark::Counter::kIsRate);
  // The seconds are averages for one season, while games/s divides the games of all iterations by
  // the measured time.
  state.counters["simulate_s"] = times.simulate / n;
  state.counters["apply_s"] = times.apply / n;
}
// UseRealTime bases the rate on elapsed time, so waiting for the disk counts, which processor time
// would leave out.
BENCHMARK(BM_PlayAndApplySeason)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace kt::moxal

BENCHMARK_MAIN();
