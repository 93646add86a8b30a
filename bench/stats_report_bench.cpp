// The statistics program's reports over the sample organization with 1,008
// players on its data disk (26 on each of 28 rosters, ten free agents a
// team), after 300 games played by the stand-in game program's simulation:
// a leader report built (every player's totals read, rows sorted into the
// categories) and paginated on a printer-sized page.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "data/data_disk.h"
#include "data/ini_settings.h"
#include "data/install_data_disk.h"
#include "data/organization.h"
#include "data/player_collection.h"
#include "platform/fixed_dc.h"
#include "platform/profile.h"
#include "season/apply_game.h"
#include "season/boxscore.h"
#include "season/game.h"
#include "season/schedule.h"
#include "season/schedule_game_list.h"
#include "season/season_units.h"
#include "season/stat_files.h"
#include "stats/model/leader_report.h"
#include "stats/model/player_stats_report.h"
#include "stats/model/standings_report.h"
#include "tools/moxal/game_sim.h"
#include "tools/moxal/tests/served_game.h"
#include "tools/sample_season/sample_season.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

constexpr int kGames = 300;

class PlayedSample {
 public:
  PlayedSample() {
    // The process id keeps runs going on at the same time out of each other's folders; a folder
    // left under the same id is removed first.
    root_ = fs::temp_directory_path() / ("kt-stats-bench-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "windows");
    fs::create_directories(root_ / "install");
    // Set before the units are initialised and the install path is written, so that the settings
    // go to the temporary folder and not to the user's own.
    setenv("KT_WINDIR", (root_ / "windows").c_str(), 1);
    ModelUnitsInit();
    FreeDataDisks();
    WritePrivateProfileString(ini::kCommon, ini::kInstallPath, (root_ / "install").c_str(),
                              kIniFileName);
    TSampleOptions options;
    options.freeAgentsPerTeam = 10;
    std::string error;
    if (!WriteSampleSeason(MakeSampleSeason(options), root_ / "sample", error))
      throw std::runtime_error(error);
    TDiskInstaller installer(kIniFileName);
    const TDataDiskSource& source = installer.Examine(root_ / "sample");
    const TInstallResult installed = installer.Install(source.name, source.title);
    if (!installed.ok) throw std::runtime_error(installed.error);
    // Play finds the organization through Org, which looks the disk up by this number, so it has
    // to be set first.
    disk_ = installed.number;
    Play();
  }
  // The disks are freed before their folder is deleted. The error_code form keeps a failed
  // deletion from throwing out of the destructor.
  ~PlayedSample() {
    FreeDataDisks();
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // Gives null when the disk, its organizations or organization 1 cannot be found.
  TOrganization* Org() const {
    TDataDisk* disk = DataDisks()->Search(disk_);
    return disk && disk->Organizations() ? disk->Organizations()->Search(1) : nullptr;
  }

 private:
  void Play() {
    TOrganization& org = *Org();
    TSchedule& schedule = *org.Schedule();
    int played = 0;
    // Plays day by day until kGames is reached. If each day had 14 games, 21 days would give 294
    // and the 22nd would stop after 6.
    while (played < kGames) {
      for (;;) {
        // The day is asked again after each pass, since playing changes the status of its games;
        // an empty list ends the day. The status argument is a bit mask, here with the bit for
        // unplayed games alone.
        std::unique_ptr<TGameList> games =
            schedule.GamesOfDay(schedule.CurrentDay(), 1u << gsUnplayed, 0xFF);
        if (games->Count() == 0 || played == kGames) break;
        for (const TGameListItem* item : *games) {
          if (played == kGames) break;
          PlayOne(org, *item);
          ++played;
        }
      }
      // The schedule stays on the day of the last game once the quota is met.
      if (played < kGames) schedule.NextDay();
    }
    // The statistics are locked after the last game, because applying the results has to come
    // first.
    if (TStatFiles* files = org.StatFiles()) files->SetReadOnly(true);
  }

  // Takes one game from in progress to applied. The result record, final status and box score are
  // stored in the schedule before ApplyGameResult runs, which is given just the game's home team,
  // day and number to find it by.
  static void PlayOne(TOrganization& org, const TGameListItem& item) {
    TSchedule& schedule = *org.Schedule();
    const std::int16_t home = item.homeId;
    schedule.SetGameStatus(home, item.day, item.gameOfDay, gsInProgress);
    moxal::TGameSetup setup;
    moxal::TPlayedGame game;
    std::string error;
    // The game is played only if its set-up succeeded, and error holds the message of whichever
    // step failed.
    if (!moxal::test::ServedGameSetup(org, item, 7, setup, error) ||
        !moxal::PlayGame(setup, game, error))
      throw std::runtime_error(error);
    schedule.GameResult(home, item.day, item.gameOfDay)->SetResultRec(game.result);
    schedule.SetGameStatus(home, item.day, item.gameOfDay, game.result.Status());
    if (!schedule.SaveBoxscore(home, item.day, item.gameOfDay, BoxscoreBytes(*game.boxscore),
                               error) ||
        ApplyGameResult(schedule, home, item.day, item.gameOfDay) != TApplyOutcome::applied)
      throw std::runtime_error("game not applied: " + error);
  }

  fs::path root_;
  std::uint16_t disk_ = 0;
};

// The season is installed and played once, at the first call; all the benchmarks then report on
// the same data.
PlayedSample& Sample() {
  static PlayedSample sample;
  return sample;
}

template <class Make>
void BM_Build(benchmark::State& state, Make make) {
  // Fetching the organization here keeps the cost of playing the season out of the timed loop,
  // while make, called inside the loop, is timed.
  TOrganization* org = Sample().Org();
  TFixedDC printer({2400, 3150}, 300);
  TFontSpec font{"Courier New", -40};
  int pages = 0;
  for (auto _ : state) {
    std::unique_ptr<TStatReport> report = make(org);
    report->SetFont(&font);
    report->Measure(printer);
    report->Paginate(printer);
    // Copied out because the report is gone at the end of the iteration and the counter is set
    // after the loop.
    pages = report->PageCount();
    benchmark::DoNotOptimize(pages);
  }
  state.counters["players"] = org->Players() ? org->Players()->Count() : 0;
  state.counters["pages"] = pages;
}

template <class Report>
void BM_Report(benchmark::State& state, int type) {
  BM_Build(state, [type](TOrganization* org) {
    return std::make_unique<Report>(static_cast<std::uint8_t>(type), 1, org, true);
  });
}

// Every player of the organization with a batting record, both tables.
void BM_PlayerBatting(benchmark::State& state) {
  BM_Build(state, [](TOrganization* org) {
    return std::make_unique<TPlayerStatsReport>(PlayerBattingKind(), 12, 1, org, true);
  });
}
BENCHMARK(BM_PlayerBatting)->Unit(benchmark::kMillisecond);

// Each report class goes with its own type number, which BM_Report hands to the constructor as one
// byte.
void BM_BattingLeaders(benchmark::State& state) { BM_Report<TBattingLeadersReport>(state, 9); }
void BM_PitchingLeaders(benchmark::State& state) { BM_Report<TPitchingLeadersReport>(state, 10); }
void BM_FieldingLeaders(benchmark::State& state) { BM_Report<TFieldingLeadersReport>(state, 11); }
void BM_Standings(benchmark::State& state) { BM_Report<TStandingsReport>(state, 1); }
BENCHMARK(BM_BattingLeaders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PitchingLeaders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldingLeaders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Standings)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kt

BENCHMARK_MAIN();
