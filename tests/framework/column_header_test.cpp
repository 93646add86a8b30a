/*
 * Checks how a column header turns widths in characters into pixel positions and which headings it
 * draws. The tests build their header through Make, which measures a fixed device first, so the
 * expected positions rest on characters 8 pixels wide. Painting goes to a device that records its
 * operations, and the headings drawn are counted from that record.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/column_header.h"
#include "platform/fixed_dc.h"
#include "platform/resources.h"
#include "tests/framework/framework_test_util.h"

namespace kt {
namespace {

// On a fixed device, height -15 gives an average character width of 8.
TFontSpec EightPixelFont() {
  TFontSpec f;
  f.height = -15;
  return f;
}

class ColumnHeaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent = std::make_unique<TWindow>(nullptr, "List");
    ASSERT_TRUE(parent->Create());
  }
  TColumnHeader* Make(const std::vector<TColumnDef>& defs) {
    auto* h = parent->MakeChild<TColumnHeader>(300, RGB(0, 0, 0), RGB(192, 192, 192), defs,
                                               static_cast<int>(defs.size()) - 1);
    TFixedDC dc;
    // The font has to be selected before UpdateMetrics measures the device, or the character width
    // would not be the 8 the tests count with.
    dc.SelectFont(EightPixelFont());
    h->UpdateMetrics(dc);
    return h;
  }
  std::unique_ptr<TWindow> parent;
};

TEST_F(ColumnHeaderTest, LeftThenRightColumnInCharacterUnits) {
  TColumnHeader* h = Make({{0, caLeft, 10}, {0, caRight, 4}});
  EXPECT_EQ(h->CharWidth(), 8);
  EXPECT_EQ(h->ColumnX(0), 4);
  // For a left column x is its left edge, for a right column its right edge: 4 + 10 * 8 + 4 * 8 =
  // 116.
  EXPECT_EQ(h->ColumnX(1), 4 + 80 + 32);
  // A fixed column keeps its place; the ones after it follow.
  h->SetColumnX(0, 20);
  EXPECT_EQ(h->ColumnX(0), 20);
  EXPECT_EQ(h->ColumnX(1), 20 + 80 + 32);
  // Pixels to characters, rounded up.
  h->SetColumnWidth(1, 17);
  EXPECT_EQ(h->Cell(1).width, 3);
  EXPECT_EQ(h->ColumnX(1), 20 + 80 + 24);
  // Indexes outside the columns are ignored.
  h->SetColumnWidth(5, 100);
  h->SetColumnX(-1, 0);
  EXPECT_EQ(h->ColumnX(1), 20 + 80 + 24);
}

TEST_F(ColumnHeaderTest, HeadingsAreShortCaptionsAndOnlyThoseThatFitAreDrawn) {
  // Field 368 is the team name ("Team").
  TColumnHeader* h = Make({{368, caLeft, 20}, {0, caRight, 5}, {368, caRight, 5}, {368, caLeft, 30}});
  ASSERT_TRUE(h->Cell(0).heading.has_value());
  EXPECT_EQ(*h->Cell(0).heading, LoadString(33007 + 368));
  EXPECT_FALSE(h->Cell(1).heading.has_value());
  struct Case {
    int width;
    int drawn;
  };
  // The columns end at 164, 204, 244 and 484. At 300 the last one starts inside the window but
  // does not fit, which leaves two headings; at 100 and 10 one text is still drawn although column
  // 0 does not fit.
  for (const Case& c : {Case{1000, 3}, Case{300, 2}, Case{100, 1}, Case{10, 1}}) {
    SCOPED_TRACE(c.width);
    h->MoveWindow(0, 0, c.width, 20);
    TFixedDC dc;
    dc.SelectFont(EightPixelFont());
    h->Paint(dc, true, h->GetClientRect());
    int texts = 0;
    for (const TDrawOp& op : dc.Ops())
      if (op.kind == TDrawOp::text) ++texts;
    EXPECT_EQ(texts, c.drawn);
  }
}

}  // namespace
}  // namespace kt
