// Rating lineups: the Markov run calculation and the Halvic optimizer.
//
// BM_MarkovOneLineup: a whole run calculation of one batting order (tables
// loaded, 99 steps, no progress window).
// BM_HalvicWorstCase: the optimizer's search over a lineup whose bound never
// prunes (every score 0), so all 362,880 orders are evaluated.
// BM_HalvicSampleSeason: inputs, scores and search for every installed
// lineup of the sample season (28 teams, four lineups each); counters give
// the median and the worst lineup in microseconds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "draft/model/coefficient_tables.h"
#include "draft/model/halvic_calc.h"
#include "draft/model/halvic_search.h"
#include "draft/model/markov_calc.h"
#include "tools/sample_season/sample_season.h"

namespace kt {
namespace {

// Nine batters in batting order, since the calculation takes them in the order they are inserted.
std::vector<TNStatRec> Batters() {
  struct L {
    int ab, h, d2, d3, hr, bb, so, sb, cs;
  };
  const L lines[9] = {{600, 180, 30, 8, 6, 60, 70, 45, 12}, {580, 170, 35, 4, 12, 55, 80, 15, 6},
                      {560, 175, 38, 3, 30, 80, 100, 8, 3}, {570, 160, 32, 2, 40, 90, 130, 4, 2},
                      {540, 150, 28, 2, 25, 60, 110, 6, 4}, {500, 135, 25, 3, 15, 45, 90, 12, 5},
                      {480, 125, 22, 2, 10, 40, 85, 10, 6}, {450, 110, 20, 1, 8, 35, 80, 3, 2},
                      {420, 95, 15, 1, 4, 30, 75, 2, 1}};
  std::vector<TNStatRec> out;
  for (const L& l : lines) {
    TNStatRec r;
    r.atBats = l.ab, r.hits = l.h, r.doubles = l.d2, r.triples = l.d3, r.homeRuns = l.hr;
    r.walks = l.bb, r.strikeouts = l.so, r.stolenBases = l.sb, r.caughtStealing = l.cs;
    out.push_back(r);
  }
  return out;
}

void BM_MarkovOneLineup(benchmark::State& state) {
  const std::vector<TNStatRec> lineup = Batters();
  for (auto _ : state) {
    auto calc = TMarkovCalc::Init(nullptr, "Bench");
    // The records are built once outside the loop, while the calculation is made anew each time,
    // so no state carries over from one run to the next.
    for (const TNStatRec& r : lineup) calc->InsertBatting(&r);
    calc->Run();
    benchmark::DoNotOptimize(calc->Result());
  }
}
BENCHMARK(BM_MarkovOneLineup)->Unit(benchmark::kMicrosecond);

void BM_HalvicWorstCase(benchmark::State& state) {
  const HalvicScores zero{};
  for (auto _ : state) {
    THalvicSearch search(zero, {}, [](std::int32_t) { return false; });
    search.Run();
    // Nine batters in nine places give 9! = 362,880 orders. A lower count means some were cut off,
    // and the time would no longer be the worst case.
    if (search.Count() != 362880) state.SkipWithError("the bound pruned");
    benchmark::DoNotOptimize(search.BestRatings());
  }
  state.counters["orders"] = 362880;
}
BENCHMARK(BM_HalvicWorstCase)->Unit(benchmark::kMillisecond);

// Both arrays are indexed by slot from 1 to 9; element 0 stays unused, and an empty slot keeps its
// default batter.
struct SampleLineup {
  std::array<THalvicBatter, 10> batters{};
  bool pitcherBats = false;
  std::array<bool, 10> frozen{};
};

std::vector<SampleLineup> SampleLineups() {
  const TSampleSeason season = MakeSampleSeason(TSampleOptions{});
  std::vector<SampleLineup> out;
  for (const TSampleTeam& team : season.teams)
    for (const TTrecsRecord::Lineup& l : team.source.lineups) {
      if (l.name.empty()) continue;
      SampleLineup s;
      for (int slot = 1; slot <= 10; ++slot) {
        const auto& stored = l.slots[static_cast<std::size_t>(slot - 1)];
        // Roster places and player numbers both count from 1, hence the - 1 in each lookup. A
        // place out of range, a number of 0 or one past the last player leaves the slot empty.
        if (stored.rosterPlace < 1 || stored.rosterPlace > TTrecsRecord::kRosterPlaces) continue;
        const std::uint16_t number = team.source.roster[stored.rosterPlace - 1u];
        if (number == 0 || number > season.players.size()) continue;
        const TSamplePlayer& p = season.players[number - 1u];
        if (slot <= 9) s.batters[slot] = {true, p.batting, p.rec.bats, p.rec.platoonValue};
        // Position 1 in the ninth slot marks a lineup whose pitcher bats. He is frozen there, and
        // the flag later selects the hlvcopit coefficients instead of hlvcodh.
        if (slot == 9 && stored.position == 1) s.pitcherBats = s.frozen[9] = true;
      }
      out.push_back(s);
    }
  return out;
}

void BM_HalvicSampleSeason(benchmark::State& state) {
  const std::vector<SampleLineup> lineups = SampleLineups();
  const auto dh = THalvicCoefficients::Load("hlvcodh");
  const auto pit = THalvicCoefficients::Load("hlvcopit");
  // The huge start value makes the first measured time replace it.
  std::vector<double> best(lineups.size(), 1e300);
  for (auto _ : state) {
    for (std::size_t i = 0; i < lineups.size(); ++i) {
      // The clock covers one lineup from making the calculation to its finished search, so the
      // figures include filling the entries and computing the scores.
      const auto start = std::chrono::steady_clock::now();
      THalvicCalc calc(nullptr);
      for (int s = 1; s <= 10; ++s) calc.Insert(std::make_unique<THalvicEntry>(nullptr, 0, false, s));
      calc.Compute(lineups[i].batters, lineups[i].pitcherBats ? *pit : *dh, 0, 2, 4);
      // Set before Optimize, so that the search sees which batters have to keep their places.
      for (int b = 1; b <= 9; ++b) calc.At(b).frozen = lineups[i].frozen[b];
      calc.Optimize();
      benchmark::DoNotOptimize(calc.BestRatings());
      const double us =
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
      // The lowest time over the iterations is kept, which drops runs slowed down by other work on
      // the machine.
      best[i] = std::min(best[i], us);
    }
  }
  std::vector<double> sorted = best;
  std::sort(sorted.begin(), sorted.end());
  state.counters["lineups"] = static_cast<double>(lineups.size());
  // With an even number of lineups this is the upper of the two middle values: of 112, the one at
  // index 56.
  state.counters["median_us"] = sorted[sorted.size() / 2];
  state.counters["worst_us"] = sorted.back();
}
BENCHMARK(BM_HalvicSampleSeason)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kt

BENCHMARK_MAIN();
