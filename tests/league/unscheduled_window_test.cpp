// Unscheduled games on the main window offscreen, through the command ids
// and pane notifications a user reaches: the boxscore window of an
// unscheduled game, a game refused while injury rules are on, and a range
// of "Dates Available" brought into view.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "data/organization.h"
#include "framework/report/report.h"
#include "league/season_report_window.h"
#include "league/model/unscheduled_games.h"
#include "platform/fixed_dc.h"
#include "platform/qt/control.h"
#include "season/game.h"
#include "season/schedule.h"
#include "season/schedule_game_list.h"
#include "tests/league/league_pictures.h"
#include "tests/league/league_window_test.h"
#include "tests/league/model/report_test_util.h"

namespace kt {
namespace {

class UnscheduledWindowTest : public test::LeagueWindowTest {
 protected:
  TSchedule& Schedule() { return *window_->Schedule(); }
  TGameListItem FirstGame() {
    std::unique_ptr<TGameList> games = Schedule().GamesOfDay(Schedule().CurrentDay(), 1u << gsUnplayed, 0xFF);
    return *games->At(0);
  }
  // The game program sends a game's final result outside the schedule.
  void PokeBoxscore(const TGameListItem& g) {
    const std::string box = test::FinalScoreHex(*window_->Organization(), g);
    ASSERT_TRUE(client_.Start({"connect KTPennwick UnscheduledGame", "poke PkBoxscore " + box},
                              ddeDir().string()));
    client_.Finish();
    test::ProcessEvents();
  }
  void ShowPanes() {
    if (!window_->UnscheduledShown()) window_->SendCommand(312);
    ASSERT_TRUE(window_->UnscheduledShown());
  }
  // Picks line `row` of pane `pane` as a user would.
  void Pick(int pane, int row) {
    TListBox* list = window_->Pane(pane);
    ASSERT_LT(row, list->GetCount());
    if (pane == 1)
      list->SetSel(row, true);
    else
      list->SetSelIndex(row);
    window_->SendMessage(WM_COMMAND, MakeWParam(list->Attr.id, LBN_SELCHANGE), ToLParam(list));
  }
  TSeasonReportWindow* BoxscoreWindow() {
    for (TWindow* child : window_->Children())
      if (child->GetClassName() == "XZBoxscore") return dynamic_cast<TSeasonReportWindow*>(child);
    return nullptr;
  }
};

TEST_F(UnscheduledWindowTest, BoxscoreWindowHasNoPlayedOnPart) {
  Open();
  ASSERT_NO_FATAL_FAILURE(PokeBoxscore(FirstGame()));
  ASSERT_NO_FATAL_FAILURE(ShowPanes());
  ASSERT_NO_FATAL_FAILURE(Pick(1, 0));
  window_->SendCommand(511);
  TSeasonReportWindow* w = BoxscoreWindow();
  ASSERT_NE(w, nullptr);
  test::SavePicture(*w, "unscheduled-boxscore.png");
  const std::string texts = test::Texts(*w->Report());
  EXPECT_NE(texts.find("  Time: "), std::string::npos) << texts;
  EXPECT_EQ(texts.find(" played on "), std::string::npos) << texts;
}


TEST_F(UnscheduledWindowTest, GameRefusedWhileInjuryRulesAreOnIsSaidInTheStatusPanel) {
  Open();
  TScheduleSettings settings = Schedule().Settings();
  settings.SetInjuryRules(1);
  Schedule().ApplySettings(settings);
  ASSERT_NO_FATAL_FAILURE(PokeBoxscore(FirstGame()));
  EXPECT_EQ(Schedule().Unscheduled().BoxscoreCount(), 0);
  test::SavePicture(*window_, "injury-rules-notice.png");
  TFixedDC dc({1100, 700});
  window_->Paint(dc, true, window_->GetClientRect());
  std::string panel;
  for (const TDrawOp& op : dc.Ops())
    if (op.kind == TDrawOp::text && window_->Calendar().statusPanel.Contains(op.at)) panel += op.str + " ";
  EXPECT_NE(panel.find("Unscheduled refused: injury rules on"), std::string::npos) << panel;
}

// The range "to End of Season" lies beyond the shown days: its first day
// becomes the first column and the selected day.
TEST_F(UnscheduledWindowTest, DatesAvailableRangeStartsInTheFirstColumn) {
  Open();
  ASSERT_NO_FATAL_FAILURE(PokeBoxscore(FirstGame()));
  ASSERT_NO_FATAL_FAILURE(ShowPanes());
  ASSERT_NO_FATAL_FAILURE(Pick(1, 0));
  const TScheduleCalendar& calendar = window_->Calendar();
  const int lastShown = calendar.firstDay + calendar.daysShown - 1;
  const int ranges = window_->Pane(2)->GetCount();
  ASSERT_GT(ranges, 0);
  ASSERT_NO_FATAL_FAILURE(Pick(2, ranges - 1));
  EXPECT_GT(calendar.selectedDay, lastShown);
  EXPECT_EQ(calendar.firstDay, calendar.selectedDay);
}

}  // namespace
}  // namespace kt
