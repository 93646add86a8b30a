#pragma once
// The schedule calendar of the league program's main window: one row per
// team under its league and division lines, one column per day (7, or 4
// with detail lines), a title band, a status panel, the date headers and
// the band of navigation buttons. This object keeps the geometry (the grid
// panes and the team rows), the shown days and the selection; the window
// paints it (league/calendar_painter.h), places the controls where Layout
// says and repaints the rectangles named here.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw.h"
#include "season/date_time.h"

namespace kt {

class TOrganization;
class TSchedule;
class TStandingsEntry;
class TStandingsList;
class TTeam;
class TTeamSchedule;

// What the status panel shows.
struct TCalendarStatus {
  int conversations = 0;
  int unscheduled = 0;
  int shutdownMode = 0;
  std::string gameProgram;  // how the game program ended; empty for nothing
  std::string notice;       // in place of the shutdown line when not empty; wrapped
};

// One run of consecutive team rows, drawn as one grid. In rows-area
// coordinates, before scrolling: right = left + columns x column width,
// bottom = top + rows x row height.
struct TGridPane {
  int left = 0, top = 0, right = 0, bottom = 0;
  int columns = 0, rows = 0, columnWidth = 0, rowHeight = 0;
};

// One team's row: its team, standings entry and team schedule (as at the
// last layout), its pane (an index into the calendar's panes) and its
// index within the pane.
struct TScheduleRow {
  TTeam* team = nullptr;
  const TStandingsEntry* entry = nullptr;
  const TTeamSchedule* teamSchedule = nullptr;
  int pane = 0;
  int index = 0;
};

// A line of the rows area in standings order: a league or division line
// (row -1) or a team's row (an index into the rows).
struct TCalendarLine {
  const TStandingsEntry* entry = nullptr;
  int row = -1;
  int top = 0;  // in rows-area coordinates, before scrolling
  int height = 0;
};

// The navigation buttons under the day columns.
enum class TDayMove { begin, dayBack, pageBack, monthBack, dayOn, pageOn, monthOn, end };

class TScheduleCalendar {
 public:

  // Fonts; text metrics are taken at layout.
  TFontSpec screenFont, boldFont, smallFont;

  // The model (not owned); nullptr when no organization is shown.
  TOrganization* org = nullptr;
  TSchedule* schedule = nullptr;
  TStandingsList* standings = nullptr;

  bool showDetail = false;
  int daysShown = 7;
  int firstDay = 0;
  TDate firstDate{1, 1, 1900};
  TDate lastDate{7, 1, 1900};
  int selectedRow = 0;  // index into the team rows
  int selectedDay = 0;
  int hideCount = 1;
  int scrollPos = 0;

  // Geometry, set by Layout.
  TRect client, title, calendar, statusPanel, dateRange, dayNumbers, weekdays, dayColumns,
      buttonBand, rowsArea;
  int teamColumnWidth = 0, teamNumberWidth = 0, groupLineHeight = 0, rowsHeight = 0;
  int borderWidth = 1, dayColumnWidth = 1, rowHeight = 1;
  int screenHeight = 16, smallHeight = 12, aveCharWidth = 7, smallAveCharWidth = 6;
  bool scrollBarShown = false;
  int scrollMax = 0;

  // Lays the calendar out in `clientRect` with the fonts measured on `dc`.
  void Layout(TDC& dc, const TRect& clientRect, int scrollBarWidth);
  // The status panel's lines, top down, in the bold font selected into `dc`.
  std::vector<std::string> StatusLines(TDC& dc, const TCalendarStatus& status) const;
  // The title band's text: the data disk, the organization and its marks.
  std::string TitleText() const;

  // The team rows in standings order, their panes, and every line.
  const std::vector<TScheduleRow>& Rows() const { return rows_; }
  const std::vector<TGridPane>& Panes() const { return panes_; }
  const std::vector<TCalendarLine>& Lines() const { return lines_; }
  // The top of a row in rows-area coordinates, before scrolling.
  int RowTop(int row) const;
  int RowOfTeam(std::int16_t teamId) const;
  TTeam* SelectedTeam() const;

  // The selection.
  int SelectedColumn() const;
  bool SelectionVisible() const;
  // The cell of a team row and shown column in window coordinates; empty
  // when the column is not shown. Clipped to the rows area with `clip`.
  TRect CellRect(int row, int column, bool clip) const;
  // The cells of a team and its opponent on `day`, inside their grid lines
  // and clipped to the rows area (extended to the right edge with `wide`);
  // nothing when the day is not shown.
  std::vector<TRect> GameCells(std::int16_t teamId, int day, bool wide) const;
  TRect DayColumnRect(int day) const;
  // A line of the rows area in window coordinates (not clipped).
  TRect LineRect(const TCalendarLine& line) const;
  // The selected cell's game: whether there is one, whether the row's team
  // is at home, whether it is a doubleheader.
  bool SelectedGame(bool& home, bool& doubleheader) const;
  // A game of the selected cell still to be played (status 1 to 3), on or
  // after the current day.
  bool SelectedGameOpen() const;
  // A game of the selected cell with a final result.
  bool SelectedGameFinal() const;
  // Hit test: 1 a cell (row, column), 2 the team column (row), 0 none.
  int HitTest(TPoint p, int& row, int& column) const;

  // How far a navigation button moves the shown days (0 without a schedule).
  int ShiftOf(TDayMove move) const;
  // The shown days. Answers whether the first shown day changed.
  bool SetFirstDay(int day);
  void ScrollToDay(int day);
  void MakeFirstDay(int day);
  void ResetDates();

 private:
  void BuildGrid();

  std::vector<TCalendarLine> lines_;
  std::vector<TGridPane> panes_;
  std::vector<TScheduleRow> rows_;
};

}  // namespace kt
