// TALLIVEN's frame, its dialogs and report windows over a played season:
// reports opened through the report-selection dialog, found again instead
// of opened twice, printed to PDF; the dialogs' boxes by level; the frame's
// settings; and the season's files byte for byte the same afterwards.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "data/division.h"
#include "data/fonts.h"
#include "data/ini_settings.h"
#include "data/league.h"
#include "data/organization.h"
#include "data/team.h"
#include "framework/framework_messages.h"
#include "framework/status_line.h"
#include "framework/stats/field_attributes.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "platform/qt/application.h"
#include "platform/qt/menu.h"
#include "platform/qt/qt_printer.h"
#include "season/stat_files.h"
#include "stats/leader_board_dialog.h"
#include "stats/model/stat_report.h"
#include "stats/report_selection_dialog.h"
#include "stats/stat_report_window.h"
#include "stats/stats_main_window.h"
#include "stats/stats_units.h"
#include "tests/framework/framework_test_util.h"
#include "tests/stats/played_season.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

// Runs the frame over a played season, sending it the commands and messages its menus would send
// and working the dialogs by control id. The fixture builds the season, then the program's units,
// the application and the frame, and takes them down in the opposite order. Dialogs are answered
// by callbacks queued with WhenDialogOpens before the step that opens them. Message boxes are read
// back from ShownMessages, which a test clears before the step whose messages it counts.
class StatsWindowTest : public test::PlayedSeasonTest {
 protected:
  void SetUp() override {
    test::PlayedSeasonTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so without this check
    // the frame would be built on a season that is not there.
    if (HasFatalFailure()) return;
    StatsUnitsInit();
    app_ = std::make_unique<TApplication>("TALLIVEN");
    auto frame = std::make_unique<TStatsMainWindow>();
    // The application owns the frame; frame_ is a borrowed pointer, valid until app_ is reset in
    // TearDown.
    frame_ = frame.get();
    app_->SetMainWindow(std::move(frame));
    ASSERT_TRUE(frame_->Create());
    frame_->Show(SW_SHOWNORMAL);
    test::ProcessEvents();
  }
  void TearDown() override {
    // The hook is static and outlives the frame, so one left set by a test would refuse reports in
    // the tests after it.
    TStatsMainWindow::SetResourcesLowHook(nullptr);
    // The frame and its report windows refer to nodes of the season, so they are destroyed before
    // the base class takes the season down.
    app_.reset();
    test::PlayedSeasonTest::TearDown();
  }
  void ShowSubject(const TOrgNode* node) {
    // The pointer is made a TObject pointer before it is turned into an integer, because the
    // message parameter carries no type to convert from later.
    frame_->SendMessage(wm_StatusSubject, 0, ToLParam(static_cast<const TObject*>(node)));
  }
  // Reports > level > Standard Reports with the boxes ticked, then `button`.
  void RunReports(int level, std::vector<int> boxes, int button = 1) {
    // The callback keeps its own copies of the boxes and the button, so it does not depend on this
    // function's parameters when it runs.
    test::WhenDialogOpens([boxes, button](QDialog* q) {
      for (int box : boxes) test::Find<QCheckBox>(q, box)->setChecked(true);
      test::Find<QPushButton>(q, button)->click();
    });
    // The commands lie ten apart by level: level 1 gives 200, level 2 gives 210 and level 4 gives
    // 230.
    frame_->SendCommand(190 + 10 * level);
    test::ProcessEvents();
  }
  std::unique_ptr<TApplication> app_;
  TStatsMainWindow* frame_ = nullptr;
};

TEST_F(StatsWindowTest, StandardReportsOpenOncePerSubjectEachInItsOwnWindowClass) {
  TOrganization* org = Org();
  EXPECT_EQ(frame_->GetClassName(), "KTTallowin");
  ShowSubject(org);
  RunReports(1, {201, 209, 210, 211, 212});
  std::vector<TStatReportWindow*> windows = frame_->ReportWindows();
  ASSERT_EQ(windows.size(), 5u);
  // The windows come in the order of the boxes, and their class names carry the report type: box
  // 201 gives type 1, box 209 type 9 and box 211 type 15.
  EXPECT_EQ(windows[0]->GetClassName(), "JQType1Report");
  EXPECT_EQ(windows[1]->GetClassName(), "JQType9Report");
  EXPECT_EQ(windows[3]->GetClassName(), "JQType15Report");
  EXPECT_NE(windows[0]->GetCaption().find(" - Standings"), std::string::npos);
  EXPECT_NE(windows[4]->GetCaption().find(" - Fielding Leaders"), std::string::npos);
  // The same standings again: the first window comes forward, no new one.
  frame_->OpenReport(org, 1, 1);
  EXPECT_EQ(frame_->ReportWindows().size(), 5u);
  // A league's standings are another report.
  TOrgNode* league = org->ListOf(ntLeague)->At(0);
  // The subject is part of what identifies an open report: the same type and subtype for another
  // node gets a new window.
  frame_->OpenReport(league, 1, 1);
  EXPECT_EQ(frame_->ReportWindows().size(), 6u);
  // A report type outside the table says so and opens nothing.
  ClearMessageBoxes();
  // 19 and 0 lie just outside the two ends of the valid types, which run from 1 to kReportTypes.
  frame_->OpenReport(org, 19, 1);
  frame_->OpenReport(org, 0, 1);
  EXPECT_EQ(frame_->ReportWindows().size(), 6u);
  ASSERT_EQ(ShownMessages().size(), 2u);
  EXPECT_EQ(ShownMessages()[0].text, "This report is currently unavailable.\nPlease make another selection.");
  EXPECT_EQ(ShownMessages()[0].caption, "Information");
  // With resources low nothing opens and the warning comes once.
  ClearMessageBoxes();
  TStatsMainWindow::SetResourcesLowHook([] { return true; });
  TOrgNode* team = org->TeamById(org->TeamIds().front());
  ShowSubject(team);
  // Two boxes are ticked but one warning is expected, so the second report of the batch must not
  // bring up another.
  RunReports(4, {201, 209});
  EXPECT_EQ(frame_->ReportWindows().size(), 6u);
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_EQ(ShownMessages()[0].caption, "WARNING");
}

// Opens a team's report and reads the names back from the window's own menu, where the levels
// above the team have to be worked out from the subject.
TEST_F(StatsWindowTest, ReportWindowNamesTheLevelsOfItsSubjectInTheReportsMenu) {
  TOrganization* org = Org();
  TTeam* team = org->TeamById(org->TeamIds().front());
  frame_->OpenReport(team, 9, 1);
  ASSERT_EQ(frame_->ReportWindows().size(), 1u);
  TStatReportWindow* w = frame_->ReportWindows()[0];
  TMenu* reports = w->ChildMenu()->GetSubMenu(1);
  test::OpenPopup(reports);
  // The ampersand marks the access key, and the text after the tab goes in the column where menus
  // show shortcuts, here used for the node's name.
  EXPECT_EQ(reports->GetItemText(0), "&Organization\t" + org->NameString(1) + " ");
  EXPECT_EQ(reports->GetItemText(1), "&League\t" + team->League()->NameString(1) + " ");
  EXPECT_EQ(reports->GetItemText(3), "&Team\t" + team->NameString(1) + " ");
  // The division item follows the team: it is greyed for a team that belongs to no division.
  EXPECT_EQ(reports->IsItemEnabled(2), team->Division() != nullptr);
  TMenu* help = w->ChildMenu()->GetSubMenu(4);
  test::OpenPopup(help);
  // The Help item is named after the type of report in the window, here type 9.
  EXPECT_EQ(help->GetItemText(1), "&Batting Leaders Report\tF1");
}

TEST_F(StatsWindowTest, TeamLevelRenamesThePlayerBoxesAndGreysThePositions) {
  TOrganization* org = Org();
  TReportSelectionBlock block;
  // The flags start out all set to show two things: old flags do not tick the boxes when the
  // dialog opens, and OK overwrites the whole array.
  block.flags.fill(1);
  block.text = "Somebody";
  bool checked = false;
  test::WhenDialogOpens([&](QDialog* q) {
    EXPECT_EQ(test::Find<QLabel>(q, 101)->text().toStdString(), "Somebody");
    EXPECT_EQ(test::Find<QCheckBox>(q, 214)->text().toStdString(), "Pitching");
    EXPECT_EQ(test::Find<QCheckBox>(q, 216)->text().toStdString(), "Fielding");
    EXPECT_FALSE(test::Find<QCheckBox>(q, 217)->isEnabled());
    EXPECT_FALSE(test::Find<QCheckBox>(q, 201)->isChecked());  // always opens unticked
    // Display without a tick does not close.
    test::Find<QPushButton>(q, 1)->click();
    // The first click on Display had nothing ticked, so the dialog must still be there for the
    // tick and the second click.
    EXPECT_TRUE(q->isVisible());
    test::Find<QCheckBox>(q, 214)->setChecked(true);
    // Set from inside the callback, so that the test fails if the dialog never got this far.
    checked = true;
    test::Find<QPushButton>(q, 1)->click();
  });
  TReportSelectionDialog dialog(frame_, TDialogPlace{}, &block, true, "TALLIVEN");
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_TRUE(checked);
  // Box ids start at 201, so box 214 is flag 214 - 201 = 13. The other 24 flags must have gone
  // from 1 to 0.
  for (int i = 0; i < 25; ++i) EXPECT_EQ(block.flags[static_cast<std::size_t>(i)], i == 13 ? 1 : 0);
  // The same box index gives different reports by level: index 13 is type 13 for a team but type
  // 12, subtype 2, above it. Index 24 gives type 0 at team level, a type that OpenReport refuses.
  EXPECT_EQ(ReportOfBox(13, true).type, 13);  // "Pitching" at team level
  EXPECT_EQ(ReportOfBox(13, false).type, 12);
  EXPECT_EQ(ReportOfBox(13, false).subType, 2);
  EXPECT_EQ(ReportOfBox(24, false).subType, 9);
  EXPECT_EQ(ReportOfBox(24, true).type, 0);
  (void)org;
}

TEST_F(StatsWindowTest, LeaderBoardDialogOffersTheStatisticsOfTheCategory) {
  // The parameters ask for a ranking of teams, which a dialog opened for one team cannot offer, so
  // it has to replace them before it is shown.
  TLeaderBoardParams params;
  params.teams = 1;
  params.category = lcTeam;
  params.statistic = 85;  // DER, teams only
  test::WhenDialogOpens([&](QDialog* q) {
    // Reopened at team level: players forced, Team greyed, Batting again.
    EXPECT_TRUE(test::Find<QRadioButton>(q, 201)->isChecked());
    EXPECT_FALSE(test::Find<QRadioButton>(q, 202)->isEnabled());
    EXPECT_FALSE(test::Find<QRadioButton>(q, 407)->isEnabled());
    EXPECT_TRUE(test::Find<QRadioButton>(q, 401)->isChecked());
    auto* list = test::Find<QListWidget>(q, 701);
    EXPECT_EQ(list->currentRow(), -1);  // DER is not a player's statistic
    // Fielding at catcher: no range.
    test::Find<QRadioButton>(q, 406)->click();
    test::Find<QRadioButton>(q, 502)->click();
    // Changing the category or position refills the list and selects its first row, so OK has a
    // statistic to return although none was clicked.
    EXPECT_EQ(list->currentRow(), 0);
    EXPECT_TRUE(list->findItems("Range", Qt::MatchExactly).isEmpty());
    EXPECT_FALSE(list->findItems("Passed Balls", Qt::MatchExactly).isEmpty());
    test::Find<QPushButton>(q, 1)->click();
  });
  TLeaderBoardDialog dialog(frame_, TDialogPlace{}, &params, true, "TALLIVEN");
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_EQ(params.teams, 0);
  EXPECT_EQ(params.category, lcFielding);
  // Position 1 is the catcher, chosen with radio button 502. The top count of 20 below was not
  // touched in the dialog.
  EXPECT_EQ(params.position, 1);
  EXPECT_EQ(params.topCount, 20);
  const std::vector<TBoardStatistic> offered = BoardStatistics(params);
  ASSERT_FALSE(offered.empty());
  // The offered fields are worked out again from the returned parameters; their first must be the
  // one behind row 0 of the list.
  EXPECT_EQ(params.statistic, offered.front().field);
}

// "Include the Top" takes at most four digits from the keyboard.
TEST_F(StatsWindowTest, TopCountTakesFourDigitsOnly) {
  struct Case {
    const char* typed;
    const char* shown;
  };
  // Letters are dropped ("1x2y" gives 12), digits after the fourth are refused ("123456" gives
  // 1234), and the sign is lost ("-7" gives 7). The order matters at the end: the last case leaves
  // 1000 in the box for OK to return.
  const Case cases[] = {{"25", "25"}, {"1x2y", "12"}, {"123456", "1234"}, {"-7", "7"}, {"1000", "1000"}};
  std::vector<std::string> shown;
  test::WhenDialogOpens([&](QDialog* q) {
    auto* edit = test::Find<QLineEdit>(q, 601);
    // A missing edit box skips the typing but still reaches the buttons, so the dialog closes and
    // the size check below reports the failure.
    if (edit) {
      edit->setFocus(Qt::OtherFocusReason);
      for (const Case& c : cases) {
        edit->clear();
        for (const char* p = c.typed; *p; ++p) {
          // Builds the key code from the character: 'x' is Key_A + 23 and '5' is Key_0 + 5. What
          // is neither letter nor digit is sent as the minus key, which suits these cases alone.
          const QChar ch = QLatin1Char(*p);
          const int key = ch.isLetter() ? Qt::Key_A + (ch.toUpper().unicode() - 'A')
                          : ch.isDigit() ? Qt::Key_0 + (ch.unicode() - '0')
                                         : Qt::Key_Minus;
          test::PressKey(edit, key, Qt::NoModifier, QString(ch));
        }
        shown.push_back(edit->text().toStdString());
      }
    }
    test::Find<QPushButton>(q, 1)->click();
    // If OK was refused, Cancel closes the dialog. Execute then returns and the test fails on its
    // result instead of waiting forever.
    if (q->isVisible()) test::Find<QPushButton>(q, 2)->click();
  });
  TLeaderBoardParams params;
  TLeaderBoardDialog dialog(frame_, TDialogPlace{}, &params, false, "TALLIVEN");
  EXPECT_EQ(dialog.Execute(), IDOK);
  ASSERT_EQ(shown.size(), std::size(cases));
  for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], cases[i].shown) << cases[i].typed;
  EXPECT_EQ(params.topCount, 1000);
}

// Asks BoardStatistics directly, with no season or window, which fields it offers for a category
// and position.
TEST(BoardStatisticsTest, PositionsAndGroupsDecideTheOfferedFields) {
  // The expectations below read the field attributes, so these are set up first; no fixture does
  // it for this test.
  InitFieldAttributes();
  auto has = [](const TLeaderBoardParams& p, int id) {
    for (const TBoardStatistic& s : BoardStatistics(p))
      if (s.field == id) return true;
    return false;
  };
  TLeaderBoardParams p;
  p.category = lcFielding;
  for (std::uint16_t position : {0, 2}) {
    p.position = position;
    // Fields 76 to 80 must be missing at positions 0, 2 and 5, while 76 is offered at position 1,
    // the catcher. Field 83 goes the other way: offered at 5, missing at 0, 1 and 2.
    for (int id = 76; id <= 80; ++id) EXPECT_FALSE(has(p, id)) << position << " " << id;
    EXPECT_FALSE(has(p, 83));
  }
  p.position = 1;
  EXPECT_FALSE(has(p, 83));
  EXPECT_TRUE(has(p, 76));
  p.position = 5;
  for (int id = 76; id <= 80; ++id) EXPECT_FALSE(has(p, id));
  EXPECT_TRUE(has(p, 83));
  p.category = lcRelief;
  for (int id = 146; id <= 157; ++id)
    EXPECT_EQ(has(p, id), FieldAttributes(id).boards == lbPlayersAndTeams ||
                              FieldAttributes(id).boards == lbPlayers)
        << id;
  p.category = lcPitching;
  EXPECT_TRUE(has(p, 166));
  // Field 214 may be missing from the players' list if its boards value is lbTeams or above, which
  // relies on the order of those constants.
  EXPECT_TRUE(has(p, 214) || FieldAttributes(214).boards >= lbTeams);
}

TEST_F(StatsWindowTest, SettingsAreWrittenAtExitAndOptionsOnlyWithSaveOnExit) {
  // Written before the second frame is constructed, because its preferences are read right after
  // construction, without Create.
  WritePrivateProfileString(kStatsSection, "ReportDisplay", "7", kIniFileName);
  WritePrivateProfileString(kStatsSection, "SaveOnExit", "Off", kIniFileName);
  TStatsMainWindow second;
  EXPECT_EQ(second.Preferences().arrangement, waStandard);  // 7 reads as 0
  EXPECT_FALSE(second.Preferences().saveOnExit);
  second.Preferences().arrangement = waTiled;
  second.SaveSettings();
  // The arrangement was changed in memory, but with saveOnExit off the stored 7 must survive. The
  // window's position and the font are written all the same.
  EXPECT_EQ(GetPrivateProfileString(kStatsSection, "ReportDisplay", "", 8, kIniFileName), "7");
  EXPECT_FALSE(GetPrivateProfileString(kStatsSection, "OrgX", "", 8, kIniFileName).empty());
  EXPECT_FALSE(GetPrivateProfileString(kStatsSection, "Font", "", 64, kIniFileName).empty());
  second.Preferences().saveOnExit = true;
  second.SaveSettings();
  // With saveOnExit on, the same call writes the arrangement: waTiled is stored as 2.
  EXPECT_EQ(GetPrivateProfileString(kStatsSection, "ReportDisplay", "", 8, kIniFileName), "2");
}

// Without a stored print font the frame prints in about 9 points on the
// printer, and stores that font with its size at exit.
TEST_F(StatsWindowTest, DefaultPrintFontIsReadableAndStoredWithItsSize) {
  // The default is used only when no font is stored, so an entry left in the settings would make
  // the rest of the test meaningless.
  ASSERT_EQ(GetPrivateProfileString(kStatsSection, "PrintFont", "", 64, kIniFileName), "");
  // The message answers with the address of the font as an integer. The font stays the frame's and
  // is not freed here.
  const auto* font = reinterpret_cast<const TLogFont*>(frame_->SendMessage(wm_GetPrintFont));
  ASSERT_NE(font, nullptr);
  TPrinter printer;
  TPrinter::SetNextOutputFile(dir() / "probe.pdf");
  ASSERT_TRUE(printer.Setup(nullptr));
  const int dpi = printer.DC().GetDeviceCaps(dcLogPixelsY);
  ASSERT_GT(dpi, 0);
  // Points are the height in pixels times 72 over the printer's dots per inch: 75 pixels at 600
  // dpi give 9.0. The absolute value is needed because a font height may be negative, which means
  // character height.
  EXPECT_NEAR(std::abs(font->height) * 72.0 / dpi, 9.0, 0.5);
  frame_->SaveSettings();
  const std::string stored =
      GetPrivateProfileString(kStatsSection, "PrintFont", "", 64, kIniFileName);
  // The stored font is a list separated by commas; the search includes both commas so that a 9
  // inside a longer number does not match.
  EXPECT_NE(stored.find(",9,"), std::string::npos) << stored;
}

// With a team as subject, the league is known, so the League command must go straight to the
// report selection. The first dialog to open is the one whose title is read.
TEST_F(StatsWindowTest, LeagueReportsOfATeamSubjectAskForNothingMore) {
  TOrganization* org = Org();
  TTeam* team = org->TeamById(org->TeamIds().front());
  ShowSubject(team);
  std::string title;
  test::WhenDialogOpens([&](QDialog* q) {
    title = test::Find<QLabel>(q, 101)->text().toStdString();
    test::Find<QPushButton>(q, 2)->click();
  });
  frame_->SendCommand(210);  // Reports > League > Standard Reports
  test::ProcessEvents();
  EXPECT_EQ(title, team->League()->NameString(0));
  EXPECT_EQ(frame_->CurrentNode(1), org);
  // Both sides are null for a team without a division, so the comparison holds for either kind of
  // league.
  EXPECT_EQ(frame_->CurrentNode(3), team->Division());
  EXPECT_EQ(frame_->CurrentNode(4), team);
  // A report window's subject becomes the status line's when it is active.
  frame_->OpenReport(team->League(), 1, 1);
  test::ProcessEvents();
  EXPECT_EQ(frame_->StatusLine()->Subject(), team->League());
}

TEST_F(StatsWindowTest, ChoosingALevelGivesTheSelectedNodesLevel) {
  TOrganization* org = Org();
  TTeam* team = org->TeamById(org->TeamIds().front());
  frame_->Selection().SetItem(team);
  test::WhenDialogOpens([](QDialog* q) { test::Find<QPushButton>(q, 1)->click(); });
  // The installed sample organization is protected: it has no statistics
  // of its own to show (seasons are played on copies).
  ASSERT_TRUE(org->IsProtected());
  ClearMessageBoxes();
  // Choose gives null for a refusal just as it does for Cancel; the message box tells the two
  // apart.
  EXPECT_EQ(frame_->Choose(4), nullptr);
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_EQ(ShownMessages()[0].text,
            org->NameString(0) + " does not have statistics.\nPlease make another selection.");
  // Clears the flag in memory, so that the same organization now passes as one with statistics of
  // its own.
  org->ClearFlags(ofProtected);
  // Each call of Choose opens its own dialog, so an answer is queued again before each one.
  test::WhenDialogOpens([](QDialog* q) { test::Find<QPushButton>(q, 1)->click(); });
  EXPECT_EQ(frame_->Choose(4), team);
  frame_->Selection().SetItem(team->League());
  test::WhenDialogOpens([](QDialog* q) { test::Find<QPushButton>(q, 1)->click(); });
  EXPECT_EQ(frame_->Choose(2), team->League());
  test::WhenDialogOpens([](QDialog* q) { test::Find<QPushButton>(q, 2)->click(); });
  EXPECT_EQ(frame_->Choose(2), nullptr);  // cancelled
}

class StatsWindowWithoutGamesTest : public StatsWindowTest {
 protected:
  // With no games played there are no statistics to choose, which is the state the refusal below
  // depends on.
  int Games() const override { return 0; }
};

TEST_F(StatsWindowWithoutGamesTest, AnOrganizationWithoutGamesIsRefused) {
  TOrganization* org = Org();
  // A protected organization is refused with another message, so the flag is cleared to reach the
  // check for games.
  org->ClearFlags(ofProtected);
  frame_->Selection().SetItem(org);
  ClearMessageBoxes();
  test::WhenDialogOpens([](QDialog* q) { test::Find<QPushButton>(q, 1)->click(); });
  EXPECT_EQ(frame_->Choose(1), nullptr);
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_EQ(ShownMessages()[0].text,
            "No games have been played for this Organization.\nPlease make another selection.");
  EXPECT_EQ(frame_->StatusLine()->Subject(), nullptr);
}

// Select > League: OK in the select dialog, then the level's pop-up of the
// Reports menu, whose pick runs with the league as subject; dismissed, the
// previous subject comes back.
TEST_F(StatsWindowTest, SelectingALeagueOpensItsReportsPopup) {
  TOrganization* org = Org();
  org->ClearFlags(ofProtected);
  TTeam* team = org->TeamById(org->TeamIds().front());
  TOrgNode* league = team->League();
  // The dismissed pass comes first. Both passes set the team as subject again, so neither depends
  // on what the other left behind.
  for (const bool pick : {false, true}) {
    SCOPED_TRACE(pick ? "picked" : "dismissed");
    ShowSubject(team);
    frame_->Selection().SetItem(league);
    bool popupSeen = false;
    std::string reportsFor;
    test::WhenDialogOpens([&](QDialog* q) {
      // The timer is armed before OK is clicked: the pop-up appears after this dialog has closed
      // and runs its own event loop, inside which the timer can still fire.
      QTimer::singleShot(100, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A failed ASSERT here leaves the lambda, not the test; popupSeen then stays false and is
        // reported after the command.
        ASSERT_NE(menu, nullptr);
        popupSeen = true;
        if (pick) {
          // Triggering the action opens the report selection, so its answer is queued before the
          // actions are searched. Their data holds the command id, and 210 is the league's
          // reports.
          test::WhenDialogOpens([&](QDialog* d) {
            reportsFor = test::Find<QLabel>(d, 101)->text().toStdString();
            test::Find<QPushButton>(d, 2)->click();
          });
          for (QAction* a : menu->actions())
            if (a->data().toInt() == 210) a->trigger();
        }
        // Closes the pop-up in both passes, since its event loop would otherwise keep SendCommand
        // from returning.
        menu->close();
      });
      test::Find<QPushButton>(q, 1)->click();
    });
    frame_->SendCommand(120);
    test::ProcessEvents();
    EXPECT_TRUE(popupSeen);
    if (pick) {
      EXPECT_EQ(reportsFor, league->NameString(0));
      EXPECT_EQ(frame_->StatusLine()->Subject(), league);
    } else {
      EXPECT_EQ(frame_->StatusLine()->Subject(), team);
    }
  }
}

TEST_F(StatsWindowTest, PrintFromTheDialogPrintsWithoutOpeningAWindow) {
  TOrganization* org = Org();
  ShowSubject(org);
  const fs::path pdf = dir() / "standings.pdf";
  // The output file is named beforehand, so that the print job goes to the PDF that is checked
  // below.
  TPrinter::SetNextOutputFile(pdf);
  RunReports(1, {201}, id_PrintButton);
  EXPECT_TRUE(frame_->ReportWindows().empty());
  ASSERT_TRUE(fs::exists(pdf));
  // Existence alone would also hold for an empty file; the size asks for some content.
  EXPECT_GT(fs::file_size(pdf), 1000u);
}

TEST_F(StatsWindowTest, ReadOnlyStatisticsFilesAreNeverCreated) {
  TOrganization* org = Org();
  const fs::path teamDef = fs::path(org->DirPath()) / TStatFiles::FileName(TStatFiles::sfTeamDef);
  ASSERT_TRUE(fs::exists(teamDef));
  TStatFiles* files = org->StatFiles();
  // The files are closed before one is removed, so that OpenTeamDef has to go to the disk and
  // cannot use a file that is still open.
  files->CloseAll();
  fs::remove(teamDef);
  files->SetReadOnly(true);
  EXPECT_FALSE(files->OpenTeamDef());
  EXPECT_FALSE(fs::exists(teamDef));
  // The club fielding report then shows teams without fielding: none kept.
  files->CloseAll();
  // Building this report needs the missing file again, so it checks that a report, too, copes
  // without it and does not create it.
  auto report = MakeStatReport(8, 1, org, true, nullptr);
  ASSERT_NE(report, nullptr);
  EXPECT_FALSE(fs::exists(teamDef));
}

TEST_F(StatsWindowTest, ShowingAndPrintingEveryReportChangesNoFileOfTheSeason) {
  const std::map<std::string, std::string> before = SeasonFiles();
  // Guards the comparison at the end: two empty snapshots would be equal and prove nothing.
  ASSERT_GT(before.size(), 10u);
  TOrganization* org = Org();
  // The lists from ListOf are temporaries that die at the end of this statement; the nodes belong
  // to the organization and stay valid.
  std::vector<TOrgNode*> subjects = {org, org->ListOf(ntLeague)->At(0),
                                     org->ListOf(ntDivision)->At(0),
                                     org->TeamById(org->TeamIds().back())};
  int printed = 0;
  for (TOrgNode* subject : subjects)
    for (int type = 1; type <= kReportTypes; ++type) {
      frame_->OpenReport(subject, type, 1);
      // The newest window is the last in the list. The assertion on its type makes sure that the
      // report really opened and an older window is not printed again.
      TStatReportWindow* w = frame_->ReportWindows().back();
      ASSERT_EQ(w->ReportType(), type);
      test::ProcessEvents();
      // The running number gives each print its own file, so an earlier PDF cannot satisfy the
      // check for a later one.
      const fs::path pdf = dir() / ("report-" + std::to_string(printed) + ".pdf");
      TPrinter::SetNextOutputFile(pdf);
      w->SendCommand(cm_Print);
      EXPECT_TRUE(fs::exists(pdf)) << type;
      ++printed;
    }
  // Four subjects times 18 report types make 72, with no report refused or merged with another.
  EXPECT_EQ(frame_->ReportWindows().size(), 72u);
  // A screenshot of the frame with its last window.
  QDir().mkpath("/tmp/kt-screens");
  frame_->FrameWidget()->resize(1100, 800);
  test::ProcessEvents();
  frame_->FrameWidget()->grab().toImage().save("/tmp/kt-screens/stats-frame.png");
  // The windows are closed before the second snapshot, so that anything written on closing would
  // be noticed too.
  frame_->SendCommand(830);  // Close All
  test::ProcessEvents();
  EXPECT_TRUE(frame_->ReportWindows().empty());
  const std::map<std::string, std::string> after = SeasonFiles();
  // Equal counts, together with finding each old path below, rule out added as well as removed
  // files.
  EXPECT_EQ(after.size(), before.size());
  for (const auto& [path, bytes] : before) {
    auto it = after.find(path);
    ASSERT_NE(it, after.end()) << path;
    // Comparing inside EXPECT_TRUE keeps the files' whole contents out of the failure message.
    EXPECT_TRUE(it->second == bytes) << path << " changed";
  }
}

}  // namespace
}  // namespace kt
