#pragma once
// Painting the schedule calendar (league/model/schedule_calendar.h) on a
// device: the title band, the status panel, the date headers, the team
// column and the cells. Only what touches one of the update rectangles is
// drawn (league/model/repaint_list.h); a count of what was drawn is kept.

#include <string>
#include <vector>

#include "league/model/schedule_calendar.h"
#include "platform/draw.h"

namespace kt {

// What paints drew, by part: panels of the title band, the status panel and
// the header rows, league and division lines, team names and cells.
struct TCalendarPaintCount {
  int title = 0;
  int statusPanel = 0;
  int headers = 0;
  int groupLines = 0;
  int teamLabels = 0;
  int cells = 0;
};

void PaintCalendar(TDC& dc, const TScheduleCalendar& calendar, const std::vector<TRect>& update,
                   const TCalendarStatus& status, TCalendarPaintCount& count);

// Frames the rectangle n times in the colour scaled from dark to full, fills
// the rest and draws the text in it.
void DrawPanel(TDC& dc, TRect rect, int frameWidth, TColor color, TColor textColor,
               const std::string& text, unsigned format);

}  // namespace kt
