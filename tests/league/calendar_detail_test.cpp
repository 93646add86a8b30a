// The calendar's detail lines on the playable league, painted on a
// fixed-metrics device after Show Detail: the starters of games to be
// played, the markers of own rules and chosen managers or lineups, both
// games of a doubleheader, the computer managers' names and the mark of a
// game in progress. With KT_SCREENSHOT_DIR set the main window is saved.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/lineup.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/team.h"
#include "league/calendar_painter.h"
#include "league/model/schedule_calendar.h"
#include "platform/fixed_dc.h"
#include "season/game.h"
#include "season/game_lineup.h"
#include "season/game_preparation.h"
#include "season/manager_file.h"
#include "season/rules.h"
#include "season/schedule.h"
#include "season/schedule_game_list.h"
#include "tests/league/league_pictures.h"
#include "tests/league/league_window_test.h"

namespace kt {
namespace {

class CalendarDetailTest : public test::LeagueWindowTest {
 protected:
  TSchedule& Schedule() { return *window_->Schedule(); }
  // The day's games (status 0, no second game, left out).
  std::unique_ptr<TGameList> Games(int day) { return Schedule().GamesOfDay(day, 0xFFFE, 0xFF); }

  // Day 0: the first game in progress, the second played; day 1: the first
  // game a doubleheader; day 2: the first game has rules of its own and the
  // visitor a manager chosen for it; day 3: the first game a doubleheader
  // with both games reported final.
  void ShapeTheDays() {
    TSchedule& s = Schedule();
    day_ = s.CurrentDay();
    std::unique_ptr<TGameList> today = Games(day_);
    ASSERT_GE(today->Count(), 2);
    running_ = *today->At(0);
    played_ = *today->At(1);
    TGameResultRec rec;
    rec.SetStatus(gsInProgress);
    rec.SetKind(running_.kind);
    rec.SetGameOfDay(1);
    rec.SetInnings(5);
    rec.SetState(2);
    s.SetGameStatus(running_.homeId, day_, 1, gsInProgress);
    s.GameResult(running_.homeId, day_, 1)->SetResultRec(rec);
    rec.SetStatus(gsRegulation);
    rec.SetInnings(9);
    s.SetGameStatus(played_.homeId, day_, 1, gsInProgress);
    s.GameResult(played_.homeId, day_, 1)->SetResultRec(rec);
    s.SetGameStatus(played_.homeId, day_, 1, gsRegulation);

    std::unique_ptr<TGameList> next = Games(day_ + 1);
    ASSERT_GE(next->Count(), 1);
    doubled_ = *next->At(0);
    s.DeleteGame(doubled_.homeId, day_ + 1);
    ASSERT_TRUE(s.AddGame(day_ + 1, doubled_.homeId, doubled_.visitorId, gkDoubleheader));

    std::unique_ptr<TGameList> later = Games(day_ + 2);
    ASSERT_GE(later->Count(), 1);
    ruled_ = *later->At(0);
    std::unique_ptr<TRules> rules = TRules::InitDefault();
    s.SetGameRules(ruled_.homeId, day_ + 2, 1, rules.get());
    const TTeamSchedule* visitor = s.FindTeamSchedule(ruled_.visitorId);
    ASSERT_NE(visitor, nullptr);
    ASSERT_NE(visitor->Manager(), nullptr);
    s.SetSideOverride(ruled_.visitorId, day_ + 2, 1, visitor->Manager()->Clone(), nullptr);

    std::unique_ptr<TGameList> fourth = Games(day_ + 3);
    ASSERT_GE(fourth->Count(), 1);
    reported_ = *fourth->At(0);
    s.DeleteGame(reported_.homeId, day_ + 3);
    ASSERT_TRUE(s.AddGame(day_ + 3, reported_.homeId, reported_.visitorId, gkDoubleheader));
    for (int g = 1; g <= 2; ++g) {
      s.SetGameStatus(reported_.homeId, day_ + 3, g, gsInProgress);
      s.GameResult(reported_.homeId, day_ + 3, g)->SetResultRec(rec);
      s.SetGameStatus(reported_.homeId, day_ + 3, g, gsRegulation);
    }
  }

  // The calendar after Show Detail, laid out and painted on `dc`.
  TScheduleCalendar PaintedCalendar(TFixedDC& dc) {
    TScheduleCalendar calendar = window_->Calendar();
    calendar.hideCount = 1;  // no selection: every cell has the same frame
    const TRect client{0, 0, 1100, 700};
    calendar.Layout(dc, client, 16);
    TCalendarPaintCount count;
    PaintCalendar(dc, calendar, {client}, {}, count);
    return calendar;
  }
  // The texts drawn from inside the cell of a team on a day, in drawing order.
  static std::vector<std::string> CellTexts(const TFixedDC& dc, const TScheduleCalendar& calendar,
                                            std::int16_t teamId, int day) {
    const TRect cell = calendar.CellRect(calendar.RowOfTeam(teamId), day - calendar.firstDay, false);
    std::vector<std::string> texts;
    for (const TDrawOp& op : dc.Ops())
      if (op.kind == TDrawOp::text && cell.Contains(op.at)) texts.push_back(op.str);
    return texts;
  }
  // A team's game number on a day, counted from 1.
  std::string Number(std::int16_t teamId, int day) {
    bool away = false;
    std::int16_t number = 0, opponent = 0, opponentNumber = 0;
    std::uint8_t kind = 0;
    EXPECT_TRUE(Schedule().OpponentOn(away, number, opponent, opponentNumber, kind, teamId, day));
    return std::to_string(number + 1);
  }
  // The expected starter of a side of game g as the calendar names him.
  std::string Starter(const TGameListItem& game, int day, int g, bool home) {
    const TGamePackage expected = PrepareGame(Schedule(), game.homeId, day, g, nullptr, false);
    const TLineup* lineup = home ? expected.homeLineup.get() : expected.visitingLineup.get();
    TTeam* team = window_->Organization()->TeamById(home ? game.homeId : game.visitorId);
    const TPlayer* p = lineup ? team->RosterPlayer(team->RosterIndex(Analyze(*lineup).pitcher)) : nullptr;
    if (p == nullptr) return "? ";
    return p->Record().lastName + "(" + std::string(1, "RLB"[p->Record().throws]) + ")";
  }

  int day_ = 0;
  TGameListItem running_, played_, doubled_, ruled_, reported_;
};

TEST_F(CalendarDetailTest, DetailLinesNameStartersMarkersAndBothGamesOfADay) {
  Open();
  ASSERT_NO_FATAL_FAILURE(ShapeTheDays());
  window_->SendCommand(311);
  ASSERT_TRUE(window_->Calendar().showDetail);
  ASSERT_EQ(window_->Calendar().firstDay, day_);
  test::SavePicture(*window_, "calendar-detail.png");
  TFixedDC dc({1100, 700});
  const TScheduleCalendar calendar = PaintedCalendar(dc);

  struct Case {
    const char* name;
    std::int16_t teamId;
    int day;
    std::vector<std::string> texts;  // the detail lines, in drawing order
  };
  const int d1 = day_ + 1, d2 = day_ + 2, d3 = day_ + 3;
  const int reportedNumber = std::stoi(Number(reported_.visitorId, d3));
  const Case cases[] = {
      {"played, no boxscore, not applied", played_.homeId, day_, {Number(played_.homeId, day_) + "(?)"}},
      {"own rules at home", ruled_.homeId, d2,
       {Number(ruled_.homeId, d2) + "(r)",
        "  " + Starter(ruled_, d2, 1, false) + " v " + Starter(ruled_, d2, 1, true)}},
      {"a manager chosen for the visitor", ruled_.visitorId, d2,
       {Number(ruled_.visitorId, d2) + "(l)",
        "  " + Starter(ruled_, d2, 1, true) + " v " + Starter(ruled_, d2, 1, false)}},
      {"both reported games of a later day, no boxscores", reported_.visitorId, d3,
       {std::to_string(reportedNumber) + "(!)," + std::to_string(reportedNumber + 1) + "(!)"}},
      {"both games of a doubleheader", doubled_.homeId, d1,
       {Number(doubled_.homeId, d1) + "," + std::to_string(std::stoi(Number(doubled_.homeId, d1)) + 1),
        "  " + Starter(doubled_, d1, 1, false) + " v " + Starter(doubled_, d1, 1, true),
        "  " + Starter(doubled_, d1, 2, false) + " v " + Starter(doubled_, d1, 2, true)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> texts = CellTexts(dc, calendar, c.teamId, c.day);
    // A game still to be played shows the opponent first.
    if (c.day > day_ && c.day != d3) {
      ASSERT_FALSE(texts.empty());
      texts.erase(texts.begin());
    }
    texts.resize(std::min(texts.size(), c.texts.size()));
    EXPECT_EQ(texts, c.texts);
  }
  EXPECT_NE(Starter(ruled_, d2, 1, true), "? ") << "the sample's rotations name the starters";
}

TEST_F(CalendarDetailTest, GameInProgressHasARoundRedMark) {
  Open();
  ASSERT_NO_FATAL_FAILURE(ShapeTheDays());
  window_->SendCommand(311);
  TFixedDC dc({1100, 700});
  const TScheduleCalendar calendar = PaintedCalendar(dc);
  const TRect cell = calendar.CellRect(calendar.RowOfTeam(running_.homeId), 0, false);
  int marks = 0;
  for (const TDrawOp& op : dc.Ops())
    if (op.kind == TDrawOp::ellipse && cell.Contains({op.rect.left, op.rect.top})) {
      ++marks;
      EXPECT_EQ(op.color, RGB(255, 0, 0));
      EXPECT_EQ(op.bkColor, RGB(255, 0, 0));
      EXPECT_EQ(op.rect.Width(), op.rect.Height()) << "as many pixels per inch across as down";
      // State 2: beside the second line of the box, five quarters of a line down.
      EXPECT_EQ(op.rect.top - (cell.top + 1 + std::max(calendar.screenHeight, calendar.smallHeight)),
                5 * calendar.smallHeight / 4);
    }
  EXPECT_EQ(marks, 1);
}

TEST_F(CalendarDetailTest, ComputerManagersAreNamedUnderTheirTeams) {
  Open();
  TFixedDC hidden;
  PaintedCalendar(hidden);
  window_->SendCommand(311);
  TFixedDC dc({1100, 700});
  const TScheduleCalendar calendar = PaintedCalendar(dc);
  auto named = [](const TFixedDC& on) {
    int n = 0;
    for (const TDrawOp& op : on.Ops())
      if (op.kind == TDrawOp::text && op.str == "Sample Computer Manager" && op.color == RGB(255, 255, 0)) ++n;
    return n;
  };
  EXPECT_EQ(named(dc), static_cast<int>(calendar.Rows().size()));
  EXPECT_EQ(named(hidden), 0) << "only with detail shown";
}

}  // namespace
}  // namespace kt
