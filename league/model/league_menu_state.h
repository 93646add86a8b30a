#pragma once
// The main window's menu rules: whether a command is enabled, the text of
// an item that names an object or says what it toggles, its check mark;
// which commands open the organization in a dialog, and what the commands
// on the selected cell act on. From what the window shows; no windows here.

#include <string>
#include <vector>

namespace kt {

class TBoxscoreList;
class TOrgNode;
class TOrganization;
class TSchedule;
class TScheduleCalendar;
class TTeam;
struct TDateRangeItem;

struct TLeagueMenuContext {
  TOrganization* org = nullptr;  // the shown organization
  TSchedule* schedule = nullptr;  // its schedule
  // The selected cell and the detail; nullptr: nothing selected.
  const TScheduleCalendar* calendar = nullptr;
  bool serving = false;  // conversations with the game program are open
  bool unscheduledShown = false;  // Show Unscheduled Games is on
  // The unscheduled-games panes: their games (nullptr while not filled),
  // the indexes picked in "Games", the ranges of "Dates Available".
  const TBoxscoreList* unscheduled = nullptr;
  const std::vector<int>* selectedGames = nullptr;
  const std::vector<TDateRangeItem>* dateRanges = nullptr;
};

// Whether `command` (league/model/league_commands.h) is enabled; `text`
// receives the item's text where it names an object or a toggle, and
// `checkWanted` is set with `checkState` (1 checked) for the toggles. False
// for unknown ids. The Q.Z.A. editing commands make the schedule's status
// file when its rules ask for one.
bool LeagueMenuState(int command, const TLeagueMenuContext& context, std::string& text, int& checkState,
                     bool& checkWanted);

// The commands whose dialogs change the organization or what is shown:
// while they run the game program is told to ask again.
bool EditsOrganization(int command);

// The node whose rules a Rules command edits: `level` 1 the organization,
// 2 the team's league, 3 its division; nullptr when there is none.
TOrgNode* RulesNode(TOrganization* org, TTeam* team, int level);

// The game of the selected cell that Rules For Game and Lineups For Game
// take: 0 to ask which (a doubleheader whose first game is still open),
// else 1 or 2; -1 without a game.
int GameOfSelectedCell(const TScheduleCalendar& calendar);

// The scheduled boxscore of the selected cell that Scheduled Box score
// shows: 0 to ask which (both games have one), else 1 or 2; -1 for none.
int BoxscoreOfSelectedCell(const TScheduleCalendar& calendar);

}  // namespace kt
