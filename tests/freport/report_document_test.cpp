/*
 * Tests whole reports on recording devices: layout, drawing on a screen, printing a page and the
 * behaviour of a bare TReport. A small roster builds itself in its constructor; the tests then
 * give it a font, lay it out or paginate it, and compare its text dump or the drawing operations
 * that the device recorded. For print the order is Measure, Paginate, PrintPage. The expected
 * numbers rest on the fixed font: text 12 high, lines of 13, 5 per character.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "framework/report/report.h"
#include "framework/report/report_printout.h"
#include "platform/fatal.h"
#include "tests/freport/report_fixture.h"

namespace kt {
namespace {

using test::Style;
using test::TMapSource;

// A roster-like report: a heading, then a table of two players under a
// caption row.
class TRosterReport : public TReport {
 public:
  // Build is virtual, but a call from this constructor runs this class's version, as the base part
  // is already complete. A class derived from this one would not get its own Build called here.
  TRosterReport() : TReport("Roster", 0, 0, bsDefault, 0, 0, 0, 0, 0) { Build(); }

  void Build() override {
    const TReportPalette& c = ReportPalette();
    Insert(std::make_unique<TReportText>(this, TLogBrush{bsNone, 0, 0}, c.black, ikFlow, "Roster",
                                         c.white, c.blue, crDefault, bmOpaque, crNone, rpNone,
                                         tcUnchanged, haCentre, vaCentre, 1.0, 0));
    auto table = std::make_unique<TReportTable>(this, TLogBrush{bsNone, 0, 0}, crNone, ikFlow, 3,
                                                3, false);
    TLineStyle caption;
    caption.precedence = true;
    caption.ruleColor = c.black;
    caption.rulePosition = rpBottom;
    caption.horzAlign = haRight;
    // The 1 is the row flag that the dump prints as "repeat". The style leaves the text colour
    // default, so the caption cells come out black, even above the blue second column.
    table->AddRow(new TCaptionSource(false),
                  std::make_unique<TTableColumn>(table.get(), 1.0, 0, 1, caption));
    // The source's default is sdSeason while the column requests below carry sdNone, so the layout
    // test can see the default being filled in.
    ann = new TMapSource(sdSeason);
    ann->Text(347, "Ann Bee").Int(4, 12).Real(26, 0.333, 3);
    table->AddRow(ann, std::make_unique<TTableColumn>(table.get(), 1.0, 0, 0, Style(c.blue)));
    auto* cy = new TMapSource(sdSeason);
    cy->Text(347, "Cy Dee").Int(4, 7, vsHighlighted).Real(26, 0, 3, vsUndefined);
    table->AddRow(cy, std::make_unique<TTableColumn>(table.get(), 1.0, 0, 0, Style(c.blue)));

    table->AddColumn(TFieldRequest(sdNone, 347),
                     std::make_unique<TTableColumn>(table.get(), 1.0, -1, 0,
                                                    Style(c.black, haLeft, "2 Players")));
    table->AddColumn(TFieldRequest(sdNone, 4),
                     std::make_unique<TTableColumn>(table.get(), 1.0, 0, 0, Style(c.blue, haRight)));
    // This column sets no text colour, so the blue of the player rows shows through. Its width of
    // 5 characters gives 5 x 5 + 2 = 27.
    table->AddColumn(TFieldRequest(sdNone, 26),
                     std::make_unique<TTableColumn>(table.get(), 1.0, 5, 0,
                                                    Style(crDefault, haRight)));
    Insert(std::move(table));
  }

  TMapSource* ann = nullptr;
};

// The width 106 is the sum of the columns: "2 Players" 9 x 5 + 12 = 57, "12" 2 x 5 + 12 = 22, and
// 27 for the third. The height 56 is four lines of 14: the heading and three rows.
TEST(ReportDocument, LaidOutRosterDump) {
  TRosterReport report;
  TFixedDC dc;
  TFontSpec font = test::ReportFont();
  report.SetFont(&font);
  report.LayoutOnDC(dc);
  EXPECT_EQ(test::DumpReport(report),
            "report \"Roster\" size 106x56\n"
            "- flow (0,0,106,14) pages 0-0 text \"Roster\"\n"
            "- flow (0,14,106,56) pages 0-0 table 3x3\n"
            "  row 0 y 14 h 14 repeat\n"
            "    0 \"2 Players\" 000000 on FFFFFF\n"
            "    1 \"H\" 000000 on FFFFFF\n"
            "    2 \"AVG\" 000000 on FFFFFF\n"
            "  row 1 y 28 h 14\n"
            "    0 \"Ann Bee\" 000000 on FFFFFF\n"
            "    1 \"12\" 0000FF on FFFFFF\n"
            "    2 \" .333\" 0000FF on FFFFFF\n"
            "  row 2 y 42 h 14\n"
            "    0 \"Cy Dee\" 000000 on FFFFFF\n"
            "    1 \"7\" 404040 on FFFFFF\n"
            "    2 \"-\" 0000FF on FFFFFF\n");
  // Requests without a source of data ask the row's default one.
  EXPECT_EQ(report.ann->lastAsked, sdSeason);
  // Measuring on the device's own font gives another layout.
  report.SetFont(nullptr);
  report.LayoutOnDC(dc);
  EXPECT_NE(report.Size().cx, 106);
}

TEST(ReportDocument, DrawnWithItemColoursAndPrintedWithDefaults) {
  TRosterReport report;
  TFixedDC screen;
  TFontSpec font = test::ReportFont();
  report.SetFont(&font);
  report.LayoutOnDC(screen);
  report.Draw(screen, TRect{0, 0, 640, 480});
  bool blueText = false;
  bool opaqueHeading = false;
  for (const TDrawOp& op : screen.Ops()) {
    // Drawn in the report font.
    if (op.kind == TDrawOp::text) {
      EXPECT_EQ(op.font, font) << op.str;
    }
    if (op.kind == TDrawOp::text && op.str == "12") blueText = op.color == RGB(0, 0, 255);
    if (op.kind == TDrawOp::text && op.str == "Roster") opaqueHeading = op.opaque;
  }
  EXPECT_TRUE(blueText);
  EXPECT_TRUE(opaqueHeading);

  // On paper the blue and opaque items checked above must turn into black text without a
  // background, so the item colours are used on the screen alone.
  TFixedDC printer({800, 1000}, 96);
  report.Measure(printer);
  report.Paginate(printer);
  ASSERT_EQ(report.PageCount(), 1);
  report.PrintPage(printer, 1, 800, 1000, true);
  int texts = 0;
  for (const TDrawOp& op : printer.Ops()) {
    if (op.kind == TDrawOp::text) {
      ++texts;
      EXPECT_EQ(op.color, RGB(0, 0, 0)) << op.str;
      EXPECT_FALSE(op.opaque) << op.str;
    }
    if (op.kind == TDrawOp::frame || op.kind == TDrawOp::line) {
      EXPECT_EQ(op.color, RGB(0, 0, 0));
    }
    if (op.kind == TDrawOp::fill) {
      EXPECT_EQ(op.color, RGB(255, 255, 255));
    }
  }
  // The roster asks for no header lines, yet the page header still draws its three texts.
  EXPECT_EQ(texts, 3 + 1 + 9);  // header line, heading, cells
}

TEST(ReportDocument, PageHeaderLine) {
  test::TTestReport report("Standings", 2, 1, 4);
  report.Insert(std::make_unique<test::TBox>(&report, ikFlow, 20));
  TFixedDC printer({800, 1000}, 96);
  TFontSpec font = test::ReportFont();
  report.SetFont(&font);
  report.Measure(printer);
  report.Paginate(printer);
  report.PrintPage(printer, 1, 800, 1000, true);
  ASSERT_GE(printer.Ops().size(), 3u);
  const TDrawOp& left = printer.Ops()[0];
  const TDrawOp& centre = printer.Ops()[1];
  const TDrawOp& right = printer.Ops()[2];
  const TRect header{20, 26, 800, 39};  // margin 4 x 5; lines of 13 below two header lines
  EXPECT_EQ(left.str, FormatDateMDY(report.CreationDate()) + "  " +
                          FormatTimeAmPm(report.CreationTime()));
  EXPECT_EQ(left.at, (TPoint{20, 27}));
  EXPECT_EQ(left.rect, header);
  EXPECT_EQ(centre.str, "Standings");
  EXPECT_EQ(centre.at, (TPoint{420, 27}));
  // The bits of taRight lie within those of taCenter, so taCenter serves as the mask in both
  // checks; testing the taRight bit alone could not tell right from centred.
  EXPECT_EQ(centre.align & taCenter, unsigned{taCenter});
  EXPECT_EQ(right.str, "Page 1");
  EXPECT_EQ(right.at, (TPoint{800, 27}));
  EXPECT_EQ(right.align & taCenter, unsigned{taRight});
  // The body starts two lines below the header lines, at the left margin.
  EXPECT_EQ(report.At(0)->Rect().top, 4 * 13);
  EXPECT_EQ(report.At(0)->Rect().left, 20);
}

TEST(ReportDocument, PrintoutAsksForPagesUpToThePageCount) {
  test::TTestReport report;
  for (int i = 0; i < 3; ++i) report.Insert(std::make_unique<test::TBox>(&report, ikNewPage, 10));
  TFixedDC printer({800, 1000}, 96);
  report.Measure(printer);
  report.Paginate(printer);
  TReportPrintout printout(&report, "Job");
  EXPECT_EQ(printout.Title(), "Job");
  EXPECT_TRUE(printout.Banding());
  // Three items that each begin a new page, the first one too, bring the last page to 4.
  EXPECT_TRUE(printout.HasNextPage(4));
  EXPECT_FALSE(printout.HasNextPage(5));
}

TEST(ReportDocument, BaseReportHasNoBuildNoCloneAndTitleCut) {
  TReport report("Long Title", 0, 0, bsDefault, 0, 0, 0, 0, 0);
  try {
    report.Build();
    // FAIL returns from the test, so it is reached just when Build threw nothing.
    FAIL();
  } catch (const FatalError& e) {
    EXPECT_EQ(e.code(), 211);
  }
  try {
    // Rebuild ends with the same code as Build, so a report class needs its own Build before
    // either can be called.
    report.Rebuild();
    FAIL();
  } catch (const FatalError& e) {
    EXPECT_EQ(e.code(), 211);
  }
  EXPECT_EQ(report.Clone(), nullptr);
  EXPECT_EQ(report.GetTitle(4), "Long");
  TReport untitled("", 0, 0, bsNone, 0, 0, 0, 0, 0);
  EXPECT_EQ(untitled.GetTitle(80), "");
}

// Of the three styles, bsSolid takes the given colour; bsDefault gives white whatever the colour,
// and bsNone gives no brush at all.
TEST(ReportDocument, WindowBrush) {
  TReport byDefault("", 0, 0, bsDefault, RGB(1, 2, 3), 0, 0, 0, 0);
  EXPECT_EQ(MakeReportBrush(byDefault), RGB(255, 255, 255));
  TReport none("", 0, 0, bsNone, RGB(1, 2, 3), 0, 0, 0, 0);
  EXPECT_EQ(MakeReportBrush(none), std::nullopt);
  TReport yellow("", 0, 0, bsSolid, RGB(255, 255, 192), 0, 0, 0, 0);
  EXPECT_EQ(MakeReportBrush(yellow), RGB(255, 255, 192));
}

}  // namespace
}  // namespace kt
