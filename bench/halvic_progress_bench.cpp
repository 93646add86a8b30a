// The optimizer's worst-case search (every score 0: all 362,880 orders
// evaluated) with and without its real progress window, offscreen. The
// window sets its count on every tenth step and paints it, and looks at the
// pending input, at most every 40 ms.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include <QApplication>

#include "draft/model/halvic_calc.h"
#include "draft/progress_window.h"

namespace kt {
namespace {

void Search(benchmark::State& state, TCalcOwner* owner) {
  for (auto _ : state) {
    THalvicCalc calc(owner);
    for (int s = 1; s <= 10; ++s) calc.Insert(std::make_unique<THalvicEntry>(nullptr, 0, false, s));
    calc.Optimize();
    if (calc.StepCount() != 362880) state.SkipWithError("the bound pruned");
    benchmark::DoNotOptimize(calc.BestRatings());
  }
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
        bool Update(std::int32_t n) override { return c.Update(n); }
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
