#include "draft/lineup_edit_window.h"
#include "draft/halvic_window.h"
#include "draft/draft_report_window.h"
#include "draft/lineup_report.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <QMenu>
#include <QTimer>

#include "data/league.h"
#include "data/lineup.h"
#include "data/lineup_list.h"
#include "data/player.h"
#include "data/team.h"
#include "framework/column_header.h"
#include "tests/draft/draft_test_util.h"

namespace kt {
namespace {

// Generated players: 1 C, 2 1B, 3 2B, 4 3B, 5 SS, 6 OF, 7 P, then again
// (8 C ... 14 P). The team's roster holds players 1..16.
class LineupEditWindowTest : public test::DraftWindowTest {
 protected:
  void SetUp() override {
    DraftWindowTest::SetUp();
    org = Disk()->NewOrganization("Draft League", "DL");
    TLeague* league = org->AddLeague("American", "", "AL");
    team = org->AddTeam(league, "Sox", "Boston", "BOS");
    for (int n = 1; n <= 16; ++n) team->AddPlayer(Disk()->PlayerByNumber(n));
  }
  TLineupEdit* Open() {
    frame->SendMessage(wm_OpenTeamLineup, 0, ToLParam(team));
    test::ProcessEvents();
    return Child<TLineupEdit>();
  }
  // Picks the item at `pos` of the next popup menu; -1 dismisses it.
  static void WhenPopupOpens(int pos) {
    QTimer::singleShot(0, [pos] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      if (pos < 0) {
        menu->close();
        return;
      }
      QAction* a = menu->actions().value(pos);
      ASSERT_NE(a, nullptr);
      EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
      a->trigger();
      menu->close();
    });
  }
  // Selects roster player n in his pane and grid row `row`.
  void Pick(TLineupEdit* w, int n, int row) {
    TPlayer* p = Disk()->PlayerByNumber(static_cast<std::uint16_t>(n));
    const bool pitcher = p->PositionCode() == 1 || p->PositionCode() == 8;
    TOwnerDrawList* pane = pitcher ? w->PitchersPane() : w->PlayersPane();
    Tab(w, pane);
    for (int i = 0; i < pane->GetCount(); ++i)
      if (reinterpret_cast<TPlayer*>(pane->GetItemData(i)) == p) pane->SetSelIndex(i);
    // Back to the grid without passing the other pane.
    for (int i = 0; i < 5 && w->FocusList() != w->Grid(); ++i)
      w->SendCommand(pitcher ? cm_NextPane : cm_PrevPane);
    w->SelectRow(row);
  }
  // Tab until `list` has the focus.
  static void Tab(TLineupEdit* w, TWindow* list) {
    for (int i = 0; i < 5 && w->FocusList() != list; ++i) w->SendCommand(cm_NextPane);
    ASSERT_EQ(w->FocusList(), list);
  }
  // Announces player n into `row`, choosing popup item `item` (position item + 1).
  void Announce(TLineupEdit* w, int n, int row, int item) {
    Pick(w, n, row);
    if (row <= 9) WhenPopupOpens(item);
    w->SendCommand(cm_AnnouncePlayer);
    test::ProcessEvents();
  }
  bool Enabled(TLineupEdit* w, int command, std::string* text = nullptr) {
    std::string t;
    int check = 0;
    bool wanted = false;
    const bool on = w->UpdateMenuState(command, t, 63, check, wanted);
    if (text) *text = t;
    return on;
  }
  int PlayerAt(TLineupEdit* w, int row) {
    TPlayer* p = w->Entries().Row(row).player;
    return p ? p->Number() : 0;
  }
  // A batting order of 1..6, 8, 9 and the pitcher 7 batting ninth.
  void FillNine(TLineupEdit* w) {
    const int players[9] = {1, 2, 3, 4, 5, 6, 8, 13, 7};
    const int items[9] = {1, 2, 3, 4, 5, 6, 7, 8, 0};  // C 1B 2B 3B SS LF CF RF P
    for (int r = 1; r <= 9; ++r) Announce(w, players[r - 1], r, items[r - 1]);
  }

  TOrganization* org = nullptr;
  TTeam* team = nullptr;
};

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

}  // namespace
}  // namespace kt

namespace kt {
namespace {

// A picture of the lineup editor (only with KT_SCREENSHOT_DIR set).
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

namespace kt {
namespace {

TEST_F(LineupEditWindowTest, TheOptimizerRatesAndSavesBattingOrders) {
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

namespace kt {
namespace {

TEST_F(LineupEditWindowTest, PlayerAndStatusReportWindows) {
  TLineupEdit* w = Open();
  Announce(w, 1, 1, 1);
  w->SelectRow(1);
  w->SendCommand(cm_Enter);  // the player report of the current row
  test::ProcessEvents();
  TPlayerReportWindow* p = Child<TPlayerReportWindow>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Player()->Number(), 1);
  EXPECT_EQ(p->GetSubject(), team);
  std::string text;
  int check = 0;
  bool wanted = false;
  EXPECT_TRUE(p->UpdateMenuState(cm_JumpTeamRoster, text, 63, check, wanted));
  EXPECT_EQ(text, "Team &Roster \tBoston Sox");

  frame->SendMessage(wm_TeamStatusReport, 0, ToLParam(team));
  test::ProcessEvents();
  TTeamStatusReportWindow* s = Child<TTeamStatusReportWindow>();
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->UpdateMenuState(cm_StatusReport, text, 63, check, wanted));  // no lineup yet
  EXPECT_EQ(text, "&Lineup ");
  frame->SendMessage(wm_TeamStatusReport, 0, ToLParam(team));
  test::ProcessEvents();
  EXPECT_EQ(ChildCount<TTeamStatusReportWindow>(), 1);

  // The team about to be deleted closes every window that shows it.
  SetNextAnswer(IDNO);
  frame->SendMessage(wm_DataChanged, dcAboutToDelete, ToLParam(team));
  test::ProcessEvents();
  EXPECT_EQ(ChildCount<TTeamStatusReportWindow>(), 0);
  EXPECT_EQ(ChildCount<TPlayerReportWindow>(), 0);
  EXPECT_EQ(ChildCount<TLineupEdit>(), 0);
}

}  // namespace
}  // namespace kt

namespace kt {
namespace {

TEST_F(LineupEditWindowTest, TheLineupReportComparesTheTeamsLineups) {
  EXPECT_EQ(TLineupReport(Disk(), team).Count(), 0);  // no lineups: an empty report
  TLineupEdit* w = Open();
  FillNine(w);
  test::AnswerInput({"Regular"});
  w->SendCommand(cm_SaveLineupAs);
  test::ProcessEvents();

  frame->SendMessage(wm_TeamLineupReport, 0, ToLParam(team));
  test::ProcessEvents();
  TLineupReportWindow* r = Child<TLineupReportWindow>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetCaption(), Disk()->DirName() + " - BOSTON SOX Lineup Report");
  // One row of cards, the comparison, the batting and the pitching staff.
  ASSERT_NE(r->Report(), nullptr);
  EXPECT_EQ(r->Report()->Count(), 4);

  // A second lineup rebuilds it: two cards still fit in one row.
  test::AnswerInput({"Second"});
  w->SendCommand(cm_SaveLineupAs);
  test::ProcessEvents();
  EXPECT_EQ(r->Report()->Count(), 4);
  for (const char* name : {"Third", "Fourth"}) {
    test::AnswerInput({name});
    w->SendCommand(cm_SaveLineupAs);
    test::ProcessEvents();
  }
  EXPECT_EQ(r->Report()->Count(), 5);  // two rows of cards
  auto copy = r->Report()->Clone();
  EXPECT_EQ(copy->Count(), 5);
}

}  // namespace
}  // namespace kt

namespace kt {
namespace {

TEST_F(LineupEditWindowTest, TheRosterReportShowsSevenTablesAndLeadsToTheLineups) {
  frame->SendMessage(wm_TeamRosterReport, 0, ToLParam(team));
  test::ProcessEvents();
  TTeamRosterReportWindow* r = Child<TTeamRosterReportWindow>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetCaption(), Disk()->DirName() + " - BOSTON SOX Roster Report");
  EXPECT_EQ(r->Report()->Count(), 7);
  std::string text;
  int check = 0;
  bool wanted = false;
  EXPECT_FALSE(r->UpdateMenuState(cm_RosterReport, text, 63, check, wanted));
  EXPECT_EQ(text, "&Lineup ");
  // A player more: the report is built again.
  team->AddPlayer(Disk()->PlayerByNumber(20));
  frame->SendMessage(wm_DataChanged, dcRosterChanged, ToLParam(team));
  test::ProcessEvents();
  EXPECT_EQ(r->Report()->Count(), 7);
  EXPECT_EQ(r->Report()->Clone()->Count(), 7);
}

}  // namespace
}  // namespace kt
