#include "draft/lineup_edit_window.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "draft/halvic_window.h"
#include "tests/draft/lineup_window_test_util.h"

namespace kt {
namespace {

using LineupEditWindowTest = test::LineupWindowTest;

TEST_F(LineupEditWindowTest, OpensOnAnUnnamedLineupOfTheTeam) {
  TLineupEdit* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->GetCaption(), Disk()->DirName() + " - Boston Sox Lineup Edit");
  EXPECT_TRUE(w->CurrentLineup()->IsTemporary());
  EXPECT_EQ(w->GridHeader()->Cell(0).heading.value_or(""), "(Not Named)");
  EXPECT_FALSE(Enabled(w, cm_SaveLineup));
  EXPECT_TRUE(Enabled(w, cm_SaveLineupAs));
  EXPECT_FALSE(Enabled(w, cm_MarkovCalculation));
  EXPECT_FALSE(Enabled(w, cm_JumpTeamLineup));
  EXPECT_EQ(w->PlayersPane()->GetCount(), 14);
  EXPECT_EQ(w->PitchersPane()->GetCount(), 2);  // 7 and 14
  EXPECT_EQ(w->Summary().size(), 14u);
  // A second request brings the same window forward.
  frame->SendMessage(wm_OpenTeamLineup, 0, ToLParam(team));
  test::ProcessEvents();
  EXPECT_EQ(ChildCount<TLineupEdit>(), 1);
}

TEST_F(LineupEditWindowTest, SlotEditingWithoutTheDHRule) {
  TLineupEdit* w = Open();
  std::string text;
  Pick(w, 1, 1);
  EXPECT_TRUE(Enabled(w, cm_AnnouncePlayer, &text));
  EXPECT_EQ(text, "&Announce \t P001, A");
  Announce(w, 1, 1, 1);  // catcher
  EXPECT_EQ(PlayerAt(w, 1), 1);
  EXPECT_EQ(w->Entries().Row(1).position, 2);
  EXPECT_EQ(w->CurrentRow(), 2);  // the first incomplete row
  EXPECT_TRUE(w->Entries().Changed());
  // A second catcher marks the first one.
  Announce(w, 8, 2, 1);
  EXPECT_TRUE(w->Entries().Row(1).conflict);
  EXPECT_EQ(w->CurrentRow(), 1);
  // The popup item of the present position is grayed unless the row is in conflict.
  EXPECT_TRUE(Enabled(w, cm_SetPosition + 2));
  w->SendCommand(cm_SetPosition + 3);
  EXPECT_EQ(w->Entries().Row(1).position, 3);
  EXPECT_FALSE(w->Entries().Row(1).conflict);
  EXPECT_FALSE(Enabled(w, cm_SetPosition + 3));
  // Without the DH rule the tenth row takes nobody.
  Pick(w, 7, 10);
  EXPECT_FALSE(Enabled(w, cm_AnnouncePlayer));
  EXPECT_TRUE(Enabled(w, cm_DHRules, &text));
  EXPECT_EQ(text, "D&H Rules");
  // Dismissing the popup leaves an incomplete row; Delete closes the gap.
  Pick(w, 3, 4);
  WhenPopupOpens(-1);
  w->SendCommand(cm_AnnouncePlayer);
  test::ProcessEvents();
  EXPECT_EQ(w->Entries().Row(4).position, 0);
  w->SelectRow(3);
  EXPECT_TRUE(Enabled(w, cm_DeletePlayer, &text));
  EXPECT_EQ(text, "Move &Up");
  w->SendCommand(cm_DeletePlayer);
  EXPECT_EQ(PlayerAt(w, 3), 3);
  // A player in the lineup cannot be benched; a benched one cannot be announced.
  Pick(w, 1, 5);
  EXPECT_FALSE(Enabled(w, cm_Bench));
  Pick(w, 9, 5);
  w->SendCommand(cm_Bench);
  EXPECT_FALSE(Enabled(w, cm_AnnouncePlayer));
  EXPECT_TRUE(Enabled(w, cm_Bench, &text));
  EXPECT_EQ(text.substr(0, 10), "Rei&nstate");
}

TEST_F(LineupEditWindowTest, SlotEditingUnderTheDHRule) {
  TLineupEdit* w = Open();
  FillNine(w);
  EXPECT_TRUE(Enabled(w, cm_MarkovCalculation));
  w->SendCommand(cm_DHRules);
  std::string text;
  Enabled(w, cm_DHRules, &text);
  EXPECT_EQ(text, "Non-D&H Rules");
  // The pitcher batting ninth no longer bats; row 9 waits for a hitter.
  EXPECT_EQ(PlayerAt(w, 10), 7);
  EXPECT_EQ(PlayerAt(w, 9), 0);
  EXPECT_EQ(w->CurrentRow(), 9);
  Announce(w, 9, 9, 9);  // the DH item, offered only under the rule
  EXPECT_EQ(w->Entries().Row(9).position, draft::kDesignatedHitter);
  // Announcing into row 10 sets the pitcher without a popup.
  Pick(w, 14, 10);
  w->SendCommand(cm_RemovePlayer);
  Pick(w, 14, 10);
  EXPECT_TRUE(Enabled(w, cm_AnnouncePlayer));
  w->SendCommand(cm_AnnouncePlayer);
  EXPECT_EQ(PlayerAt(w, 10), 14);
  EXPECT_EQ(w->Entries().Row(10).position, draft::kPitcher);
  // Move Pitcher to Player puts him into the batting order.
  w->SelectRow(9);
  EXPECT_TRUE(Enabled(w, cm_MovePitcherToPlayer));
  // Switching the rule off drops the DH and the pitcher who does not bat.
  w->SendCommand(cm_DHRules);
  EXPECT_EQ(PlayerAt(w, 9), 0);
  EXPECT_EQ(PlayerAt(w, 10), 0);
  EXPECT_FALSE(Enabled(w, cm_MarkovCalculation));
}

TEST_F(LineupEditWindowTest, SavesRatesAndLoadsLineups) {
  TLineupEdit* w = Open();
  FillNine(w);
  test::AnswerInput({"Regular"});
  w->SendCommand(cm_SaveLineupAs);
  test::ProcessEvents();
  ASSERT_EQ(team->Lineups()->Count(), 1);
  TLineup* regular = team->Lineups()->At(0);
  EXPECT_EQ(w->CurrentLineup(), regular);
  EXPECT_EQ(regular->Slot(1), (TLineupSlot{1, 2}));
  EXPECT_EQ(regular->Slot(9), (TLineupSlot{7, 1}));
  EXPECT_FALSE(w->Entries().Changed());
  EXPECT_EQ(w->LineupsList()->GetCount(), 1);

  // The Markov rating is stored with the lineup, which counts as changed.
  w->SendCommand(cm_MarkovCalculation);
  test::ProcessEvents();
  EXPECT_TRUE(regular->HasRating());
  EXPECT_GE(regular->Rating(), 0.0);
  EXPECT_TRUE(w->Entries().Changed());
  // Save keeps the rating.
  w->SendCommand(cm_SaveLineup);
  EXPECT_TRUE(regular->HasRating());
  EXPECT_FALSE(w->Entries().Changed());

  // A lineup with a DH loads without the rule as a lineup whose pitcher bats ninth.
  auto dh = std::make_unique<TLineup>("With DH");
  for (int s = 1; s <= 9; ++s) dh->SetSlot(s, regular->Slot(s).player, regular->Slot(s).position);
  dh->SetSlot(5, 9, 10);
  dh->SetSlot(9, 5, 6);
  dh->SetSlot(10, 14, 1);
  team->Lineups()->Add(dh.release());
  w->LoadLineup(team->Lineups()->LineupOf("With DH"), "Load Lineup");
  EXPECT_EQ(PlayerAt(w, 5), 6);  // the rows below the DH moved up
  EXPECT_EQ(PlayerAt(w, 9), 14);
  EXPECT_EQ(PlayerAt(w, 10), 0);
  EXPECT_FALSE(w->Entries().Changed());
}

TEST_F(LineupEditWindowTest, AChangedLineupAsksBeforeClosing) {
  TLineupEdit* w = Open();
  Announce(w, 1, 1, 1);
  SetNextAnswer(IDCANCEL);
  EXPECT_FALSE(w->CanClose());
  ASSERT_FALSE(ShownMessages().empty());
  EXPECT_EQ(ShownMessages().back().text, "Lineup has changed. Save it now?");
  EXPECT_EQ(ShownMessages().back().caption, "Close Window");
  SetNextAnswer(IDNO);
  EXPECT_TRUE(w->CanClose());
}


// Pictures of the lineup windows (only with KT_SCREENSHOT_DIR set).

TEST_F(LineupEditWindowTest, Picture) {
  const char* out = std::getenv("KT_SCREENSHOT_DIR");
  if (!out) GTEST_SKIP() << "KT_SCREENSHOT_DIR not set";
  TLineupEdit* w = Open();
  FillNine(w);
  test::AnswerInput({"Regular"});
  w->SendCommand(cm_SaveLineupAs);
  w->SendCommand(cm_MarkovCalculation);
  test::ProcessEvents();
  frame->FrameWidget()->grab().save(QString("%1/lineup_edit.png").arg(out));
  w->SendCommand(cm_HalvicOptimizer);
  test::ProcessEvents();
  if (THalvicWindow* h = Child<THalvicWindow>()) {
    h->SendCommand(cm_Optimize);
    test::ProcessEvents();
  }
  frame->FrameWidget()->grab().save(QString("%1/halvic.png").arg(out));
  frame->SendMessage(wm_TeamLineupReport, 0, ToLParam(team));
  test::ProcessEvents();
  frame->FrameWidget()->grab().save(QString("%1/lineup_report.png").arg(out));
  frame->SendMessage(wm_TeamRosterReport, 0, ToLParam(team));
  test::ProcessEvents();
  frame->FrameWidget()->grab().save(QString("%1/roster_report.png").arg(out));
}


}  // namespace
}  // namespace kt
