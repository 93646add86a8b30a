/*
 * Checks how a report is divided into pages, first with plain boxes of given heights and then with
 * tables that split between rows, and how an overly wide report is shrunk to the page. Each test
 * inserts items into a report, sets the font, measures and only then paginates, since pagination
 * works on the measured heights. Results are read from the page numbers kept by items and rows, or
 * from the texts a page prints on a TFixedDC. In the arithmetic below a body starts at y 26 and
 * the bottom of an item must stay under 100.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "framework/report/report.h"
#include "framework/report/report_table.h"
#include "platform/fatal.h"
#include "tests/freport/report_fixture.h"

namespace kt {
namespace {

using test::TBox;
using test::TMapSource;
using test::TTestReport;

// Lines of 13 and no header or footer lines: the body starts at 26, and a
// device 126 high leaves a usable height of 100.
constexpr int kTop = 26;
constexpr int kDeviceHeight = 126;

struct Box {
  TItemKind kind;
  int height;
};

struct PaginateCase {
  const char* name;
  std::vector<Box> boxes;
  // One entry per box, in the order of boxes; the test walks this list, so a box without an entry
  // would go unchecked.
  std::vector<std::pair<int, int>> pages;  // first and last page of each box
  int pageCount;
};

class PaginateTest : public ::testing::TestWithParam<PaginateCase> {};

TEST_P(PaginateTest, ItemsGetTheirPages) {
  const PaginateCase& c = GetParam();
  TTestReport report;
  // The report takes ownership of the box, which also gets a pointer back to its report.
  for (const Box& b : c.boxes) report.Insert(std::make_unique<TBox>(&report, b.kind, b.height));
  TFixedDC printer({500, kDeviceHeight});
  TFontSpec font = test::ReportFont();
  report.SetFont(&font);
  report.Measure(printer);
  report.Paginate(printer);
  EXPECT_EQ(report.PageCount(), c.pageCount);
  for (std::size_t i = 0; i < c.pages.size(); ++i) {
    EXPECT_EQ(report.At(static_cast<int>(i))->FirstPage(), c.pages[i].first) << "item " << i;
    EXPECT_EQ(report.At(static_cast<int>(i))->LastPage(), c.pages[i].second) << "item " << i;
  }
}

// Worked from y 26 with the limit 100: 30 + 43 ends at 99 and fits, while 30 + 44 ends at 100 and
// moves. In KeptGroupMovesWhole the 20 would end at 106, so the group from the ikKeepTogether box
// onward goes to page 2, where it ends at 93 with the 27. In GroupTooTallForAPage the group of 30
// + 30 + 20 would end at 106 even on a fresh page, so only the 20 moves. An ikNewPage box starts a
// page even when it comes first, leaving page 1 empty.
INSTANTIATE_TEST_SUITE_P(
    Items, PaginateTest,
    ::testing::Values(
        PaginateCase{"FitsBelowUsableHeight", {{ikFlow, 30}, {ikFlow, 43}}, {{1, 1}, {1, 1}}, 1},
        PaginateCase{"BottomEqualToUsableHeightMoves",
                     {{ikFlow, 30}, {ikFlow, 44}},
                     {{1, 1}, {2, 2}},
                     2},
        PaginateCase{"KeptGroupMovesWhole",
                     {{ikFlow, 40}, {ikKeepTogether, 10}, {ikFlow, 10}, {ikFlow, 20}, {ikFlow, 27}},
                     {{1, 1}, {2, 2}, {2, 2}, {2, 2}, {2, 2}},
                     2},
        PaginateCase{"GroupTooTallForAPageMovesOnlyItsLastItem",
                     {{ikFlow, 10}, {ikKeepTogether, 30}, {ikFlow, 30}, {ikFlow, 20}, {ikFlow, 60}},
                     {{1, 1}, {1, 1}, {1, 1}, {2, 2}, {3, 3}},
                     3},
        PaginateCase{"GroupClosesWhenItMoves",
                     {{ikKeepTogether, 60}, {ikFlow, 20}, {ikFlow, 50}, {ikFlow, 30}},
                     {{1, 1}, {2, 2}, {2, 2}, {3, 3}},
                     3},
        PaginateCase{"FirstItemOnNewPageStartsPageTwo",
                     {{ikNewPage, 10}, {ikFlow, 10}},
                     {{2, 2}, {2, 2}},
                     2},
        PaginateCase{"NewPageInTheMiddle",
                     {{ikFlow, 10}, {ikNewPage, 10}, {ikFlow, 10}},
                     {{1, 1}, {2, 2}, {2, 2}},
                     2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Paginate, NoRoomForABodyGivesNoPages) {
  // The reserved lines take 12 x 13 = 156, more than the device height of 150. Pagination then
  // leaves the page count and the item's first page at 0 instead of failing.
  TTestReport report("R", 5, 5);  // 12 lines of 13 reserved
  report.Insert(std::make_unique<TBox>(&report, ikFlow, 10));
  TFixedDC printer({500, 150});
  TFontSpec font = test::ReportFont();
  report.SetFont(&font);
  report.Measure(printer);
  report.Paginate(printer);
  EXPECT_EQ(report.PageCount(), 0);
  EXPECT_EQ(report.At(0)->FirstPage(), 0);

  // The margin of 200 x 5 = 1000 exceeds the width of 500, so this time it is the width that
  // leaves no room.
  TTestReport narrow("R", 0, 0, 200);  // margin of 200 characters of 5
  narrow.Insert(std::make_unique<TBox>(&narrow, ikFlow, 10));
  narrow.SetFont(&font);
  narrow.Measure(printer);
  narrow.Paginate(printer);
  EXPECT_EQ(narrow.PageCount(), 0);
}

TEST(Paginate, UnsplittableItemTallerThanAPageEndsTheProgram) {
  TTestReport report;
  // From y 26 a height of 100 ends at 126, so no page can take the box and it has no rows to split
  // at.
  report.Insert(std::make_unique<TBox>(&report, ikFlow, 100));
  TFixedDC printer({500, kDeviceHeight});
  TFontSpec font = test::ReportFont();
  report.SetFont(&font);
  report.Measure(printer);
  try {
    report.Paginate(printer);
    // Reached only if Paginate() returns, which would mean the fatal error was not raised.
    FAIL();
  } catch (const FatalError& e) {
    EXPECT_EQ(e.code(), 240);
  }
}

// A table of a repeated caption row and `rows` rows of one column, each row
// 14 high.
std::unique_ptr<TReportTable> NumberTable(TReport* report, int rows, int column = 0,
                                          double factor = 1.0) {
  // The row count includes the caption, hence rows + 1, and number i stands in row i.
  auto table = std::make_unique<TReportTable>(report, TLogBrush{bsNone, 0, 0}, crNone, ikFlow,
                                              rows + 1, 1, false);
  table->AddRow(new TCaptionSource(false),
                std::make_unique<TTableColumn>(table.get(), 1.0, 0, 1, TLineStyle{}));
  for (int i = 1; i <= rows; ++i) {
    auto* source = new TMapSource;
    // Field 4 must match the field requested by the column below, or the number would not be
    // found.
    source->Int(4, i);
    // The factor scales the height of the first number row only, which lets a test make a single
    // row too tall.
    table->AddRow(source, std::make_unique<TTableColumn>(table.get(), i == 1 ? factor : 1.0, 0, 0,
                                                         TLineStyle{}));
  }
  table->AddColumn(TFieldRequest(sdNone, 4),
                   std::make_unique<TTableColumn>(table.get(), 1.0, column, 0, TLineStyle{}));
  return table;
}

class TablePagination : public ::testing::Test {
 protected:
  // Measures anew on each call, so a test may paginate the same report twice.
  void Paginate() {
    report.SetFont(&font);
    report.Measure(printer);
    report.Paginate(printer);
  }
  // The texts printed on `page` in order.
  std::vector<std::string> Printed(int page) {
    // Operations of an earlier page would otherwise be mixed into this one. The filter below drops
    // texts beginning with "Page" and those above the body, and the y position is added to each
    // text so that order and placement are compared together.
    printer.ClearOps();
    report.PrintPage(printer, page, 500, kDeviceHeight, true);
    std::vector<std::string> texts;
    for (const TDrawOp& op : printer.Ops())
      if (op.kind == TDrawOp::text && op.str.rfind("Page", 0) != 0 && op.at.y >= kTop)
        texts.push_back(op.str + "@" + std::to_string(op.at.y));
    return texts;
  }

  TTestReport report;
  TFixedDC printer{{500, kDeviceHeight}};
  TFontSpec font = test::ReportFont();
};

TEST_F(TablePagination, TallTableSplitsRowByRowWithItsCaptionRepeated) {
  report.Insert(std::make_unique<TBox>(&report, ikFlow, 20));
  report.Insert(NumberTable(&report, 7));  // 8 rows of 14: taller than the page
  Paginate();
  auto* table = static_cast<TReportTable*>(report.At(1));
  // Page 1 from y 46: the caption and rows while the bottom stays below 100
  // (46 + 14 x 3 = 88); pages 2 and 3 from 26: the caption again, then rows.
  ASSERT_EQ(report.PageCount(), 3);
  EXPECT_EQ(table->FirstPage(), 1);
  EXPECT_EQ(table->LastPage(), 3);
  // The caption is a single row printed on several pages, so its range covers pages 1 to 3, while
  // a number row stays on one page. Page 2 holds the caption and four numbers, 26 + 5 x 14 = 96; a
  // fifth number would end at 110.
  const TRowList& rows = table->Rows();
  EXPECT_EQ(rows.At(0)->FirstPage(), 1);
  EXPECT_EQ(rows.At(0)->LastPage(), 3);
  for (int r = 1; r <= 2; ++r) EXPECT_EQ(rows.At(r)->LastPage(), 1) << r;
  for (int r = 3; r <= 6; ++r) EXPECT_EQ(rows.At(r)->FirstPage(), 2) << r;
  EXPECT_EQ(rows.At(7)->FirstPage(), 3);

  // The text of a row is drawn one pixel below its top: the caption at 46 appears as H@47.
  EXPECT_EQ(Printed(1), (std::vector<std::string>{"H@47", "1@61", "2@75"}));
  EXPECT_EQ(Printed(2), (std::vector<std::string>{"H@27", "3@41", "4@55", "5@69", "6@83"}));
  EXPECT_EQ(Printed(3), (std::vector<std::string>{"H@27", "7@41"}));
}

TEST_F(TablePagination, MeasuringAgainForgetsThePages) {
  // Starting at 26, five rows end at 96, so page 1 takes the caption and four numbers and page 2
  // the caption and the other three.
  report.Insert(NumberTable(&report, 7));
  Paginate();
  ASSERT_EQ(report.PageCount(), 2);
  Paginate();  // printed twice
  EXPECT_EQ(report.PageCount(), 2);
  report.LayoutOnDC(printer);  // then shown: every row placed
  const TRowList& rows = static_cast<TReportTable*>(report.At(0))->Rows();
  // Layout for the screen ignores page breaks and repeated captions: row 7 follows seven rows of
  // 14, at 98 within the table.
  EXPECT_EQ(rows.At(7)->Position(), 7 * 14);
}

TEST_F(TablePagination, ShortTableThatDoesNotFitMovesWhole) {
  report.Insert(std::make_unique<TBox>(&report, ikFlow, 40));
  report.Insert(NumberTable(&report, 2));  // 42 high: 66 + 42 reaches 100
  Paginate();
  auto* table = static_cast<TReportTable*>(report.At(1));
  EXPECT_EQ(table->FirstPage(), 2);
  EXPECT_EQ(table->LastPage(), 2);
  // The table fits a fresh page, 26 + 42 = 68, so it moves as one item and its rows get no pages
  // of their own.
  EXPECT_FALSE(table->Rows().At(1)->Paginated());
  EXPECT_EQ(Printed(2), (std::vector<std::string>{"H@27", "1@41", "2@55"}));
}

TEST_F(TablePagination, RowTallerThanAPageIsGivenOnePage) {
  // A row of 74 ends at exactly 100 even at the top of a page, so it never meets the limit. Unlike
  // an unsplittable box it must not end the program.
  report.Insert(NumberTable(&report, 2, 0, 6.0));  // row 1: Nearest(12 x 6) + 2 = 74
  Paginate();
  auto* table = static_cast<TReportTable*>(report.At(0));
  // Page 1: the caption; the tall row cannot follow it on any page, so it
  // goes on the next page below the repeated caption, and row 2 after it.
  EXPECT_EQ(table->Rows().At(1)->FirstPage(), 2);
  EXPECT_EQ(table->Rows().At(2)->FirstPage(), 3);
  EXPECT_EQ(report.PageCount(), 3);
}

// A table of one row whose `columns` cells hold ten characters each.
std::unique_ptr<TReportTable> WideTable(TReport* report, int columns) {
  auto table = std::make_unique<TReportTable>(report, TLogBrush{bsNone, 0, 0}, crNone, ikFlow, 1,
                                              columns, false);
  auto* source = new TMapSource;
  // Field numbers count from 1 and must agree with the requests in the second loop.
  for (int c = 1; c <= columns; ++c) source->Text(c, "XXXXXXXXXX");
  table->AddRow(source, std::make_unique<TTableColumn>(table.get(), 1.0, 0, 0, TLineStyle{}));
  for (int c = 1; c <= columns; ++c)
    table->AddColumn(TFieldRequest(sdNone, c),
                     std::make_unique<TTableColumn>(table.get(), 1.0, 0, 0, TLineStyle{}));
  return table;
}

// Measured for a page 500 wide with a left margin of 4 characters: a table
// wider than the page is measured again in a smaller font until it fits; a
// narrower one keeps the report font.
struct FitCase {
  const char* name;
  int columns;
  // Whether the table is too wide in the report font. Three columns make 30 characters, which fit
  // a page of 500 at about 5 pixels each; 160 and 240 characters do not.
  bool shrinks;
};

class MeasureToFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(MeasureToFitTest, WideTablesAreMadeSmallerToTheWidthOfThePage) {
  const FitCase& c = GetParam();
  TTestReport report("Wide", 0, 0, 4);
  report.Insert(std::make_unique<TBox>(&report, ikFlow, 20));
  report.Insert(WideTable(&report, c.columns));
  TFixedDC printer{{500, 1000}};
  const TFontSpec font = test::ReportFont();
  report.SetFont(&font);
  report.MeasureToFit(printer);
  ASSERT_TRUE(report.Font().has_value());
  EXPECT_LE(report.Size().cx, report.UsableWidth(printer));
  if (c.shrinks) {
    // Font heights are negative here, so a greater value that is still below zero means smaller
    // characters.
    EXPECT_GT(report.Font()->height, font.height);
    EXPECT_LT(report.Font()->height, 0);
    // Not needlessly small (this device's character widths are whole pixels).
    EXPECT_GT(report.Size().cx, report.UsableWidth(printer) / 2);
  } else {
    EXPECT_EQ(report.Font()->height, font.height);
  }
  // Paginating after the fit shows that the shrunken report is still usable; at a height of 1000
  // everything fits one page.
  report.Paginate(printer);
  EXPECT_EQ(report.PageCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, MeasureToFitTest,
                         ::testing::Values(FitCase{"Narrow", 3, false},
                                           FitCase{"TwiceThePage", 16, true},
                                           FitCase{"ThreeTimesThePage", 24, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kt
