// What the main window paints when the game program sends a running score:
// the cells of that game and nothing else (no team names, headers, title
// or other cells), with and without detail; and what is then on screen is
// what a whole repaint draws, also when many cells change before a paint.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include "league/calendar_painter.h"
#include "league/league_main_window.h"
#include "platform/stream.h"
#include "season/game.h"
#include "season/schedule.h"
#include "season/schedule_game_list.h"
#include "tests/league/dde_script_client.h"
#include "tests/league/league_window_test.h"
#include "tests/league/playable_league.h"
#include "tests/support/dde_dir_test.h"
#include "tests/support/qt_test_util.h"

namespace kt {
namespace {

class CalendarPaintTest : public test::LeagueWindowTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The window as it is on screen (what the paints left), not painted again.
  QImage OnScreen() {
    test::ProcessEvents();
    QWidget* frame = window_->FrameWidget();
    return QGuiApplication::primaryScreen()->grabWindow(frame->winId()).toImage();
  }
  void Save(const QImage& image, const std::string& name) {
    const char* dir = std::getenv("KT_SCREENSHOT_DIR");
    if (dir) image.save(QString::fromStdString((std::filesystem::path(dir) / name).string()));
  }
  static std::string ClaimLine(const TGameListItem& g) {
    TMemoryStream s;
    s.Put(&g);
    return "poke PkRequestGame " + test::ToHex(s.Data());
  }
  bool ScoreArrived(const TGameListItem& g) {
    const TGameResult* result = window_->Schedule()->GameResult(g.homeId, g.day, g.gameOfDay);
    const TGameResultRec* rec = result ? result->ResultRec() : nullptr;
    return rec != nullptr && rec->Innings() == 3;
  }
  void RunningScorePaintsTheGamesTwoCellsOnly() {
    const bool detail = GetParam();
    Open();
    if (detail) window_->SendCommand(311);
    TSchedule* s = window_->Schedule();
    std::unique_ptr<TGameList> day = s->GamesOfDay(s->CurrentDay(), 1u << gsUnplayed, 0xFF);
    ASSERT_GE(day->Count(), 1);
    // The game whose rows lie farthest apart: the rows between are left alone.
    const TScheduleCalendar& calendar = window_->Calendar();
    auto apart = [&](const TGameListItem& g) {
      return std::abs(calendar.RowOfTeam(g.homeId) - calendar.RowOfTeam(g.visitorId));
    };
    TGameListItem game = *day->At(0);
    for (int i = 1; i < day->Count(); ++i)
      if (apart(*day->At(i)) > apart(game)) game = *day->At(i);
    ASSERT_GE(calendar.RowOfTeam(game.homeId), 0);
    ASSERT_GE(calendar.RowOfTeam(game.visitorId), 0);
    ASSERT_EQ(calendar.GameCells(game.homeId, game.day, false).size(), 2u) << "both cells in view";

    // The score comes a while after the claim, so that what the claim
    // repainted is painted before it; a machine stalled longer tries again.
    TCalendarPaintCount before, after;
    bool counted = false;
    for (int pause : {1000, 4000}) {
      test::TScriptClient client;
      ASSERT_TRUE(client.Start({"connect KTPennwick Games", ClaimLine(game), "sleep " + std::to_string(pause),
                                "poke PkUpdateScore " + test::RunningScoreHex(game), "hold"},
                               ddeDir().string()));
      ASSERT_TRUE(client.WaitForAnswers(2));
      test::ProcessEvents();
      before = window_->PaintCount();
      const bool early = ScoreArrived(game);
      ASSERT_TRUE(client.WaitForAnswers(4));
      ASSERT_TRUE(test::WaitFor([&] { return ScoreArrived(game); }));
      test::ProcessEvents();
      after = window_->PaintCount();
      if (!early) {
        counted = true;
        const QImage shown = OnScreen();
        window_->Invalidate();
        const QImage whole = OnScreen();
        EXPECT_EQ(window_->PaintCount().teamLabels - after.teamLabels, static_cast<int>(calendar.Rows().size()))
            << "the whole repaint draws every row";
        EXPECT_TRUE(shown == whole) << "the running score's paint leaves what a whole repaint draws";
        Save(shown, detail ? "calendar-running-detail.png" : "calendar-running.png");
        Save(whole, detail ? "calendar-whole-detail.png" : "calendar-whole.png");
      }
      client.Kill();
      ASSERT_TRUE(test::WaitFor([&] { return window_->ConversationCount() == 0; }));
      test::ProcessEvents();
      if (counted) break;
    }
    ASSERT_TRUE(counted) << "the score arrived before the claim's paint every time";
    EXPECT_EQ(after.cells - before.cells, 2) << "the home team's cell and the visitor's";
    EXPECT_EQ(after.teamLabels - before.teamLabels, 0);
    EXPECT_EQ(after.groupLines - before.groupLines, 0);
    EXPECT_EQ(after.headers - before.headers, 0);
    EXPECT_EQ(after.title - before.title, 0);
    EXPECT_EQ(after.statusPanel - before.statusPanel, 0);
  }
};


TEST_P(CalendarPaintTest, ARunningScorePaintsTheGamesTwoCellsOnly) { RunningScorePaintsTheGamesTwoCellsOnly(); }

// Fourteen teams: many games a day, the two teams of one far apart.
class ManyTeamsPaintTest : public CalendarPaintTest {
 protected:
  void SetUp() override {
    teams_ = 14;
    CalendarPaintTest::SetUp();
  }
};

TEST_P(ManyTeamsPaintTest, ARunningScorePaintsTheGamesTwoCellsOnly) { RunningScorePaintsTheGamesTwoCellsOnly(); }

TEST_P(ManyTeamsPaintTest, ManyCellsRepaintedInOnePaintLookAsAWholeRepaint) {
  Open();
  if (GetParam()) window_->SendCommand(311);
  test::ProcessEvents();
  const TScheduleCalendar& calendar = window_->Calendar();
  TSchedule* s = window_->Schedule();
  // Every game of the shown days changes at once: one paint draws them all.
  const TCalendarPaintCount before = window_->PaintCount();
  int cells = 0;
  for (int day = calendar.firstDay; day < calendar.firstDay + calendar.daysShown; ++day) {
    std::unique_ptr<TGameList> games = s->GamesOfDay(day, 0xFFFF, 0xFF);
    for (int i = 0; i < games->Count(); ++i) {
      const TGameListItem& g = *games->At(i);
      if (g.gameOfDay != 1) continue;
      s->SetGameStatus(g.homeId, g.day, 1, gsInProgress);
      window_->InvalidateGameCell(g.homeId, g.day, false);
      cells += static_cast<int>(calendar.GameCells(g.homeId, g.day, false).size());
    }
  }
  ASSERT_GT(cells, 20);
  const QImage shown = OnScreen();
  EXPECT_EQ(window_->PaintCount().teamLabels, before.teamLabels);
  EXPECT_GE(window_->PaintCount().cells - before.cells, cells) << "past the list's limit, their bounds";
  window_->Invalidate();
  EXPECT_TRUE(shown == OnScreen()) << "what the cells' paint left is what a whole repaint draws";
}

std::string DetailName(const ::testing::TestParamInfo<bool>& info) {
  return info.param ? "WithDetail" : "WithoutDetail";
}

INSTANTIATE_TEST_SUITE_P(Detail, CalendarPaintTest, ::testing::Bool(), DetailName);
INSTANTIATE_TEST_SUITE_P(Detail, ManyTeamsPaintTest, ::testing::Bool(), DetailName);

}  // namespace
}  // namespace kt
