#include "draft/halvic_window.h"

#include <gtest/gtest.h>

#include "tests/draft/lineup_window_test_util.h"

namespace kt {
namespace {

using HalvicWindowTest = test::LineupWindowTest;

TEST_F(HalvicWindowTest, TheOptimizerRatesAndSavesBattingOrders) {
  TLineupEdit* w = Open();
  FillNine(w);
  w->SendCommand(cm_HalvicOptimizer);
  test::ProcessEvents();
  THalvicWindow* h = Child<THalvicWindow>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->GetCaption(), Disk()->DirName() + " - Boston Halvic Optimizer");
  EXPECT_TRUE(h->Ready());
  EXPECT_EQ(h->Rows(), 9);
  EXPECT_TRUE(h->Calc().At(9).frozen);  // the pitcher batting ninth
  EXPECT_FALSE(h->Calc().At(1).frozen);
  std::string text;
  int check = 0;
  bool wanted = false;
  EXPECT_FALSE(h->UpdateMenuState(cm_SaveOrder + 1, text, 63, check, wanted));

  // Swapping two batters rates the order again at once.
  h->SelectPlace(1);
  h->SwapWithSlot(2);
  double r = 0;
  for (int i = 1; i <= 9; ++i) r += h->Calc().Scores()[i][i];
  EXPECT_DOUBLE_EQ(h->Calc().CurrentRating(), r);
  EXPECT_EQ(h->Calc().At(1).player->Number(), 2);

  ClearMessageBoxes();
  h->SendCommand(cm_Optimize);
  test::ProcessEvents();
  ASSERT_FALSE(ShownMessages().empty());
  EXPECT_EQ(ShownMessages().back().caption, "RESULTS");
  EXPECT_EQ(ShownMessages().back().text.substr(0, 35), "Potential Batting Orders   :  40320");
  ASSERT_NE(h->BestOrder(1), nullptr);
  EXPECT_TRUE(h->UpdateMenuState(cm_SaveOrder + 1, text, 63, check, wanted));
  EXPECT_EQ(text.substr(0, 14), "&1 First Best\t");
  if (h->Calc().BestRatings()[0] > 0) {
    EXPECT_EQ(h->BestOrder(1)->Count(), 9);
    EXPECT_EQ(h->BestOrder(1)->At(8)->player->Number(), 7);  // frozen
  }

  test::AnswerInput({"Best"});
  h->SendCommand(cm_SaveOrder + 1);
  test::ProcessEvents();
  TLineup* best = team->Lineups()->LineupOf("Best");
  ASSERT_NE(best, nullptr);
  if (h->Calc().BestRatings()[0] > 0) EXPECT_EQ(best->Slot(9).player, 7);
  EXPECT_EQ(w->LineupsList()->GetCount(), team->Lineups()->Count());

  // Dropping one of its batters closes the window.
  PlayerTeamMessage m{team, Disk()->PlayerByNumber(3)};
  frame->BroadcastToChildren(wm_RosterChanged, rcDropped, ToLParam(&m));
  test::ProcessEvents();
  EXPECT_EQ(ChildCount<THalvicWindow>(), 0);
}


}  // namespace
}  // namespace kt
