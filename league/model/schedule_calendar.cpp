/*
 * Turns the standings order and the pixel sizes of three fonts into the geometry of a team-by-day
 * calendar, and answers questions about cells, games and shown days from it. Layout has to run
 * first: it walks the standings once, fills the lines and rows, sets the rectangles and ends with
 * BuildGrid, which groups the rows into panes. Line and pane tops are kept unscrolled, relative to
 * the rows area, and become window positions by adding rowsArea.top and subtracting scrollPos. A
 * day outside the daysShown days from firstDay on has no cell.
 */
#include "league/model/schedule_calendar.h"

#include <algorithm>
#include <sstream>

#include "data/data_disk.h"
#include "data/organization.h"
#include "data/standings_list.h"
#include "data/team.h"
#include "league/model/repaint_list.h"
#include "season/game.h"
#include "season/schedule.h"

namespace kt {

namespace {

constexpr int kStyleName = 2;
constexpr int kStyleAbbrev = 3;

// Sets `indent` as well as returning the text, so callers fetch the text in a statement of its own
// before they use the indent in a width.
std::string EntryText(const TStandingsEntry& entry, int style, int& indent) {
  std::string text;
  StandingsEntryText(indent, text, 80, style, entry);
  return text;
}

// The words of `text` in lines no wider than `width` (a longer word has a line of its own).
std::vector<std::string> WrapWords(TDC& dc, const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line, word;
  std::istringstream words(text);
  // Runs of blanks and line breaks in `text` collapse to one space, and a text without words gives
  // no lines.
  while (words >> word) {
    const std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && dc.GetTextExtent(longer).cx > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

// ---- layout

void TScheduleCalendar::Layout(TDC& dc, const TRect& clientRect, int scrollBarWidth) {
  client = clientRect;
  borderWidth = showDetail ? 2 : 1;
  daysShown = showDetail ? 4 : 7;
  dc.SelectFont(smallFont);
  const TTextMetrics small = dc.GetTextMetrics();
  smallHeight = small.height;
  smallAveCharWidth = std::max(1, small.aveCharWidth);
  dc.SelectFont(screenFont);
  const TTextMetrics tm = dc.GetTextMetrics();
  screenHeight = tm.height;
  title = {0, 0, client.right, 6 * borderWidth + screenHeight};
  calendar = {0, title.bottom, client.right, client.bottom};
  // With screenHeight 16 and smallHeight 12 a detail row is max(16, 24) + max(16, 12) = 40 plus a
  // border of 2, so 42; a plain row is 16 + 1 = 17.
  rowHeight = showDetail ? std::max(screenHeight, 2 * smallHeight) + std::max(screenHeight, smallHeight)
                         : screenHeight;
  rowHeight += borderWidth;
  groupLineHeight = screenHeight;

  // The bold font stays selected for every width measured below, which is the font StatusLines
  // expects too.
  dc.SelectFont(boldFont);
  const TTextMetrics bold = dc.GetTextMetrics();
  aveCharWidth = std::max(1, bold.aveCharWidth);
  teamColumnWidth = teamNumberWidth = rowsHeight = 0;
  int nameWidth = 0;
  // Lines and rows keep plain pointers into the standings, so a changed standings list needs a new
  // Layout before they are read again.
  lines_.clear();
  rows_.clear();
  int top = 0;
  for (int i = 0; standings && i < standings->Count(); ++i) {
    const TStandingsEntry* entry = standings->At(i);
    int indent = 0;
    // Kind 4 is a team entry and gets a grid row; other kinds become group lines with row -1.
    if (StandingsEntryKind(*entry) != 4) {
      const std::string text = EntryText(*entry, kStyleName, indent);
      teamColumnWidth = std::max(teamColumnWidth, dc.GetTextExtent(text).cx + aveCharWidth * (indent + 1));
      lines_.push_back({entry, -1, top, groupLineHeight});
      top += groupLineHeight;
    } else {
      const std::string name = EntryText(*entry, kStyleName, indent);
      nameWidth = std::max(nameWidth, std::max(1, indent) * aveCharWidth + dc.GetTextExtent(name).cx);
      teamNumberWidth =
          std::max(teamNumberWidth, dc.GetTextExtent(EntryText(*entry, kStyleAbbrev, indent) + " ").cx);
      TTeam* team = StandingsEntryTeam(*entry);
      // The line takes rows_.size() before the push below, which is the index the new row is about
      // to get.
      lines_.push_back({entry, static_cast<int>(rows_.size()), top, rowHeight});
      rows_.push_back({team, entry, schedule && team ? schedule->FindTeamSchedule(team->Id()) : nullptr, 0, 0});
      top += rowHeight;
    }
  }
  rowsHeight = top;
  teamColumnWidth = std::max(teamColumnWidth, teamNumberWidth + nameWidth);
  // The column also holds the status panel, so it is made wide enough for the panel's usual texts
  // even when the team names are short.
  for (const char* s : {"0000 Unscheduled", "0000 Games Active", "Stop at end of games...",
                        "Stop at end of day...", "MOXAL ended abnormally", "MOXAL stopped answering"})
    teamColumnWidth = std::max(teamColumnWidth, dc.GetTextExtent(s).cx + 2 * borderWidth + 4);  // inside the frame

  // The scroll bar's width is set aside whether or not the bar is shown, so the columns keep their
  // width when it appears. With 800 pixels, a team column of 200 and a bar of 16, 584 / 7 gives 83
  // and 3 pixels stay over. The minimum of 1 matters because HitTest divides by this width.
  dayColumnWidth = std::max(1, (client.Width() - teamColumnWidth - scrollBarWidth) / daysShown);
  statusPanel = {calendar.left + 2, calendar.top, calendar.left + 2 + teamColumnWidth,
                 calendar.top + 3 * screenHeight + 2 * borderWidth};
  const int lineHeight = screenHeight + 2 * borderWidth;
  const int columnsWidth = daysShown * dayColumnWidth;
  dateRange = {statusPanel.right, calendar.top, statusPanel.right + columnsWidth, calendar.top + lineHeight};
  dayNumbers = {dateRange.left, dateRange.bottom, dateRange.right, dateRange.bottom + lineHeight};
  weekdays = {dateRange.left, dayNumbers.bottom, dateRange.right, dayNumbers.bottom + lineHeight};
  const int bandHeight = 3 * screenHeight / 2;
  // The area ends one pixel below the last row, for the closing grid line, or higher up when the
  // button band needs the space.
  rowsArea = {calendar.left + 2, weekdays.bottom, calendar.right,
              std::min(weekdays.bottom + rowsHeight + 1, calendar.bottom - bandHeight - 1)};
  scrollBarShown = rowsArea.Height() < rowsHeight;
  // One group line is added to the overhang, so the last row can be scrolled clear of the bottom
  // edge: 500 pixels of rows in an area of 495 with group lines of 16 give 21.
  scrollMax = scrollBarShown ? rowsHeight + groupLineHeight - rowsArea.Height() : 0;
  if (scrollBarShown) rowsArea.right -= scrollBarWidth;
  scrollPos = 0;
  dayColumns = {dateRange.left, dayNumbers.top, dateRange.right, rowsArea.bottom};
  buttonBand = {dateRange.left, rowsArea.bottom + 1, dateRange.right, rowsArea.bottom + 1 + bandHeight};
  // Comes last because the panes are computed from dayColumns, rowsArea, dayColumnWidth and
  // rowHeight.
  BuildGrid();
}

// Lines in the order league, division, A, B, division, C give two panes: A and B are index 0 and 1
// of pane 0, and C is index 0 of pane 1.
void TScheduleCalendar::BuildGrid() {
  // One pane per run of team rows; a league or division line ends a run.
  panes_.clear();
  bool open = false;
  for (const TCalendarLine& line : lines_) {
    if (line.row < 0) {
      open = false;
      continue;
    }
    if (!open) {
      const int left = dayColumns.left - rowsArea.left;
      // A pane starts with no rows and no height; each team line that follows raises its row count
      // and moves its bottom down.
      panes_.push_back({left, line.top, left + daysShown * dayColumnWidth, line.top, daysShown, 0,
                        dayColumnWidth, rowHeight});
      open = true;
    }
    TGridPane& pane = panes_.back();
    TScheduleRow& row = rows_[static_cast<std::size_t>(line.row)];
    row.pane = static_cast<int>(panes_.size()) - 1;
    row.index = pane.rows++;
    pane.bottom = pane.top + pane.rows * pane.rowHeight;
  }
}

// ---- geometry

int TScheduleCalendar::RowTop(int row) const {
  // The row is not range-checked here, so callers pass a valid index, as CellRect does after its
  // own test.
  const TScheduleRow& r = rows_[static_cast<std::size_t>(row)];
  const TGridPane& pane = panes_[static_cast<std::size_t>(r.pane)];
  return pane.top + r.index * pane.rowHeight;
}

// Gives -1 for a team without a row, which CellRect turns into an empty rectangle.
int TScheduleCalendar::RowOfTeam(std::int16_t teamId) const {
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].team && rows_[i].team->Id() == teamId) return static_cast<int>(i);
  return -1;
}

// Layout leaves selectedRow alone, so after the standings shrink it can point past the rows; that
// gives nullptr, as does a row without a team.
TTeam* TScheduleCalendar::SelectedTeam() const {
  return selectedRow >= 0 && selectedRow < static_cast<int>(rows_.size())
             ? rows_[static_cast<std::size_t>(selectedRow)].team
             : nullptr;
}

int TScheduleCalendar::SelectedColumn() const {
  const int c = selectedDay - firstDay;
  return c >= 0 && c < daysShown ? c : -1;
}

TRect TScheduleCalendar::CellRect(int row, int column, bool clip) const {
  if (row < 0 || row >= static_cast<int>(rows_.size()) || column < 0 || column >= daysShown)
    return {};
  const TGridPane& pane = panes_[static_cast<std::size_t>(rows_[static_cast<std::size_t>(row)].pane)];
  const int x = rowsArea.left + pane.left + column * pane.columnWidth;
  const int y = rowsArea.top + RowTop(row) - scrollPos;
  // The extra pixel takes in the grid line on the right and at the bottom, so neighbouring cells
  // overlap by one: with columns of 83, column 0 covers 0 to 83 and column 1 begins at 83.
  TRect cell{x, y, x + pane.columnWidth + 1, y + pane.rowHeight + 1};
  if (clip) {
    cell.left = std::max(cell.left, rowsArea.left);
    cell.top = std::max(cell.top, rowsArea.top);
    cell.right = std::min(cell.right, rowsArea.right);
    cell.bottom = std::min(cell.bottom, rowsArea.bottom);
    if (cell.IsEmpty()) return {};
  }
  return cell;
}

bool TScheduleCalendar::SelectionVisible() const {
  if (SelectedColumn() < 0) return false;
  // The cell is taken unclipped, since a clipped one would pass the test below even when partly
  // scrolled out.
  const TRect cell = CellRect(selectedRow, SelectedColumn(), false);
  return !cell.IsEmpty() && cell.top >= rowsArea.top && cell.bottom <= rowsArea.bottom;
}

std::vector<TRect> TScheduleCalendar::GameCells(std::int16_t teamId, int day, bool wide) const {
  std::vector<TRect> cells;
  const int column = day - firstDay;
  if (column < 0 || column >= daysShown || !schedule) return cells;
  bool away = false;
  std::int16_t number = 0, opponent = 0, opponentNumber = 0;
  std::uint8_t kind = 0;
  schedule->OpponentOn(away, number, opponent, opponentNumber, kind, teamId, day);
  // An opponent without a row yields an empty rectangle, which is skipped, so the list may hold
  // just one cell.
  for (std::int16_t id : {teamId, opponent}) {
    // Inside the grid lines, which stay as they are: the neighbours are left alone.
    TRect cell = CellRect(RowOfTeam(id), column, false).Inflated(-1, -1);
    cell = Intersection(cell, rowsArea);
    if (cell.IsEmpty()) continue;
    if (wide) cell.right = dayColumns.right;
    cells.push_back(cell);
  }
  return cells;
}

TRect TScheduleCalendar::LineRect(const TCalendarLine& line) const {
  const int y = rowsArea.top + line.top - scrollPos;
  return {rowsArea.left, y, rowsArea.right, y + line.height};
}

TRect TScheduleCalendar::DayColumnRect(int day) const {
  const int column = day - firstDay;
  if (column < 0 || column >= daysShown) return {};
  const int x = dayColumns.left + column * dayColumnWidth;
  return {x, dayColumns.top, x + dayColumnWidth + 1, dayColumns.bottom};
}

int TScheduleCalendar::HitTest(TPoint p, int& row, int& column) const {
  row = column = -1;
  if (!rowsArea.Contains(p)) return 0;
  // Adding scrollPos brings the point into the unscrolled coordinates that RowTop uses.
  const int y = p.y - rowsArea.top + scrollPos;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const int top = RowTop(static_cast<int>(i));
    if (y >= top && y < top + rowHeight) row = static_cast<int>(i);
  }
  // Points on a league or division line, or below the last row, match no row.
  if (row < 0) return 0;
  if (p.x < dayColumns.left) return 2;
  // With columns of 83, a point 170 pixels in gives column 2. The pixels left over beyond the last
  // column answer 0, though `row` is already set by then.
  const int c = (p.x - dayColumns.left) / dayColumnWidth;
  if (c >= daysShown) return 0;
  column = c;
  return 1;
}

// ---- the selected cell

bool TScheduleCalendar::SelectedGame(bool& home, bool& doubleheader) const {
  home = doubleheader = false;
  TTeam* team = SelectedTeam();
  if (!team || !schedule) return false;
  bool away = false;
  std::int16_t number = 0, opponent = 0, opponentNumber = 0;
  std::uint8_t kind = 0;
  // The day need not be among the shown ones; both results stay false when there is no game.
  if (!schedule->OpponentOn(away, number, opponent, opponentNumber, kind, team->Id(), selectedDay)) return false;
  home = !away;
  doubleheader = kind == gkDoubleheader;
  return true;
}

bool TScheduleCalendar::SelectedGameOpen() const {
  bool home = false, dh = false;
  // A true SelectedGame implies a team and a schedule, so it has to be tested before either is
  // used.
  if (!SelectedGame(home, dh) || selectedDay < schedule->CurrentDay()) return false;
  const std::int16_t team = SelectedTeam()->Id();
  auto open = [](std::uint8_t s) { return s >= gsUnplayed && s <= gsInProgress; };
  // Game 2 is asked about just for a doubleheader, and one open game is enough.
  return open(schedule->GameStatus(team, selectedDay, 1)) || (dh && open(schedule->GameStatus(team, selectedDay, 2)));
}

// One final game is enough, so a doubleheader on or after the current day with game 1 final and
// game 2 unplayed answers true here and in SelectedGameOpen.
bool TScheduleCalendar::SelectedGameFinal() const {
  bool home = false, dh = false;
  if (!SelectedGame(home, dh)) return false;
  const std::int16_t team = SelectedTeam()->Id();
  return IsFinalStatus(schedule->GameStatus(team, selectedDay, 1)) ||
         (dh && IsFinalStatus(schedule->GameStatus(team, selectedDay, 2)));
}

// ---- shown days

int TScheduleCalendar::ShiftOf(TDayMove move) const {
  if (!schedule) return 0;
  const TDate first = firstDate;
  // Converts a date to a day number of the schedule, where day 0 is its first date; dates before
  // that come out negative.
  auto toDate = [this](const TDate& d) { return DayNumber(d) - DayNumber(schedule->DateOfDay(0)); };
  switch (move) {
    case TDayMove::begin:
      return -firstDay;
    case TDayMove::dayBack:
      return -1;
    case TDayMove::pageBack:
      return -daysShown;
    case TDayMove::monthBack: {
      // Goes to the first of the shown month, or of the month before when already there: from 15
      // May to 1 May is -14, and 1 January leads to 1 December of the year before. The target may
      // lie before day 0, which SetFirstDay raises to 0.
      TDate target = MakeDate(1, first.month, first.year);
      if (first.day == 1) target = first.month == 1 ? MakeDate(1, 12, first.year - 1) : MakeDate(1, first.month - 1, first.year);
      return toDate(target) - firstDay;
    }
    case TDayMove::monthOn: {
      const TDate target = first.month == 12 ? MakeDate(1, 1, first.year + 1) : MakeDate(1, first.month + 1, first.year);
      return toDate(target) - firstDay;
    }
    case TDayMove::dayOn:
      return 1;
    case TDayMove::pageOn:
      return daysShown;
    case TDayMove::end:
      // Puts the season's last day in the last column: length 180 with 7 days shown starts at 173.
      // A season shorter than the shown days starts at 0.
      return std::max(0, schedule->Settings().SeasonLength() - daysShown) - firstDay;
  }
  return 0;
}


// Layout can change daysShown without coming here, so lastDate matches the new width after the
// next call.
void TScheduleCalendar::ResetDates() {
  if (!schedule) return;
  firstDate = schedule->DateOfDay(firstDay);
  lastDate = schedule->DateOfDay(firstDay + daysShown - 1);
}

bool TScheduleCalendar::SetFirstDay(int day) {
  // Clamping comes before the comparison, so a move back from day 0 reports no change. There is no
  // upper limit.
  day = std::max(0, day);
  if (!schedule || day == firstDay) return false;
  firstDay = day;
  ResetDates();
  return true;
}

// Moves as little as needed: with 7 days shown from day 10, day 20 makes 14 the first day and
// lands in the last column.
void TScheduleCalendar::ScrollToDay(int day) {
  if (day < firstDay)
    SetFirstDay(day);
  else if (day >= firstDay + daysShown)
    SetFirstDay(day - daysShown + 1);
}

// Unlike ScrollToDay, a day that is not shown goes to the first column; a shown day moves nothing.
void TScheduleCalendar::MakeFirstDay(int day) {
  if (day < firstDay || day >= firstDay + daysShown) SetFirstDay(day);
}

// ---- texts

std::string TScheduleCalendar::TitleText() const {
  if (!org) return "(No Organization)";
  std::string text = (org->DataDisk() ? org->DataDisk()->DirName() : std::string("(None)")) + " - " +
                     org->NameString(0);
  // The protected mark wins, so a protected organization with rules of its own does not get the
  // (r).
  if (org->IsProtected())
    text += "(PROTECTED)";
  else if (org->Rules())
    text += "(r)";
  return text;
}

std::vector<std::string> TScheduleCalendar::StatusLines(TDC& dc, const TCalendarStatus& status) const {
  std::vector<std::string> lines;
  // Pads the number to four places, so 12 gets two leading blanks. The min keeps the unsigned
  // subtraction from wrapping at five digits or more.
  auto counted = [](int n, const char* what) {
    std::string s = std::to_string(n);
    return std::string(4 - std::min<std::size_t>(4, s.size()), ' ') + s + what;
  };
  // The order of the pushes is the order of importance, since lines beyond the third are cut from
  // the end.
  if (status.unscheduled > 0) lines.push_back(counted(status.unscheduled, " Unscheduled"));
  if (status.conversations > 0)
    lines.push_back(counted(status.conversations, status.conversations == 1 ? " Game Active" : " Games Active"));
  if (!status.gameProgram.empty()) lines.push_back(status.gameProgram);
  if (!status.notice.empty()) {
    for (const std::string& line : WrapWords(dc, status.notice, statusPanel.Width() - 2 * borderWidth - 2))
      lines.push_back(line);
  } else if (status.shutdownMode == 1) {
    lines.push_back("Stop at end of games...");
  } else if (status.shutdownMode == 2) {
    lines.push_back("Stop at end of day...");
  }
  // The panel has room for three lines.
  if (lines.size() > 3) lines.resize(3);
  return lines;
}

}  // namespace kt
