// Building and sorting the player rows of a report: 1,000 players with
// season totals, 40 columns (counts, derived rates, ratings and the name),
// sorted by batting average, then at-bats (both descending), then name.
//
// BM_BuildAndSortRows: rows made, inserted and sorted, each row asked each
// column once (40,000 field values an iteration).
// BM_SortCachedRows: the same inserts over rows whose values are cached
// already: the cost of the comparisons alone.
// BM_AskEveryComparison: the column values asked afresh at every
// comparison, what the per-row cache saves.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "data/data_disk.h"
#include "data/player.h"
#include "framework/stats/player_stat_row.h"
#include "framework/stats/stat_sorted_collection.h"
#include "season/player_totals.h"

namespace {

using namespace kt;

constexpr int kPlayers = 1000;

// A report's columns: name, counts, rates, pitching and ratings.
std::vector<TFieldRequest> Columns() {
  // The first three ids must keep their places, because kKeys names its columns by position in
  // this list and not by id.
  const int ids[] = {463, 26, 3,  1,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,
                     15,  16, 17, 18,  27,  28,  29,  30,  31,  32,  21,  33,  49,  50,
                     52,  97, 98, 100, 101, 124, 138, 287, 301, 313, 371, 24};
  std::vector<TFieldRequest> c;
  for (int id : ids) c.emplace_back(sdSeason, id, 0);
  return c;
}

struct Squad {
  Squad() {
    disk = TDataDisk::Init("BENCH");
    // The fixed seed gives every run the same players and totals, so timings can be compared from
    // run to run.
    std::mt19937 rng(1994);
    std::uniform_int_distribution<int> small(0, 40), atBats(0, 650), grade(0, 12);
    for (int n = 1; n <= kPlayers; ++n) {
      TPlayerRec r;
      // With 500 possible last names for 1,000 players some are bound to repeat; the number in the
      // first name still tells those players apart.
      r.lastName = "Player" + std::to_string(rng() % 500);
      r.firstName = "First" + std::to_string(n);
      // Positions run from 1 to 7: n = 7 gives 1 and n = 13 gives 7. The fielding array counts
      // from 0, hence the - 1 in the next line.
      r.position = static_cast<std::int8_t>(1 + n % 7);
      r.fielding[static_cast<std::size_t>(r.position - 1)] = 7;
      r.startGrade = static_cast<std::int8_t>(grade(rng));
      r.speed = static_cast<std::int8_t>(small(rng) % 20);
      players.push_back(TPlayer::Init(disk.get(), static_cast<std::uint16_t>(n), r));

      auto t = std::make_unique<TPlayerTotals>(nullptr, nullptr, true, 0, 0, true, false);
      for (auto& c : t->batting.c) c = small(rng);
      // This must follow the loop that fills all batting counters, or the loop would overwrite it
      // with a value of at most 40.
      t->batting.c[TOffenseTotals::kAtBats] = atBats(rng);
      for (auto& c : t->fielding.c) c = small(rng);
      for (auto& c : t->pitching.c) c = small(rng);
      totals.push_back(std::move(t));
    }
  }

  // Makes rows that have not yet been asked for a value. They hold plain pointers to the players
  // and totals owned here, so the Squad must outlive them.
  std::vector<std::unique_ptr<TPlayerStatRow>> Rows() const {
    std::vector<std::unique_ptr<TPlayerStatRow>> rows;
    rows.reserve(kPlayers);
    for (int i = 0; i < kPlayers; ++i)
      rows.push_back(std::make_unique<TPlayerStatRow>(sdSeason, 0, 0, 0.0, players[i].get(),
                                                      nullptr, totals[i].get(), nullptr, nullptr,
                                                      10, 0));
    return rows;
  }

  // Declared before the players, so it is destroyed after them; they are made with a pointer to
  // it.
  std::unique_ptr<TDataDisk> disk;
  std::vector<std::unique_ptr<TPlayer>> players;
  std::vector<std::unique_ptr<TPlayerTotals>> totals;
};

// Built at the first call and shared by the three benchmarks, each of which calls it ahead of its
// timed loop.
const Squad& TheSquad() {
  static const Squad squad;
  return squad;
}

// Each key is a column position and a descending flag, the most significant key first.
const TSortKey kKeys[] = {{1, 1}, {2, 1}, {0, 0}};

void BM_BuildAndSortRows(benchmark::State& state) {
  const Squad& squad = TheSquad();
  const std::vector<TFieldRequest> columns = Columns();
  for (auto _ : state) {
    // New rows each time, so that no cached value survives from the iteration before; making them
    // is part of the time.
    auto rows = squad.Rows();
    TStatSortedCollection sorted(kPlayers, columns, kKeys);
    for (auto& row : rows) sorted.Insert(row.get());
    benchmark::DoNotOptimize(sorted.At(0));
  }
  state.SetItemsProcessed(state.iterations() * kPlayers);
  state.counters["fields/row"] = static_cast<double>(columns.size());
}
BENCHMARK(BM_BuildAndSortRows)->Unit(benchmark::kMillisecond);

void BM_SortCachedRows(benchmark::State& state) {
  const Squad& squad = TheSquad();
  const std::vector<TFieldRequest> columns = Columns();
  auto rows = squad.Rows();
  {
    // This first sort fills the caches of the rows. The collection goes at the end of the block,
    // but the rows and their values stay for the timed loop.
    TStatSortedCollection warm(kPlayers, columns, kKeys);
    for (auto& row : rows) warm.Insert(row.get());
  }
  for (auto _ : state) {
    TStatSortedCollection sorted(kPlayers, columns, kKeys);
    for (auto& row : rows) sorted.Insert(row.get());
    benchmark::DoNotOptimize(sorted.At(0));
  }
  state.SetItemsProcessed(state.iterations() * kPlayers);
}
BENCHMARK(BM_SortCachedRows)->Unit(benchmark::kMillisecond);

void BM_AskEveryComparison(benchmark::State& state) {
  const Squad& squad = TheSquad();
  const std::vector<TFieldRequest> columns = Columns();
  for (auto _ : state) {
    auto rows = squad.Rows();
    std::vector<TPlayerStatRow*> order;
    for (auto& row : rows) order.push_back(row.get());
    // Fetches all the columns, not just the three sorted on, so one comparison costs 80 GetField
    // calls for its two rows.
    auto values = [&](TPlayerStatRow* row) {
      std::vector<TFieldValue> v(columns.size());
      for (std::size_t c = 0; c < columns.size(); ++c) row->GetField(v[c], columns[c]);
      return v;
    };
    std::stable_sort(order.begin(), order.end(), [&](TPlayerStatRow* a, TPlayerStatRow* b) {
      auto va = values(a), vb = values(b);
      for (const TSortKey& k : kKeys) {
        int r = va[static_cast<std::size_t>(k.column)].CompareValues(
            vb[static_cast<std::size_t>(k.column)]);
        // Turning the sign puts the larger value first: .250 against .300 compares as negative,
        // becomes positive, and .250 is then not less.
        if (k.descending) r = -r;
        if (r != 0) return r < 0;
      }
      // Rows equal in all keys must give false both ways round, as std::stable_sort needs a strict
      // ordering.
      return false;
    });
    benchmark::DoNotOptimize(order.front());
  }
  state.SetItemsProcessed(state.iterations() * kPlayers);
}
BENCHMARK(BM_AskEveryComparison)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
