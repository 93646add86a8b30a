/*
 * Decides which menu commands are enabled, and for some their text and check mark, from the
 * organization, its schedule, the serving state and the selected calendar cell. LeagueMenuState
 * reads the cell once into a TCell, derives a few shared conditions and switches on the command,
 * passing those of the unscheduled pane to UnscheduledEnabled. The functions after it settle what
 * a chosen command works on: which rules node, which game of a doubleheader and which boxscore.
 */
#include "league/model/league_menu_state.h"

#include <cstdint>

#include "data/data_disk.h"
#include "data/division.h"
#include "data/league.h"
#include "data/organization.h"
#include "data/team.h"
#include "league/model/game_serving.h"
#include "league/model/league_commands.h"
#include "league/model/schedule_calendar.h"
#include "league/model/unscheduled_games.h"
#include "season/boxscore_files.h"
#include "season/game.h"
#include "season/player_status_schedule.h"
#include "season/schedule.h"

namespace kt {

namespace {

// Play-mode masks of the game lists.
constexpr std::uint8_t kModeManual = 2;
constexpr std::uint8_t kModeAutomatic = 4;

// The selected cell as the commands see it.
struct TCell {
  // The defaults describe no selection at all, so without a calendar the commands that need a
  // visible cell are off.
  bool visible = false;
  bool game = false;
  bool home = false;
  bool open = false;
  bool final = false;
  int day = 0;
  TTeam* team = nullptr;
};

TCell SelectedCell(const TScheduleCalendar* calendar) {
  TCell cell;
  if (!calendar) return cell;
  bool doubleheader = false;
  cell.visible = calendar->SelectionVisible();
  // This call answers whether there is a game and also fills `home`. The doubleheader flag is
  // required by the call but not used here.
  cell.game = calendar->SelectedGame(cell.home, doubleheader);
  cell.open = calendar->SelectedGameOpen();
  cell.final = calendar->SelectedGameFinal();
  cell.day = calendar->selectedDay;
  cell.team = calendar->SelectedTeam();
  return cell;
}

// REQUIRES: `c.schedule` is set. The caller tests `editable` first, which guarantees it.
bool UnscheduledEnabled(int command, const TLeagueMenuContext& c, const TCell& cell) {
  const bool pane = c.unscheduledShown && c.unscheduled;
  const std::vector<int> none;
  // A missing selection is treated like an empty one, so the cases below need only the count.
  const std::vector<int>& picked = c.selectedGames ? *c.selectedGames : none;
  const int selected = static_cast<int>(picked.size());
  switch (command) {
    case cm_AddUnscheduled: {
      int left = 0;
      // Only the answer matters here; the value put into `left` is dropped.
      return pane && selected > 0 && c.dateRanges && FindDateRange(*c.dateRanges, cell.day, left);
    }
    case cm_AssignUnscheduled: {
      // The target has to be an open home game on the current day or later. These tests also come
      // before the cell's team is used below.
      if (!pane || selected == 0 || !cell.visible || !cell.game || !cell.home ||
          cell.day < c.schedule->CurrentDay() || !cell.open)
        return false;
      std::uint8_t kind = 0;
      // With several games picked, only the first decides whether the command is enabled.
      return HostsEntry(*c.schedule, cell.team->Id(), c.unscheduled->At(picked.front()), cell.day, kind);
    }
    case cm_DeleteUnscheduled:
      return pane && selected > 0;
    case cm_UnscheduledBoxscore:
      return pane && selected == 1;
    default:
      return false;
  }
}

}  // namespace

// `text`, `checkState` and `checkWanted` are written only by the commands that need them, so the
// caller has to set them beforehand.
bool LeagueMenuState(int command, const TLeagueMenuContext& c, std::string& text, int& checkState,
                     bool& checkWanted) {
  TOrganization* org = c.org;
  TSchedule* schedule = c.schedule;
  const bool active = c.serving, ready = Playable(org, schedule), prot = org && org->IsProtected();
  // True only if Playable holds, so any test placed after `editable` may use the organization and
  // the schedule without a null check. Keep it first in each condition.
  const bool editable = !active && ready && !prot;
  const TCell cell = SelectedCell(c.calendar);
  TTeam* team = cell.team;
  switch (command) {
    case cm_LoadOrganization:
      return !active;
    case cm_SaveOrganization:
      return editable && org->DataDisk() && org->DataDisk()->IsChanged();
    // Also on with 0 automatic games when the day is complete but has not moved on. Unlike most
    // commands that touch the organization, the two play commands do not look at `active`.
    case cm_PlayAutomatic:
      return ready && !prot && (CurrentDayGames(schedule, kModeAutomatic) > 0 || DayLeftComplete(schedule));
    case cm_PlayManual:
      return ready && !prot && CurrentDayGames(schedule, kModeManual) > 0;
    case cm_CancelGames:
    case cm_ShutdownEndOfGame:
    case cm_ShutdownEndOfDay:
      return active && ready;
    case cm_Exit:
      return !active;
    case cm_AddUnscheduled:
    case cm_AssignUnscheduled:
    case cm_DeleteUnscheduled:
    case cm_UnscheduledBoxscore:
      // The order protects UnscheduledEnabled, which uses the schedule unchecked.
      return editable && UnscheduledEnabled(command, c, cell);
    case cm_InitialPlayerStatus:
    case cm_CurrentPlayerStatus:
      return editable && StatusFile(*schedule);
    case cm_PopupGame1:
    case cm_PopupGame2:
      return ready;
    case cm_ScheduleOptions:
    case cm_InitializeSchedule:
    case cm_ResetStatistics:
    case cm_OrganizationRules:
      return editable;
    case cm_AddGames:
      // Games can be added to an empty cell or to a home game, but not where the team plays away,
      // nor on a day already passed.
      return editable && cell.visible && (!cell.game || cell.home) && cell.day >= schedule->CurrentDay() &&
             !cell.final;
    case cm_DeleteGame:
      // Deleting is looser than adding: away cells and past days are allowed, as long as the game
      // is not final.
      return editable && cell.visible && cell.game && !cell.final;
    case cm_NextDay:
    case cm_NextIncompleteDay:
      return editable && schedule->DayComplete();
    case cm_LeagueRules:
    case cm_DivisionRules: {
      const bool league = command == cm_LeagueRules;
      // The node is looked up before `editable` is tested, which is fine because RulesNode answers
      // nullptr without a team. The text is changed only if the command is enabled.
      TOrgNode* node = RulesNode(org, team, league ? 2 : 3);
      if (!editable || !node) return false;
      text = std::string(league ? "&League\t" : "&Division\t") + node->NameString(0);
      return true;
    }
    case cm_GameRules:
      return editable && cell.visible && cell.game && cell.home && cell.open;
    case cm_TeamLineups:
      if (!editable || !team) return false;
      text = "For &Team\t" + team->NameString(4);
      return true;
    case cm_GameLineups:
      // Away cells are allowed here, while the game rules above need the home team's cell.
      return editable && cell.visible && cell.game && cell.open;
    case cm_ScheduledBoxscore: {
      // Needs `ready` only, so boxscores can be viewed while games are served and in a protected
      // organization.
      if (!ready || !cell.visible || !cell.game) return false;
      const std::int16_t id = team->Id();
      return schedule->HasBoxscore(id, cell.day, 1) || schedule->HasBoxscore(id, cell.day, 2);
    }
    case cm_TeamStatus:
      if (!ready || prot || !team || !schedule->StatusFileObject()) return false;
      text = "&Team Status\t" + team->NameString(4);
      return true;
    case cm_ScheduleSummary:
      return ready;
    case cm_ToggleDetail: {
      const bool detail = c.calendar && c.calendar->showDetail;
      // The check mark and text are set even if the command ends up disabled, so the menu still
      // shows the current state.
      checkWanted = true;
      checkState = detail ? 1 : 0;
      text = detail ? "Hide &Detail" : "Show &Detail";
      return ready;
    }
    case cm_ToggleUnscheduled:
      checkWanted = true;
      checkState = c.unscheduledShown ? 1 : 0;
      text = c.unscheduledShown ? "Hide &Unscheduled" : "Show &Unscheduled";
      return ready && !prot;
    case cm_Preferences:
    case cm_HelpIndex:
    case cm_HelpOnHelp:
    case cm_HelpGlossary:
    case cm_HelpHowDoI:
    case cm_HelpTopic:
    case cm_About:
      return true;
    default:
      return false;
  }
}

// Loading and both doubleheader popup choices count as edits; viewing, toggling and play commands
// do not. A new command answers false until it is listed here.
bool EditsOrganization(int command) {
  switch (command) {
    case cm_LoadOrganization: case cm_OrganizationRules: case cm_LeagueRules: case cm_DivisionRules:
    case cm_GameRules: case cm_ScheduleOptions: case cm_AddGames: case cm_DeleteGame: case cm_NextDay:
    case cm_NextIncompleteDay: case cm_InitializeSchedule: case cm_ResetStatistics: case cm_TeamLineups:
    case cm_GameLineups: case cm_AddUnscheduled: case cm_AssignUnscheduled: case cm_DeleteUnscheduled:
    case cm_InitialPlayerStatus: case cm_CurrentPlayerStatus: case cm_PopupGame1: case cm_PopupGame2:
      return true;
    default:
      return false;
  }
}

TOrgNode* RulesNode(TOrganization* org, TTeam* team, int level) {
  // Level 1 needs no team, so it is answered before the team is tested.
  if (level == 1) return org;
  if (!team) return nullptr;
  // Any level other than 1 and 2 gives the division. The casts give both branches one common
  // pointer type, which the conditional operator needs.
  return level == 2 ? static_cast<TOrgNode*>(team->League()) : static_cast<TOrgNode*>(team->Division());
}

int GameOfSelectedCell(const TScheduleCalendar& calendar) {
  bool home = false, doubleheader = false;
  if (!calendar.SelectedGame(home, doubleheader)) return -1;
  if (!doubleheader) return 1;
  const std::uint8_t first = calendar.schedule->GameStatus(calendar.SelectedTeam()->Id(), calendar.selectedDay, 1);
  // For a doubleheader, 0 means game 1 is still unplayed or in progress, so the cell alone does
  // not settle which game is meant. With any other status of game 1 the answer is game 2.
  return first >= gsUnplayed && first <= gsInProgress ? 0 : 2;
}

int BoxscoreOfSelectedCell(const TScheduleCalendar& calendar) {
  const TTeam* team = calendar.SelectedTeam();
  if (!team || !calendar.schedule) return -1;
  const bool first = calendar.schedule->HasBoxscore(team->Id(), calendar.selectedDay, 1);
  const bool second = calendar.schedule->HasBoxscore(team->Id(), calendar.selectedDay, 2);
  // Both boxscores give 0, a single one gives its game number, and none gives -1; a boxscore for
  // game 2 alone therefore answers 2.
  return first && second ? 0 : first ? 1 : second ? 2 : -1;
}

}  // namespace kt
