#pragma once
// The main window's own rules apart from the menu: what the status panel
// says. From what the window holds; no windows here.

#include <string>

#include "league/model/schedule_calendar.h"

namespace kt {

class TOrganization;
class TSchedule;

// What the window knows of serving, for the status panel.
struct TPanelState {
  const TOrganization* org = nullptr;
  const TSchedule* schedule = nullptr;
  int conversations = 0;
  int unscheduled = 0;  // unscheduled boxscores kept
  int shutdownMode = 0;
  std::string gameProgram;  // how the game program ended or that it stopped answering
  std::string stopReason;   // why serving stopped; empty while it goes on
  std::string notice;       // from the game server, until an unscheduled game is kept
};

// The status panel's contents. Its notice is, first, that serving stopped
// and nothing was saved; else the server's notice; else why Play Automatic
// Games is off on a day with manual games left.
TCalendarStatus PanelStatus(const TPanelState& state);

}  // namespace kt
