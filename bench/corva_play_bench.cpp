// A season played the way `corva --play-days N` plays it: the program's own
// start-up (LeagueUnitsInit, TLeagueApp, its main window shown offscreen and
// painting) serving the real moxal over DDE, on a fresh install of a
// generated season with a playable copy of its organization. The argument
// is the number of teams: 8 (one league of 8, no divisions) or 28 (the
// sample season).
//
// Counters (wall time): ms a game over the whole run, over its first 100 and
// its last 100 games (last/first), one durable 4 KB write + fdatasync on the
// same disk (flush_ms, the median of 50 before and 50 after the season) and
// a game over it (game/flush),
// and the durable flushes a game makes (flushes/game, kt::SyncCounts:
// fdatasync and fsync, the save after each final included).
//
// A game's time is the time between two finals applied, seen when the event
// loop goes idle; the first game counts from the start of the event loop
// (moxal's start included). KT_BENCH_PLAY_DAYS limits the days played
// (default: the whole season).

#include <benchmark/benchmark.h>

#include <QAbstractEventDispatcher>
#include <QObject>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
#include "platform/profile.h"
#include "platform/raw_file.h"
#include "season/schedule.h"
#include "tools/sample_season/sample_season.h"

namespace kt {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The generated season installed (8 teams: one league without divisions)
// and loaded by the program itself, as at its start.
class PlayInstall {
 public:
  explicit PlayInstall(int teams) : install_("kt-corva-play", Options(teams)) {
    days_ = install_.Served()->Schedule()->LastDay() + 1;
    FreeDataDisks();
  }
  const fs::path& Root() const { return install_.Root(); }
  int Days() const { return days_; }

 private:
  static TSampleOptions Options(int teams) {
    TSampleOptions options;
    options.computerManagers = true;
    if (teams != 28) {
      options.leagues = 1;
      options.divisionsPerLeague = 0;
      options.teamsPerLeague = teams;
    }
    return options;
  }
  bench::TBenchInstall install_;
  int days_ = 0;
};

// Durable flushes: 4 KB written at the end of a file and fdatasync'ed, 50
// times, on the disk of `dir`; the times in ms.
std::vector<double> DurableFlushesMs(const fs::path& dir) {
  const std::string path = (dir / "FLUSH.LOG").string();
  TRawFile f;
  if (f.Open(path, TRawFile::kCreate) != 0) throw std::runtime_error("no flush file");
  std::vector<std::uint8_t> data(4096, 0x5A);
  std::vector<double> times;
  for (int i = 0; i < 50; ++i) {
    const auto start = Clock::now();
    f.WriteAt(static_cast<std::int64_t>(i) * 4096, data.data(), data.size());
    f.Sync();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  f.Close();
  RawRemove(path);
  return times;
}

double MeanMs(const std::vector<double>& t, std::size_t from, std::size_t to) {
  if (to <= from) return 0;
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += t[i];
  return sum / static_cast<double>(to - from);
}

void BM_CorvaPlaysSeason(benchmark::State& state) {
  const int teams = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    PlayInstall install(teams);
    int days = install.Days();
    if (const char* limit = std::getenv("KT_BENCH_PLAY_DAYS")) days = std::clamp(std::atoi(limit), 1, days);
    std::string daysText = std::to_string(days);
    char a0[] = "corva", a1[] = "--play-days";
    char* argv[] = {a0, a1, daysText.data(), nullptr};
    int argc = 3;
    TLeagueApp app(argc, argv);
    std::vector<double> gameMs;
    Clock::time_point last = Clock::now();
    int seen = 0;
    // Finals are counted when the loop goes idle; moxal waits for each
    // answer, so one arrives at a time.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, [&] {
      const auto* window = dynamic_cast<const TLeagueMainWindow*>(app.MainWindow());
      if (!window || window->FinalsApplied() == seen) return;
      const Clock::time_point now = Clock::now();
      const int n = window->FinalsApplied() - seen;
      const double each = std::chrono::duration<double, std::milli>(now - last).count() / n;
      for (int i = 0; i < n; ++i) gameMs.push_back(each);
      seen += n;
      last = now;
    });
    // Flushes measured before and after the season: the disk's load may change.
    std::vector<double> flushMs = DurableFlushesMs(install.Root());
    const TSyncCounts before = SyncCounts();
    state.ResumeTiming();
    last = Clock::now();
    const int status = app.Run();
    state.PauseTiming();
    const std::int64_t flushes = SyncCounts().Total() - before.Total();
    if (status != 0 || gameMs.empty()) {
      state.SkipWithError("corva played nothing or ended with an error");
      return;
    }
    const std::size_t n = gameMs.size();
    const std::size_t k = std::min<std::size_t>(100, n);
    const double first = MeanMs(gameMs, 0, k);
    const double lastMs = MeanMs(gameMs, n - k, n);
    const double all = MeanMs(gameMs, 0, n);
    const std::vector<double> after = DurableFlushesMs(install.Root());
    flushMs.insert(flushMs.end(), after.begin(), after.end());
    std::sort(flushMs.begin(), flushMs.end());
    const double flush = flushMs[flushMs.size() / 2];
    state.counters["games"] = static_cast<double>(n);
    state.counters["days"] = days;
    state.counters["ms/game"] = all;
    state.counters["first100_ms"] = first;
    state.counters["last100_ms"] = lastMs;
    state.counters["last/first"] = lastMs / first;
    state.counters["flush_ms"] = flush;
    state.counters["game/flush"] = all / flush;
    state.counters["flushes/game"] = static_cast<double>(flushes) / static_cast<double>(n);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CorvaPlaysSeason)->Arg(8)->Arg(28)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace kt

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  kt::LeagueUnitsInit();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
