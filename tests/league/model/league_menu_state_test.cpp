// The main window's menu rules on the sample season: which commands a
// state of the window enables (no organization, protected, serving, the
// selected cell's game), the texts naming the selected team, the
// unscheduled-games commands and the status file's commands.

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/division.h"
#include "data/league.h"
#include "data/organization.h"
#include "data/standings_list.h"
#include "data/team.h"
#include "league/model/league_commands.h"
#include "league/model/league_menu_state.h"
#include "league/model/schedule_calendar.h"
#include "league/model/unscheduled_games.h"
#include "season/boxscore_files.h"
#include "season/game.h"
#include "season/schedule.h"
#include "season/schedule_game_list.h"
#include "tests/league/model/laid_out_calendar.h"
#include "tests/league/model/sample_league.h"

namespace kt {
namespace {

// Every test starts with the calendar laid out and the home cell of the first game selected in an
// unprotected organization. The tests then change the selection, the flags or the schedule and ask
// LeagueMenuState about single commands.
class LeagueMenuStateTest : public test::ComputerManagedLeagueTest {
 protected:
  void SetUp() override {
    ComputerManagedLeagueTest::SetUp();
    if (HasFatalFailure()) return;
    standings_ = TStandingsList::Init(*Org());
    test::LayOutCalendar(calendar_, Org(), standings_.get());
    // The sample comes protected; the window's own organizations do not.
    Org()->ClearFlags(ofProtected);
    game_ = FirstGame();
    Select(game_.homeId, game_.day);
  }

  TSchedule& Schedule() { return *Org()->Schedule(); }

  // Sets the calendar's fields directly and does not check that the day is shown or that the team
  // plays on it; some states depend on that.
  void Select(std::int16_t teamId, int day) {
    calendar_.selectedRow = calendar_.RowOfTeam(teamId);
    calendar_.selectedDay = day;
  }

  // Leaves the serving flag and the fields of the unscheduled games at their defaults. The context
  // points to the organization, schedule and calendar, so a context made earlier still sees a
  // later change of the selection or the flags.
  TLeagueMenuContext Context() {
    TLeagueMenuContext c;
    c.org = Org();
    c.schedule = Org()->Schedule();
    c.calendar = &calendar_;
    return c;
  }

  // Drops the text and the check mark for the tests that ask just whether a command is enabled.
  bool Enabled(int command, const TLeagueMenuContext& c) {
    std::string text;
    int check = 0;
    bool wanted = false;
    return LeagueMenuState(command, c, text, check, wanted);
  }
  bool Enabled(int command) { return Enabled(command, Context()); }

  // `calendar_` keeps a plain pointer to these standings, so they are declared first and destroyed
  // after it.
  std::unique_ptr<TStandingsList> standings_;
  TScheduleCalendar calendar_;
  TGameListItem game_;
};

enum class TMenuState {
  noOrganization,
  homeCell,     // the home team of an unplayed game of the current day
  awayCell,     // its visitor
  emptyCell,    // a team without a game that day
  hiddenCell,   // a game on a day not shown
  protectedOrg,
  serving,
  finalGame,    // the selected game played, with its boxscore
  completeDay,  // every game of the current day played; the day has not moved on
};

// A command in neither list is not checked for that state, so a row can name just the commands
// that matter to it.
struct MenuCase {
  const char* name;
  TMenuState state;
  std::vector<int> enabled;
  std::vector<int> disabled;
};

// Checked after the lists of every state, even without an organization.
const std::vector<int> kAlways = {cm_Preferences, cm_HelpIndex, cm_HelpOnHelp, cm_HelpGlossary,
                                  cm_HelpHowDoI, cm_HelpTopic, cm_About};

// The rows are best read against HomeCell. The visitor's cell names the same game, so deleting and
// lineups still work there, but adding games and the game rules do not. A hidden day keeps the
// team commands, as the row still names a team, and loses those that need the game. Moving to the
// next day is off in HomeCell and on in CompleteDay.
const MenuCase kMenuCases[] = {
    {"NoOrganization", TMenuState::noOrganization, {cm_LoadOrganization, cm_Exit},
     {cm_SaveOrganization, cm_PlayAutomatic, cm_PlayManual, cm_CancelGames, cm_ShutdownEndOfGame,
      cm_ShutdownEndOfDay, cm_OrganizationRules, cm_LeagueRules, cm_DivisionRules, cm_GameRules,
      cm_ScheduleOptions, cm_AddGames, cm_ScheduledBoxscore, cm_TeamStatus, cm_ScheduleSummary,
      cm_ToggleDetail, cm_ToggleUnscheduled, cm_DeleteGame, cm_NextDay, cm_NextIncompleteDay,
      cm_InitializeSchedule, cm_ResetStatistics, cm_TeamLineups, cm_GameLineups, cm_AddUnscheduled,
      cm_AssignUnscheduled, cm_DeleteUnscheduled, cm_UnscheduledBoxscore, cm_InitialPlayerStatus,
      cm_CurrentPlayerStatus, cm_PopupGame1, cm_PopupGame2, 800, 1}},
    {"HomeCell", TMenuState::homeCell,
     {cm_LoadOrganization, cm_Exit, cm_PlayAutomatic, cm_OrganizationRules, cm_LeagueRules, cm_DivisionRules,
      cm_GameRules, cm_ScheduleOptions, cm_AddGames, cm_DeleteGame, cm_InitializeSchedule, cm_ResetStatistics,
      cm_TeamLineups, cm_GameLineups, cm_ScheduleSummary, cm_ToggleDetail, cm_ToggleUnscheduled,
      cm_PopupGame1, cm_PopupGame2},
     {cm_SaveOrganization, cm_PlayManual, cm_CancelGames, cm_ShutdownEndOfGame, cm_ShutdownEndOfDay,
      cm_NextDay, cm_NextIncompleteDay, cm_ScheduledBoxscore, cm_TeamStatus, cm_AddUnscheduled,
      cm_AssignUnscheduled, cm_DeleteUnscheduled, cm_UnscheduledBoxscore}},
    {"AwayCell", TMenuState::awayCell, {cm_DeleteGame, cm_GameLineups, cm_TeamLineups, cm_LeagueRules},
     {cm_AddGames, cm_GameRules}},
    {"EmptyCell", TMenuState::emptyCell, {cm_AddGames, cm_TeamLineups, cm_LeagueRules},
     {cm_DeleteGame, cm_GameRules, cm_GameLineups, cm_ScheduledBoxscore}},
    {"HiddenCell", TMenuState::hiddenCell, {cm_TeamLineups, cm_ScheduleOptions},
     {cm_AddGames, cm_DeleteGame, cm_GameRules, cm_GameLineups}},
    {"Protected", TMenuState::protectedOrg,
     {cm_LoadOrganization, cm_Exit, cm_ScheduleSummary, cm_ToggleDetail, cm_PopupGame1},
     {cm_PlayAutomatic, cm_PlayManual, cm_SaveOrganization, cm_OrganizationRules, cm_LeagueRules,
      cm_GameRules, cm_ScheduleOptions, cm_AddGames, cm_DeleteGame, cm_InitializeSchedule, cm_TeamLineups,
      cm_GameLineups, cm_InitialPlayerStatus, cm_CurrentPlayerStatus, cm_TeamStatus, cm_ToggleUnscheduled}},
    {"Serving", TMenuState::serving,
     {cm_PlayAutomatic, cm_CancelGames, cm_ShutdownEndOfGame, cm_ShutdownEndOfDay, cm_ScheduleSummary,
      cm_ToggleDetail, cm_ToggleUnscheduled, cm_PopupGame1, cm_PopupGame2},
     {cm_LoadOrganization, cm_Exit, cm_SaveOrganization, cm_OrganizationRules, cm_LeagueRules, cm_GameRules,
      cm_ScheduleOptions, cm_AddGames, cm_DeleteGame, cm_InitializeSchedule, cm_ResetStatistics,
      cm_TeamLineups, cm_GameLineups}},
    {"FinalGame", TMenuState::finalGame, {cm_ScheduledBoxscore, cm_TeamLineups, cm_PlayAutomatic},
     {cm_AddGames, cm_DeleteGame, cm_GameRules, cm_GameLineups, cm_NextDay}},
    {"CompleteDay", TMenuState::completeDay,
     {cm_PlayAutomatic, cm_NextDay, cm_NextIncompleteDay, cm_ScheduledBoxscore},
     {cm_PlayManual, cm_AddGames, cm_DeleteGame, cm_GameRules, cm_GameLineups}},
};

// GoogleTest finds this function by the argument's type and prints the name; without it a failure
// would show the bytes of the struct.
void PrintTo(const MenuCase& c, std::ostream* os) { *os << c.name; }

class LeagueMenuStates : public LeagueMenuStateTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(LeagueMenuStates, FollowTheTable) {
  const MenuCase& c = GetParam();
  // Made before the switch on purpose: most states change the organization, schedule or calendar
  // that the context points to. Those without an organization and while serving change the context
  // itself.
  TLeagueMenuContext context = Context();
  switch (c.state) {
    case TMenuState::noOrganization:
      context = {};
      break;
    case TMenuState::homeCell:
      break;
    case TMenuState::awayCell:
      Select(game_.visitorId, game_.day);
      break;
    // Tries the shown days in order and the rows within each day. The loop counters still step on
    // after a hit, but the calendar's fields keep the cell that was found, and that cell is the
    // selection the commands are asked about.
    case TMenuState::emptyCell: {
      bool found = false;
      for (int day = calendar_.firstDay; day < calendar_.firstDay + calendar_.daysShown && !found; ++day)
        for (std::size_t r = 0; r < calendar_.Rows().size() && !found; ++r) {
          calendar_.selectedRow = static_cast<int>(r);
          calendar_.selectedDay = day;
          bool home = false, dh = false;
          // SelectedGame needs both output flags; just its result matters here.
          found = !calendar_.SelectedGame(home, dh);
        }
      ASSERT_TRUE(found) << "a team without a game on a shown day";
      break;
    }
    case TMenuState::hiddenCell:
      // The shown days run from firstDay to firstDay + daysShown - 1, so this is the first day
      // past them. With firstDay 10 and 7 days shown, days 10 to 16 are visible and 17 is
      // selected. The row stays that of the home team.
      calendar_.selectedDay = calendar_.firstDay + calendar_.daysShown;
      break;
    case TMenuState::protectedOrg:
      Org()->SetFlags(ofProtected);
      break;
    case TMenuState::serving:
      context.serving = true;
      break;
    case TMenuState::finalGame: {
      moxal::TPlayedGame played;
      // A fatal assertion inside a helper returns from the helper alone; this macro ends the test
      // as well.
      ASSERT_NO_FATAL_FAILURE(PlayAndKeep(game_, 7, played));
      break;
    }
    case TMenuState::completeDay: {
      const int day = Schedule().CurrentDay();
      // The list is taken before any status changes, so the loop below reaches each game that was
      // open at the start.
      const std::unique_ptr<TGameList> games = Schedule().GamesOfDay(day, 1u << gsUnplayed, 0xFF);
      for (int i = 0; i < games->Count(); ++i) {
        // One game is really played, because the row expects a boxscore for the selected cell;
        // this relies on the first listed game being the selected one. The others are marked as
        // rained out, which completes the day without simulating them.
        if (i == 0) {
          moxal::TPlayedGame played;
          ASSERT_NO_FATAL_FAILURE(PlayAndKeep(*games->At(i), 7, played));
        } else {
          Schedule().SetGameStatus(games->At(i)->homeId, day, games->At(i)->gameOfDay, gsRainOut);
        }
      }
      // Both conditions make up the state: the day is complete, and setting statuses directly has
      // not moved the schedule to another day.
      ASSERT_TRUE(Schedule().DayComplete());
      ASSERT_EQ(Schedule().CurrentDay(), day);
      break;
    }
  }
  for (int id : c.enabled) EXPECT_TRUE(Enabled(id, context)) << id;
  for (int id : c.disabled) EXPECT_FALSE(Enabled(id, context)) << id;
  for (int id : kAlways) EXPECT_TRUE(Enabled(id, context)) << id;
}

INSTANTIATE_TEST_SUITE_P(States, LeagueMenuStates, ::testing::ValuesIn(kMenuCases),
                         [](const ::testing::TestParamInfo<MenuCase>& info) { return info.param.name; });

TEST_F(LeagueMenuStateTest, ItemsNameTheSelectedTeamAndSayWhatTheyToggle) {
  TTeam* team = Org()->TeamById(game_.homeId);
  ASSERT_NE(team, nullptr);
  TLeagueMenuContext context = Context();
  // `detail` and `unscheduled` are the state before the command, and the text says what choosing
  // it would do. In a menu text "&" marks the shortcut letter and "\t" starts the right-hand
  // column, where the name goes.
  struct {
    int command;
    bool detail, unscheduled;
    std::string text;
    int check;  // -1: no check mark
  } cases[] = {
      {cm_TeamLineups, false, false, "For &Team\t" + team->NameString(4), -1},
      {cm_LeagueRules, false, false, "&League\t" + team->League()->NameString(0), -1},
      {cm_ToggleDetail, false, false, "Show &Detail", 0},
      {cm_ToggleDetail, true, false, "Hide &Detail", 1},
      {cm_ToggleUnscheduled, false, false, "Show &Unscheduled", 0},
      {cm_ToggleUnscheduled, false, true, "Hide &Unscheduled", 1},
      {cm_GameRules, false, false, "", -1},
  };
  for (const auto& c : cases) {
    // Whether details are shown is kept in the calendar, whether unscheduled games are shown in
    // the context, so the two are set in different places.
    calendar_.showDetail = c.detail;
    context.unscheduledShown = c.unscheduled;
    // Starts empty, so the "" expected for cm_GameRules means that the text was left alone.
    std::string text;
    int check = -1;
    bool wanted = false;
    EXPECT_TRUE(LeagueMenuState(c.command, context, text, check, wanted)) << c.command;
    EXPECT_EQ(text, c.text) << c.command;
    // `wanted` tells whether the command has a check mark at all, `check` whether it is set. "Show
    // &Detail" has one that is off (wanted, 0), while the team lineups have none (-1 in the table,
    // not wanted).
    EXPECT_EQ(wanted, c.check >= 0) << c.command;
    if (wanted) {
      EXPECT_EQ(check, c.check) << c.command;
    }
  }

  // A disabled item keeps the menu's own text.
  Org()->SetFlags(ofProtected);
  std::string text;
  int check = 0;
  bool wanted = false;
  // The context was made before the organization became protected and sees the flag through its
  // pointer.
  EXPECT_FALSE(LeagueMenuState(cm_TeamLineups, context, text, check, wanted));
  EXPECT_EQ(text, "");
}

TEST_F(LeagueMenuStateTest, UnscheduledCommandsFollowThePanesAndTheSelectedCell) {
  // Two lists of one game each: `list` has the teams as in the selected cell, `reversed` has home
  // and visitor exchanged. Index 0 is the one valid pick in both.
  TBoxscoreList list;
  TBoxscoreEntry hosted;
  hosted.homeId = game_.homeId;
  hosted.visitorId = game_.visitorId;
  hosted.fileName = "GM1.BXS";
  ASSERT_TRUE(list.Insert(hosted));
  TBoxscoreList reversed;
  TBoxscoreEntry swapped = hosted;
  std::swap(swapped.homeId, swapped.visitorId);
  ASSERT_TRUE(reversed.Insert(swapped));
  // `today` is built on the day of the selected cell and `later` on the day after it, so with
  // `later` the selected day is not available.
  const std::vector<TDateRangeItem> today = {{game_.day, 1, {}}};
  const std::vector<TDateRangeItem> later = {{game_.day + 1, 1, {}}};
  // `two` names index 0 twice because the list has a single game; it still counts as two picks.
  const std::vector<int> one = {0}, two = {0, 0}, none;

  const struct {
    const char* name;
    bool shown;
    const TBoxscoreList* games;
    const std::vector<int>* picked;
    const std::vector<TDateRangeItem>* ranges;
    bool away, serving;
    // The expected answers for the four commands. All need filled, visible panes, something picked
    // and no serving. Adding also needs the selected day among the date ranges, assigning needs
    // the cell of the game's own home team, and the boxscore needs exactly one pick. With two
    // picked, for example, just the boxscore is off.
    bool add, assign, remove, boxscore;
  } cases[] = {
      {"one game picked, its home cell", true, &list, &one, &today, false, false, true, true, true, true},
      {"panes hidden", false, &list, &one, &today, false, false, false, false, false, false},
      {"panes not filled", true, nullptr, &one, &today, false, false, false, false, false, false},
      {"nothing picked", true, &list, &none, &today, false, false, false, false, false, false},
      {"two picked", true, &list, &two, &today, false, false, true, true, true, false},
      {"the day not available", true, &list, &one, &later, false, false, false, true, true, true},
      {"the visitor's cell", true, &list, &one, &today, true, false, true, false, true, true},
      {"other teams at home", true, &reversed, &one, &today, false, false, true, false, true, true},
      {"serving", true, &list, &one, &today, false, true, false, false, false, false},
  };
  for (const auto& c : cases) {
    Select(c.away ? game_.visitorId : game_.homeId, game_.day);
    TLeagueMenuContext context = Context();
    context.unscheduledShown = c.shown;
    context.unscheduled = c.games;
    context.selectedGames = c.picked;
    context.dateRanges = c.ranges;
    context.serving = c.serving;
    EXPECT_EQ(Enabled(cm_AddUnscheduled, context), c.add) << c.name;
    EXPECT_EQ(Enabled(cm_AssignUnscheduled, context), c.assign) << c.name;
    EXPECT_EQ(Enabled(cm_DeleteUnscheduled, context), c.remove) << c.name;
    EXPECT_EQ(Enabled(cm_UnscheduledBoxscore, context), c.boxscore) << c.name;
  }
}

TEST_F(LeagueMenuStateTest, StatusCommandsNeedTheStatusFileAndTheEditingOnesMakeIt) {
  // A copy of the settings: a change reaches the schedule when ApplySettings is called with it.
  TScheduleSettings settings = Schedule().Settings();
  settings.SetInjuryRules(0);
  Schedule().ApplySettings(settings);
  ASSERT_EQ(Schedule().StatusFileObject(), nullptr);
  EXPECT_FALSE(Enabled(cm_InitialPlayerStatus)) << "no injury and fatigue rules";
  EXPECT_FALSE(Enabled(cm_CurrentPlayerStatus));
  EXPECT_FALSE(Enabled(cm_TeamStatus));

  settings.SetInjuryRules(3);
  Schedule().ApplySettings(settings);
  // Cleared explicitly, so the next checks start without a status file object whatever applying
  // the rules did.
  Schedule().SetStatusFileObject(nullptr);
  // Has to come before the question about cm_InitialPlayerStatus, because that question creates
  // the status file object, and with it cm_TeamStatus becomes enabled.
  EXPECT_FALSE(Enabled(cm_TeamStatus)) << "no status file";
  EXPECT_TRUE(Enabled(cm_InitialPlayerStatus));
  EXPECT_NE(Schedule().StatusFileObject(), nullptr) << "asking made it";
  EXPECT_TRUE(Enabled(cm_CurrentPlayerStatus));
  std::string text;
  int check = 0;
  bool wanted = false;
  EXPECT_TRUE(LeagueMenuState(cm_TeamStatus, Context(), text, check, wanted));
  EXPECT_EQ(text, "&Team Status\t" + Org()->TeamById(game_.homeId)->NameString(4));

  // The status file object exists by now, so it is the protection that disables both commands.
  Org()->SetFlags(ofProtected);
  EXPECT_FALSE(Enabled(cm_TeamStatus));
  EXPECT_FALSE(Enabled(cm_InitialPlayerStatus));
}

// The number selects the level: 1 the organization, 2 the team's league, 3 its division. Without a
// team level 1 still has its node, the other two give null.
TEST_F(LeagueMenuStateTest, RulesCommandsTakeTheOrganizationOrTheSelectedTeamsNodes) {
  TTeam* team = Org()->TeamById(game_.homeId);
  ASSERT_NE(team, nullptr);
  EXPECT_EQ(RulesNode(Org(), team, 1), Org());
  EXPECT_EQ(RulesNode(Org(), team, 2), team->League());
  EXPECT_EQ(RulesNode(Org(), team, 3), team->Division());
  EXPECT_EQ(RulesNode(Org(), nullptr, 1), Org());
  EXPECT_EQ(RulesNode(Org(), nullptr, 2), nullptr);
  EXPECT_EQ(RulesNode(Org(), nullptr, 3), nullptr);
}

// The selected game made a doubleheader: which of its games the game
// commands and the boxscore command take as they are played.
TEST_F(LeagueMenuStateTest, GameCommandsAskWhichGameOfADoubleheader) {
  // Both functions answer with a number: 1 or 2 is that game of the day, 0 means that the user has
  // to choose between two, and -1 means that there is none.
  EXPECT_EQ(GameOfSelectedCell(calendar_), 1) << "one game";
  EXPECT_EQ(BoxscoreOfSelectedCell(calendar_), -1) << "not played";

  // The single game goes first, so that the same two teams can get a doubleheader on that day.
  Schedule().DeleteGame(game_.homeId, game_.day);
  Select(game_.homeId, game_.day);
  EXPECT_EQ(GameOfSelectedCell(calendar_), -1) << "no game";
  ASSERT_TRUE(Schedule().AddGame(game_.day, game_.homeId, game_.visitorId, gkDoubleheader));
  EXPECT_EQ(GameOfSelectedCell(calendar_), 0) << "the first game open: ask";

  // With the wide masks the played games are listed too. A doubleheader comes as two items, and
  // the other games of the day are dropped by comparing the home team.
  const std::unique_ptr<TGameList> games = Schedule().GamesOfDay(game_.day, 0xFF, 0xFF);
  std::vector<TGameListItem> pair;
  for (int i = 0; i < games->Count(); ++i)
    if (games->At(i)->homeId == game_.homeId) pair.push_back(*games->At(i));
  ASSERT_EQ(pair.size(), 2u);
  moxal::TPlayedGame played;
  // The order of the pair in the list is not assumed: the item whose gameOfDay is 1 is played now,
  // the one with 2 further down.
  ASSERT_NO_FATAL_FAILURE(PlayAndKeep(pair[0].gameOfDay == 1 ? pair[0] : pair[1], 7, played));
  EXPECT_EQ(GameOfSelectedCell(calendar_), 2) << "the first game played";
  // One boxscore exists, so there is nothing to choose; after the second game the answer turns to
  // 0.
  EXPECT_EQ(BoxscoreOfSelectedCell(calendar_), 1);
  Select(game_.visitorId, game_.day);
  EXPECT_EQ(GameOfSelectedCell(calendar_), 2) << "from the visitor's row too";
  EXPECT_EQ(BoxscoreOfSelectedCell(calendar_), 1);
  ASSERT_NO_FATAL_FAILURE(PlayAndKeep(pair[0].gameOfDay == 2 ? pair[0] : pair[1], 8, played));
  EXPECT_EQ(BoxscoreOfSelectedCell(calendar_), 0) << "both played: ask";
}

}  // namespace
}  // namespace kt
