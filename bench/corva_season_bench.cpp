// The whole sample season (28 teams, computer managers: 2,268 games) served
// by the league program's main window to the game program over DDE and
// applied, side by side with applying the same games without DDE and
// without windows.
//
// Served: a fresh install, the main window made offscreen, moxal started
// as a process ("PlayAuto NoIntro NoLogo --seed 1994"), the event loop run
// until moxal ends at the season's end. Each final score is kept, applied,
// the day moved on and the organization saved, as corva does.
// Applied: the served run's results and boxscore files kept in memory, the
// organization's statistics reset (every game unplayed again), then the
// games replayed game by game in the same order through the same schedule
// steps (result, status, boxscore file, apply, day advance, save).
//
// Counters: games and games/s. The served time includes moxal's simulation
// (it waits for each answer); tools/moxal/bench/season_run_bench gives the
// simulation's own share.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_install.h"
#include "data/data_disk.h"
#include "data/ini_settings.h"
#include "data/install_data_disk.h"
#include "data/org_copy.h"
#include "data/organization.h"
#include "league/league_app.h"
#include "league/league_main_window.h"
#include "league/league_units.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "season/apply_game.h"
#include "season/game.h"
#include "season/schedule.h"
#include "season/season_ops.h"
#include "tools/sample_season/sample_season.h"

namespace kt {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct TPlayedGameRecord {
  std::int16_t home = 0;
  int day = 0, g = 0;
  TGameResultRec result;
  std::string boxscore;
};

// The sample season installed in a fresh settings directory, with a
// playable copy of its organization.
class BenchSeason {
 public:
  BenchSeason() : install_("kt-corva-bench", Options()) {}
  TOrganization* Served() const { return install_.Served(); }

 private:
  static TSampleOptions Options() {
    TSampleOptions options;
    options.computerManagers = true;
    return options;
  }
  bench::TBenchInstall install_;
};

QApplication& App() {
  static int argc = 1;
  static char name[] = "corva_season_bench";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

// Every final game of the season in the order it was applied (day, then
// home team, then game of the day: the order of one game program).
std::vector<TPlayedGameRecord> PlayedGames(TSchedule& schedule) {
  std::vector<TPlayedGameRecord> out;
  for (int day = 0; day <= schedule.LastDay(); ++day) {
    for (const TTeamSchedule* ts : schedule.TeamSchedules()) {
      bool isRef = false;
      std::int16_t number = 0;
      TGame* game = ts->GameAt(isRef, number, day);
      if (!game || isRef) continue;
      for (int g = 1; g <= (game->IsDoubleheader() ? 2 : 1); ++g) {
        const TGameResult* result = ts->GameResult(day, g);
        if (!result || !result->ResultRec() || !IsFinalStatus(result->Status())) continue;
        TPlayedGameRecord rec{ts->TeamId(), day, g, *result->ResultRec(), {}};
        const std::string path = schedule.BoxscoreName(ts->TeamId(), day, g);
        std::ifstream in(path, std::ios::binary);
        rec.boxscore.assign(std::istreambuf_iterator<char>(in), {});
        out.push_back(std::move(rec));
      }
    }
  }
  return out;
}

std::unique_ptr<BenchSeason> season;
std::vector<TPlayedGameRecord> played;

void BM_SeasonServedOverDde(benchmark::State& state) {
  App();
  for (auto _ : state) {
    state.PauseTiming();
    season.reset();
    season = std::make_unique<BenchSeason>();
    TLeagueApp app;
    auto window = std::make_unique<TLeagueMainWindow>();
    if (!window->Create()) throw std::runtime_error("the main window cannot be made");
    QProcess moxal;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    moxal.setProcessEnvironment(env);
    state.ResumeTiming();
    moxal.start(KT_MOXAL_EXE, {"PlayAuto", "NoIntro", "NoLogo", "--seed", "1994"});
    QEventLoop loop;
    QObject::connect(&moxal, &QProcess::finished, &loop, &QEventLoop::quit);
    loop.exec();
    state.PauseTiming();
    played = PlayedGames(*season->Served()->Schedule());
    state.counters["games"] = static_cast<double>(played.size());
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(played.size()), benchmark::Counter::kIsRate);
    window->CanClose();
    window.reset();
    state.ResumeTiming();
  }
}

void BM_SeasonAppliedWithoutDde(benchmark::State& state) {
  if (!season || played.empty()) {
    state.SkipWithError("runs after BM_SeasonServedOverDde");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    TOrganization& org = *season->Served();
    ResetStatistics(org);
    TSchedule& schedule = *org.Schedule();
    state.ResumeTiming();
    for (const TPlayedGameRecord& game : played) {
      while (schedule.CurrentDay() < game.day && schedule.DayComplete()) {
        const int day = schedule.CurrentDay();
        schedule.NextDay();
        org.DataDisk()->SaveChanges();
        if (schedule.CurrentDay() == day) break;
      }
      std::string error;
      schedule.SetGameStatus(game.home, game.day, game.g, gsInProgress);
      if (!schedule.SaveBoxscore(game.home, game.day, game.g, game.boxscore, error))
        throw std::runtime_error("boxscore not kept: " + error);
      schedule.GameResult(game.home, game.day, game.g)->SetResultRec(game.result);
      schedule.SetGameStatus(game.home, game.day, game.g, game.result.Status());
      if (ApplyGameResult(schedule, game.home, game.day, game.g) != TApplyOutcome::applied)
        throw std::runtime_error("a game was not applied");
      org.DataDisk()->SaveChanges();
    }
    state.counters["games"] = static_cast<double>(played.size());
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(played.size()), benchmark::Counter::kIsRate);
  }
  season.reset();
}

BENCHMARK(BM_SeasonServedOverDde)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_SeasonAppliedWithoutDde)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace kt

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  kt::LeagueUnitsInit();
  kt::App();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
