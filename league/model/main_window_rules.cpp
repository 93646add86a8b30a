#include "league/model/main_window_rules.h"

#include "league/model/game_serving.h"

namespace kt {

TCalendarStatus PanelStatus(const TPanelState& state) {
  TCalendarStatus status;
  status.conversations = state.conversations;
  status.unscheduled = state.unscheduled;
  status.shutdownMode = state.shutdownMode;
  status.gameProgram = state.gameProgram;
  if (!state.stopReason.empty())
    status.notice = "Stopped: not saved";
  else if (!state.notice.empty())
    status.notice = state.notice;
  else
    status.notice = ManualGamesOnlyNote(state.org, state.schedule, state.conversations > 0);
  return status;
}

}  // namespace kt
