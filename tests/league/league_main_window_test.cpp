// The league program's main window offscreen on a small generated season:
// the organization of section COMMON, the menu's enabling rules, closing,
// the play commands, the game program served while a modal window is up,
// and unscheduled boxscores of another organization.
// With KT_SCREENSHOT_DIR set, the window is saved as PNG files there before
// and after a day is played, and after the game program stopped answering.

#include "league/league_main_window.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/ini_settings.h"
#include "data/organization.h"
#include "data/team.h"
#include "framework/about_dialog.h"
#include "league/league_app.h"
#include "platform/message_box.h"
#include "platform/stream.h"
#include "platform/qt/application.h"
#include "platform/qt/qt_message_box.h"
#include "season/boxscore_files.h"
#include "season/game.h"
#include "season/game_player_status.h"
#include "season/schedule.h"
#include "season/schedule_game_list.h"
#include "tests/league/dde_script_client.h"
#include "tests/league/league_window_test.h"
#include "tests/league/playable_league.h"
#include "tests/support/dde_dir_test.h"
#include "tests/support/qt_test_util.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

// Every test calls Open() itself, so settings can be changed before the window exists. Until then
// window_ is null and the helpers below must not be used.
class LeagueMainWindowTest : public test::LeagueWindowTest {
 protected:
  // Does nothing unless the variable is set and the window has a frame. The repaint is requested
  // and the events are run before the grab, so the picture shows the state just reached and not an
  // earlier paint.
  void Screenshot(const char* name) {
    const char* dirName = std::getenv("KT_SCREENSHOT_DIR");
    if (!dirName || !window_->FrameWidget()) return;
    window_->Invalidate();
    test::ProcessEvents();
    window_->FrameWidget()->grab().save(QString::fromStdString((fs::path(dirName) / name).string()));
  }
  // The returned reference points into games_, which the next call replaces, so a test that still
  // holds one must not call this again. At least one unplayed game must remain on the current day.
  const TGameListItem& FirstGame() {
    TSchedule* s = window_->Schedule();
    games_ = s->GamesOfDay(s->CurrentDay(), 1u << gsUnplayed, 0xFF);
    return *games_->At(0);
  }
  // Looks the game up in the schedule by home team, day and game of the day. The list item serves
  // only as a key, so an item fetched before a claim still yields the status after it.
  std::uint8_t StatusOf(const TGameListItem& g) {
    return window_->Schedule()->GameStatus(g.homeId, g.day, g.gameOfDay);
  }
  // Writes the item into a memory stream as an object and appends those bytes in hex, which is the
  // form the script client pokes.
  std::string ClaimLine(const TGameListItem& g) {
    TMemoryStream s;
    s.Put(&g);
    return "poke PkRequestGame " + test::ToHex(s.Data());
  }

  // Runs `open` (which shows a modal window); once the window is up,
  // `client` runs `script`, and the window is closed when every line is
  // answered or the client has ended. The answers given while it was up.
  std::vector<std::string> AnsweredWhileUp(const std::function<void()>& open, test::TScriptClient& client,
                                           const std::vector<std::string>& script) {
    // Works by polling: open() blocks in the modal window's own event loop, and the timer, firing
    // inside that loop, drives the client and finally closes the window. These locals are captured
    // by reference, so they must outlive the timer declared after them.
    std::vector<std::string> answers;
    bool started = false;
    QElapsedTimer clock;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      // Ticks that come before the window is up, or after it has closed, do nothing.
      if (!dialog) return;
      if (!started) {
        started = true;
        clock.start();
        // When the client cannot be started the window is closed at once, so open() returns and
        // the answers stay empty instead of the test hanging.
        if (!client.Start(script, ddeDir().string())) dialog->reject();
        return;
      }
      const bool ended = client.Process().state() == QProcess::NotRunning;
      answers = client.Answers();
      // Closes on whichever comes first: an answer for every script line, the end of the client
      // process, or 30 seconds. Without the last, a client that stays silent would keep open()
      // from returning.
      if (answers.size() >= script.size() || ended || clock.elapsed() > 30000) dialog->reject();
    });
    watch.start(25);
    // Returns only after a tick above has rejected the dialog, so the timer has to be running
    // already.
    open();
    watch.stop();
    EXPECT_TRUE(started) << "no modal window came up";
    return answers;
  }

  // hasList tells a reply that carries an empty list from one that carries none; count is 0 in
  // both cases.
  struct ListReply {
    std::string text;
    bool hasList = false;
    int count = 0;
  };
  // The hex starts after the 8 characters of "request ". The text must be read before the list,
  // because both come from one stream in that order. Any other answer, and "request none", gives
  // the default reply.
  static ListReply DecodeList(const std::string& answer) {
    ListReply r;
    if (answer.rfind("request ", 0) != 0 || answer == "request none") return r;
    TMemoryStream s(test::FromHex(answer.substr(8)));
    r.text = s.ReadText();
    std::unique_ptr<TGameList> list = GetObjectOf<TGameList>(s, kRegGameList);
    r.hasList = list != nullptr;
    r.count = list ? list->Count() : 0;
    return r;
  }

  // Owns the items handed out by FirstGame().
  std::unique_ptr<TGameList> games_;
};

TEST_F(LeagueMainWindowTest, ShowsTheOrganizationOfCommonAndItsCurrentDay) {
  Open();
  ASSERT_NE(window_->Organization(), nullptr);
  EXPECT_EQ(window_->Organization()->NameString(0), "Test League");
  ASSERT_NE(window_->Schedule(), nullptr);
  EXPECT_EQ(window_->Calendar().selectedDay, window_->Schedule()->CurrentDay());
  EXPECT_EQ(window_->Calendar().Rows().size(), 4u);
  // The frame's title names the program, not the file it was started from.
  ASSERT_NE(window_->FrameWidget(), nullptr);
  EXPECT_EQ(window_->FrameWidget()->windowTitle().toStdString(), "Pennwick");
  Screenshot("corva-before.png");

  // Reports, Schedule Summary opens its window, owned by the main window.
  window_->SendCommand(305);
  bool summary = false;
  // The summary is looked for among the main window's children, so one that opened without this
  // window as its owner would not be found.
  for (TWindow* child : window_->Children()) summary = summary || child->GetClassName() == "XZScheduledGames";
  EXPECT_TRUE(summary);
}

TEST_F(LeagueMainWindowTest, MenuWithoutOrganization) {
  // Has to be written before Open(), so that the new window finds no data disk named and comes up
  // without an organization.
  ASSERT_TRUE(WriteIniString(ini::kCommon, ini::kDefaultDataDisk, ""));
  Open();
  EXPECT_EQ(window_->Organization(), nullptr);
  // The trailing id is printed when a check fails and tells which command of the loop broke the
  // rule.
  for (int id : {101, 130, 701, 900, 901, 902, 903, 910, 999}) EXPECT_TRUE(Enabled(id)) << id;
  for (int id : {102, 110, 111, 120, 121, 122, 301, 302, 321, 325, 305, 311, 312, 401}) EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(LeagueMainWindowTest, MenuWithOrganizationAndWhileAGameIsActive) {
  Open();
  EXPECT_TRUE(Enabled(110)) << "the computer plays every game";
  EXPECT_FALSE(Enabled(111)) << "no manual game";
  EXPECT_FALSE(Enabled(102)) << "nothing changed";
  EXPECT_FALSE(Enabled(120));
  EXPECT_FALSE(Enabled(325)) << "the day is not complete";

  const TGameListItem& g = FirstGame();
  // "hold" keeps the client connected once the game is claimed. It gives no answer of its own, so
  // the wait below counts two: the connect and the claim.
  ASSERT_TRUE(client_.Start({"connect KTPennwick Games", ClaimLine(g), "hold"}, ddeDir().string()));
  ASSERT_TRUE(client_.WaitForAnswers(2));
  ASSERT_EQ(window_->ConversationCount(), 1);
  EXPECT_FALSE(Enabled(101));
  EXPECT_FALSE(Enabled(130));
  EXPECT_TRUE(Enabled(110)) << "unplayed automatic games remain";
  for (int id : {120, 121, 122}) EXPECT_TRUE(Enabled(id)) << id;
  // The count is above zero while the claimed game is active and must be back at exactly 0 after
  // the cancel below, so each hide needs its matching show.
  EXPECT_EQ(window_->Calendar().hideCount > 0, true) << "no selection while games are active";

  // Drops earlier messages, so the one counted below can only come from CanClose().
  ClearMessageBoxes();
  EXPECT_FALSE(window_->CanClose());
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_EQ(ShownMessages()[0].text,
            "Games are still active.  Please shutdown or cancel all the active games for exiting.");
  EXPECT_EQ(ShownMessages()[0].caption, "Warning !");

  // Cancel Active Game(s): No changes nothing, Yes ends the conversation
  // and the game is unplayed again.
  SetNextAnswer(idNo);
  // With No the conversation and the game's in-progress status both stay. The same command is then
  // sent again with Yes, which undoes both.
  window_->SendCommand(120);
  EXPECT_EQ(window_->ConversationCount(), 1);
  EXPECT_EQ(StatusOf(g), gsInProgress);
  SetNextAnswer(idYes);
  window_->SendCommand(120);
  EXPECT_EQ(window_->ConversationCount(), 0);
  EXPECT_EQ(StatusOf(g), gsUnplayed);
  EXPECT_EQ(window_->Calendar().hideCount, 0);
}

TEST_F(LeagueMainWindowTest, ShutdownCommandsAndPlayResetTheMode) {
  Open();
  // A connection without a claim is enough here: the mode is set by the commands, with no game in
  // progress.
  ASSERT_TRUE(client_.Start({"connect KTPennwick Games", "hold"}, ddeDir().string()));
  ASSERT_TRUE(client_.WaitForAnswers(1));
  window_->SendCommand(121);
  EXPECT_EQ(window_->GetShutdownMode(), smEndOfGames);
  window_->SendCommand(122);
  EXPECT_EQ(window_->GetShutdownMode(), smEndOfDay);
  ClearMessageBoxes();
  window_->SendCommand(110);  // the game program is not beside the tests
  EXPECT_EQ(window_->GetShutdownMode(), smNone);
}

TEST_F(LeagueMainWindowTest, GameProgramThatCannotBeStartedIsReported) {
  Open();
  // A precondition: were the program present, command 110 could really start it and no message
  // would be due.
  ASSERT_FALSE(fs::exists(TLeagueMainWindow::GameProgramPath()));
  ClearMessageBoxes();
  window_->SendCommand(110);
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_NE(ShownMessages()[0].text.find("cannot be started"), std::string::npos);
  EXPECT_EQ(window_->ConversationCount(), 0);
}

TEST_F(LeagueMainWindowTest, CloseAsksAboutUnsavedChanges) {
  Open();
  window_->Organization()->MarkModified();
  // Marking the organization must reach its data disk, since that flag is what the test checks
  // again after the save.
  ASSERT_TRUE(window_->Organization()->DataDisk()->IsChanged());
  ClearMessageBoxes();
  // Cancel refuses the close and leaves the changes unsaved, so the second CanClose() has the same
  // question to ask. Yes then saves and allows the close.
  SetNextAnswer(idCancel);
  EXPECT_FALSE(window_->CanClose());
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_EQ(ShownMessages()[0].text,
            "Organization \"Test League\" has changed. Do you wish to save your changes?");
  SetNextAnswer(idYes);
  EXPECT_TRUE(window_->CanClose());
  EXPECT_FALSE(window_->Organization()->DataDisk()->IsChanged());
  // The setting holds the number, a comma and the name: for number 2 it would read "2,Test
  // League".
  EXPECT_EQ(ReadIniString(ini::kCommon, ini::kDefaultOrganization, ""),
            std::to_string(orgNumber_) + ",Test League");
}

// A dialog or message box that changes nothing the games touch is up while
// the game program asks for its list, claims a game, is given it and sends
// the final score: every one of them is answered while it is up.
TEST_F(LeagueMainWindowTest, GameProgramIsServedWhileADialogOrMessageBoxIsUp) {
  Open();
  TSchedule* s = window_->Schedule();
  // The list is held here rather than taken from FirstGame(), because items of it are used across
  // both cases while the games' statuses change.
  std::unique_ptr<TGameList> day = s->GamesOfDay(s->CurrentDay(), 1u << gsUnplayed, 0xFF);
  ASSERT_GE(day->Count(), 2);
  // A first game program connected: the cancel command asks its question.
  ASSERT_TRUE(client_.Start({"connect KTPennwick Games", "hold"}, ddeDir().string()));
  ASSERT_TRUE(client_.WaitForAnswers(1));
  const struct {
    const char* name;
    std::function<void()> open;
  } cases[] = {
      {"about box",
       [&] { app_->ExecDialog(std::make_unique<TAboutDialog>(window_.get(), "Pennwick", "Version 1.00", "CORVA")); }},
      {"question of Cancel Active Game(s)",
       [&] {
         // The watcher needs a real modal widget to find, so the Qt box is put in for this one
         // command. The handler is taken out again as soon as the command returns.
         SetMessageBoxHandler(&TQtMessageBox::Show);
         window_->SendCommand(120);  // closed without Yes
         SetMessageBoxHandler(nullptr);
       }},
  };
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case takes its own game: the first one ends with At(0) final, so the second has to
    // claim At(1).
    const TGameListItem& g = *day->At(i++);
    test::TScriptClient second;
    // The script follows a game's whole path: connect, list, claim, authorization, final score.
    // The claim must come before the authorization, and the score last. Five lines make five
    // answers, and the fifth one closes the window.
    const std::vector<std::string> answers = AnsweredWhileUp(
        c.open, second,
        {"connect KTPennwick Games", "request RqListAuto", ClaimLine(g), "request RqAuthorizeGame",
         "poke PkUpdateScore " + test::FinalScoreHex(*window_->Organization(), g)});
    ASSERT_EQ(answers.size(), 5u);
    EXPECT_EQ(answers[0], "connect 1");
    EXPECT_GT(DecodeList(answers[1]).count, 0);
    EXPECT_EQ(answers[2], "poke ack");
    EXPECT_NE(answers[3], "request none");
    EXPECT_EQ(answers[4], "poke ack");
    EXPECT_TRUE(IsFinalStatus(StatusOf(g))) << int(StatusOf(g));
  }
  // Rejecting the question does not count as Yes, so the first client's conversation must still be
  // there after both cases.
  EXPECT_GE(window_->ConversationCount(), 1) << "the question was not answered Yes";
}

// While a dialog has the organization open, the game program is told to ask
// again (an empty list, busy pokes); once it closes, the same asks are served.
TEST_F(LeagueMainWindowTest, WhatAnOpenDialogChangesWaitsForItToClose) {
  Open();
  TSchedule* s = window_->Schedule();
  std::unique_ptr<TGameList> day = s->GamesOfDay(s->CurrentDay(), 1u << gsUnplayed, 0xFF);
  ASSERT_GE(day->Count(), 2);
  const TGameListItem& g = *day->At(0);
  // Command 401 opens the team management dialog. The script tries both ways a game can reach the
  // organization: a claim on the Games topic and a boxscore of a second game on the
  // UnscheduledGame topic.
  const std::vector<std::string> answers = AnsweredWhileUp(
      [&] { window_->SendCommand(401); }, client_,
      {"connect KTPennwick Games", "request RqListAuto", ClaimLine(g), "connect KTPennwick UnscheduledGame",
       "poke PkBoxscore " + test::FinalScoreHex(*window_->Organization(), *day->At(1))});
  ASSERT_EQ(answers.size(), 5u);
  const ListReply list = DecodeList(answers[1]);
  EXPECT_EQ(list.text, "XZServer : Auto Game List. Sent 0");
  // The reply must carry a list object even though it is empty. That is the difference between
  // "ask again" and a reply without any list.
  EXPECT_TRUE(list.hasList);
  EXPECT_EQ(answers[2], "poke busy");
  EXPECT_EQ(answers[4], "poke busy");
  // Busy must mean untouched: the game can still be claimed and no boxscore was stored, so
  // repeating the request later cannot count anything twice.
  EXPECT_EQ(StatusOf(g), gsUnplayed);
  EXPECT_EQ(s->Unscheduled().BoxscoreCount(), 0);

  test::TScriptClient again;
  // The dialog is closed by now, so the same list request and the same claim have to succeed
  // without any other step in between.
  ASSERT_TRUE(again.Start({"connect KTPennwick Games", "request RqListAuto", ClaimLine(g)}, ddeDir().string()));
  const std::vector<std::string> after = again.Finish();
  ASSERT_EQ(after.size(), 3u);
  EXPECT_GT(DecodeList(after[1]).count, 0);
  EXPECT_EQ(after[2], "poke ack");
}

// Inside the request nothing is asked: the shown organization's changes are
// saved, the other one is shown and the game is stored once.
TEST_F(LeagueMainWindowTest, UnscheduledBoxscoreOfAnotherOrganizationIsStoredWithoutAQuestion) {
  Open();
  TOrganization* copy = window_->Organization();
  // A second organization on the same data disk; the check below makes sure it is not the one
  // already shown.
  TOrganization* installed = copy->DataDisk()->Organizations()->Search(1);
  ASSERT_NE(installed, nullptr);
  ASSERT_NE(installed, copy);
  // Must be built before the switch below, because FirstGame() reads the schedule of the
  // organization the window shows at that moment.
  const std::string boxscore = test::FinalScoreHex(*copy, FirstGame());
  // Selecting alone is not enough: the window is bound to the selected organization next, and then
  // its calendar is reset.
  window_->Selection().SetItem(installed);
  window_->BindOrganization();
  window_->ResetCalendar();
  ASSERT_EQ(window_->Organization(), installed);
  // Gives the switch back something to save. Without an unsaved change, the missing question would
  // prove nothing.
  installed->MarkModified();
  ClearMessageBoxes();
  ASSERT_TRUE(client_.Start({"connect KTPennwick UnscheduledGame", "poke PkBoxscore " + boxscore}, ddeDir().string()));
  const std::vector<std::string> answers = client_.Finish();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1], "poke ack");
  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(ShownMessages().empty()) << ShownMessages().front().text;
  EXPECT_EQ(window_->Organization(), copy);
  EXPECT_FALSE(installed->DataDisk()->IsChanged());
  EXPECT_EQ(copy->Schedule()->Unscheduled().BoxscoreCount(), 1);
}

TEST_F(LeagueMainWindowTest, SilentGameProgramIsSaidToHaveStoppedAnswering) {
  Open();
  // The limit of 1500 lies well below the client's sleep of 4000, which leaves a span in which the
  // note is up before the client speaks again.
  window_->SetSilenceLimit(1500);
  ASSERT_TRUE(client_.Start({"connect KTPennwick Games", ClaimLine(FirstGame()), "sleep 4000", "request RqListAuto",
                             "hold"},
                            ddeDir().string()));
  ASSERT_TRUE(client_.WaitForAnswers(2));
  EXPECT_EQ(window_->GameProgramNote(), "");
  EXPECT_TRUE(test::WaitFor([&] { return window_->GameProgramNote() == "MOXAL stopped answering"; }, 10000));
  // The sleep line counts as an answer too: connect, claim, sleep, list request. The fourth is
  // therefore the first request after the silence.
  ASSERT_TRUE(client_.WaitForAnswers(4));
  EXPECT_EQ(window_->GameProgramNote(), "") << "it answers again";
}

TEST_F(LeagueMainWindowTest, LineupsForTeamOpensTeamManagementOnTheSelectedTeam) {
  Open();
  std::string text;
  int check = 0;
  bool wanted = false;
  // The call fills in text, which must show the team selected in the calendar after the tab.
  ASSERT_TRUE(window_->UpdateMenuState(401, text, 63, check, wanted));
  EXPECT_EQ(text, "For &Team\t" + window_->Calendar().SelectedTeam()->NameString(4));
  QString caption;
  QTimer watch;
  // SendCommand(401) does not return while the dialog is up, so the title is taken and the dialog
  // closed from a timer running inside its event loop.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      caption = dialog->windowTitle();
      dialog->reject();
    }
  });
  watch.start(25);
  window_->SendCommand(401);
  watch.stop();
  EXPECT_FALSE(caption.isEmpty()) << "the team management dialog was shown";
}

TEST_F(LeagueMainWindowTest, PlayingADayShowsTheScoresAndMovesTheDayOn) {
  Open();
  window_->SendCommand(311);  // Show Detail
  ASSERT_TRUE(window_->Calendar().showDetail);
  TSchedule* s = window_->Schedule();
  const int first = s->CurrentDay();
  std::unique_ptr<TGameList> day = s->GamesOfDay(first, 1u << gsUnplayed, 0xFF);
  ASSERT_GE(day->Count(), 2);
  std::vector<std::string> script{"connect KTPennwick Games"};
  // Stops one short, so the last game stays unfinished. With 3 games the script has 1 connect, 4
  // lines for two finals and 2 for the running game, which makes 7 expected answers.
  for (int i = 0; i + 1 < day->Count(); ++i) {
    script.push_back(ClaimLine(*day->At(i)));
    script.push_back("poke PkUpdateScore " + test::FinalScoreHex(*window_->Organization(), *day->At(i)));
  }
  const TGameListItem& last = *day->At(day->Count() - 1);
  script.push_back(ClaimLine(last));
  script.push_back("poke PkUpdateScore " + test::RunningScoreHex(last));
  // Taken before "hold" is added, since that line is never answered.
  const std::size_t expected = script.size();
  script.push_back("hold");
  ASSERT_TRUE(client_.Start(script, ddeDir().string()));
  ASSERT_TRUE(client_.WaitForAnswers(expected));
  EXPECT_EQ(StatusOf(last), gsInProgress);
  // The day must not move on while one of its games is still in progress, even though the others
  // are final.
  EXPECT_EQ(s->CurrentDay(), first);
  Screenshot("corva-playing.png");

  // The game program goes away: the running game is unplayed again, and a
  // new one plays it to its end.
  client_.Kill();
  // The window learns of the killed client on its own; only once the conversation is gone can the
  // game's status be relied on.
  ASSERT_TRUE(test::WaitFor([&] { return window_->ConversationCount() == 0; }));
  EXPECT_EQ(StatusOf(last), gsUnplayed);
  EXPECT_EQ(window_->GameProgramNote(), "MOXAL stopped answering");
  Screenshot("corva-stopped.png");
  test::TScriptClient finish;
  ASSERT_TRUE(finish.Start({"connect KTPennwick Games", ClaimLine(last),
                            "poke PkUpdateScore " + test::FinalScoreHex(*window_->Organization(), last)},
                           ddeDir().string()));
  const std::vector<std::string> answers = finish.Finish();
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[2], "poke ack");
  EXPECT_EQ(window_->GameProgramNote(), "");
  EXPECT_GT(s->CurrentDay(), first);
  // The calendar has to follow the new day. With firstDay 10 and daysShown 7, days 10 to 16 would
  // pass.
  EXPECT_GE(s->CurrentDay(), window_->Calendar().firstDay);
  EXPECT_LT(s->CurrentDay(), window_->Calendar().firstDay + window_->Calendar().daysShown);
  Screenshot("corva-after.png");
}

TEST_F(LeagueMainWindowTest, PlayAutomaticGamesMovesOnADayLeftComplete) {
  Open();
  TSchedule* s = window_->Schedule();
  const int first = s->CurrentDay();
  test::FinishCurrentDay(*window_->Organization());
  // A fatal failure inside the helper ends only the helper, so the test has to stop itself here.
  if (HasFatalFailure()) return;
  std::string text;
  int check = 0;
  bool wanted = false;
  // The command stays enabled although the day has no game left to play, because it is also what
  // moves a complete day on.
  EXPECT_TRUE(window_->UpdateMenuState(110, text, 63, check, wanted));
  ClearMessageBoxes();
  window_->SendCommand(110);  // the game program is not beside the tests
  // The day moves by exactly one and is saved even though no game program can be started
  // afterwards.
  EXPECT_EQ(s->CurrentDay(), first + 1);
  EXPECT_FALSE(window_->Organization()->DataDisk()->IsChanged()) << "saved";
}

TEST_F(LeagueMainWindowTest, AFinalThatCannotBeKeptTwiceStopsServingAndSaysWhy) {
  Open();
  TSchedule* s = window_->Schedule();
  std::unique_ptr<TGameList> day = s->GamesOfDay(s->CurrentDay(), 1u << gsUnplayed, 0xFF);
  ASSERT_GE(day->Count(), 2);
  const TGameListItem& g0 = *day->At(0);
  const TGameListItem& g1 = *day->At(1);
  // Its boxscore names another team: the apply refuses it.
  const std::int16_t stranger = g1.homeId != g0.homeId ? g1.homeId : g1.visitorId;
  const std::string broken = "poke PkUpdateScore " + test::FinalScoreHex(*window_->Organization(), g0, stranger);
  ClearMessageBoxes();
  // The same game is claimed and its bad final sent twice. Answers 0 to 5 are connect, claim,
  // final, claim, final and list, so index 4 is the second final.
  ASSERT_TRUE(client_.Start({"connect KTPennwick Games", ClaimLine(g0), broken, ClaimLine(g0), broken,
                             "request RqListAuto", "hold"},
                            ddeDir().string()));
  ASSERT_TRUE(client_.WaitForAnswers(6));
  EXPECT_EQ(client_.Answers()[4], "poke refused");
  const std::string list = client_.Answers()[5];
  ASSERT_EQ(list.rfind("request ", 0), 0u);
  TMemoryStream reply(test::FromHex(list.substr(8)));
  // "Sent none" differs from the "Sent 0" given while a dialog is open: that one means ask again,
  // this one that no more games are handed out.
  EXPECT_EQ(reply.ReadText(), "XZServer : Auto Game List. Sent none");
  EXPECT_EQ(window_->GetShutdownMode(), smEndOfGames);
  // The box comes after the transaction, not inside it.
  ASSERT_TRUE(test::WaitFor([] { return !ShownMessages().empty(); }));
  EXPECT_NE(ShownMessages()[0].text.find("could not be saved"), std::string::npos) << ShownMessages()[0].text;
  Screenshot("corva-stopped.png");
}

TEST(LeagueCommandLine, VoiceArgumentsAndTheLimit) {
  // Matching ignores case, each match adds its own " Voice", and an argument that is not Voice is
  // dropped.
  EXPECT_EQ(TLeagueMainWindow::GameArguments(" PlayAuto NoIntro NoLogo", {"VOICE", "x", "voice"}),
            " PlayAuto NoIntro NoLogo Voice Voice");
  EXPECT_EQ(TLeagueMainWindow::GameArguments(" PlayManual", {}), " PlayManual");
  const std::vector<std::string> many(40, "Voice");
  // The base text has 24 characters and each of the 40 words would add 6, giving 264; the result
  // is cut at 127.
  EXPECT_EQ(TLeagueMainWindow::GameArguments(" PlayAuto NoIntro NoLogo", many).size(), 127u);
  char a0[] = "corva", a1[] = "--play-days", a2[] = "3";
  char* argv[] = {a0, a1, a2};
  EXPECT_EQ(PlayDaysArgument(3, argv), 3);
  // The count rules, not the array: with 2 the option has no value, although argv still holds "3".
  EXPECT_EQ(PlayDaysArgument(2, argv), 0);
}

}  // namespace
}  // namespace kt
