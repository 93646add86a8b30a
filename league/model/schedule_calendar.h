#pragma once
// The schedule calendar of the league program's main window: one row per
// team under its league and division lines, one column per day (7, or 4
// with detail lines), a title band, a status panel, the date headers and
// the band of navigation buttons. This object keeps the geometry, the
// shown days and the selection, and paints; the window places the
// controls where Layout says and repaints what Invalidate* name.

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

// What the status panel shows.
struct TCalendarStatus {
  int conversations = 0;
  int unscheduled = 0;
  int shutdownMode = 0;
  std::string gameProgram;  // how the game program ended; empty for nothing
  std::string notice;       // in place of the shutdown line when not empty; wrapped
};

class TScheduleCalendar {
 public:
  struct TRow {
    const TStandingsEntry* entry = nullptr;
    TTeam* team = nullptr;  // nullptr for a league or division line
    int top = 0;            // in rows-area coordinates, before scrolling
    int height = 0;
  };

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
  void Paint(TDC& dc, const TRect& update, const TCalendarStatus& status);
  // The status panel's lines, top down, in the bold font selected into `dc`.
  std::vector<std::string> StatusLines(TDC& dc, const TCalendarStatus& status) const;

  // Rows of teams, in standings order.
  const std::vector<TRow>& TeamRows() const { return teamRows_; }
  int RowOfTeam(std::int16_t teamId) const;
  TTeam* SelectedTeam() const;

  // The selection.
  int SelectedColumn() const;
  bool SelectionVisible() const;
  // The cell of a team row and shown column in window coordinates; empty
  // when the column is not shown. Clipped to the rows area with `clip`.
  TRect CellRect(int row, int column, bool clip) const;
  // The cells of a team and its opponent on `day` (extended to the right
  // edge with `wide`); nothing when the day is not shown.
  std::vector<TRect> GameCells(std::int16_t teamId, int day, bool wide) const;
  TRect DayColumnRect(int day) const;
  // Hit test: 1 a cell (row, column), 2 the team column (row), 0 none.
  int HitTest(TPoint p, int& row, int& column) const;

  // The shown days. Answers whether the first shown day changed.
  bool SetFirstDay(int day);
  void ScrollToDay(int day);
  void MakeFirstDay(int day);
  void ResetDates();

 private:
  void PaintHeaders(TDC& dc);
  void PaintRows(TDC& dc, const TRect& update);
  void PaintCell(TDC& dc, const TRow& row, int rowIndex, int column);
  void PaintDetail(TDC& dc, const TRow& row, int day, const TRect& inner, int form);

  std::vector<TRow> lines_;     // every line (groups and teams)
  std::vector<TRow> teamRows_;  // the team lines
};

// Frames the rectangle n times in the colour scaled from dark to full, fills
// the rest and draws the text in it.
void DrawPanel(TDC& dc, TRect rect, int frameWidth, TColor color, TColor textColor,
               const std::string& text, unsigned format);

}  // namespace kt
