// Laying out and paginating a large statistics table: 1,000 rows of 20
// columns under a repeated caption row, on a fixed-metrics printer.

#include <memory>

#include <benchmark/benchmark.h>

#include "framework/report/report.h"
#include "framework/report/report_table.h"
#include "framework/report/report_text.h"
#include "framework/stats/field_request.h"
#include "platform/fixed_dc.h"

namespace kt {
namespace {

// The table is made with kRows + 1 rows, since the caption takes one on top of these.
constexpr int kRows = 1000;
constexpr int kColumns = 20;

// Answers field n with row x n (a name for field 1).
class TNumberRow : public TFieldSource {
 public:
  explicit TNumberRow(int row) : row_(row) {}
  void GetField(TFieldValue& value, const TFieldRequest& request) override {
    if (request.fieldId == 1) {
      value.InitEmptyText();
      value.StoreTextValue(vsValid, "Player " + std::to_string(row_));
    } else {
      // Row 3 answers field 5 with 15, so the figures differ in width yet are the same in every
      // run.
      value.SetIntValue(vsValid, row_ * request.fieldId);
    }
  }

 private:
  int row_;
};

class TLargeReport : public TReport {
 public:
  // Build is virtual, but a call from the constructor body reaches the one below, since the object
  // is already a TLargeReport there; an override in a class derived from this one would not run.
  TLargeReport() : TReport("Large Report", 10, 10, bsDefault, 0, 0, 5, 2, 1) { Build(); }
  void Build() override {
    Insert(std::make_unique<TReportText>(this, TLogBrush{bsNone, 0, 0}, crNone, ikFlow,
                                         "League Batting", crDefault, crDefault, crDefault,
                                         bmDefault, crNone, rpNone, tcUnchanged, haCentre, vaCentre,
                                         1.5, 0));
    auto table = std::make_unique<TReportTable>(this, TLogBrush{bsNone, 0, 0}, crNone, ikFlow,
                                                kRows + 1, kColumns, false);
    TLineStyle caption;
    caption.precedence = true;
    caption.ruleColor = crDefault;
    caption.rulePosition = rpBottom;
    caption.horzAlign = haRight;
    table->AddRow(new TCaptionSource(false),
                  std::make_unique<TTableColumn>(table.get(), 1.5, 0, 1, caption));
    TLineStyle row;
    row.textColor = RGB(0, 0, 255);
    for (int r = 1; r <= kRows; ++r)
      table->AddRow(new TNumberRow(r), std::make_unique<TTableColumn>(table.get(), 1.0, 0, 0, row));
    for (int c = 1; c <= kColumns; ++c) {
      TLineStyle column;
      column.horzAlign = c == 1 ? haLeft : haRight;
      // c is both the field to ask and the source of the third argument: columns 1 to 8 pass -1 to
      // -8, columns 9 to 20 pass 0.
      table->AddColumn(TFieldRequest(sdNone, c),
                       std::make_unique<TTableColumn>(table.get(), 1.0, c <= 8 ? -c : 0, 0, column));
    }
    // The rows and columns above take table.get(), so the move has to come last; table is null
    // after it.
    Insert(std::move(table));
  }
};

TFontSpec PrintFont() {
  TFontSpec font;
  font.height = -40;
  return font;
}

void BM_MeasureAndPaginate(benchmark::State& state) {
  // Built once outside the loop, so the time covers measuring and paginating the same report again
  // and again, not its construction.
  TLargeReport report;
  TFixedDC printer({2400, 3150}, 300);
  TFontSpec font = PrintFont();
  report.SetFont(&font);
  for (auto _ : state) {
    report.Measure(printer);
    report.Paginate(printer);
    benchmark::DoNotOptimize(report.PageCount());
  }
  state.counters["pages"] = report.PageCount();
}
BENCHMARK(BM_MeasureAndPaginate)->Unit(benchmark::kMillisecond);

void BM_PlaceAndPrintEveryPage(benchmark::State& state) {
  TFixedDC printer({2400, 3150}, 300);
  TFontSpec font = PrintFont();
  for (auto _ : state) {
    // Each iteration prints a report that has not been printed before. Its set-up is kept off the
    // clock; its destruction at the end of the loop body is timed.
    state.PauseTiming();
    TLargeReport report;
    report.SetFont(&font);
    report.Measure(printer);
    report.Paginate(printer);
    state.ResumeTiming();
    for (int page = 1; page <= report.PageCount(); ++page) {
      printer.ClearOps();
      report.PrintPage(printer, page, 2400, 3150, true);
    }
    benchmark::DoNotOptimize(printer.Ops().size());
  }
}
BENCHMARK(BM_PlaceAndPrintEveryPage)->Unit(benchmark::kMillisecond);

void BM_ScreenLayoutAndPaint(benchmark::State& state) {
  TLargeReport report;
  TFixedDC screen({1024, 768}, 96);
  TFontSpec font;
  font.height = -13;
  report.SetFont(&font);
  for (auto _ : state) {
    report.LayoutOnDC(screen);
    screen.ClearOps();
    // The origin is taken from the report's height, so it is set after the layout. A height of
    // 16,000 gives an origin of 8,000, and the paint covers the middle of the table instead of its
    // heading.
    screen.SetWindowOrg({0, report.Size().cy / 2});
    report.Draw(screen, TRect{0, 0, 1024, 768});
    benchmark::DoNotOptimize(screen.Ops().size());
  }
}
BENCHMARK(BM_ScreenLayoutAndPaint)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kt

BENCHMARK_MAIN();
