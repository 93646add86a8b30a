// The optimizer's worst-case search (every score 0: all 362,880 orders
// evaluated) with and without its real progress window, offscreen. The
// window sets its count on every tenth step and paints it, and looks at the
// pending input, at most every 40 ms.
//
// BM_HalvicWorstCaseFloor: the same search written as a tight loop for this
// benchmark (the same order of placing, the same bound at every partial
// order, the same five kept; no steps counted, no progress). The road the
// user runs (the calculation under its progress window, made and shown for
// each search) reports its best time over the floor's best, timed in turns
// in the same run, as over_floor, and the ratio of the means as
// mean_over_floor.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

#include <QApplication>

#include "draft/model/halvic_calc.h"
#include "draft/progress_window.h"

namespace kt {
namespace {

// Batters 1..9 placed in turn into the open slots; the bound is the placed
// scores plus, per open slot, the best score of the batters still to place.
class TFloorSearch {
 public:
  explicit TFloorSearch(const HalvicScores& s) : s_(s) {
    for (int d = 1; d <= 9; ++d)
      for (int q = 1; q <= 9; ++q) {
        double best = -99999.0;
        for (int b = d; b <= 9; ++b) best = std::max(best, s[b][q]);
        open_[d][q] = best;
      }
  }
  void Run() {
    HalvicOrder order{};
    order[9] = 10;
    Level(order, 1);
  }
  const std::array<double, 5>& Best() const { return best_; }
  long Orders() const { return orders_; }

 private:
  void Level(HalvicOrder& order, int d) {
    if (d == 9) {
      for (int q = 1; q <= 9; ++q)
        if (order[q - 1] == 0) {
          order[q - 1] = 9;
          Keep(order);
          order[q - 1] = 0;
          return;
        }
    }
    if (d > 1) {
      double bound = 0.0;
      for (int q = 1; q <= 9; ++q) bound += order[q - 1] ? s_[order[q - 1]][q] : open_[d][q];
      if (best_[4] > bound) return;
    }
    for (int q = 1; q <= 9; ++q)
      if (order[q - 1] == 0) {
        order[q - 1] = static_cast<std::uint8_t>(d);
        Level(order, d + 1);
        order[q - 1] = 0;
      }
  }
  void Keep(const HalvicOrder& order) {
    ++orders_;
    double r = 0.0;
    for (int q = 1; q <= 9; ++q) r += s_[order[q - 1]][q];
    for (int k = 0; k < 5; ++k)
      if (r > best_[k]) {
        for (int i = 4; i > k; --i) best_[i] = best_[i - 1], kept_[i] = kept_[i - 1];
        best_[k] = r, kept_[k] = order;
        return;
      }
  }

  const HalvicScores& s_;
  std::array<std::array<double, 10>, 10> open_{};
  std::array<double, 5> best_{};
  std::array<HalvicOrder, 5> kept_{};
  long orders_ = 0;
};

// The floor's time for one search, in milliseconds.
double FloorMs() {
  const HalvicScores zero{};
  const auto start = std::chrono::steady_clock::now();
  TFloorSearch floor(zero);
  floor.Run();
  benchmark::DoNotOptimize(floor.Best());
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return floor.Orders() == 362880 ? ms : -1.0;
}

void BM_HalvicWorstCaseFloor(benchmark::State& state) {
  for (auto _ : state)
    if (FloorMs() < 0) state.SkipWithError("the bound pruned");
}
BENCHMARK(BM_HalvicWorstCaseFloor)->Unit(benchmark::kMillisecond);

void Search(benchmark::State& state, TCalcOwner* owner) {
  double best = 1e300, floorBest = 1e300, sum = 0.0, floorSum = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    THalvicCalc calc(owner);
    for (int s = 1; s <= 10; ++s) calc.Insert(std::make_unique<THalvicEntry>(nullptr, 0, false, s));
    calc.Optimize();
    if (calc.StepCount() != 362880) state.SkipWithError("the bound pruned");
    benchmark::DoNotOptimize(calc.BestRatings());
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    best = std::min(best, ms);
    sum += ms;
    state.PauseTiming();
    const double floorMs = FloorMs();
    floorBest = std::min(floorBest, floorMs);
    floorSum += floorMs;
    state.ResumeTiming();
  }
  state.counters["floor_ms"] = floorBest;
  state.counters["over_floor"] = best / floorBest;
  state.counters["mean_over_floor"] = sum / floorSum;
}

void BM_HalvicWorstCaseBare(benchmark::State& state) { Search(state, nullptr); }
BENCHMARK(BM_HalvicWorstCaseBare)->Unit(benchmark::kMillisecond);

void BM_HalvicWorstCaseWithProgressWindow(benchmark::State& state) {
  TWindowCalcOwner owner(nullptr, TWindowCalcOwner::halvic);
  Search(state, &owner);
}
BENCHMARK(BM_HalvicWorstCaseWithProgressWindow)->Unit(benchmark::kMillisecond);

// One progress window for every search: the cost of its steps alone,
// without making and showing the window.
void BM_HalvicWorstCaseWithOpenProgressWindow(benchmark::State& state) {
  struct Shared : TCalcOwner, TProgressCounter {
    Shared() : window(nullptr) { window.Create(); }
    std::unique_ptr<TProgressCounter> MakeCounter(std::string_view) override {
      struct Ref : TProgressCounter {
        explicit Ref(TProgressCounter& c) : c(c) {}
        bool Update(std::int32_t n) override { return c.Step(n); }
        TProgressCounter& c;
      };
      return std::make_unique<Ref>(window);
    }
    bool Update(std::int32_t n) override { return window.Update(n); }
    THalvicCounter window;
  } owner;
  Search(state, &owner);
}
BENCHMARK(BM_HalvicWorstCaseWithOpenProgressWindow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kt

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  if (const char* ms = std::getenv("KT_POLL_MS")) kt::TProgressWindow::SetPollMs(std::atoi(ms));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
