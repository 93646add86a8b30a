/*
 * Tests tables inside a report: column widths, transposed tables, missing sources and columns,
 * partial repainting, nested reports and the bounds of the cell grid. The tests add rows with
 * their sources and columns with their requests, insert the table, and let the fixture's Layout
 * set the font and lay everything out. Grid, widths and positions are read after that. Widths
 * follow from 5 per character plus 12, rows are 14 high.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/report/report_table.h"
#include "platform/fatal.h"
#include "tests/freport/report_fixture.h"

namespace kt {
namespace {

using test::TMapSource;
using test::TTestReport;

// Makes a plain line for use as a row or a column; the width matters for columns, where 0 fits the
// column to its own text.
std::unique_ptr<TTableColumn> Line(const void* owner, int width = 0, double factor = 1.0) {
  return std::make_unique<TTableColumn>(owner, factor, width, 0, TLineStyle{});
}

// One column of `width` showing field 347 of each source.
std::unique_ptr<TReportTable> NameTable(TReport* report, int width,
                                        const std::vector<std::string>& names) {
  auto table = std::make_unique<TReportTable>(report, TLogBrush{bsNone, 0, 0}, crNone, ikFlow,
                                              static_cast<int>(names.size()), 1, false);
  for (const std::string& name : names) {
    auto* source = new TMapSource;
    source->Text(347, name);
    table->AddRow(source, Line(table.get()));
  }
  // The width goes to the column alone: a negative number shares the width with equal numbers in
  // other tables, 0 keeps it to this table.
  table->AddColumn(TFieldRequest(sdNone, 347), Line(table.get(), width));
  return table;
}

class ReportTableTest : public ::testing::Test {
 protected:
  void Layout() {
    report.SetFont(&font);
    report.LayoutOnDC(dc);
  }
  // The cast is unchecked, so the index must be that of a table; in the nested report test index 0
  // is a box.
  TReportTable* Table(int i) { return static_cast<TReportTable*>(report.At(i)); }

  TTestReport report;
  TFixedDC dc;
  TFontSpec font = test::ReportFont();
};

// The two tables with number -3 take the widest text of both, so "Al" stands in a column of 67.
// The third fits its own text: 2 x 5 + 12 = 22.
TEST_F(ReportTableTest, AutomaticColumnSharedByTwoTables) {
  report.Insert(NameTable(&report, -3, {"Al", "Bo"}));
  report.Insert(NameTable(&report, -3, {"Christopher"}));  // 11 x 5 + 12 = 67
  report.Insert(NameTable(&report, 0, {"Di"}));
  Layout();
  EXPECT_EQ(Table(0)->ColumnWidth(0), 67);
  EXPECT_EQ(Table(1)->ColumnWidth(0), 67);
  EXPECT_EQ(Table(2)->ColumnWidth(0), 22);
  EXPECT_EQ(Table(0)->Rect().Width(), report.Size().cx);  // tables span the report
  EXPECT_EQ(report.Size().cx, 67);
}

// The largest width noted for a number counts, whatever the order. Numbers never noted give 0,
// whether they lie between noted ones (-2) or beyond them (-9).
TEST_F(ReportTableTest, AutomaticWidthsNotedOutOfOrder) {
  report.NoteColumnWidth(-3, 30);
  report.NoteColumnWidth(-1, 10);
  report.NoteColumnWidth(-1, 5);
  report.NoteColumnWidth(-3, 20);
  EXPECT_EQ(report.AutoColumnWidth(-1), 10);
  EXPECT_EQ(report.AutoColumnWidth(-2), 0);
  EXPECT_EQ(report.AutoColumnWidth(-3), 30);
  EXPECT_EQ(report.AutoColumnWidth(-9), 0);
}

TEST_F(ReportTableTest, TransposedTableSwapsRowsAndColumns) {
  auto table = std::make_unique<TTransposedTable>(&report, TLogBrush{bsNone, 0, 0}, crNone, ikFlow,
                                                  4, 3, false);
  for (int s = 0; s < 3; ++s) {
    auto* source = new TMapSource;
    // The tens tell the source and the units the field, so a cell's text shows where it came from.
    for (int f = 1; f <= 4; ++f) source->Int(f, 10 * s + f);
    table->AddRowSource(source);
    table->AddColumnLine(Line(table.get()));
  }
  for (int f = 1; f <= 4; ++f) {
    table->AddColumnRequest(TFieldRequest(sdNone, f));
    table->AddRowLine(Line(table.get()));
  }
  report.Insert(std::move(table));
  Layout();
  const TCellGrid* grid = Table(0)->Grid();
  ASSERT_EQ(grid->Rows(), 4);
  ASSERT_EQ(grid->Columns(), 3);
  // Grid row 3 is field 4 and grid column 2 is source 2, giving 10 x 2 + 4 = 24.
  EXPECT_EQ(static_cast<TCellLayout*>(grid->Cell(3, 2))->Text(), "24");
  EXPECT_EQ(static_cast<TCellLayout*>(grid->Cell(0, 1))->Text(), "11");
  EXPECT_EQ(report.Size().cy, 4 * 14);
}

// The grid keeps its full 2 by 2 size, with null in the slots lacking a source or a column line. A
// row without any cells has no height.
TEST_F(ReportTableTest, NilSourcesAndColumnsMakeNoCells) {
  auto table = std::make_unique<TReportTable>(&report, TLogBrush{bsNone, 0, 0}, crNone, ikFlow, 2,
                                              2, false);
  table->AddRow(nullptr, Line(table.get()));
  auto* source = new TMapSource;
  source->Int(4, 9);
  table->AddRow(source, Line(table.get()));
  table->AddColumn(TFieldRequest(sdNone, 4), Line(table.get()));
  table->AddColumn(TFieldRequest(sdNone, 4), nullptr);
  report.Insert(std::move(table));
  Layout();
  const TCellGrid* grid = Table(0)->Grid();
  EXPECT_EQ(grid->Cell(0, 0), nullptr);
  EXPECT_NE(grid->Cell(1, 0), nullptr);
  EXPECT_EQ(grid->Cell(1, 1), nullptr);
  EXPECT_EQ(Table(0)->Rows().At(0)->Extent(), 0);
}

TEST_F(ReportTableTest, PaintFromTheMiddleOfARowRedrawsThatRow) {
  report.Insert(NameTable(&report, 0, {"R0", "R1", "R2", "R3", "R4"}));
  Layout();
  // Returns the texts drawn for one paint rectangle; clearing first keeps earlier calls out of the
  // result.
  auto drawn = [&](const TRect& paint) {
    dc.ClearOps();
    report.Draw(dc, paint);
    std::vector<std::string> texts;
    for (const TDrawOp& op : dc.Ops())
      if (op.kind == TDrawOp::text) texts.push_back(op.str);
    return texts;
  };
  // Rows are 14 high from 0: 20..40 meets rows 1 and 2.
  EXPECT_EQ(drawn({0, 20, 100, 40}), (std::vector<std::string>{"R1", "R2"}));
  // Row 1 ends at 28, where row 2 starts, so a row that merely touches the rectangle is not drawn.
  EXPECT_EQ(drawn({0, 28, 100, 29}), (std::vector<std::string>{"R2"}));
  // Scrolled by 42: device 0..14 shows row 3.
  dc.SetWindowOrg({0, 42});
  EXPECT_EQ(drawn({0, 0, 100, 14}), (std::vector<std::string>{"R3"}));
}

TEST_F(ReportTableTest, NestedReportsSideBySide) {
  auto left = std::make_unique<TTestReport>("");
  left->Insert(NameTable(left.get(), 0, {"Left", "Block"}));
  auto right = std::make_unique<TTestReport>("");
  right->Insert(NameTable(right.get(), 0, {"R"}));
  // Taken before the moves below, which leave left and right null.
  TReport* leftReport = left.get();
  TReport* rightReport = right.get();

  auto table = std::make_unique<TReportTable>(&report, TLogBrush{bsNone, 0, 0}, crNone, ikFlow, 1,
                                              2, false);
  // The row needs a source even though the nested reports bring their own data, since a row with a
  // null source makes no cells.
  table->AddRow(new TBlankFieldSource, Line(table.get()));
  table->AddColumn(TFieldRequest(sdNone, 448),
                   std::make_unique<TNestedTableLine>(table.get(), std::move(left)));
  table->AddColumn(TFieldRequest(sdNone, 448),
                   std::make_unique<TNestedTableLine>(table.get(), std::move(right)));
  report.Insert(std::make_unique<test::TBox>(&report, ikFlow, 10));
  report.Insert(std::move(table));
  Layout();
  // The nested reports were given no font of their own; their size shows that they are measured
  // with the outer report's.
  EXPECT_EQ(leftReport->Size(), (TSize{37, 28}));  // "Block": 25 + 12
  EXPECT_EQ(Table(1)->ColumnWidth(0), 37);
  // The taller nested report sets the row height: two rows of 14 against one.
  EXPECT_EQ(Table(1)->Rows().At(0)->Extent(), 28);
  EXPECT_EQ(rightReport->LayoutRect().left, 37);
  EXPECT_EQ(rightReport->LayoutRect().top, 10);
  dc.ClearOps();
  report.Draw(dc, TRect{0, 0, 640, 480});
  int texts = 0;
  for (const TDrawOp& op : dc.Ops()) texts += op.kind == TDrawOp::text;
  EXPECT_EQ(texts, 3);
}

TEST(CellGrid, IndexesOutOfRangeEndTheProgram) {
  TCellGrid grid(2, 3);
  EXPECT_EQ(grid.Cell(1, 2), nullptr);
  // Returns the code of the fatal error, or 0 when the call goes through.
  auto code = [](auto f) {
    try {
      f();
    } catch (const FatalError& e) {
      return e.code();
    }
    return 0;
  };
  EXPECT_EQ(code([&] { grid.Cell(2, 0); }), 213);
  // Row and column are checked separately: taken as one running index, row 0 and column 3 would
  // still fall within the six slots.
  EXPECT_EQ(code([&] { grid.SetCell(0, 3, nullptr); }), 213);
  EXPECT_EQ(code([&] { grid.SetCell(-1, 0, nullptr); }), 213);
  grid.SetCell(0, 0, nullptr);
  EXPECT_EQ(code([&] { grid.Cell(0, 3); }), 213);
}

}  // namespace
}  // namespace kt
