// The main window's own rules on the sample season, whose teams are all
// played by hand: the status panel's notice, when a stop asked of the game
// program is over, when the game program has stopped answering, what a
// newly shown schedule shows first, what a double-click on the calendar
// means, the steps of playing without a user, Next Incomplete Day.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/organization.h"
#include "league/model/game_serving.h"
#include "league/model/league_commands.h"
#include "league/model/main_window_rules.h"
#include "season/game.h"
#include "season/schedule.h"
#include "season/schedule_game_list.h"
#include "tests/league/model/sample_league.h"

namespace kt {
namespace {

// Checks decision functions that take plain state and return an answer, mostly by walking tables
// of named cases in which neighbouring rows differ in one input. Tests that need a real
// organization and schedule derive from this fixture; the others build their state by hand.
// Fixture tests write game statuses straight into the organization's schedule, so the order of
// steps inside such a test matters. The last one runs through a TGameServing object and moves the
// schedule's current day.
class MainWindowRulesTest : public test::SampleLeagueTest {
 protected:
  // A fatal assertion in the base SetUp only returns from that function, so without the check this
  // one would go on to use an organization that may not have loaded.
  void SetUp() override {
    SampleLeagueTest::SetUp();
    if (HasFatalFailure()) return;
    // The sample comes protected; the window's own organizations do not.
    Org()->ClearFlags(ofProtected);
  }
  // Returns a reference to the organization's own schedule, so a status set through it is what the
  // tested functions then read. The pointer is dereferenced unchecked and relies on SetUp having
  // succeeded.
  TSchedule& Schedule() { return *Org()->Schedule(); }
};

TEST_F(MainWindowRulesTest, PanelNoticeTakesStopThenNoticeThenManualNote) {
  // The expected note is asked of the same function the panel rules use, not spelled out here. It
  // must not be empty, or the last two rows could not tell a shown note from a missing one.
  const std::string manual = ManualGamesOnlyNote(Org(), &Schedule(), false);
  ASSERT_FALSE(manual.empty()) << "the sample's day has only manual games";
  struct Case {
    const char* name;
    const char* stopReason;
    const char* notice;
    int conversations;
    std::string expected;
  };
  // Each row removes the winner of the row before or adds a rival. With both a stop reason and
  // "busy" set, the panel reads "Stopped: not saved", so the reason is turned into a short text
  // and not shown as it stands. One open conversation is enough to drop the manual note.
  const Case cases[] = {
      {"stopped over a notice", "a final could not be kept", "busy", 0, "Stopped: not saved"},
      {"stopped over the manual note", "a final could not be kept", "", 0, "Stopped: not saved"},
      {"notice over the manual note", "", "busy", 0, "busy"},
      {"the manual note alone", "", "", 0, manual},
      {"no manual note while serving", "", "", 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TPanelState state;
    state.org = Org();
    state.schedule = &Schedule();
    state.conversations = c.conversations;
    // These values stay the same in every row, to show that they reach the status unchanged
    // whichever notice wins.
    state.unscheduled = 3;
    state.shutdownMode = smEndOfDay;
    state.gameProgram = "MOXAL ended";
    state.stopReason = c.stopReason;
    state.notice = c.notice;
    const TCalendarStatus status = PanelStatus(state);
    EXPECT_EQ(status.notice, c.expected);
    EXPECT_EQ(status.conversations, c.conversations);
    EXPECT_EQ(status.unscheduled, 3);
    EXPECT_EQ(status.shutdownMode, smEndOfDay);
    EXPECT_EQ(status.gameProgram, "MOXAL ended");
  }
}

// An empty initializer leaves every field at its default, and the notice must then come out empty.
TEST(PanelStatusTest, NoOrganizationHasNoManualNote) {
  EXPECT_EQ(PanelStatus({}).notice, "");
}

TEST(ShutdownModeTest, DropsOnlyOnceNothingIsServedOrRunning) {
  struct Case {
    const char* name;
    // In order: the mode asked for, a final that could not be kept, playing without a user, still
    // serving, and the number of programs running.
    TShutdownState state;
    bool atCommand;
    bool drops;
  };
  // Being at a command overrides only the running count: the two rows with one program running
  // differ in nothing else, and the answer turns from false to true. The last three rows are at a
  // command too, yet the mode stays, because each has another reason to hold it.
  const Case cases[] = {
      {"no stop asked", {smNone, false, false, false, 0}, true, false},
      {"end of game, all gone", {smEndOfGames, false, false, false, 0}, false, true},
      {"end of day, all gone", {smEndOfDay, false, false, false, 0}, false, true},
      {"a program still running", {smEndOfDay, false, false, false, 1}, false, false},
      {"a program still running, at a command", {smEndOfDay, false, false, false, 1}, true, true},
      {"still served", {smEndOfGames, false, false, true, 0}, true, false},
      {"a final could not be kept", {smEndOfGames, true, false, false, 0}, true, false},
      {"playing without a user", {smEndOfGames, false, true, false, 0}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DropsShutdownMode(c.state, c.atCommand), c.drops);
  }
}

TEST(SilenceTest, SixtySecondsOfSilenceWithoutAManualGame) {
  using std::chrono::milliseconds;
  using std::chrono::seconds;
  // The implicit conversion compiles only if it loses nothing, so a limit declared in a unit finer
  // than milliseconds would be caught here at compile time.
  const milliseconds limit = kSilenceLimit;
  EXPECT_EQ(limit, seconds(60));
  struct Case {
    const char* name;
    bool serving;
    std::chrono::steady_clock::duration silent;
    bool manual;
    bool notAnswering;
  };
  // The comparison is strict: 60000 ms of silence still counts as answering, 60001 ms does not. A
  // manual game or nothing being served outweighs even 600 seconds.
  const Case cases[] = {
      {"silent past the limit", true, seconds(61), false, true},
      {"silent just past the limit", true, milliseconds(60001), false, true},
      {"silent for exactly the limit", true, seconds(60), false, false},
      {"heard lately", true, seconds(5), false, false},
      {"a manual game is played at a person's pace", true, seconds(600), true, false},
      {"nothing served", false, seconds(600), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SilenceMeansNotAnswering(c.serving, c.silent, limit, c.manual), c.notAnswering);
  }
}

TEST_F(MainWindowRulesTest, ManualGameClaimedByTheGamesPlayMode) {
  const TGameListItem& manual = FirstGame();
  // Play mode 1 is what marks the claimed game as manual, so the rest of the test means nothing
  // unless the sample's first game has it.
  ASSERT_EQ(Schedule().PlayMode(manual.homeId, manual.day, manual.gameOfDay), 1);
  // A day the team has no game: no play mode.
  TGameListItem none = manual;
  // Walks forward from day 0 to the first day on which the home team has no game 1. The bound of
  // 1000 keeps the search finite, and the assertion after it confirms that such a day was found.
  none.day = 0;
  for (; none.day < 1000 && Schedule().PlayMode(none.homeId, none.day, 1) != 0; ++none.day) {
  }
  ASSERT_EQ(Schedule().PlayMode(none.homeId, none.day, 1), 0);
  // The copy still carries the first game's number, so it is set to the game number the search
  // probed.
  none.gameOfDay = 1;
  EXPECT_TRUE(ManualGameClaimed(&Schedule(), {&manual}));
  // Null entries and games without a play mode are passed over and do not end the search, as the
  // manual game is found in last place.
  EXPECT_TRUE(ManualGameClaimed(&Schedule(), {nullptr, &none, &manual}));
  EXPECT_FALSE(ManualGameClaimed(&Schedule(), {nullptr, &none}));
  EXPECT_FALSE(ManualGameClaimed(&Schedule(), {}));
  EXPECT_FALSE(ManualGameClaimed(nullptr, {&manual}));
}

// Kind 1 is a conversation's end and kind 0 its beginning. Only an end, with a claim, on a game
// whose status is in progress counts as not answering.
TEST_F(MainWindowRulesTest, AConversationEndingMidGameMeansNotAnswering) {
  const TGameListItem& g = FirstGame();
  struct Case {
    const char* name;
    int kind;
    std::uint8_t status;
    bool withClaim;
    bool notAnswering;
  };
  const Case cases[] = {
      {"ended in the middle of a game", 1, gsInProgress, true, true},
      {"ended before the game began", 1, gsUnplayed, true, false},
      {"ended after the final", 1, gsRegulation, true, false},
      {"ended without a claim", 1, gsInProgress, false, false},
      {"began", 0, gsInProgress, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row writes its own status before the call, so no row depends on what an earlier one
    // left in the shared schedule.
    Schedule().SetGameStatus(g.homeId, g.day, g.gameOfDay, c.status);
    EXPECT_EQ(EndMeansNotAnswering(c.kind, c.withClaim ? &g : nullptr, &Schedule()), c.notAnswering);
  }
  // The last row left the game in progress, and kind 1 with a claim would otherwise give true, so
  // the missing schedule alone makes this false.
  EXPECT_FALSE(EndMeansNotAnswering(1, &g, nullptr));
}

TEST(CalendarStartTest, TheDayBeforeTheCurrentOneFirstAndWaitingBoxscoresShown) {
  struct Case {
    int currentDay, unscheduled;
    int firstDay, selectedDay;
    bool showUnscheduled;
  };
  // The first day shown is the current day less one, but not below 0: day 57 gives 56, while days
  // 0 and 1 both give 0. The selected day is the current day itself, and a single waiting boxscore
  // is enough to show the unscheduled ones.
  const Case cases[] = {
      {0, 0, 0, 0, false}, {1, 0, 0, 1, false},   {2, 0, 1, 2, false},
      {57, 1, 56, 57, true}, {999, 12, 998, 999, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("day " + std::to_string(c.currentDay) + ", " + std::to_string(c.unscheduled) + " waiting");
    const TCalendarStart start = CalendarStart(c.currentDay, c.unscheduled);
    EXPECT_EQ(start.firstDay, c.firstDay);
    EXPECT_EQ(start.selectedDay, c.selectedDay);
    EXPECT_EQ(start.showUnscheduled, c.showUnscheduled);
  }
}

TEST(DoubleClickTest, ACellAddsGamesAndTheTeamColumnOpensTheTeamsLineups) {
  struct Case {
    const char* name;
    int area;
    bool addGamesEnabled;
    int command;
    bool selectRow, armButtonUp;
  };
  // Area 1 is a calendar cell, 2 the team column and 0 neither; command 0 means no command. Add
  // Games matters only for a cell: when it is off, no command is given and armButtonUp is set
  // instead. The team column gives the same answer either way.
  const Case cases[] = {
      {"a cell, Add Games on", 1, true, cm_AddGames, false, false},
      {"a cell, Add Games off", 1, false, 0, false, true},
      {"the team column", 2, false, cm_TeamLineups, true, false},
      {"the team column, Add Games on", 2, true, cm_TeamLineups, true, false},
      {"nothing", 0, true, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TDoubleClickAction action = DoubleClickAction(c.area, c.addGamesEnabled);
    EXPECT_EQ(action.command, c.command);
    EXPECT_EQ(action.selectRow, c.selectRow);
    EXPECT_EQ(action.armButtonUp, c.armButtonUp);
  }
}

// Days are done once the current day less the start day reaches the days asked for. With two days
// from day 10, day 11 is too early, and days 12 and 13 are done. The manual row is two days on
// with one asked for and still does not count as done.
TEST(AutoPlayTest, StopsOnceTheDaysArePlayedAndEndsWithTheGameProgram) {
  struct Case {
    const char* name;
    TAutoPlayState state;
    // The question whether anything is left is raised only for a game that is not manual, with the
    // days not done, no claim and no stop reason yet. The end needs both serving over and no
    // program running; either one alone leaves it false.
    bool daysDone, askNothingToPlay, end;
  };
  // days, manual, start day, current day, stop reason set, claim, serving, running
  const Case cases[] = {
      {"playing the first day", {2, false, 10, 10, false, true, true, 1}, false, false, false},
      {"one day of two played", {2, false, 10, 11, false, true, true, 1}, false, false, false},
      {"both days played", {2, false, 10, 12, false, true, true, 1}, true, false, false},
      {"past the days", {2, false, 10, 13, false, false, false, 0}, true, false, true},
      {"nothing claimed: is anything left?", {2, false, 10, 11, false, false, true, 1}, false, true, false},
      {"nothing claimed, reason known", {2, false, 10, 11, true, false, true, 1}, false, false, false},
      {"a manual game never counts days", {1, true, 10, 12, false, false, true, 1}, false, false, false},
      {"the manual game's program gone", {1, true, 10, 10, false, false, false, 0}, false, false, true},
      {"served no more, program still running", {2, false, 10, 11, false, false, false, 1}, false, true, false},
      {"program gone, conversation open", {2, false, 10, 11, false, true, true, 0}, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TAutoPlayStep step = CheckAutoPlay(c.state);
    EXPECT_EQ(step.daysDone, c.daysDone);
    EXPECT_EQ(step.askNothingToPlay, c.askNothingToPlay);
    EXPECT_EQ(step.end, c.end);
  }
}

// Any one of the three causes is enough: three finals do not make up for a failed program or
// stopped serving. A single final with neither is a success.
TEST(AutoPlayTest, FailsWithoutFinalsOrWithAnAbnormalEndOrAStop) {
  struct Case {
    int finals;
    bool programFailed, servingStopped, failed;
  };
  const Case cases[] = {{3, false, false, false}, {0, false, false, true}, {3, true, false, true},
                        {3, false, true, true},   {1, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.finals) + " finals");
    EXPECT_EQ(AutoPlayFailed(c.finals, c.programFailed, c.servingStopped), c.failed);
  }
}

// A minimal view that lets TGameServing run without a window: it offers the organization, no
// preference rules and no shutdown mode. The organization pointer is borrowed, and the test sets
// it before the serving object is built.
class DayView : public TGameServerView {
 public:
  TOrganization* ShownOrganization() override { return org; }
  const TRules* PreferenceRules() override { return nullptr; }
  int ShutdownMode() override { return smNone; }
  TOrganization* org = nullptr;
};

TEST_F(MainWindowRulesTest, NextIncompleteDayMovesOnlyPastCompleteDays) {
  // Declared before the serving object that is built on it, so it is destroyed after it.
  DayView view;
  view.org = Org();
  TGameServing serving(view);
  const int day = Schedule().CurrentDay();
  EXPECT_EQ(AdvanceToIncompleteDay(serving), 0) << "the day has open games";
  EXPECT_EQ(Schedule().CurrentDay(), day);
  // One final, the rest rained out: the day is complete.
  const std::unique_ptr<TGameList> games = Schedule().GamesOfDay(day, 1u << gsUnplayed, 0xFF);
  // At least two games are needed, so that the day ends up with both a final and a rainout.
  ASSERT_GT(games->Count(), 1);
  moxal::TPlayedGame played;
  // A fatal failure inside the helper returns only from the helper; this wrapper stops the test as
  // well, before it goes on with a game that was not kept.
  ASSERT_NO_FATAL_FAILURE(PlayAndKeep(*games->At(0), 7, played));
  // Starts at 1 because game 0 has just been given its final.
  for (int i = 1; i < games->Count(); ++i)
    Schedule().SetGameStatus(games->At(i)->homeId, day, games->At(i)->gameOfDay, gsRainOut);
  ASSERT_TRUE(Schedule().DayComplete());
  // The return value is the number of days moved. The next open day need not be the very next one,
  // so the test asks for at least one day and compares the count with the change in the current
  // day.
  const int moved = AdvanceToIncompleteDay(serving);
  EXPECT_GE(moved, 1);
  EXPECT_EQ(Schedule().CurrentDay(), day + moved);
  EXPECT_FALSE(Schedule().DayComplete()) << "stops on a day with open games";
  EXPECT_EQ(AdvanceToIncompleteDay(serving), 0);
}

}  // namespace
}  // namespace kt
