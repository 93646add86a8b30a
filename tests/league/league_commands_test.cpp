// The main window's commands through their ids on the real window offscreen:
// the enabling table (ready, protected, active conversations), the dialogs
// each command runs, unscheduled games from a poked boxscore to the
// schedule, and closing with a conversation on the "System" topic.

#include "league/league_main_window.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/ini_settings.h"
#include "data/organization.h"
#include "data/team.h"
#include "league/league_app.h"
#include "league/model/unscheduled_games.h"
#include "platform/message_box.h"
#include "platform/qt/accel_table.h"
#include "platform/qt/control.h"
#include "platform/stream.h"
#include "season/boxscore_files.h"
#include "season/game.h"
#include "season/schedule.h"
#include "season/schedule_game_list.h"
#include "tests/league/league_pictures.h"
#include "tests/league/league_window_test.h"
#include "tests/support/dde_dir_test.h"
#include "tests/support/qt_test_util.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

// Answers each modal dialog: its caption is kept, then it gets the command
// `result` (0 rejects); a dialog still up on the next tick is rejected.
class DialogAnswer {
 public:
  // The object must exist before the command is sent: a modal dialog runs its own event loop
  // inside SendCommand, and the timer's ticks reach it there. The connection belongs to timer_, so
  // the answering ends with the object's scope.
  explicit DialogAnswer(int result = 0) {
    QObject::connect(&timer_, &QTimer::timeout, [this, result] {
      // The cast gives null when no modal widget is up or when it is not a QDialog; such a tick
      // does nothing and the next one looks again.
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      // The same pointer on a second tick means the answer did not close the dialog, for instance
      // because its data was refused. Rejecting it keeps the test from hanging in the dialog's
      // loop, and its caption is not counted twice.
      if (dialog == last_) {
        dialog->reject();
        return;
      }
      last_ = dialog;
      captions.push_back(dialog->windowTitle().toStdString());
      // A dialog without a TWindow behind it has nothing to receive the command, so it is rejected
      // even when `result` is not 0.
      TWindow* window = TWindow::FromWidget(dialog);
      if (result == 0 || !window)
        dialog->reject();
      else
        window->SendCommand(result);
    });
    timer_.start(20);
  }
  // One entry for each dialog seen, in order of appearance, so the size tells how many dialogs a
  // command ran.
  std::vector<std::string> captions;

 private:
  QTimer timer_;
  // Used for comparison and never dereferenced, since the dialog may be destroyed by the next
  // tick.
  QDialog* last_ = nullptr;
};

// The helpers work on window_, so a test calls Open() first. For unscheduled games the order is
// SelectFirstGame, PokeBoxscore with the game it returned, then SelectUnscheduledGame once the
// panes are shown.
class LeagueCommandsTest : public test::LeagueWindowTest {
 protected:
  // With tracking off, a command that would open the game popup returns at once, and the test
  // sends the popup's choice itself. TearDown turns tracking on again so that the setting does not
  // leak into later tests.
  void SetUp() override {
    LeagueWindowTest::SetUp();
    SetGamePopupTracking(false);
  }
  void TearDown() override {
    LeagueWindowTest::TearDown();
    SetGamePopupTracking(true);
  }
  // Dereferences without a check, so it is for tests whose organization has a schedule; the test
  // without one asks window_->Schedule() directly.
  TSchedule& Schedule() { return *window_->Schedule(); }
  // The first unplayed game of the current day, with the calendar's
  // selection on its home team.
  TGameListItem SelectFirstGame() {
    // The third argument is a mask with one bit per status, here the bit of gsUnplayed alone. The
    // current day must have at least one unplayed game, because At(0) is read next. The item is
    // copied, so it stays valid when a later call replaces games_.
    games_ = Schedule().GamesOfDay(Schedule().CurrentDay(), 1u << gsUnplayed, 0xFF);
    const TGameListItem g = *games_->At(0);
    // The cell is set directly in the calendar's fields, without a mouse event; the commands then
    // act on this row and day.
    window_->Calendar().selectedRow = window_->Calendar().RowOfTeam(g.homeId);
    window_->Calendar().selectedDay = g.day;
    return g;
  }
  // The game program sends the game's final result outside the schedule.
  void PokeBoxscore(const TGameListItem& g) {
    const std::string box = test::FinalScoreHex(*window_->Organization(), g);
    // An ASSERT in a helper leaves the helper and not the test, which is why the callers wrap this
    // call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(client_.Start({"connect KTPennwick UnscheduledGame", "poke PkBoxscore " + box}, ddeDir().string()));
    client_.Finish();
    test::ProcessEvents();
  }
  // Picks the only line of "Games" as a user would.
  void SelectUnscheduledGame() {
    TListBox* games = window_->Pane(1);
    ASSERT_EQ(games->GetCount(), 1);
    // Setting a selection from code does not notify the parent, as in Win32, so the LBN_SELCHANGE
    // that a click would cause is sent by hand on the next line.
    games->SetSel(0, true);
    window_->SendMessage(WM_COMMAND, MakeWParam(games->Attr.id, LBN_SELCHANGE), ToLParam(games));
  }
  // Returns wins plus losses, so a final game raises it by exactly one whichever team won, and the
  // tests need not know the score's winner.
  int Wins(std::int16_t teamId) {
    std::uint16_t w = 0, l = 0;
    window_->Organization()->TeamById(teamId)->WonLost(w, l);
    return w + l;
  }

  std::unique_ptr<TGameList> games_;
};

// Commands on the selected cell (a home team's unplayed game of the current
// day) in three states of the window.
struct EnablingCase {
  // Becomes part of the test's name, so it must be unique and hold just letters, digits or
  // underscores.
  const char* name;
  bool protect;
  bool active;
  // Ids missing from both lists of a case are not checked in that state; 130, for example, is
  // checked in "active" alone.
  std::vector<int> enabled;
  std::vector<int> disabled;
};

// Reading one id across the rows shows the rule it follows: 321 is on when ready and off when
// protected or active, while 121 is off when ready and on when active. In "ready" 501, 502, 503
// and 511 are off with no unscheduled game selected; later tests see them on after a selection.
const EnablingCase kEnabling[] = {
    {"ready", false, false, {101, 301, 302, 321, 331, 332, 200, 230, 401, 402, 305, 311, 312, 701, 999},
     {102, 120, 121, 122, 325, 326, 303, 501, 502, 503, 511}},
    {"protected", true, false, {101, 305, 311, 701, 900},
     {110, 111, 301, 302, 321, 325, 331, 332, 200, 230, 401, 402, 601, 602, 304, 312}},
    {"active", false, true, {110, 120, 121, 122, 305, 701},
     {101, 130, 102, 301, 302, 321, 331, 332, 200, 230, 401, 402, 501, 503, 511}},
};

class LeagueCommandsEnabling : public LeagueCommandsTest,
                               public ::testing::WithParamInterface<EnablingCase> {};

TEST_P(LeagueCommandsEnabling, FollowsTheTable) {
  const EnablingCase& c = GetParam();
  Open();
  ASSERT_NE(window_->Schedule(), nullptr);
  SelectFirstGame();
  if (c.protect) window_->Organization()->SetFlags(ofProtected);
  if (c.active) {
    // "hold" keeps the conversation open while the ids are checked; without it the client could be
    // gone before the loops run.
    ASSERT_TRUE(client_.Start({"connect KTPennwick Games", "hold"}, ddeDir().string()));
    ASSERT_TRUE(client_.WaitForAnswers(1));
    ASSERT_EQ(window_->ConversationCount(), 1);
  }
  // EXPECT with the id in the message lets one run report every wrong id instead of stopping at
  // the first.
  for (int id : c.enabled) EXPECT_TRUE(Enabled(id)) << id;
  for (int id : c.disabled) EXPECT_FALSE(Enabled(id)) << id;
}

// The generator puts the case's name in place of its index, giving for example
// States/LeagueCommandsEnabling.FollowsTheTable/ready.
INSTANTIATE_TEST_SUITE_P(States, LeagueCommandsEnabling, ::testing::ValuesIn(kEnabling),
                         [](const ::testing::TestParamInfo<EnablingCase>& info) { return info.param.name; });

TEST_F(LeagueCommandsTest, EachEditingCommandRunsItsDialog) {
  Open();
  SelectFirstGame();
  ClearMessageBoxes();
  for (int id : {301, 302, 200, 210, 220, 230, 402, 701}) {
    if (!Enabled(id)) continue;  // a league without divisions has no 220
    // A new object for each id starts with no captions, so exactly one dialog is counted per
    // command; the default result rejects it.
    DialogAnswer answer;
    window_->SendCommand(id);
    test::ProcessEvents();
    EXPECT_EQ(answer.captions.size(), 1u) << id;
  }
  for (const auto& m : ShownMessages()) EXPECT_EQ(m.text.find("not available"), std::string::npos) << m.text;
  EXPECT_FALSE(window_->Organization()->DataDisk()->IsChanged()) << "Cancel changes nothing";
}

TEST_F(LeagueCommandsTest, DeleteGameAsksThenRemovesItForBothTeams) {
  Open();
  const TGameListItem g = SelectFirstGame();
  ClearMessageBoxes();
  // The answer is set before the command because the question is asked inside SendCommand. The No
  // round must leave the game unplayed, and the Yes round is checked through the visitor although
  // the home team's cell was selected.
  SetNextAnswer(idNo);
  window_->SendCommand(321);
  EXPECT_EQ(Schedule().GameStatus(g.homeId, g.day, 1), gsUnplayed);
  SetNextAnswer(idYes);
  window_->SendCommand(321);
  ASSERT_EQ(ShownMessages().size(), 2u);
  EXPECT_EQ(ShownMessages()[0].text, "Do you wish to delete this game?");
  EXPECT_EQ(Schedule().GameStatus(g.visitorId, g.day, 1), gsNone);
}

TEST_F(LeagueCommandsTest, LineupsForGameDropClearsAndOkSetsTheOverride) {
  Open();
  const TGameListItem g = SelectFirstGame();
  {
    // The braces end this object before the second dialog opens; otherwise its timer would still
    // run and could answer that dialog with OK too.
    DialogAnswer ok(idOk);
    window_->SendCommand(402);
  }
  const TTeamSchedule* ts = Schedule().FindTeamSchedule(g.homeId);
  ASSERT_NE(ts, nullptr);
  EXPECT_NE(ts->LineupOverride(g.day, 1), nullptr) << "OK keeps the game's lineup";
  {
    // 3 is the dialog's own Drop command, sent the same way as idOk.
    DialogAnswer drop(3);
    window_->SendCommand(402);
  }
  EXPECT_EQ(ts->LineupOverride(g.day, 1), nullptr) << "Drop removes it";
}

TEST_F(LeagueCommandsTest, SystemConversationWithoutScheduleDoesNotKeepTheProgramOpen) {
  // Must come before Open, which reads the setting; the check after it makes sure that the window
  // really has no schedule.
  ASSERT_TRUE(WriteIniString(ini::kCommon, ini::kDefaultDataDisk, ""));
  Open();
  ASSERT_EQ(window_->Schedule(), nullptr);
  ASSERT_TRUE(client_.Start({"connect KTPennwick System", "hold"}, ddeDir().string()));
  ASSERT_TRUE(client_.WaitForAnswers(1));
  ASSERT_EQ(window_->ConversationCount(), 1);
  ClearMessageBoxes();
  // The held conversation is still counted here, yet closing is allowed and no question is shown.
  EXPECT_TRUE(window_->CanClose());
  EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(LeagueCommandsTest, UnscheduledBoxscoreIsAssignedToItsGameAndAppliedOnce) {
  Open();
  const TGameListItem g = SelectFirstGame();
  ASSERT_NO_FATAL_FAILURE(PokeBoxscore(g));
  ASSERT_EQ(Schedule().Unscheduled().BoxscoreCount(), 1);
  if (!Enabled(312) || !window_->UnscheduledShown()) window_->SendCommand(312);
  ASSERT_TRUE(window_->UnscheduledShown());
  ASSERT_NO_FATAL_FAILURE(SelectUnscheduledGame());
  // 502 works on the calendar's cell as well as on the selected line, so the home team's cell is
  // chosen again after the selection in the list.
  SelectFirstGame();
  EXPECT_TRUE(Enabled(511));
  EXPECT_TRUE(Enabled(503));
  ASSERT_TRUE(Enabled(502)) << "the selected cell hosts the game's teams";

  // Taken before the assignment as the base for both later checks: with 3 here, the count must be
  // 4 after 502 and still 4 after 325.
  const int before = Wins(g.homeId);
  {
    DialogAnswer ok(idOk);
    window_->SendCommand(502);
    ASSERT_EQ(ok.captions.size(), 1u);
    EXPECT_EQ(ok.captions[0], "Confirm Schedule Games");
  }
  EXPECT_TRUE(IsFinalStatus(Schedule().GameStatus(g.homeId, g.day, 1)));
  EXPECT_TRUE(Schedule().HasBoxscore(g.homeId, g.day, 1));
  EXPECT_EQ(Schedule().Unscheduled().BoxscoreCount(), 0);
  EXPECT_EQ(window_->Pane(1)->GetCount(), 0);
  EXPECT_EQ(Wins(g.homeId), before + 1) << "applied on the current day";
  EXPECT_FALSE(window_->Organization()->DataDisk()->IsChanged()) << "saved";

  // Moving on does not apply it again.
  const std::unique_ptr<TGameList> rest = Schedule().GamesOfDay(g.day, 1u << gsUnplayed, 0xFF);
  // The day's other unplayed games are rained out so that none of them holds up the move to the
  // next day by 325. The assigned game is final by now and so is not in this list.
  for (int i = 0; i < rest->Count(); ++i)
    Schedule().SetGameStatus(rest->At(i)->homeId, g.day, rest->At(i)->gameOfDay, gsRainOut);
  window_->SendCommand(325);
  EXPECT_EQ(Wins(g.homeId), before + 1);
}

TEST_F(LeagueCommandsTest, AssigningChecksStatusAndTeamsBeforeChangingAnything) {
  Open();
  const TGameListItem g = SelectFirstGame();
  ASSERT_NO_FATAL_FAILURE(PokeBoxscore(g));
  const TBoxscoreList list = Schedule().Unscheduled().UnscheduledBoxscores();
  ASSERT_EQ(list.Count(), 1);
  TBoxscoreEntry entry = list.At(0);

  // Each case spoils one thing in a fresh copy of the entry. The last has no change: its entry is
  // right and the game number is wrong, 2 where the day has a single game.
  struct Case {
    const char* name;
    std::function<void(TBoxscoreEntry&)> change;
  } cases[] = {
      {"teams swapped", [](TBoxscoreEntry& e) { std::swap(e.homeId, e.visitorId); }},
      {"unknown team", [](TBoxscoreEntry& e) { e.visitorId = 0; }},
      {"not final", [](TBoxscoreEntry& e) { e.result.SetStatus(gsInProgress); }},
      {"game 2 of a single game", nullptr},
  };
  for (const Case& c : cases) {
    TBoxscoreEntry e = entry;
    if (c.change) c.change(e);
    std::string error;
    EXPECT_FALSE(AssignUnscheduledGame(Schedule(), e, g.day, c.change ? 1 : 2, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    // A refusal leaves the status and the unscheduled count as they were, so every case starts
    // from the same state and the order of the cases does not matter.
    EXPECT_EQ(Schedule().GameStatus(g.homeId, g.day, 1), gsUnplayed) << c.name;
    EXPECT_EQ(Schedule().Unscheduled().BoxscoreCount(), 1) << c.name;
  }
  // A game played already is not overwritten.
  Schedule().SetGameStatus(g.homeId, g.day, 1, gsRegulation);
  std::string error;
  EXPECT_FALSE(AssignUnscheduledGame(Schedule(), entry, g.day, 1, error));
  EXPECT_EQ(Schedule().GameStatus(g.homeId, g.day, 1), gsRegulation);
  EXPECT_TRUE(fs::exists(entry.fileName));
}

TEST_F(LeagueCommandsTest, DeleteUnscheduledGamesAsksFirst) {
  Open();
  const TGameListItem g = SelectFirstGame();
  ASSERT_NO_FATAL_FAILURE(PokeBoxscore(g));
  // Sent while the panes are hidden, since SelectUnscheduledGame needs the game listed in pane 1.
  // Selecting it there then fills pane 2 with dates.
  if (!window_->UnscheduledShown()) window_->SendCommand(312);
  ASSERT_NO_FATAL_FAILURE(SelectUnscheduledGame());
  EXPECT_GT(window_->Pane(2)->GetCount(), 0) << "dates available for the game's teams";
  ClearMessageBoxes();
  SetNextAnswer(idNo);
  window_->SendCommand(503);
  EXPECT_EQ(Schedule().Unscheduled().BoxscoreCount(), 1);
  SetNextAnswer(idYes);
  window_->SendCommand(503);
  ASSERT_EQ(ShownMessages().size(), 2u);
  EXPECT_EQ(ShownMessages()[0].text,
            "The selected unscheduled games will be deleted.  All data will be lost !.\rDo you wish them deleted?");
  EXPECT_EQ(Schedule().Unscheduled().BoxscoreCount(), 0);
  EXPECT_EQ(window_->Pane(1)->GetCount(), 0);
}

TEST_F(LeagueCommandsTest, AddUnscheduledGamesPutsTheGameOnAFreeDay) {
  Open();
  const TGameListItem g = SelectFirstGame();
  ASSERT_NO_FATAL_FAILURE(PokeBoxscore(g));
  // Both teams become free on the current day.
  Schedule().DeleteGame(g.homeId, g.day);
  if (!window_->UnscheduledShown()) window_->SendCommand(312);
  ASSERT_NO_FATAL_FAILURE(SelectUnscheduledGame());
  TListBox* dates = window_->Pane(2);
  ASSERT_GT(dates->GetCount(), 1);
  EXPECT_EQ(dates->GetString(0), "    1  Apr. 4,1994") << "ranges in day order, from the current day";
  EXPECT_NE(dates->GetString(dates->GetCount() - 1).find(" to End of Season"), std::string::npos);
  // As with the games list, the selection needs its notification sent by hand. It moves the
  // calendar to the first day of the range and to the home team's row, so 501 is enabled without
  // another SelectFirstGame.
  dates->SetSelIndex(0);
  window_->SendMessage(WM_COMMAND, MakeWParam(dates->Attr.id, LBN_SELCHANGE), ToLParam(dates));
  EXPECT_EQ(window_->Calendar().selectedDay, g.day) << "the first free day is chosen";
  EXPECT_EQ(window_->Calendar().SelectedTeam()->Id(), g.homeId);
  ASSERT_TRUE(Enabled(501));
  const int before = Wins(g.homeId);
  {
    DialogAnswer ok(idOk);
    window_->SendCommand(501);
    EXPECT_EQ(ok.captions.size(), 1u);
  }
  EXPECT_TRUE(IsFinalStatus(Schedule().GameStatus(g.homeId, g.day, 1)));
  // Asked through the visitor, while the status above is asked through the home team, so both
  // sides of the new game are covered.
  EXPECT_TRUE(Schedule().HasBoxscore(g.visitorId, g.day, 1));
  EXPECT_EQ(Schedule().Unscheduled().BoxscoreCount(), 0);
  EXPECT_EQ(Wins(g.homeId), before + 1);
}

TEST_F(LeagueCommandsTest, RulesForGameOnADoubleheaderAsksWhichGameWhileGameOneIsOpen) {
  Open();
  const TGameListItem g = SelectFirstGame();
  // The single game makes way for a doubleheader of the same teams on the same day, so the
  // selected cell stays right for 230.
  Schedule().DeleteGame(g.homeId, g.day);
  ASSERT_TRUE(Schedule().AddGame(g.day, g.homeId, g.visitorId, gkDoubleheader));
  ASSERT_TRUE(Enabled(230));
  {
    DialogAnswer answer;
    window_->SendCommand(230);  // the popup (not tracked here) waits for 820 or 821
    test::ProcessEvents();
    EXPECT_TRUE(answer.captions.empty());
    // The popup's choice arrives as a command of its own. The dialog runs inside this call, so the
    // caption is already there on the next line.
    window_->SendCommand(821);
    EXPECT_EQ(answer.captions.size(), 1u) << "the rules of game 2";
  }
  // With game 1 played just one open game is left, so the second 230 has nothing to ask and runs
  // the dialog straight away.
  Schedule().SetGameStatus(g.homeId, g.day, 1, gsRegulation);
  ASSERT_TRUE(Enabled(230)) << int(Schedule().GameStatus(g.homeId, g.day, 2));
  {
    DialogAnswer answer;
    window_->SendCommand(230);
    EXPECT_EQ(answer.captions.size(), 1u) << "game 1 is final: game 2 without asking";
  }
}

TEST_F(LeagueCommandsTest, APaneWithTheFocusKeepsTheListKeys) {
  Open();
  if (!window_->UnscheduledShown()) window_->SendCommand(312);
  // The table is fetched anew on each call because the focus may change which one is in force. No
  // table and no match both give 0.
  auto downCommand = [&] {
    const TAccelTable* table = app_->Accelerators();
    return table ? table->Translate(VK_DOWN, false, false, false) : 0;
  };
  EXPECT_NE(downCommand(), 0) << "the calendar moves with Down";
  // The focus messages are sent directly, so the result does not depend on the offscreen platform
  // really moving the focus.
  window_->Pane(1)->SendMessage(WM_SETFOCUS);
  EXPECT_EQ(downCommand(), 0) << "the pane keeps Down";
  window_->Pane(1)->SendMessage(WM_KILLFOCUS);
  EXPECT_NE(downCommand(), 0);
}

// Play Automatic Games needs a game whose teams the computer manages both:
// on a day without one it is off, and the status panel says why.
TEST_F(LeagueCommandsTest, ADayOfManualGamesOnlySaysWhyAutomaticPlayIsOff) {
  Open();
  const std::unique_ptr<TGameList> day = Schedule().GamesOfDay(Schedule().CurrentDay(), 1u << gsUnplayed, 0xFF);
  // The steps below address games 0 and 1, and the last one counts as "every game" just because
  // there are two.
  ASSERT_EQ(day->Count(), 2);
  // Each step plays one more team by hand, the home team of game `manualHome`.
  const struct {
    const char* name;
    int manualHome;  // -1 none
    bool automatic, manual, note;
  } steps[] = {
      {"every team managed by the computer", -1, true, false, false},
      {"one game's team played by hand", 0, true, true, false},
      {"a team of every game played by hand", 1, false, true, true},
  };
  // The steps build on each other. After game 0 gets a manual team, game 1 can still be played
  // automatically, so 110 and 111 are both on; after game 1 gets one too, 110 goes off and the
  // note appears.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.manualHome >= 0) {
      ASSERT_NO_FATAL_FAILURE(test::PlayTeamManually(*window_->Organization(), day->At(step.manualHome)->homeId));
    }
    // Repainting before the lines are read lets the panel take in the team just changed.
    window_->Invalidate();
    test::ProcessEvents();
    EXPECT_EQ(Enabled(110), step.automatic);
    EXPECT_EQ(Enabled(111), step.manual);
    std::string shown;
    for (const std::string& line : window_->StatusPanelLines()) shown += line + " ";
    // A position of 0 demands that the note opens the panel's text, not merely that it occurs.
    // Joining the lines with spaces lets a phrase be found across a line break.
    EXPECT_EQ(shown.find("Manual games only"), step.note ? 0u : std::string::npos) << shown;
    if (step.note) {
      EXPECT_NE(shown.find("computer managers"), std::string::npos) << shown;
      test::SavePicture(*window_, "corva-manual-games-only.png");
    }
  }
  // While a game is played the panel counts it instead.
  ASSERT_TRUE(client_.Start({"connect KTPennwick Games", "hold"}, ddeDir().string()));
  ASSERT_TRUE(client_.WaitForAnswers(1));
  // Both games still have a manual team here, so it is the open conversation that empties the
  // notice.
  EXPECT_EQ(window_->PanelStatus().notice, "");
}

// A stop asked of the game program ends with it: once it has gone, the
// status panel no longer shows the stop, through the commands that follow,
// and still says how the game program ended.
TEST_F(LeagueCommandsTest, AStopAskedGoesFromTheStatusPanelWithTheGameProgram) {
  const struct {
    const char* name;
    int stop;
    const char* stopLine;
    std::function<void(TLeagueMainWindow&)> then;
  } cases[] = {
      {"end of games, nothing after", 121, "Stop at end of games...", nullptr},
      {"end of day, Next Day", 122, "Stop at end of day...",
       [](TLeagueMainWindow& w) {
         // The day's games must be finished first, or 325 could not move on.
         test::FinishCurrentDay(*w.Organization());
         w.SendCommand(325);
       }},
      {"end of games, Load Organization", 121, "Stop at end of games...",
       [](TLeagueMainWindow& w) {
         DialogAnswer ok(idOk);
         w.SendCommand(101);
       }},
      {"end of day, Initialize Schedule", 122, "Stop at end of day...",
       [](TLeagueMainWindow& w) {
         // This command asks through a message box, which takes its answer from SetNextAnswer,
         // whereas Load Organization above runs a dialog and needs a DialogAnswer.
         SetNextAnswer(idOk);
         w.SendCommand(331);
       }},
  };
  auto shown = [this] {
    std::string text;
    for (const std::string& line : window_->StatusPanelLines()) text += line + "|";
    return text;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    ClearMessageBoxes();
    const TGameListItem g = SelectFirstGame();
    TMemoryStream claim;
    // The game item's bytes, sent as hex, are the request by which the client claims this game.
    claim.Put(&g);
    test::TScriptClient program;
    ASSERT_TRUE(program.Start({"connect KTPennwick Games", "poke PkRequestGame " + test::ToHex(claim.Data()), "hold"},
                              ddeDir().string()));
    // Two answers are awaited, for the connect and for the poke, so the game is claimed before the
    // stop is asked; 121 and 122 are enabled while a conversation is active.
    ASSERT_TRUE(program.WaitForAnswers(2));
    window_->SendCommand(c.stop);
    EXPECT_NE(shown().find(c.stopLine), std::string::npos) << shown();
    // The game program goes in the middle of its game.
    program.Kill();
    // A killed program does not end its conversation itself, so the window takes a while to
    // notice. The follow-up command has to wait for the count to reach 0, or it would run as if a
    // game were still being played.
    ASSERT_TRUE(test::WaitFor([&] { return window_->ConversationCount() == 0; }));
    if (c.then) c.then(*window_);
    test::ProcessEvents();
    EXPECT_EQ(window_->GetShutdownMode(), smNone);
    EXPECT_EQ(shown().find("Stop at end"), std::string::npos) << shown();
    if (!c.then) EXPECT_NE(shown().find("MOXAL stopped answering"), std::string::npos) << shown();
    // The old window is destroyed before Reload, so the next case opens its own window and
    // inherits no stop or message from this one.
    window_.reset();
    Reload();
  }
}

}  // namespace
}  // namespace kt
