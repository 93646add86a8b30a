#include "league/model/schedule_calendar.h"

#include <algorithm>
#include <sstream>

#include "data/data_disk.h"
#include "data/organization.h"
#include "data/standings_list.h"
#include "data/team.h"
#include "framework/colors.h"
#include "league/model/calendar_cell.h"
#include "season/game.h"
#include "season/schedule.h"

namespace kt {

using namespace calendar_colors;

namespace {

constexpr int kStyleName = 2;
constexpr int kStyleAbbrev = 3;

TColor DarkGreen() { return ScaleColor(66, kGreen); }

std::string EntryText(const TStandingsEntry& entry, int style, int& indent) {
  std::string text;
  StandingsEntryText(indent, text, 80, style, entry);
  return text;
}

std::string Abbrev(TOrganization* org, std::int16_t teamId, std::size_t max = 7) {
  TTeam* team = org ? org->TeamById(teamId) : nullptr;
  if (!team) return {};
  std::string s = team->AbbrevString(0);
  return s.substr(0, std::min(max, s.size()));
}

// The words of `text` in lines no wider than `width` (a longer word has a line of its own).
std::vector<std::string> WrapWords(TDC& dc, const std::string& text, int width) {
  std::vector<std::string> lines;
  std::string line, word;
  std::istringstream words(text);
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

void DrawPanel(TDC& dc, TRect rect, int frameWidth, TColor color, TColor textColor,
               const std::string& text, unsigned format) {
  for (int i = 1; i <= frameWidth; ++i) {
    dc.FrameRect(rect, ScaleColor(i * 100 / (frameWidth + 1), color));
    rect = rect.Inflated(-1, -1);
  }
  dc.FillRect(rect, color);
  if (text.empty()) return;
  dc.SetBkMode(TBkMode::transparent);
  dc.SetTextColor(textColor);
  dc.DrawText(text, rect, format | dtSingleLine | dtNoPrefix);
}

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
  rowHeight = showDetail ? std::max(screenHeight, 2 * smallHeight) + std::max(screenHeight, smallHeight)
                         : screenHeight;
  rowHeight += borderWidth;
  groupLineHeight = screenHeight;

  dc.SelectFont(boldFont);
  const TTextMetrics bold = dc.GetTextMetrics();
  aveCharWidth = std::max(1, bold.aveCharWidth);
  teamColumnWidth = teamNumberWidth = rowsHeight = 0;
  int nameWidth = 0;
  lines_.clear();
  teamRows_.clear();
  int top = 0;
  for (int i = 0; standings && i < standings->Count(); ++i) {
    const TStandingsEntry* entry = standings->At(i);
    int indent = 0;
    if (StandingsEntryKind(*entry) != 4) {
      const std::string text = EntryText(*entry, kStyleName, indent);
      teamColumnWidth = std::max(teamColumnWidth, dc.GetTextExtent(text).cx + aveCharWidth * (indent + 1));
      lines_.push_back({entry, nullptr, top, groupLineHeight});
      top += groupLineHeight;
    } else {
      const std::string name = EntryText(*entry, kStyleName, indent);
      nameWidth = std::max(nameWidth, std::max(1, indent) * aveCharWidth + dc.GetTextExtent(name).cx);
      teamNumberWidth =
          std::max(teamNumberWidth, dc.GetTextExtent(EntryText(*entry, kStyleAbbrev, indent) + " ").cx);
      lines_.push_back({entry, StandingsEntryTeam(*entry), top, rowHeight});
      teamRows_.push_back(lines_.back());
      top += rowHeight;
    }
  }
  rowsHeight = top;
  teamColumnWidth = std::max(teamColumnWidth, teamNumberWidth + nameWidth);
  for (const char* s : {"0000 Unscheduled", "0000 Games Active", "Stop at end of games...",
                        "Stop at end of day...", "MOXAL ended abnormally", "MOXAL stopped answering"})
    teamColumnWidth = std::max(teamColumnWidth, dc.GetTextExtent(s).cx + 2 * borderWidth + 4);  // inside the frame

  dayColumnWidth = std::max(1, (client.Width() - teamColumnWidth - scrollBarWidth) / daysShown);
  statusPanel = {calendar.left + 2, calendar.top, calendar.left + 2 + teamColumnWidth,
                 calendar.top + 3 * screenHeight + 2 * borderWidth};
  const int lineHeight = screenHeight + 2 * borderWidth;
  const int columnsWidth = daysShown * dayColumnWidth;
  dateRange = {statusPanel.right, calendar.top, statusPanel.right + columnsWidth, calendar.top + lineHeight};
  dayNumbers = {dateRange.left, dateRange.bottom, dateRange.right, dateRange.bottom + lineHeight};
  weekdays = {dateRange.left, dayNumbers.bottom, dateRange.right, dayNumbers.bottom + lineHeight};
  const int bandHeight = 3 * screenHeight / 2;
  rowsArea = {calendar.left + 2, weekdays.bottom, calendar.right,
              std::min(weekdays.bottom + rowsHeight + 1, calendar.bottom - bandHeight - 1)};
  scrollBarShown = rowsArea.Height() < rowsHeight;
  scrollMax = scrollBarShown ? rowsHeight + groupLineHeight - rowsArea.Height() : 0;
  if (scrollBarShown) rowsArea.right -= scrollBarWidth;
  scrollPos = 0;
  dayColumns = {dateRange.left, dayNumbers.top, dateRange.right, rowsArea.bottom};
  buttonBand = {dateRange.left, rowsArea.bottom + 1, dateRange.right, rowsArea.bottom + 1 + bandHeight};
}

// ---- geometry

int TScheduleCalendar::RowOfTeam(std::int16_t teamId) const {
  for (std::size_t i = 0; i < teamRows_.size(); ++i)
    if (teamRows_[i].team && teamRows_[i].team->Id() == teamId) return static_cast<int>(i);
  return -1;
}

TTeam* TScheduleCalendar::SelectedTeam() const {
  return selectedRow >= 0 && selectedRow < static_cast<int>(teamRows_.size())
             ? teamRows_[static_cast<std::size_t>(selectedRow)].team
             : nullptr;
}

int TScheduleCalendar::SelectedColumn() const {
  const int c = selectedDay - firstDay;
  return c >= 0 && c < daysShown ? c : -1;
}

TRect TScheduleCalendar::CellRect(int row, int column, bool clip) const {
  if (row < 0 || row >= static_cast<int>(teamRows_.size()) || column < 0 || column >= daysShown)
    return {};
  const TRow& r = teamRows_[static_cast<std::size_t>(row)];
  const int x = dayColumns.left + column * dayColumnWidth;
  const int y = rowsArea.top + r.top - scrollPos;
  TRect cell{x, y, x + dayColumnWidth + 1, y + rowHeight + 1};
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
  for (std::int16_t id : {teamId, opponent}) {
    TRect cell = CellRect(RowOfTeam(id), column, true);
    if (cell.IsEmpty()) continue;
    if (wide) cell.right = dayColumns.right;
    cells.push_back(cell);
  }
  return cells;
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
  const int y = p.y - rowsArea.top + scrollPos;
  for (std::size_t i = 0; i < teamRows_.size(); ++i)
    if (y >= teamRows_[i].top && y < teamRows_[i].top + rowHeight) row = static_cast<int>(i);
  if (row < 0) return 0;
  if (p.x < dayColumns.left) return 2;
  const int c = (p.x - dayColumns.left) / dayColumnWidth;
  if (c >= daysShown) return 0;
  column = c;
  return 1;
}

// ---- shown days

void TScheduleCalendar::ResetDates() {
  if (!schedule) return;
  firstDate = schedule->DateOfDay(firstDay);
  lastDate = schedule->DateOfDay(firstDay + daysShown - 1);
}

bool TScheduleCalendar::SetFirstDay(int day) {
  day = std::max(0, day);
  if (!schedule || day == firstDay) return false;
  firstDay = day;
  ResetDates();
  return true;
}

void TScheduleCalendar::ScrollToDay(int day) {
  if (day < firstDay)
    SetFirstDay(day);
  else if (day >= firstDay + daysShown)
    SetFirstDay(day - daysShown + 1);
}

void TScheduleCalendar::MakeFirstDay(int day) {
  if (day < firstDay || day >= firstDay + daysShown) SetFirstDay(day);
}

// ---- painting

std::vector<std::string> TScheduleCalendar::StatusLines(TDC& dc, const TCalendarStatus& status) const {
  std::vector<std::string> lines;
  auto counted = [](int n, const char* what) {
    std::string s = std::to_string(n);
    return std::string(4 - std::min<std::size_t>(4, s.size()), ' ') + s + what;
  };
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

void TScheduleCalendar::Paint(TDC& dc, const TRect& update, const TCalendarStatus& status) {
  dc.SelectFont(boldFont);
  std::string titleText = "(No Organization)";
  if (org) {
    titleText = (org->DataDisk() ? org->DataDisk()->DirName() : std::string("(None)")) + " - " +
                org->NameString(0);
    if (org->IsProtected())
      titleText += "(PROTECTED)";
    else if (org->Rules())
      titleText += "(r)";
  }
  DrawPanel(dc, title, 3 * borderWidth, kBlue, kYellow, titleText, dtCenter | dtVCenter);
  if (!schedule) return;

  // Status panel.
  const std::vector<std::string> lines = StatusLines(dc, status);
  dc.FillRect(statusPanel, kBlack);
  if (!lines.empty()) {
    TRect frame = statusPanel;
    frame.bottom = frame.top + static_cast<int>(lines.size()) * screenHeight + 2 * borderWidth;
    dc.FrameRect(frame, kYellow);
    dc.SetBkMode(TBkMode::transparent);
    dc.SetTextColor(kYellow);
    for (std::size_t i = 0; i < lines.size(); ++i)
      dc.TextOut(frame.left + borderWidth + 1, frame.top + borderWidth + static_cast<int>(i) * screenHeight,
                 lines[i]);
  }
  PaintHeaders(dc);
  PaintRows(dc, update);
}

void TScheduleCalendar::PaintHeaders(TDC& dc) {
  const TColor green = DarkGreen();
  auto monthYear = [](const TDate& d, bool shortName) {
    std::string s;
    AppendMonthName(s, d, shortName);
    s += ", ";
    AppendYear(s, d);
    return s;
  };
  if (firstDate.month == lastDate.month && firstDate.year == lastDate.year) {
    DrawPanel(dc, dateRange, borderWidth, green, kYellow, monthYear(firstDate, false), dtCenter | dtVCenter);
  } else {
    const TDate firstOfLast = MakeDate(1, lastDate.month, lastDate.year);
    const int n = std::clamp(DayNumber(firstOfLast) - DayNumber(firstDate), 0, daysShown);
    TRect left = dateRange, right = dateRange;
    left.right = right.left = dateRange.left + n * dayColumnWidth;
    if (n > 0) DrawPanel(dc, left, borderWidth, green, kYellow, monthYear(firstDate, n <= 1), dtCenter | dtVCenter);
    if (n < daysShown)
      DrawPanel(dc, right, borderWidth, green, kYellow, monthYear(lastDate, daysShown - n <= 1),
                dtCenter | dtVCenter);
  }
  for (int c = 0; c < daysShown; ++c) {
    const int day = firstDay + c;
    const TDate date = schedule->DateOfDay(day);
    const bool current = day == schedule->CurrentDay();
    const TColor back = current ? kYellow : green, text = current ? green : kYellow;
    const int x = dayNumbers.left + c * dayColumnWidth;
    std::string number, weekday;
    AppendDay(number, date);
    AppendWeekday(weekday, date);
    DrawPanel(dc, {x, dayNumbers.top, x + dayColumnWidth, dayNumbers.bottom}, borderWidth, back, text, number,
              dtCenter | dtVCenter);
    DrawPanel(dc, {x, weekdays.top, x + dayColumnWidth, weekdays.bottom}, borderWidth, back, text, weekday,
              dtCenter | dtVCenter);
  }
}

void TScheduleCalendar::PaintRows(TDC& dc, const TRect& update) {
  dc.SaveDC();
  dc.IntersectClipRect(rowsArea);
  dc.FillRect(rowsArea, kBlack);
  dc.SelectFont(boldFont);
  dc.SetBkMode(TBkMode::transparent);
  int teamIndex = 0;
  for (const TRow& line : lines_) {
    const int y = rowsArea.top + line.top - scrollPos;
    if (y > rowsArea.bottom || y + line.height < rowsArea.top) {
      if (line.team) ++teamIndex;
      continue;
    }
    int indent = 0;
    if (!line.team) {
      const std::string text = EntryText(*line.entry, kStyleName, indent);
      const bool league = StandingsEntryKind(*line.entry) == 2;
      dc.SetTextColor(league ? kMagenta : kRed);
      dc.TextOut(rowsArea.left + indent * aveCharWidth, y, text + (line.entry->Item()->Rules() ? "(r)" : ""));
      continue;
    }
    const std::string abbrev = EntryText(*line.entry, kStyleAbbrev, indent) + " ";
    const std::string name = EntryText(*line.entry, kStyleName, indent);
    dc.SetTextColor(kWhite);
    const int x = rowsArea.left + std::max(0, indent - 1) * aveCharWidth;
    dc.TextOut(x, y, abbrev);
    dc.TextOut(x + teamNumberWidth, y, name);
    if (showDetail && schedule) {
      const std::string manager = ComputerManagerName(*schedule, line.team->Id());
      if (!manager.empty()) {
        dc.SetTextColor(kYellow);
        dc.ExtTextOut(x + teamNumberWidth + aveCharWidth, y + screenHeight,
                      {rowsArea.left, y, dayColumns.left, y + line.height}, manager);
        dc.SetTextColor(kWhite);
      }
    }
    for (int c = 0; c < daysShown; ++c) {
      const TRect cell = CellRect(teamIndex, c, true);
      if (!cell.IsEmpty() && !(cell.right <= update.left || cell.left >= update.right ||
                               cell.bottom <= update.top || cell.top >= update.bottom))
        PaintCell(dc, line, teamIndex, c);
    }
    ++teamIndex;
  }
  dc.RestoreDC();
}

void TScheduleCalendar::PaintCell(TDC& dc, const TRow& row, int rowIndex, int column) {
  const int day = firstDay + column;
  const TRect cell = CellRect(rowIndex, column, false);
  dc.FrameRect(cell, kBlack);
  bool away = false;
  std::int16_t number = 0, opponent = 0, opponentNumber = 0;
  std::uint8_t kind = 0;
  const bool plays = schedule->OpponentOn(away, number, opponent, opponentNumber, kind, row.team->Id(), day);
  TCellLook look;
  std::string text;
  if (plays) {
    text = Abbrev(org, opponent, 80);
    if (kind == gkNight) text += " (N)";
    if (kind == gkDoubleheader) text += " (2)";
    const std::uint8_t s1 = schedule->GameStatus(row.team->Id(), day, 1);
    const std::uint8_t s2 = kind == gkDoubleheader ? schedule->GameStatus(row.team->Id(), day, 2) : 0;
    look = CellLookOf(s1, kind == gkDoubleheader, s2, away);
    if (showDetail && (look.detailForm == 3 || look.detailForm == 6 || look.detailForm == 7 ||
                       (away && (s1 == gsInProgress || s2 == gsInProgress))))
      text.clear();
  }
  const bool selected = hideCount == 0 && rowIndex == selectedRow && day == selectedDay;
  TRect inner = cell.Inflated(-1, -1);
  if (selected) {
    DrawPanel(dc, inner, borderWidth, ScaleColor(75, kCyan), kBlack, {}, 0);
    inner = inner.Inflated(-borderWidth, -borderWidth);
  } else {
    dc.FillRect(inner, plays ? look.background : kWhite);
  }
  dc.SetTextColor(kBlack);
  dc.SetBkMode(TBkMode::transparent);
  if (!text.empty()) dc.ExtTextOut(inner.left, inner.top, inner, text);
  if (plays && showDetail && look.detailForm != 0) PaintDetail(dc, row, day, inner, look.detailForm);
}

void TScheduleCalendar::PaintDetail(TDC& dc, const TRow& row, int day, const TRect& inner, int form) {
  dc.SaveDC();
  dc.IntersectClipRect(inner);
  dc.SelectFont(smallFont);
  const int band = std::max(screenHeight, smallHeight);
  TRect area{inner.left, inner.top + band, inner.right, inner.bottom};
  bool away = false;
  std::int16_t number = 0, opponent = 0, opponentNumber = 0;
  std::uint8_t kind = 0;
  schedule->OpponentOn(away, number, opponent, opponentNumber, kind, row.team->Id(), day);
  const std::int16_t home = away ? opponent : row.team->Id();
  const std::int16_t visitor = away ? row.team->Id() : opponent;
  // The game numbers (and markers) at the top right; the starters of games to be played below.
  const TCellDetailText texts = CellDetailText(*schedule, org, row.team->Id(), day, form);
  if (!texts.number.empty())
    dc.DrawText(texts.number, {inner.left, inner.top, inner.right, inner.top + band}, dtRight | dtSingleLine);
  for (std::size_t i = 0; i < texts.starters.size(); ++i)
    dc.TextOut(area.left, area.top + static_cast<int>(i) * smallHeight, texts.starters[i]);
  auto box = [&](int g, int left, bool withAbbrevs) {
    const TGameResult* result = schedule->GameResult(home, day, g);
    const TGameResultRec* rec = result ? result->ResultRec() : nullptr;
    if (!rec) return left;
    int x = left + 1;
    const std::uint8_t status = schedule->GameStatus(home, day, g);
    if (status == gsInProgress) {
      // A red dot beside the line of the side at bat, round on the device.
      const int h = std::max(2, smallHeight / 2);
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
    x += std::max(dc.GetTextExtent(va).cx, dc.GetTextExtent(ha).cx) + 2 * smallAveCharWidth + 1;
    const std::string vr = std::to_string(rec->Side(1).runs), hr = std::to_string(rec->Side(2).runs);
    const int runsWidth = std::max(dc.GetTextExtent(vr).cx, dc.GetTextExtent(hr).cx);
    dc.TextOut(x + runsWidth - dc.GetTextExtent(vr).cx, area.top, vr);
    dc.TextOut(x + runsWidth - dc.GetTextExtent(hr).cx, area.top + smallHeight, hr);
    x += runsWidth + 1;
    const std::string st = ResultStatusText(status, rec->Innings());
    dc.TextOut(x, area.top + (smallHeight / 2), st);
    return x + dc.GetTextExtent(st).cx;
  };
  if (form == 3 || form == 4 || form == 5) box(1, area.left, true);
  if (form == 6 || form == 7) {
    const int end = box(1, area.left, true);
    if (kind == gkDoubleheader) box(2, end + smallAveCharWidth, false);
  }
  dc.RestoreDC();
}

}  // namespace kt
