#pragma once
// The lineup windows' tests: a team of sixteen generated players on the
// draft window fixture, its lineup editor, and helpers that pick players,
// answer the position popup and fill a batting order.

#include <QMenu>
#include <QTimer>

#include "data/league.h"
#include "data/lineup.h"
#include "data/lineup_list.h"
#include "data/player.h"
#include "data/team.h"
#include "draft/lineup_edit_window.h"
#include "framework/column_header.h"
#include "tests/draft/draft_test_util.h"

namespace kt::test {


// Generated players: 1 C, 2 1B, 3 2B, 4 3B, 5 SS, 6 OF, 7 P, then again
// (8 C ... 14 P). The team's roster holds players 1..16.
class LineupWindowTest : public DraftWindowTest {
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
    ProcessEvents();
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
    ProcessEvents();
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

}  // namespace kt::test
