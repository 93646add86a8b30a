#pragma once
// The calendar of an organization laid out as the main window first shows
// it: from the current day, on 1100 x 2000 pixels with a 16-pixel font.

#include "data/organization.h"
#include "data/standings_list.h"
#include "league/model/schedule_calendar.h"
#include "platform/fixed_dc.h"
#include "season/schedule.h"

namespace kt::test {

inline void LayOutCalendar(TScheduleCalendar& calendar, TOrganization* org, TStandingsList* standings) {
  calendar.org = org;
  calendar.schedule = org->Schedule();
  calendar.standings = standings;
  calendar.firstDay = calendar.schedule->CurrentDay();
  calendar.ResetDates();
  TFixedDC dc({1100, 2000});
  calendar.Layout(dc, {0, 0, 1100, 2000}, 16);
}

}  // namespace kt::test
