// The league program's main window offscreen on a small generated season:
// the organization of section COMMON, the menu's enabling rules, closing,
// the play commands, and DDE transactions held while a modal dialog is up.
// With KT_SCREENSHOT_DIR set, the window is saved as PNG files there before
// and after a day is played.

#include "league/league_main_window.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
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
#include "season/game.h"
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

class LeagueMainWindowTest : public test::LeagueWindowTest {
 protected:
  void Screenshot(const char* name) {
    const char* dirName = std::getenv("KT_SCREENSHOT_DIR");
    if (!dirName || !window_->FrameWidget()) return;
    window_->Invalidate();
    test::ProcessEvents();
    window_->FrameWidget()->grab().save(QString::fromStdString((fs::path(dirName) / name).string()));
  }
  const TGameListItem& FirstGame() {
    TSchedule* s = window_->Schedule();
    games_ = s->GamesOfDay(s->CurrentDay(), 1u << gsUnplayed, 0xFF);
    return *games_->At(0);
  }
  std::uint8_t StatusOf(const TGameListItem& g) {
    return window_->Schedule()->GameStatus(g.homeId, g.day, g.gameOfDay);
  }
  std::string ClaimLine(const TGameListItem& g) {
    TMemoryStream s;
    s.Put(&g);
    return "poke PkRequestGame " + test::ToHex(s.Data());
  }

  std::unique_ptr<TGameList> games_;
};

TEST_F(LeagueMainWindowTest, ShowsTheOrganizationOfCommonAndItsCurrentDay) {
  Open();
  ASSERT_NE(window_->Organization(), nullptr);
  EXPECT_EQ(window_->Organization()->NameString(0), "Test League");
  ASSERT_NE(window_->Schedule(), nullptr);
  EXPECT_EQ(window_->Calendar().selectedDay, window_->Schedule()->CurrentDay());
  EXPECT_EQ(window_->Calendar().TeamRows().size(), 4u);
  Screenshot("corva-before.png");

  // Reports, Schedule Summary opens its window, owned by the main window.
  window_->SendCommand(305);
  bool summary = false;
  for (TWindow* child : window_->Children()) summary = summary || child->GetClassName() == "XZScheduledGames";
  EXPECT_TRUE(summary);
}

TEST_F(LeagueMainWindowTest, MenuWithoutOrganization) {
  ASSERT_TRUE(WriteIniString(ini::kCommon, ini::kDefaultDataDisk, ""));
  Open();
  EXPECT_EQ(window_->Organization(), nullptr);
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
  ASSERT_TRUE(client_.Start({"connect KTPennwick Games", ClaimLine(g), "hold"}, ddeDir().string()));
  ASSERT_TRUE(client_.WaitForAnswers(2));
  ASSERT_EQ(window_->ConversationCount(), 1);
  EXPECT_FALSE(Enabled(101));
  EXPECT_FALSE(Enabled(130));
  EXPECT_TRUE(Enabled(110)) << "unplayed automatic games remain";
  for (int id : {120, 121, 122}) EXPECT_TRUE(Enabled(id)) << id;
  EXPECT_EQ(window_->Calendar().hideCount > 0, true) << "no selection while games are active";

  ClearMessageBoxes();
  EXPECT_FALSE(window_->CanClose());
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_EQ(ShownMessages()[0].text,
            "Games are still active.  Please shutdown or cancel all the active games for exiting.");
  EXPECT_EQ(ShownMessages()[0].caption, "Warning !");

  // Cancel Active Game(s): No changes nothing, Yes ends the conversation
  // and the game is unplayed again.
  SetNextAnswer(idNo);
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
  ASSERT_TRUE(window_->Organization()->DataDisk()->IsChanged());
  ClearMessageBoxes();
  SetNextAnswer(idCancel);
  EXPECT_FALSE(window_->CanClose());
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_EQ(ShownMessages()[0].text,
            "Organization \"Test League\" has changed. Do you wish to save your changes?");
  SetNextAnswer(idYes);
  EXPECT_TRUE(window_->CanClose());
  EXPECT_FALSE(window_->Organization()->DataDisk()->IsChanged());
  EXPECT_EQ(ReadIniString(ini::kCommon, ini::kDefaultOrganization, ""),
            std::to_string(orgNumber_) + ",Test League");
}

TEST_F(LeagueMainWindowTest, TransactionsWaitWhileAModalDialogIsUp) {
  Open();
  const TGameListItem& g = FirstGame();
  ASSERT_TRUE(client_.Start({"connect KTPennwick Games", "sleep 300", ClaimLine(g), "hold"}, ddeDir().string()));
  ASSERT_TRUE(client_.WaitForAnswers(1));
  std::uint8_t statusDuringDialog = 0;
  bool dialogSeen = false;
  QTimer watch;
  int ticks = 0;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    dialogSeen = true;
    if (++ticks < 40) return;  // 1 s: the claim has arrived by now
    statusDuringDialog = StatusOf(g);
    dialog->reject();
  });
  watch.start(25);
  app_->ExecDialog(std::make_unique<TAboutDialog>(window_.get(), "Pennwick", "Version 1.00", "CORVA"));
  watch.stop();
  ASSERT_TRUE(dialogSeen);
  EXPECT_EQ(statusDuringDialog, gsUnplayed) << "the claim waited for the dialog";
  ASSERT_TRUE(client_.WaitForAnswers(3));
  EXPECT_EQ(client_.Answers()[2], "poke ack");
  EXPECT_EQ(StatusOf(g), gsInProgress);
}

TEST_F(LeagueMainWindowTest, LineupsForTeamOpensTeamManagementOnTheSelectedTeam) {
  Open();
  std::string text;
  int check = 0;
  bool wanted = false;
  ASSERT_TRUE(window_->UpdateMenuState(401, text, 63, check, wanted));
  EXPECT_EQ(text, "For &Team\t" + window_->Calendar().SelectedTeam()->NameString(4));
  QString caption;
  QTimer watch;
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
  for (int i = 0; i + 1 < day->Count(); ++i) {
    script.push_back(ClaimLine(*day->At(i)));
    script.push_back("poke PkUpdateScore " + test::FinalScoreHex(*window_->Organization(), *day->At(i)));
  }
  const TGameListItem& last = *day->At(day->Count() - 1);
  script.push_back(ClaimLine(last));
  script.push_back("poke PkUpdateScore " + test::RunningScoreHex(last));
  const std::size_t expected = script.size();
  script.push_back("hold");
  ASSERT_TRUE(client_.Start(script, ddeDir().string()));
  ASSERT_TRUE(client_.WaitForAnswers(expected));
  EXPECT_EQ(StatusOf(last), gsInProgress);
  EXPECT_EQ(s->CurrentDay(), first);
  Screenshot("corva-playing.png");

  // The game program goes away: the running game is unplayed again, and a
  // new one plays it to its end.
  client_.Kill();
  ASSERT_TRUE(test::WaitFor([&] { return window_->ConversationCount() == 0; }));
  EXPECT_EQ(StatusOf(last), gsUnplayed);
  test::TScriptClient finish;
  ASSERT_TRUE(finish.Start({"connect KTPennwick Games", ClaimLine(last),
                            "poke PkUpdateScore " + test::FinalScoreHex(*window_->Organization(), last)},
                           ddeDir().string()));
  const std::vector<std::string> answers = finish.Finish();
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[2], "poke ack");
  EXPECT_GT(s->CurrentDay(), first);
  EXPECT_GE(s->CurrentDay(), window_->Calendar().firstDay);
  EXPECT_LT(s->CurrentDay(), window_->Calendar().firstDay + window_->Calendar().daysShown);
  Screenshot("corva-after.png");
}

TEST_F(LeagueMainWindowTest, PlayAutomaticGamesMovesOnADayLeftComplete) {
  Open();
  TSchedule* s = window_->Schedule();
  const int first = s->CurrentDay();
  test::FinishCurrentDay(*window_->Organization());
  if (HasFatalFailure()) return;
  std::string text;
  int check = 0;
  bool wanted = false;
  EXPECT_TRUE(window_->UpdateMenuState(110, text, 63, check, wanted));
  ClearMessageBoxes();
  window_->SendCommand(110);  // the game program is not beside the tests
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
  ASSERT_TRUE(client_.Start({"connect KTPennwick Games", ClaimLine(g0), broken, ClaimLine(g0), broken,
                             "request RqListAuto", "hold"},
                            ddeDir().string()));
  ASSERT_TRUE(client_.WaitForAnswers(6));
  EXPECT_EQ(client_.Answers()[4], "poke refused");
  const std::string list = client_.Answers()[5];
  ASSERT_EQ(list.rfind("request ", 0), 0u);
  TMemoryStream reply(test::FromHex(list.substr(8)));
  EXPECT_EQ(reply.ReadText(), "XZServer : Auto Game List. Sent none");
  EXPECT_EQ(window_->GetShutdownMode(), smEndOfGames);
  // The box comes after the transaction, not inside it.
  ASSERT_TRUE(test::WaitFor([] { return !ShownMessages().empty(); }));
  EXPECT_NE(ShownMessages()[0].text.find("could not be saved"), std::string::npos) << ShownMessages()[0].text;
  Screenshot("corva-stopped.png");
}

TEST(LeagueCommandLine, VoiceArgumentsAndTheLimit) {
  EXPECT_EQ(TLeagueMainWindow::GameArguments(" PlayAuto NoIntro NoLogo", {"VOICE", "x", "voice"}),
            " PlayAuto NoIntro NoLogo Voice Voice");
  EXPECT_EQ(TLeagueMainWindow::GameArguments(" PlayManual", {}), " PlayManual");
  const std::vector<std::string> many(40, "Voice");
  EXPECT_EQ(TLeagueMainWindow::GameArguments(" PlayAuto NoIntro NoLogo", many).size(), 127u);
  char a0[] = "corva", a1[] = "--play-days", a2[] = "3";
  char* argv[] = {a0, a1, a2};
  EXPECT_EQ(PlayDaysArgument(3, argv), 3);
  EXPECT_EQ(PlayDaysArgument(2, argv), 0);
}

}  // namespace
}  // namespace kt
