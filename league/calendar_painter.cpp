/*
 * Draws the due parts of the schedule calendar, from the whole to the detail: title, status panel,
 * date headers, then the rows with their labels and cells, and inside a cell the scores or
 * starters. Parts down to the single cell are tested against the update rectangles first and
 * counted when drawn. Positions, fonts and the schedule come from the calendar object. The steps
 * share one device context, so a step that narrows the clipping saves the context and restores it
 * afterwards.
 */
#include "league/calendar_painter.h"

#include <algorithm>

#include "data/data_disk.h"
#include "data/organization.h"
#include "data/standings_list.h"
#include "data/team.h"
#include "framework/colors.h"
#include "league/model/calendar_cell.h"
#include "league/model/repaint_list.h"
#include "season/game.h"
#include "season/schedule.h"

namespace kt {

using namespace calendar_colors;

namespace {

constexpr int kStyleName = 2;
constexpr int kStyleAbbrev = 3;

TColor DarkGreen() { return ScaleColor(66, kGreen); }

// The indent comes back through the reference, so callers must read it after the call.
std::string EntryText(const TStandingsEntry& entry, int style, int& indent) {
  std::string text;
  StandingsEntryText(indent, text, 80, style, entry);
  return text;
}

// Gives an empty string without an organization or for an id that has no team in it. The default
// limit is 7 characters; PaintCell passes 80 for the opponent.
std::string Abbrev(TOrganization* org, std::int16_t teamId, std::size_t max = 7) {
  TTeam* team = org ? org->TeamById(teamId) : nullptr;
  if (!team) return {};
  std::string s = team->AbbrevString(0);
  return s.substr(0, std::min(max, s.size()));
}

// Holds references to its arguments, so it must not outlive the PaintCalendar call that makes it.
class TCalendarPainter {
 public:
  TCalendarPainter(TDC& dc, const TScheduleCalendar& calendar, const std::vector<TRect>& update,
                   TCalendarPaintCount& count)
      : dc_(dc), c_(calendar), update_(update), count_(count) {}

  void Paint(const TCalendarStatus& status);

 private:
  bool Due(const TRect& r) const { return Touches(update_, r); }
  void PaintHeaders();
  void PaintRows();
  void PaintCell(const TScheduleRow& row, int rowIndex, int column);
  void PaintDetail(const TScheduleRow& row, int day, const TRect& inner, int form);

  TDC& dc_;
  const TScheduleCalendar& c_;
  const std::vector<TRect>& update_;
  TCalendarPaintCount& count_;
};

}  // namespace

void DrawPanel(TDC& dc, TRect rect, int frameWidth, TColor color, TColor textColor,
               const std::string& text, unsigned format) {
  // The rectangle shrinks after each ring, so the fill covers what the rings leave. A frameWidth
  // of 3 scales the colour by 25, 50 and 75 from the outside in; 0 draws no ring.
  for (int i = 1; i <= frameWidth; ++i) {
    dc.FrameRect(rect, ScaleColor(i * 100 / (frameWidth + 1), color));
    rect = rect.Inflated(-1, -1);
  }
  dc.FillRect(rect, color);
  // Without text the context's text colour and background mode stay as they were, so a caller that
  // writes in the panel itself must set them, as PaintCell does.
  if (text.empty()) return;
  dc.SetBkMode(TBkMode::transparent);
  dc.SetTextColor(textColor);
  dc.DrawText(text, rect, format | dtSingleLine | dtNoPrefix);
}

void TCalendarPainter::Paint(const TCalendarStatus& status) {
  dc_.SelectFont(c_.boldFont);
  if (Due(c_.title)) {
    DrawPanel(dc_, c_.title, 3 * c_.borderWidth, kBlue, kYellow, c_.TitleText(), dtCenter | dtVCenter);
    ++count_.title;
  }
  // Without a schedule there are no dates or games to show, so the title is all that is drawn.
  // PaintHeaders and PaintCell rely on this test and use c_.schedule without one of their own.
  if (!c_.schedule) return;

  if (Due(c_.statusPanel)) {
    ++count_.statusPanel;
    const std::vector<std::string> lines = c_.StatusLines(dc_, status);
    // The whole panel is cleared, though the frame takes just the height of the lines: 3 lines of
    // height 16 with a border of 2 make 3 * 16 + 2 * 2 = 52.
    dc_.FillRect(c_.statusPanel, kBlack);
    if (!lines.empty()) {
      TRect frame = c_.statusPanel;
      frame.bottom = frame.top + static_cast<int>(lines.size()) * c_.screenHeight + 2 * c_.borderWidth;
      dc_.FrameRect(frame, kYellow);
      dc_.SetBkMode(TBkMode::transparent);
      dc_.SetTextColor(kYellow);
      for (std::size_t i = 0; i < lines.size(); ++i)
        dc_.TextOut(frame.left + c_.borderWidth + 1,
                    frame.top + c_.borderWidth + static_cast<int>(i) * c_.screenHeight, lines[i]);
    }
  }
  PaintHeaders();
  PaintRows();
}

void TCalendarPainter::PaintHeaders() {
  const TColor green = DarkGreen();
  auto monthYear = [](const TDate& d, bool shortName) {
    std::string s;
    AppendMonthName(s, d, shortName);
    s += ", ";
    AppendYear(s, d);
    return s;
  };
  auto panel = [&](const TRect& r, TColor back, TColor text, const std::string& s) {
    if (!Due(r)) return;
    DrawPanel(dc_, r, c_.borderWidth, back, text, s, dtCenter | dtVCenter);
    ++count_.headers;
  };
  const TDate& firstDate = c_.firstDate;
  const TDate& lastDate = c_.lastDate;
  const TRect& dateRange = c_.dateRange;
  if (firstDate.month == lastDate.month && firstDate.year == lastDate.year) {
    panel(dateRange, green, kYellow, monthYear(firstDate, false));
  } else {
    const TDate firstOfLast = MakeDate(1, lastDate.month, lastDate.year);
    // n is the number of columns that belong to the first month. From 28 April to 4 May, with 7
    // days shown, it is 3, so the left panel spans 3 columns and the right one 4. The clamp keeps
    // the split inside the columns shown, and a month left with a single column gets its short
    // name.
    const int n = std::clamp(DayNumber(firstOfLast) - DayNumber(firstDate), 0, c_.daysShown);
    TRect left = dateRange, right = dateRange;
    left.right = right.left = dateRange.left + n * c_.dayColumnWidth;
    if (n > 0) panel(left, green, kYellow, monthYear(firstDate, n <= 1));
    if (n < c_.daysShown) panel(right, green, kYellow, monthYear(lastDate, c_.daysShown - n <= 1));
  }
  for (int col = 0; col < c_.daysShown; ++col) {
    const int x = c_.dayNumbers.left + col * c_.dayColumnWidth;
    const TRect numberRect{x, c_.dayNumbers.top, x + c_.dayColumnWidth, c_.dayNumbers.bottom};
    const TRect weekdayRect{x, c_.weekdays.top, x + c_.dayColumnWidth, c_.weekdays.bottom};
    // Skips the date work for a column when neither of its panels is due; the panel lambda then
    // tests each of the two by itself.
    if (!Due(numberRect) && !Due(weekdayRect)) continue;
    const int day = c_.firstDay + col;
    const TDate date = c_.schedule->DateOfDay(day);
    const bool current = day == c_.schedule->CurrentDay();
    // The current day stands out by swapped colours.
    const TColor back = current ? kYellow : green, text = current ? green : kYellow;
    std::string number, weekday;
    AppendDay(number, date);
    AppendWeekday(weekday, date);
    panel(numberRect, back, text, number);
    panel(weekdayRect, back, text, weekday);
  }
}

void TCalendarPainter::PaintRows() {
  const TRect& rowsArea = c_.rowsArea;
  if (!Due(rowsArea)) return;
  // The clipping keeps partly visible lines from running over the headers or below the rows area.
  // RestoreDC at the end lifts it and brings back the earlier font and text colour.
  dc_.SaveDC();
  dc_.IntersectClipRect(rowsArea);
  for (const TRect& r : update_) {
    const TRect fill = Intersection(r, rowsArea);
    if (!fill.IsEmpty()) dc_.FillRect(fill, kBlack);
  }
  dc_.SelectFont(c_.boldFont);
  dc_.SetBkMode(TBkMode::transparent);
  for (const TCalendarLine& line : c_.Lines()) {
    const TRect lineRect = c_.LineRect(line);
    const int y = lineRect.top;
    if (y > rowsArea.bottom || y + line.height < rowsArea.top || !Due(lineRect)) continue;
    int indent = 0;
    // A negative row marks a league or division line, which has text but no team and no cells.
    if (line.row < 0) {
      const std::string text = EntryText(*line.entry, kStyleName, indent);
      const bool league = StandingsEntryKind(*line.entry) == 2;
      dc_.SetTextColor(league ? kMagenta : kRed);
      dc_.TextOut(rowsArea.left + indent * c_.aveCharWidth, y,
                  text + (line.entry->Item()->Rules() ? "(r)" : ""));
      ++count_.groupLines;
      continue;
    }
    const TScheduleRow& row = c_.Rows()[static_cast<std::size_t>(line.row)];
    // The label strip left of the day columns is tested apart from the cells, so an update of one
    // cell does not redraw the team's name.
    if (Due({rowsArea.left, y, c_.dayColumns.left, y + line.height})) {
      const std::string abbrev = EntryText(*line.entry, kStyleAbbrev, indent) + " ";
      const std::string name = EntryText(*line.entry, kStyleName, indent);
      dc_.SetTextColor(kWhite);
      // The label starts one character width short of its indent, held at 0 or more: indent 3
      // moves it right by 2 average widths.
      const int x = rowsArea.left + std::max(0, indent - 1) * c_.aveCharWidth;
      dc_.TextOut(x, y, abbrev);
      dc_.TextOut(x + c_.teamNumberWidth, y, name);
      if (c_.showDetail && c_.schedule) {
        const std::string manager = ComputerManagerName(*c_.schedule, row.team->Id());
        if (!manager.empty()) {
          dc_.SetTextColor(kYellow);
          dc_.ExtTextOut(x + c_.teamNumberWidth + c_.aveCharWidth, y + c_.screenHeight,
                         {rowsArea.left, y, c_.dayColumns.left, y + line.height}, manager);
          dc_.SetTextColor(kWhite);
        }
      }
      ++count_.teamLabels;
    }
    for (int col = 0; col < c_.daysShown; ++col)
      if (Due(c_.CellRect(line.row, col, true))) PaintCell(row, line.row, col);
  }
  dc_.RestoreDC();
}

// Expects a schedule, which Paint has checked. The order matters because later steps draw over
// earlier ones: frame, fill, opponent text, then detail.
void TCalendarPainter::PaintCell(const TScheduleRow& row, int rowIndex, int column) {
  ++count_.cells;
  TSchedule* schedule = c_.schedule;
  const int day = c_.firstDay + column;
  const TRect cell = c_.CellRect(rowIndex, column, false);
  dc_.FrameRect(cell, kBlack);
  bool away = false;
  std::int16_t number = 0, opponent = 0, opponentNumber = 0;
  std::uint8_t kind = 0;
  const bool plays = schedule->OpponentOn(away, number, opponent, opponentNumber, kind, row.team->Id(), day);
  TCellLook look;
  std::string text;
  if (plays) {
    const std::uint8_t s1 = schedule->GameStatus(row.team->Id(), day, 1);
    // Game 2's status is asked for just in a doubleheader; otherwise 0 is passed and CellLookOf
    // does not look at it.
    const std::uint8_t s2 = kind == gkDoubleheader ? schedule->GameStatus(row.team->Id(), day, 2) : 0;
    look = CellLookOf(s1, kind == gkDoubleheader, s2, away);
    text = CellOpponentText(Abbrev(c_.org, opponent, 80), kind, s1, s2, away, c_.showDetail);
  }
  // A selection is shown while hideCount is 0. Its cyan panel replaces the status colour, and the
  // inner rectangle shrinks by the panel's border so that the text stays clear of it.
  const bool selected = c_.hideCount == 0 && rowIndex == c_.selectedRow && day == c_.selectedDay;
  TRect inner = cell.Inflated(-1, -1);
  if (selected) {
    DrawPanel(dc_, inner, c_.borderWidth, ScaleColor(75, kCyan), kBlack, {}, 0);
    inner = inner.Inflated(-c_.borderWidth, -c_.borderWidth);
  } else {
    dc_.FillRect(inner, plays ? look.background : kWhite);
  }
  dc_.SetTextColor(kBlack);
  dc_.SetBkMode(TBkMode::transparent);
  if (!text.empty()) dc_.ExtTextOut(inner.left, inner.top, inner, text);
  if (plays && c_.showDetail && look.detailForm != 0) PaintDetail(row, day, inner, look.detailForm);
}

// Draws the small-font part of a cell. The number text goes into the top band; starters or scores
// go below it, where area begins.
void TCalendarPainter::PaintDetail(const TScheduleRow& row, int day, const TRect& inner, int form) {
  TDC& dc = dc_;
  TSchedule* schedule = c_.schedule;
  TOrganization* org = c_.org;
  const int smallHeight = c_.smallHeight;
  dc.SaveDC();
  dc.IntersectClipRect(inner);
  dc.SelectFont(c_.smallFont);
  // The band takes the taller of the two fonts, since the opponent text of PaintCell and the
  // number text here share it.
  const int band = std::max(c_.screenHeight, smallHeight);
  TRect area{inner.left, inner.top + band, inner.right, inner.bottom};
  bool away = false;
  std::int16_t number = 0, opponent = 0, opponentNumber = 0;
  std::uint8_t kind = 0;
  // Asked again because PaintCell hands over neither the opponent nor the kind.
  schedule->OpponentOn(away, number, opponent, opponentNumber, kind, row.team->Id(), day);
  // Results are looked up through the home team, so the cells of both opponents ask for the same
  // game in the same way.
  const std::int16_t home = away ? opponent : row.team->Id();
  const std::int16_t visitor = away ? row.team->Id() : opponent;
  // The game numbers (and markers) at the top right; the starters of games to be played below.
  const TCellDetailText texts = CellDetailText(*schedule, org, row.team->Id(), day, form);
  if (!texts.number.empty())
    dc.DrawText(texts.number, {inner.left, inner.top, inner.right, inner.top + band}, dtRight | dtSingleLine);
  for (std::size_t i = 0; i < texts.starters.size(); ++i)
    dc.TextOut(area.left, area.top + static_cast<int>(i) * smallHeight, texts.starters[i]);
  // Draws one game's score, visitor above home, and returns the x where it ends so that a second
  // game can follow. Without a result record nothing is drawn and left comes back unchanged.
  auto box = [&](int g, int left, bool withAbbrevs) {
    const TGameResult* result = schedule->GameResult(home, day, g);
    const TGameResultRec* rec = result ? result->ResultRec() : nullptr;
    if (!rec) return left;
    int x = left + 1;
    const std::uint8_t status = schedule->GameStatus(home, day, g);
    if (status == gsInProgress) {
      // A red dot beside the line of the side at bat, round on the device.
      const int h = std::max(2, smallHeight / 2);
      // The width is corrected by the device's resolution ratio. With smallHeight 12, h is 6, and
      // w is 6 at 96 by 96 dots per inch but 12 at 192 by 96. The dot lies 3 below the top of the
      // visitor's line when State() is 1, otherwise 3 below the top of the home line.
      const int w = std::max(2, h * dc.LogPixelsX() / std::max(1, dc.LogPixelsY()));
      const int y = area.top + (rec->State() == 1 ? smallHeight / 4 : 5 * smallHeight / 4);
      dc.SetPen(kRed);
      dc.SetBrush(kRed);
      dc.Ellipse({x, y, x + w, y + h});
      x += w + 1;
    }
    const std::string va = withAbbrevs ? Abbrev(org, visitor) : "", ha = withAbbrevs ? Abbrev(org, home) : "";
    dc.TextOut(x, area.top, va);
    dc.TextOut(x, area.top + smallHeight, ha);
    x += std::max(dc.GetTextExtent(va).cx, dc.GetTextExtent(ha).cx) + 2 * c_.smallAveCharWidth + 1;
    const std::string vr = std::to_string(rec->Side(1).runs), hr = std::to_string(rec->Side(2).runs);
    const int runsWidth = std::max(dc.GetTextExtent(vr).cx, dc.GetTextExtent(hr).cx);
    // Right-aligns the runs: with "12" 14 wide and "3" 7 wide, the "3" starts 7 further right, so
    // that the units stand in one column.
    dc.TextOut(x + runsWidth - dc.GetTextExtent(vr).cx, area.top, vr);
    dc.TextOut(x + runsWidth - dc.GetTextExtent(hr).cx, area.top + smallHeight, hr);
    x += runsWidth + 1;
    const std::string st = ResultStatusText(status, rec->Innings());
    // Half a line down, the status stands centred beside the two score lines.
    dc.TextOut(x, area.top + (smallHeight / 2), st);
    return x + dc.GetTextExtent(st).cx;
  };
  // Forms 4 and 5 mean that game 1 of a doubleheader is final and game 2 is not yet running, so
  // just game 1 has a score to show. Forms 6 and 7 add game 2 of a doubleheader to the right,
  // without repeating the abbreviations.
  if (form == 3 || form == 4 || form == 5) box(1, area.left, true);
  if (form == 6 || form == 7) {
    const int end = box(1, area.left, true);
    if (kind == gkDoubleheader) box(2, end + c_.smallAveCharWidth, false);
  }
  dc.RestoreDC();
}

void PaintCalendar(TDC& dc, const TScheduleCalendar& calendar, const std::vector<TRect>& update,
                   const TCalendarStatus& status, TCalendarPaintCount& count) {
  TCalendarPainter(dc, calendar, update, count).Paint(status);
}

}  // namespace kt
