/*
 * Tests how a cell gets its look and size, and how text items are measured and drawn. A cell is
 * made from a value and two lines, its row and its column, whose styles are merged: each attribute
 * has its own rule for which line wins, and the precedence flag of the row can turn the choice
 * round. Most cell tests need no report or device; measuring does, with the font selected first.
 * The text item tests lay out a report and compare the recorded drawing operations.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/report/report_cell.h"
#include "framework/report/report_text.h"
#include "framework/report/table_line.h"
#include "tests/freport/report_fixture.h"

namespace kt {
namespace {

constexpr TColor kRed = RGB(255, 0, 0);
constexpr TColor kBlue = RGB(0, 0, 255);
constexpr TColor kBlack = RGB(0, 0, 0);
constexpr TColor kWhite = RGB(255, 255, 255);
// The same grey that the roster dump shows as 404040 for a highlighted value.
constexpr TColor kDarkGrey = RGB(64, 64, 64);

TFieldValue IntValue(int n, TValueStatus status = vsValid) {
  TFieldValue v;
  v.SetIntValue(status, n);
  return v;
}

TFieldValue TextValue(const std::string& text, TValueStatus status = vsValid) {
  TFieldValue v;
  v.InitEmptyText();
  v.StoreTextValue(status, text);
  return v;
}

// One merge of a row style with a column style. The name becomes part of the test's name, so it
// must be unique and made of letters, digits or underscores.
struct ColourCase {
  const char* name;
  TColor rowText;
  bool precedence;
  TColor columnText;
  TValueStatus status;
  TColor expected;
};

class CellColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(CellColourTest, MergesRowAndColumnTextColour) {
  const ColourCase& c = GetParam();
  TLineStyle a = test::Style(c.rowText, haLeft, {}, c.precedence);
  // The highlighted colours repeat the normal ones, so one pair of colours per case serves either
  // status.
  a.highlightedTextColor = c.rowText;
  TLineStyle b = test::Style(c.columnText);
  b.highlightedTextColor = c.columnText;
  TTableColumn row(nullptr, 1.0, 0, 0, a);
  TTableColumn column(nullptr, 1.0, 0, 0, b);
  TCellLayout cell(IntValue(5, c.status), &row, &column);
  EXPECT_EQ(cell.TextColor(), c.expected);
  EXPECT_EQ(cell.BkColor(), kWhite);
}

// The rule behind the cases: a default row colour gives the report's default at once, even with a
// blue column. Otherwise a row with precedence wins; without it the column wins, unless its colour
// is default, and then the row's is used. For a highlighted value the report's default is dark
// grey instead of black.
INSTANTIATE_TEST_SUITE_P(
    Styles, CellColourTest,
    ::testing::Values(
        ColourCase{"RowDefaultIsReportDefault", crDefault, false, kBlue, vsValid, kBlack},
        ColourCase{"ColumnWinsWithoutPrecedence", kRed, false, kBlue, vsValid, kBlue},
        ColourCase{"RowWinsWithPrecedence", kRed, true, kBlue, vsValid, kRed},
        ColourCase{"RowWhenColumnDefault", kRed, false, crDefault, vsValid, kRed},
        ColourCase{"HighlightedDefaultIsDarkGrey", crDefault, false, kBlue, vsHighlighted,
                   kDarkGrey}),
    [](const auto& info) { return std::string(info.param.name); });

// Each block builds new lines, so the changes made to a and b between the blocks take effect in
// the next cell.
TEST(CellStyle, ModeCaseAndAlignment) {
  TLineStyle a;
  a.bkMode = bmOpaque;
  a.textCase = tcUpper;
  a.horzAlign = haLeft;
  TLineStyle b;
  b.bkMode = bmTransparent;
  b.textCase = tcUnchanged;
  b.horzAlign = haRight;
  {
    TTableColumn row(nullptr, 1.0, 0, 0, a);
    TTableColumn column(nullptr, 1.0, 0, 0, b);
    TCellLayout cell(TextValue("ann"), &row, &column);
    EXPECT_EQ(cell.BkMode(), bmTransparent);
    // The column's tcUnchanged counts as a choice of its own and beats the row's tcUpper.
    EXPECT_EQ(cell.Text(), "ann");
    EXPECT_EQ(cell.HorzAlign(), haRight);
  }
  a.precedence = true;
  {
    TTableColumn row(nullptr, 1.0, 0, 0, a);
    TTableColumn column(nullptr, 1.0, 0, 0, b);
    TCellLayout cell(TextValue("ann"), &row, &column);
    EXPECT_EQ(cell.BkMode(), bmOpaque);
    EXPECT_EQ(cell.Text(), "ANN");
    EXPECT_EQ(cell.HorzAlign(), haRight);  // precedence plays no part in alignment
  }
  a.bkMode = bmDefault;
  a.horzAlign = haDefault;
  b.horzAlign = haDefault;
  {
    TTableColumn row(nullptr, 1.0, 0, 0, a);
    TTableColumn column(nullptr, 1.0, 0, 0, b);
    TCellLayout cell(IntValue(1), &row, &column);
    EXPECT_EQ(cell.BkMode(), bmTransparent);  // the report default
    // Unlike the background mode, an alignment left default by both lines stays haDefault and is
    // not replaced by a concrete one.
    EXPECT_EQ(cell.HorzAlign(), haDefault);
  }
}

// A value with status vsCaption gives way to header texts, the column's before the row's. With any
// valid value the headers are ignored and its own text is shown.
TEST(CellStyle, CaptionCellsShowHeaderTexts) {
  TTableColumn row(nullptr, 1.0, 0, 0, test::Style(crDefault, haLeft, "Row Header"));
  TTableColumn column(nullptr, 1.0, 0, 0, test::Style(crDefault, haLeft, "3 Players"));
  TTableColumn plain(nullptr, 1.0, 0, 0, TLineStyle{});
  EXPECT_EQ(TCellLayout(TextValue("Identity", vsCaption), &row, &column).Text(), "3 Players");
  EXPECT_EQ(TCellLayout(TextValue("Identity", vsCaption), &row, &plain).Text(), "Row Header");
  EXPECT_EQ(TCellLayout(TextValue("Identity", vsValid), &row, &column).Text(), "Identity");
}

TEST(CellStyle, HeaderLinesAndMissingLinesGiveEmptyCells) {
  TLineStyle header;
  header.headerLine = true;
  TTableColumn a(nullptr, 1.0, 0, 0, header);
  TTableColumn b(nullptr, 1.0, 0, 0, header);
  TTableColumn plain(nullptr, 1.0, 0, 0, TLineStyle{});
  // A cell is empty when both of its lines are header lines; one of them is not enough. A missing
  // line empties it as well.
  EXPECT_TRUE(TCellLayout(IntValue(1), &a, &b).Empty());
  EXPECT_FALSE(TCellLayout(IntValue(1), &a, &plain).Empty());
  EXPECT_TRUE(TCellLayout(IntValue(1), nullptr, &plain).Empty());
  // A plain line makes no cells; a styled column with a plain row neither.
  TTableLine bare(nullptr, 1.0, 0, 0);
  EXPECT_EQ(bare.MakeCell(IntValue(1), &a), nullptr);
  // MakeCell depends on both lines: a bare TTableLine on either side gives no cell, so callers
  // must expect null.
  EXPECT_EQ(a.MakeCell(IntValue(1), &bare), nullptr);
  EXPECT_NE(a.MakeCell(IntValue(1), &plain), nullptr);
}

TEST(CellStyle, FrameAndRuleFromEitherLine) {
  TLineStyle framed;
  framed.frameColor = kRed;
  framed.rulePosition = rpTopShort;  // no pen of its own, but a position
  TLineStyle blueFrame;
  blueFrame.frameColor = kBlue;
  blueFrame.ruleColor = crDefault;
  blueFrame.rulePosition = rpBottom;
  TTableColumn a(nullptr, 1.0, 0, 0, framed);
  TTableColumn b(nullptr, 1.0, 0, 0, blueFrame);
  TCellLayout cell(IntValue(1), &a, &b);
  EXPECT_EQ(cell.FrameBrush(), kBlue);
  // The pen comes from the column, whose crDefault rule colour means the report's black; the row
  // has no pen to offer.
  EXPECT_EQ(cell.RulePen(), kBlack);
  EXPECT_EQ(cell.RulePosition(), rpBottom);
  framed.precedence = true;
  TTableColumn p(nullptr, 1.0, 0, 0, framed);
  EXPECT_EQ(TCellLayout(IntValue(1), &p, &b).FrameBrush(), kRed);
  EXPECT_EQ(TCellLayout(IntValue(1), &p, &b).RulePosition(), rpTopShort);
  // From a row with precedence, rpNone is an answer and not a gap: it switches off the column's
  // rpBottom.
  framed.rulePosition = rpNone;
  TTableColumn none(nullptr, 1.0, 0, 0, framed);
  EXPECT_EQ(TCellLayout(IntValue(1), &none, &b).RulePosition(), rpNone);
}

// The text depends on status and type together: an undefined real gives a dash, an undefined
// integer "Oops". With vsEmpty the stored 4 is not shown.
TEST(FieldValueToText, ValuesThatCannotBeShown) {
  TFieldValue real;
  real.SetRealValue(vsUndefined, 3, 0.0);
  EXPECT_EQ(FieldValueToText(real), "-");
  EXPECT_EQ(FieldValueToText(IntValue(4, vsUndefined)), "Oops");
  EXPECT_EQ(FieldValueToText(IntValue(4, vsEmpty)), "");
  EXPECT_EQ(FieldValueToText(IntValue(42)), "42");
}

struct RuleCase {
  const char* name;
  std::uint8_t position;
  std::uint8_t align;
  TPoint start, end;
};

class CellRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(CellRuleTest, RuleEndsFollowPositionAndAlignment) {
  const RuleCase& c = GetParam();
  TLineStyle s = test::Style(crDefault, c.align);
  s.ruleColor = kBlack;
  s.rulePosition = c.position;
  // Row and column share one style, so the merging rules cannot influence the rule's position.
  TTableColumn row(nullptr, 1.0, 0, 0, s);
  TTableColumn column(nullptr, 1.0, 0, 0, s);
  TCellLayout cell(IntValue(7), &row, &column);
  // The cell covers x 10 to 60 and y 20 to 34.
  cell.Place(10, 20, 50, 14);
  // The ends are compared just for a cell that has a rule, so the test stops here if there is
  // none.
  ASSERT_TRUE(cell.HasRule());
  EXPECT_EQ(cell.RuleStart(), c.start);
  EXPECT_EQ(cell.RuleEnd(), c.end);
}

// A bottom rule lies on the last line inside the cell, 20 + 14 - 1 = 33. Short rules here lose 5
// of the 50 on the side away from the text: left aligned text ends the rule at 55, right aligned
// text starts it at 15. Centred text takes 5 / 2 = 2 off both ends, giving 12 to 58.
INSTANTIATE_TEST_SUITE_P(
    Positions, CellRuleTest,
    ::testing::Values(RuleCase{"TopFull", rpTop, haRight, {10, 20}, {60, 20}},
                      RuleCase{"BottomFull", rpBottom, haLeft, {10, 33}, {60, 33}},
                      RuleCase{"TopShortLeft", rpTopShort, haLeft, {10, 20}, {55, 20}},
                      RuleCase{"TopShortCentre", rpTopShort, haCentre, {12, 20}, {58, 20}},
                      RuleCase{"BottomShortRight", rpBottomShort, haRight, {15, 33}, {60, 33}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CellLayout, TextOriginAndOptions) {
  TLineStyle s = test::Style(crDefault, haRight);
  s.bkMode = bmOpaque;
  TTableColumn row(nullptr, 2.0, 0, 0, s);
  TTableColumn column(nullptr, 1.0, 0, 0, s);
  TCellLayout cell(IntValue(7), &row, &column);
  cell.Place(10, 20, 50, 26);  // line height Nearest(24 / 2) + 2 = 14
  // Right aligned text ends 3 inside the right edge, 60 - 3 = 57. The 12 is the cell height 26
  // less one line height of 14, so in a double-spaced row the text stands at the bottom.
  EXPECT_EQ(cell.TextOrigin(), (TPoint{57, 20 + 12}));
  EXPECT_EQ(cell.TextAlign(), unsigned{taRight});
  EXPECT_EQ(cell.TextOptions(), TCellLayout::kOptionOpaque);
  EXPECT_FALSE(cell.HasRule());
}

TEST(CellLayout, MeasureWidths) {
  test::TTestReport report;
  TFixedDC dc;
  TFontSpec font = test::ReportFont();
  report.SetFont(&font);
  // The cells are measured on the device directly, without LayoutOnDC, so the report's font has to
  // be selected here.
  report.SelectFont(dc);
  struct Case {
    int width;
    std::string text;
    int expectedWidth;
  };
  // A positive width is a minimum in characters with 2 added: "AB" in 5 gives 5 x 5 + 2 = 27, and
  // "ABCDEFGH" grows to 8 x 5 + 2 = 42. Zero and negative widths follow the text and add 12: 8 x 5
  // + 12 = 52. Empty text in 3 still gives 3 x 5 + 2 = 17.
  for (const Case& c : std::vector<Case>{{5, "AB", 27},
                                         {5, "ABCDEFGH", 42},
                                         {0, "ABCDEFGH", 52},
                                         {3, "", 17},
                                         {-2, "ABC", 27}}) {
    TTableColumn row(nullptr, 1.0, 0, 0, TLineStyle{});
    TTableColumn column(nullptr, 1.0, c.width, 0, TLineStyle{});
    TCellLayout cell(TextValue(c.text), &row, &column);
    cell.Measure(dc, report, &row, &column);
    EXPECT_EQ(cell.Rect().Width(), c.expectedWidth) << c.width << " " << c.text;
    EXPECT_EQ(column.Extent(), std::max(0, c.expectedWidth));
    EXPECT_EQ(row.Extent(), c.text.empty() ? 15 : 14);  // lines of 13 when empty
  }
  // Measuring the cell with width -2 also noted its 27 in the report, where other columns with the
  // same number can find it.
  EXPECT_EQ(report.AutoColumnWidth(-2), 27);
}

class TextItemTest : public ::testing::Test {
 protected:
  // Builds an item that belongs to the report but is not yet inserted. The item's frame is red and
  // its text blue and in capitals, so a test can tell the operations apart.
  std::unique_ptr<TReportText> Text(std::string_view text, std::uint16_t mode, double spacing,
                                    std::uint8_t rule = rpNone) {
    return std::make_unique<TReportText>(&report, TLogBrush{bsNone, 0, 0}, kRed, ikFlow, text, kBlue,
                                         RGB(255, 255, 192), crDefault, mode, kBlack, rule,
                                         tcUpper, haLeft, vaTop, spacing, 0);
  }
  void Layout(std::unique_ptr<TReportText> item) {
    report.Insert(std::move(item));
    report.SetFont(&font);
    report.LayoutOnDC(dc);
  }
  // Clears earlier operations first, so the result holds those of this one drawing.
  std::vector<TDrawOp> DrawAll() {
    dc.ClearOps();
    report.Draw(dc, TRect{0, 0, 640, 480});
    return dc.Ops();
  }

  test::TTestReport report;
  TFixedDC dc;
  TFontSpec font = test::ReportFont();
};

TEST_F(TextItemTest, SpacingBelowOneIsRaisedOnlyWithText) {
  auto withText = Text("Note", bmTransparent, 0.5);
  EXPECT_EQ(withText->LineSpacing(), 1.0);
  EXPECT_EQ(withText->Text(), "NOTE");
  auto blank = Text("", bmTransparent, 0.5);
  EXPECT_EQ(blank->LineSpacing(), 0.5);
  Layout(std::move(withText));
  EXPECT_EQ(report.At(0)->Rect().Height(), 14);
  report.Insert(std::move(blank));
  // The item added after the first layout gets its place, below the 14 of the first, from this
  // second pass.
  report.LayoutOnDC(dc);
  EXPECT_EQ(report.At(1)->Rect().Height(), 8);  // Nearest(12 x 0.5) + 2
  EXPECT_EQ(report.At(1)->Rect().top, 14);
}

// An opaque item records its own frame, the filled text, a frame round the text and the rule. The
// transparent one has the same frame colours, yet records just the item frame and the text.
TEST_F(TextItemTest, OpaqueFillsAndFramesTransparentOnlyDrawsText) {
  Layout(Text("Opaque", bmOpaque, 1.0, rpBottom));
  std::vector<TDrawOp> ops = DrawAll();
  ASSERT_EQ(ops.size(), 4u);
  EXPECT_EQ(ops[0].kind, TDrawOp::frame);  // item frame
  EXPECT_EQ(ops[1].kind, TDrawOp::text);
  EXPECT_TRUE(ops[1].opaque);
  EXPECT_EQ(ops[1].bkColor, RGB(255, 255, 192));
  EXPECT_EQ(ops[1].rect, report.At(0)->Rect());
  EXPECT_EQ(ops[2].kind, TDrawOp::frame);
  EXPECT_EQ(ops[3].kind, TDrawOp::line);
  EXPECT_EQ(ops[3].from.y, report.At(0)->Rect().bottom - 1);

  // Empties the report, so that index 0 and the recorded operations belong to the new item.
  report.FreeAllForTest();
  Layout(Text("Clear", bmTransparent, 1.0));
  ops = DrawAll();
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(ops[1].kind, TDrawOp::text);
  EXPECT_FALSE(ops[1].opaque);
  EXPECT_EQ(ops[1].bkMode, TBkMode::transparent);
  EXPECT_EQ(ops[1].color, kBlue);
  EXPECT_EQ(ops[1].at, (TPoint{3, 1}));
}

TEST_F(TextItemTest, NotDrawnOutsideThePaintRectangle) {
  Layout(Text("Far", bmOpaque, 1.0));
  // The paint rectangle is in device units: with the origin at 100 it shows y 100 to 580, while
  // the item ends at 14. Draw reports this by returning false.
  dc.SetWindowOrg({0, 100});  // scrolled past the item
  EXPECT_FALSE(report.At(0)->Draw(dc, TRect{0, 0, 640, 480}));
  EXPECT_TRUE(dc.Ops().empty());
}

}  // namespace
}  // namespace kt
