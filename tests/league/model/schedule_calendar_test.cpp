// The calendar's geometry on the sample season: one grid pane per run of
// team rows between league and division lines, each row's place in its
// pane, cells and hit tests from the panes, a game's cells inside their
// grid lines; and which rectangles a paint draws.

#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "data/organization.h"
#include "data/standings_list.h"
#include "data/team.h"
#include "league/model/repaint_list.h"
#include "league/model/schedule_calendar.h"
#include "platform/fixed_dc.h"
#include "season/date_time.h"
#include "season/schedule.h"
#include "season/schedule_game_list.h"
#include "tests/league/model/laid_out_calendar.h"
#include "tests/league/model/sample_league.h"

namespace kt {
namespace {

// Lays out a new calendar over the sample season for each test. The calendar is given a plain
// pointer to the standings, so standings_ is declared first and is destroyed after it.
class ScheduleCalendarTest : public test::SampleLeagueTest {
 protected:
  void SetUp() override {
    SampleLeagueTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function. Without this check the
    // next line could dereference a null organization.
    if (HasFatalFailure()) return;
    standings_ = TStandingsList::Init(*Org());
    test::LayOutCalendar(calendar_, Org(), standings_.get());
  }

  std::unique_ptr<TStandingsList> standings_;
  TScheduleCalendar calendar_;
};

TEST_F(ScheduleCalendarTest, OnePanePerRunOfTeamsAndEveryRowInItsPane) {
  const std::vector<TCalendarLine>& lines = calendar_.Lines();
  int runs = 0;
  // A run begins at a line with a row number that is either the first line or follows a line
  // without one. The sequence -1, -1, 0, 1, -1, 2 therefore holds two runs, starting at rows 0 and
  // 2.
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].row >= 0 && (i == 0 || lines[i - 1].row < 0)) ++runs;
  ASSERT_EQ(static_cast<int>(calendar_.Panes().size()), runs);
  EXPECT_EQ(runs, 6) << "two leagues of three divisions";

  int rows = 0;
  for (const TGridPane& pane : calendar_.Panes()) {
    // Panes are measured from the corner of rowsArea, while dayColumns and rowsArea share one
    // coordinate system, hence the subtraction. Right and bottom are the edges just past the last
    // cell.
    EXPECT_EQ(pane.left, calendar_.dayColumns.left - calendar_.rowsArea.left);
    EXPECT_EQ(pane.right, pane.left + pane.columns * pane.columnWidth);
    EXPECT_EQ(pane.bottom, pane.top + pane.rows * pane.rowHeight);
    EXPECT_EQ(pane.columns, calendar_.daysShown);
    rows += pane.rows;
  }
  ASSERT_EQ(rows, static_cast<int>(calendar_.Rows().size()));
  EXPECT_EQ(rows, 28) << "two leagues of fourteen teams";

  for (const TCalendarLine& line : lines) {
    if (line.row < 0) continue;
    const TScheduleRow& row = calendar_.Rows()[static_cast<std::size_t>(line.row)];
    const TGridPane& pane = calendar_.Panes()[static_cast<std::size_t>(row.pane)];
    EXPECT_EQ(calendar_.RowTop(line.row), line.top);
    // line.row counts through the whole calendar, but row.index starts again at 0 in each pane.
    // The row with index 2 starts two row heights below its pane's top.
    EXPECT_EQ(line.top, pane.top + row.index * pane.rowHeight);
    ASSERT_NE(row.team, nullptr);
    EXPECT_EQ(row.teamSchedule, calendar_.schedule->FindTeamSchedule(row.team->Id()));
    EXPECT_EQ(calendar_.RowOfTeam(row.team->Id()), line.row);

    for (int c = 0; c < calendar_.daysShown; ++c) {
      const TRect cell = calendar_.CellRect(line.row, c, false);
      // Cell rectangles include the offset of rowsArea, unlike panes and line tops, so it is added
      // back here.
      EXPECT_EQ(cell.left, calendar_.rowsArea.left + pane.left + c * pane.columnWidth);
      EXPECT_EQ(cell.top, calendar_.rowsArea.top + line.top);
      // Starting at -1, which is no valid row or column, makes a hit test that leaves its outputs
      // unset fail the comparisons.
      int hitRow = -1, hitColumn = -1;
      EXPECT_EQ(calendar_.HitTest({cell.left + 2, cell.top + 2}, hitRow, hitColumn), 1);
      EXPECT_EQ(hitRow, line.row);
      EXPECT_EQ(hitColumn, c);
    }
  }
}

TEST_F(ScheduleCalendarTest, AGamesCellsLeaveTheOtherCellsAlone) {
  TSchedule& schedule = *calendar_.schedule;
  // The wide status mask takes in games whatever their state, where FirstGame passes the single
  // bit for unplayed ones.
  std::unique_ptr<TGameList> games = schedule.GamesOfDay(schedule.CurrentDay(), 0xFFFF, 0xFF);
  ASSERT_GT(games->Count(), 0);
  for (int i = 0; i < games->Count(); ++i) {
    const TGameListItem& g = *games->At(i);
    const std::vector<TRect> cells = calendar_.GameCells(g.homeId, g.day, false);
    ASSERT_EQ(cells.size(), 2u);
    const int column = g.day - calendar_.firstDay;
    for (int row = 0; row < static_cast<int>(calendar_.Rows().size()); ++row)
      for (int c = 0; c < calendar_.daysShown; ++c) {
        const TRect cell = calendar_.CellRect(row, c, true);
        // A game shows up in two places, its home team's row and its visitor's row, both in the
        // column of its day. Every other cell must stay untouched, so that repainting one game
        // does not disturb its neighbours.
        const bool own = c == column && (row == calendar_.RowOfTeam(g.homeId) ||
                                         row == calendar_.RowOfTeam(g.visitorId));
        EXPECT_EQ(Touches(cells, cell), own) << "row " << row << " column " << c;
      }
  }
  // The last shown day is firstDay + daysShown - 1, so this is the first one past the right edge.
  EXPECT_TRUE(calendar_.GameCells(games->At(0)->homeId, calendar_.firstDay + calendar_.daysShown, false).empty())
      << "a day not shown";
}

TEST_F(ScheduleCalendarTest, ButtonsMoveTheShownDaysByDaysPagesAndMonths) {
  TSchedule& schedule = *calendar_.schedule;
  // Turns a day and month of 1994 into a schedule day counted from 0 at the schedule's first date.
  auto dayOf = [&](int d, int m) { return DayNumber(MakeDate(d, m, 1994)) - DayNumber(schedule.DateOfDay(0)); };
  const struct {
    const char* name;
    int firstDay;
    TDayMove move;
    int expected;  // the first shown day after the move
  } cases[] = {
      {"Begin<", 30, TDayMove::begin, 0},
      {"Day<", 30, TDayMove::dayBack, 29},
      {"Page<", 30, TDayMove::pageBack, 30 - calendar_.daysShown},
      {"Month< mid-month", dayOf(15, 5), TDayMove::monthBack, dayOf(1, 5)},
      {"Month< on the 1st", dayOf(1, 6), TDayMove::monthBack, dayOf(1, 5)},
      {">Day", 30, TDayMove::dayOn, 31},
      {">Page", 30, TDayMove::pageOn, 30 + calendar_.daysShown},
      {">Month", dayOf(15, 5), TDayMove::monthOn, dayOf(1, 6)},
      {">End", 30, TDayMove::end, schedule.Settings().SeasonLength() - calendar_.daysShown},
  };
  // ShiftOf gives a distance and not a day: from day 30, one day back is -1 and the move to the
  // beginning is -30. The expected values are days, so firstDay is added before comparing.
  for (const auto& c : cases) {
    calendar_.firstDay = c.firstDay;
    calendar_.ResetDates();
    EXPECT_EQ(c.firstDay + calendar_.ShiftOf(c.move), c.expected) << c.name;
  }
}

TEST(RepaintList, APaintOfWhatWasAskedDrawsJustThat) {
  const TRect client{0, 0, 100, 100};
  const TRect a{10, 10, 20, 20}, b{50, 60, 70, 80};
  struct Case {
    const char* name;
    std::vector<TRect> asked;
    TRect painted;
    std::vector<TRect> drawn;
  };
  // The asked rectangles are drawn one by one only when the paint covers exactly their common
  // bounds. For a and b those are {10, 10, 70, 80}; a paint of {0, 0, 70, 80} is larger, so
  // something else was uncovered and the whole painted area is drawn. The fourth case is clipped
  // from {90, 90, 120, 130} to the client's edge at 100, and {5, 5, 5, 9} is dropped for having no
  // width.
  const Case cases[] = {
      {"two cells", {a, b}, {10, 10, 70, 80}, {a, b}},
      {"more than was asked (uncovered)", {a, b}, {0, 0, 70, 80}, {{0, 0, 70, 80}}},
      {"nothing asked", {}, {5, 5, 9, 9}, {{5, 5, 9, 9}}},
      {"cut to the client area", {{90, 90, 120, 130}}, {90, 90, 100, 100}, {{90, 90, 100, 100}}},
      {"empty asks are dropped", {{5, 5, 5, 9}, a}, a, {a}},
  };
  for (const Case& c : cases) {
    TRepaintList list;
    for (const TRect& r : c.asked) list.Add(r, client);
    EXPECT_EQ(list.Take(c.painted), c.drawn) << c.name;
    EXPECT_TRUE(list.Empty()) << c.name << ": a paint starts the list again";
  }

  TRepaintList many;
  // Adds one rectangle more than the limit, each one pixel wide and directly right of the previous
  // one. Together they fill bounds without gaps, from 0 to kLimit + 1.
  for (int i = 0; i <= static_cast<int>(TRepaintList::kLimit); ++i) many.Add({i, 0, i + 1, 1}, {0, 0, 1000, 10});
  const TRect bounds{0, 0, static_cast<int>(TRepaintList::kLimit) + 1, 1};
  EXPECT_EQ(many.Take(bounds), std::vector<TRect>{bounds}) << "kept as their bounds beyond the limit";
}

}  // namespace
}  // namespace kt
