// A full season of 2,430 games played by the simulation (no DDE), each with
// its boxscore built and put into its stream form; and the invariant checker
// over one game's stream.

#include <benchmark/benchmark.h>

#include "season/boxscore.h"
#include "season/game_player_status.h"
#include "season/rules.h"
#include "tools/moxal/boxscore_check.h"
#include "tools/moxal/game_sim.h"
#include "tools/moxal/tests/sample_teams.h"

namespace kt::moxal {
namespace {

constexpr int kSeasonGames = 2430;

void Init() {
  RulesUnitInit();
  PlayerGameStatusUnitInit();
  BoxscoreUnitInit();
  BoxscoreLinesUnitInit();
}

// The sample schedule's games, taken again from the start when it runs out.
std::vector<TGameSetup> Season() {
  const auto& games = test::SampleSeason().organizations.at(0).schedule.games;
  std::vector<TGameSetup> setups;
  setups.reserve(kSeasonGames);
  for (int i = 0; i < kSeasonGames; ++i)
    setups.push_back(test::SampleGame(games[static_cast<std::size_t>(i) % games.size()], 77 + i));
  return setups;
}

void BM_SimulateSeason(benchmark::State& state) {
  Init();
  const std::vector<TGameSetup> season = Season();
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const TGameSetup& setup : season) {
      TPlayedGame played;
      std::string error;
      if (!PlayGame(setup, played, error)) state.SkipWithError(error.c_str());
      bytes += BoxscoreBytes(*played.boxscore).size();
    }
  }
  state.counters["games"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSeasonGames,
                                               benchmark::Counter::kIsRate);
  benchmark::DoNotOptimize(bytes);
}
BENCHMARK(BM_SimulateSeason)->Unit(benchmark::kMillisecond);

void BM_CheckBoxscore(benchmark::State& state) {
  Init();
  const TGameSetup setup = Season().front();
  TPlayedGame played;
  std::string error;
  PlayGame(setup, played, error);
  const std::string bytes = BoxscoreBytes(*played.boxscore);
  for (auto _ : state) benchmark::DoNotOptimize(CheckBoxscoreStream(bytes, played.result));
}
BENCHMARK(BM_CheckBoxscore)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kt::moxal

BENCHMARK_MAIN();
