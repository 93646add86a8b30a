// The main window's editing commands: schedule options, Add Games, the rules
// and lineups of nodes and games, player status, boxscores and preferences.

#include <memory>
#include <string>

#include "data/organization.h"
#include "data/team.h"
#include "league/league_main_window.h"
#include "league/lineup_dialog.h"
#include "league/model/league_menu_state.h"
#include "league/player_status_dialog.h"
#include "league/preferences_dialog.h"
#include "league/rules_dialog.h"
#include "league/schedule_games_dialog.h"
#include "league/schedule_options_dialog.h"
#include "league/season_report_window.h"
#include "platform/message_box.h"
#include "platform/qt/menu.h"
#include "platform/qt/wait_cursor.h"
#include "season/game.h"
#include "season/game_lineup.h"
#include "season/game_preparation.h"
#include "season/manager_file.h"
#include "season/rules.h"
#include "season/schedule.h"

namespace kt {

namespace {

// While false, ShowGamePopup still builds the menu and records its kind but does not put it on the
// screen.
bool g_trackGamePopup = true;

}  // namespace

void SetGamePopupTracking(bool track) { g_trackGamePopup = track; }

TRect TLeagueMainWindow::SelectedCellRect() const {
  return calendar_.CellRect(calendar_.selectedRow, calendar_.SelectedColumn(), false);
}

void TLeagueMainWindow::CmScheduleOptions() {
  if (!schedule_) return;
  if (EditScheduleOptions(this, *schedule_) != idOk) return;
  calendar_.ResetDates();
  RepaintAll();
}

void TLeagueMainWindow::CmAddGames() {
  TTeam* team = calendar_.SelectedTeam();
  if (!team || !schedule_) return;
  // The day is copied before the dialog runs, and the dialog gets the cell's rectangle to place
  // itself by.
  const int day = calendar_.selectedDay;
  const TScheduleWeekOutcome outcome = RunAddGames(this, SelectedCellRect(), *schedule_, team, day);
  if (!outcome.applied) return;
  // Requests a repaint for every pair of changed day and team: three days and two teams make six
  // calls.
  for (int d : outcome.changedDays)
    for (std::int16_t id : outcome.teams) InvalidateGameCell(id, d, true);
  FillDatesAvailable();
}

// Level 1 is the organization, 2 the league and 3 the division, as SetupCommands passes them.
// RulesNode finds the node from the selected team; without one nothing is opened. Result 3 counts
// as a change just like idOk.
void TLeagueMainWindow::CmEditRules(int level) {
  if (!schedule_ || !org_) return;
  TOrgNode* node = RulesNode(org_, calendar_.SelectedTeam(), level);
  if (!node) return;
  const int result = EditNodeRules(this, *schedule_, *node, preferenceRules_.get());
  if (result == idOk || result == 3) RepaintAll();
}

// A negative number means no game to edit, and 0 means that the cell leaves the choice between two
// games open, so the popup asks. Any other number goes straight to the editor.
void TLeagueMainWindow::CmGameChoice(int kind) {
  const int g = GameOfSelectedCell(calendar_);
  if (g < 0) return;
  if (g == 0) {
    ShowGamePopup(kind);
    return;
  }
  if (kind == 1)
    EditGameRules(g);
  else
    EditGameLineup(g);
}

void TLeagueMainWindow::ShowGamePopup(int kind) {
  if (!gamePopup_) {
    gamePopup_ = std::make_unique<TMenu>();
    gamePopup_->AppendItem(820, "First Game");
    gamePopup_->AppendItem(821, "Second Game");
  }
  // The kind is stored before the menu opens, because CmPopupGame later reads it to learn what the
  // chosen game is wanted for: 1 rules, 2 lineup, 3 boxscore.
  popupKind_ = kind;
  const TRect cell = SelectedCellRect();
  if (g_trackGamePopup) gamePopup_->TrackPopupMenu(this, ClientToScreen({cell.right, cell.top}));
}

void TLeagueMainWindow::CmPopupGame(int g) {
  switch (popupKind_) {
    case 1:
      return EditGameRules(g);
    case 2:
      return EditGameLineup(g);
    case 3:
      return ShowScheduledBoxscore(g);
    default:
      return;
  }
}

// The kt:: call below reaches the free function of the same name, which this member would
// otherwise hide.
void TLeagueMainWindow::EditGameRules(int g) {
  TTeam* team = calendar_.SelectedTeam();
  if (!team || !schedule_ || !org_) return;
  const int day = calendar_.selectedDay;
  const int result = kt::EditGameRules(this, *schedule_, team->Id(), day, g, preferenceRules_.get());
  if (result == idOk || result == 3) InvalidateGameCell(team->Id(), day, false);
}

// Edits the lineup of the selected team in game g. A lineup is prepared as for playing, shown in
// the dialog, and the outcome is stored in the schedule as an override for this side.
void TLeagueMainWindow::EditGameLineup(int g) {
  TTeam* team = calendar_.SelectedTeam();
  bool away = false;
  std::int16_t number = 0, opponent = 0, opponentNumber = 0;
  std::uint8_t kind = 0;
  if (!team || !schedule_ || !org_) return;
  const int day = calendar_.selectedDay;
  if (!schedule_->OpponentOn(away, number, opponent, opponentNumber, kind, team->Id(), day)) return;
  // PrepareGame wants the home team. If team 5 is away at team 9, homeId is 9 and the visiting
  // lineup is the one edited; at home it is 5 and the home lineup.
  const std::int16_t homeId = away ? opponent : team->Id();
  TGamePackage package = PrepareGame(*schedule_, homeId, day, g, preferenceRules_.get(), false);
  auto lineup = std::make_unique<TGameLineup>(team, nullptr, 0, 0);
  lineup->ApplyRules(package.rules.get());
  lineup->SetManager(schedule_->ManagerFor(team->Id(), day, g));
  lineup->ApplyLineup(away ? package.visitingLineup.get() : package.homeLineup.get());
  package.homeLineup.reset();
  package.visitingLineup.reset();

  TLineupDialogParams params;
  SetLeagueLineupColors(params);
  params.mode = ldSelectStarting;
  params.gameLineup = lineup.get();
  const int result = RunLineupDialog(this, params, true, "CORVA", 49213, 49128);
  if (result == idOk && params.result) {
    // The manager is cloned, so the override gets an object of its own. A lineup without a manager
    // passes null.
    const TManagerFile* manager = params.result->Manager();
    schedule_->SetSideOverride(team->Id(), day, g, manager ? manager->Clone() : nullptr,
                               params.result->MakeLineup("$temp"));
  } else if (result == 3) {
    // Result 3 stores null for both parts. Any other result, also idOk without a lineup, returns
    // with neither a change nor a repaint.
    schedule_->SetSideOverride(team->Id(), day, g, nullptr, nullptr);
  } else {
    return;
  }
  InvalidateGameCell(team->Id(), day, false);
}

void TLeagueMainWindow::CmScheduledBoxscore() {
  const int g = BoxscoreOfSelectedCell(calendar_);
  if (g == 0)
    ShowGamePopup(3);
  else if (g > 0)
    ShowScheduledBoxscore(g);
}

void TLeagueMainWindow::ShowScheduledBoxscore(int g) {
  TTeam* team = calendar_.SelectedTeam();
  // The boxscore is tested again for the very game asked for, since the popup offers both games of
  // the cell.
  if (!team || !schedule_ || !schedule_->HasBoxscore(team->Id(), calendar_.selectedDay, g)) return;
  TWaitCursor wait;
  OpenScheduledBoxscoreWindow(this, &calendar_.screenFont, *schedule_, team->Id(), calendar_.selectedDay, g);
}

void TLeagueMainWindow::CmPreferences() {
  // The dialog works on a copy, so cancelling it leaves the window's fonts and settings alone.
  TPreferencesRecord record{screenLogFont_, smallLogFont_, PrintLogFont(), runMaximized_};
  if (EditPreferences(this, record) != idOk) return;
  screenLogFont_ = record.screenFont;
  smallLogFont_ = record.smallFont;
  printLogFont_ = record.printerFont;
  runMaximized_ = record.runMaximized;
  // The old cell is hidden under the old fonts. SetFonts must come before ReLayout, which measures
  // with the calendar's fonts.
  HideSelection();
  SetFonts();
  ReLayout();
  ShowSelection();
}

}  // namespace kt
