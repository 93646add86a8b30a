/*
 * Drives the report windows through the main window: a test sends it a message with the team or
 * league as parameter, lets the events run and looks the window up among the children by its type.
 * Later commands and wm_DataChanged messages then make open windows rebuild their report or close.
 * The tests for a single team share one lineup editor window as the source of lineups, and the
 * comparison's headings are checked on a report laid out without a window.
 */
#include "draft/draft_report_window.h"

#include <cstdlib>

#include <QMdiArea>

#include <gtest/gtest.h>

#include "draft/model/league_roster_report.h"
#include "draft/model/lineup_report.h"
#include "framework/report/report_cell.h"
#include "framework/report/report_table.h"
#include "platform/fixed_dc.h"
#include "platform/qt/mdi_client.h"
#include "tests/draft/lineup_window_test_util.h"

namespace kt {
namespace {

using DraftReportWindowsTest = test::LineupWindowTest;

TEST_F(DraftReportWindowsTest, PlayerAndStatusReportWindows) {
  TLineupEdit* w = Open();
  Announce(w, 1, 1, 1);
  w->SelectRow(1);
  w->SendCommand(cm_Enter);  // the player report of the current row
  test::ProcessEvents();
  TPlayerReportWindow* p = Child<TPlayerReportWindow>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Player()->Number(), 1);
  EXPECT_EQ(p->GetSubject(), team);
  std::string text;
  int check = 0;
  bool wanted = false;
  // The return value tells whether the item can be chosen, and text receives its caption, here
  // with the team's name after the tab.
  EXPECT_TRUE(p->UpdateMenuState(cm_JumpTeamRoster, text, 63, check, wanted));
  EXPECT_EQ(text, "Team &Roster \tBoston Sox");

  frame->SendMessage(wm_TeamStatusReport, 0, ToLParam(team));
  test::ProcessEvents();
  TTeamStatusReportWindow* s = Child<TTeamStatusReportWindow>();
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->UpdateMenuState(cm_StatusReport, text, 63, check, wanted));  // no lineup yet
  EXPECT_EQ(text, "&Lineup ");
  // The same request again must find the open window instead of making a second one.
  frame->SendMessage(wm_TeamStatusReport, 0, ToLParam(team));
  test::ProcessEvents();
  EXPECT_EQ(ChildCount<TTeamStatusReportWindow>(), 1);

  // The team about to be deleted closes every window that shows it.
  SetNextAnswer(IDNO);
  // The answer set above is ready in case closing a window asks a question, so no message box
  // holds up the test.
  frame->SendMessage(wm_DataChanged, dcAboutToDelete, ToLParam(team));
  test::ProcessEvents();
  EXPECT_EQ(ChildCount<TTeamStatusReportWindow>(), 0);
  EXPECT_EQ(ChildCount<TPlayerReportWindow>(), 0);
  EXPECT_EQ(ChildCount<TLineupEdit>(), 0);
}


TEST_F(DraftReportWindowsTest, TheLineupReportComparesTheTeamsLineups) {
  EXPECT_EQ(TLineupReport(Disk(), team).Count(), 0);  // no lineups: an empty report
  TLineupEdit* w = Open();
  FillNine(w);
  test::AnswerInput({"Regular"});
  // Saving under a new name asks for it in a modal dialog, so the answer has to be prepared before
  // the command is sent.
  w->SendCommand(cm_SaveLineupAs);
  test::ProcessEvents();

  frame->SendMessage(wm_TeamLineupReport, 0, ToLParam(team));
  test::ProcessEvents();
  TLineupReportWindow* r = Child<TLineupReportWindow>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetCaption(), Disk()->DirName() + " - BOSTON SOX Lineup Report");
  // One row of cards, the comparison, the batting and the pitching staff.
  ASSERT_NE(r->Report(), nullptr);
  EXPECT_EQ(r->Report()->Count(), 4);

  // A second lineup rebuilds it: two cards still fit in one row.
  test::AnswerInput({"Second"});
  w->SendCommand(cm_SaveLineupAs);
  test::ProcessEvents();
  // Report() is asked again after each save, because the rebuild may have replaced the report seen
  // before.
  EXPECT_EQ(r->Report()->Count(), 4);
  for (const char* name : {"Third", "Fourth"}) {
    test::AnswerInput({name});
    w->SendCommand(cm_SaveLineupAs);
    test::ProcessEvents();
  }
  // Four lineups take two rows of cards, and the comparison, batting and pitching parts are still
  // one each: 2 + 3 = 5.
  EXPECT_EQ(r->Report()->Count(), 5);  // two rows of cards
  auto copy = r->Report()->Clone();
  EXPECT_EQ(copy->Count(), 5);
}

TEST_F(DraftReportWindowsTest, TheLineupComparisonHeadsItsColumns) {
  TLineupEdit* w = Open();
  FillNine(w);
  test::AnswerInput({"Regular"});
  w->SendCommand(cm_SaveLineupAs);
  test::ProcessEvents();

  TLineupReport report(Disk(), team);
  TFixedDC dc({1600, 1200}, 96);
  TFontSpec font;
  font.height = -10;
  report.SetFont(&font);
  // The font is set before the layout, and the grid's cells are read only after it.
  report.LayoutOnDC(dc);
  ASSERT_GE(report.Count(), 2);
  // Item 0 is the row of cards, so the comparison is item 1. The cast gives null for an item of
  // another type, which the next check catches.
  const auto* compare = dynamic_cast<const TReportTable*>(report.At(1));
  ASSERT_NE(compare, nullptr);
  ASSERT_NE(compare->Grid(), nullptr);
  // Finds the column by its field id, so the order of columns does not matter, and reads the
  // heading from row 0 of that column. "?" stands for a cell that is not text and "no column" for
  // a field not requested; neither equals an expected heading, so both fail with a telling value.
  auto heading = [&](int field) -> std::string {
    for (int c = 0; c < compare->RequestCount(); ++c) {
      if (compare->Request(c).fieldId != field) continue;
      const auto* cell = dynamic_cast<const TCellLayout*>(compare->Grid()->Cell(0, c));
      return cell == nullptr ? "?" : cell->Text();
    }
    return "no column";
  };
  // Own headings where the field's short caption would mislead.
  const std::pair<int, const char*> cases[] = {
      {463, "LINEUP"}, {298, "Plat R"}, {297, "Plat L"}, {301, "Speed"},
      {320, "Inf Def"}, {319, "Tot Def"}, {310, "OF Arms"},
  };
  for (const auto& [field, text] : cases) EXPECT_EQ(heading(field), text) << field;
}


TEST_F(DraftReportWindowsTest, TheRosterReportShowsSevenTablesAndLeadsToTheLineups) {
  frame->SendMessage(wm_TeamRosterReport, 0, ToLParam(team));
  test::ProcessEvents();
  TTeamRosterReportWindow* r = Child<TTeamRosterReportWindow>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetCaption(), Disk()->DirName() + " - BOSTON SOX Roster Report");
  EXPECT_EQ(r->Report()->Count(), 7);
  std::string text;
  int check = 0;
  bool wanted = false;
  // The team has no lineup yet, so the item leading to the lineups is named but cannot be chosen.
  EXPECT_FALSE(r->UpdateMenuState(cm_RosterReport, text, 63, check, wanted));
  EXPECT_EQ(text, "&Lineup ");
  // A player more: the report is built again.
  team->AddPlayer(Disk()->PlayerByNumber(20));
  // Sent after the player is added, so that the rebuilt report sees the new roster.
  frame->SendMessage(wm_DataChanged, dcRosterChanged, ToLParam(team));
  test::ProcessEvents();
  // A new player adds to the contents of the tables, not to their number.
  EXPECT_EQ(r->Report()->Count(), 7);
  EXPECT_EQ(r->Report()->Clone()->Count(), 7);
}


TEST_F(DraftReportWindowsTest, TeamRostersOfALeague) {
  TLeague* empty = org->AddLeague("National", "", "NL");
  frame->SendMessage(wm_LeagueRosterReport, 0, ToLParam(empty));  // no teams: no window
  test::ProcessEvents();
  EXPECT_EQ(ChildCount<TLeagueReportWindow>(), 0);

  TLeague* american = team->League();
  frame->SendMessage(wm_LeagueRosterReport, 0, ToLParam(american));
  test::ProcessEvents();
  TLeagueReportWindow* r = Child<TLeagueReportWindow>();
  ASSERT_NE(r, nullptr);
  // The league's name appears in capitals in the caption, as the team's does in the other reports.
  EXPECT_EQ(r->GetCaption(), Disk()->DirName() + " - AMERICAN Roster Report");
  auto* doc = dynamic_cast<TLeagueRosterReport*>(r->Report());
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->TeamCount(), 1);
  EXPECT_EQ(doc->Count(), 2);  // the team's heading and its two tables side by side
  // Always a new window; the league about to go closes them.
  frame->SendMessage(wm_LeagueRosterReport, 0, ToLParam(american));
  test::ProcessEvents();
  EXPECT_EQ(ChildCount<TLeagueReportWindow>(), 2);
  SetNextAnswer(IDNO);
  frame->SendMessage(wm_DataChanged, dcAboutToDelete, ToLParam(american));
  test::ProcessEvents();
  EXPECT_EQ(ChildCount<TLeagueReportWindow>(), 0);
}

// A report opened while the lineup editor is maximised opens maximised and
// fills the client area: no other window shows around it.
TEST_F(DraftReportWindowsTest, AReportOpenedWhileAWindowIsMaximisedFillsTheClientArea) {
  TLineupEdit* w = Open();
  w->Show(SW_SHOWMAXIMIZED);
  test::ProcessEvents();
  ASSERT_TRUE(w->IsZoomed());
  frame->SendMessage(wm_TeamStatusReport, 0, ToLParam(team));
  test::ProcessEvents();
  TTeamStatusReportWindow* s = Child<TTeamStatusReportWindow>();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->IsZoomed());
  // geometry() is relative to the parent widget and the viewport's rect starts at 0,0, so this
  // compares the position as well as the size.
  EXPECT_EQ(s->FrameWidget()->geometry(), frame->GetClientWindow()->Area()->viewport()->rect());
  // With KT_SCREENSHOT_DIR set, a picture of the main window is saved there for viewing; it plays
  // no part in the result.
  if (const char* out = std::getenv("KT_SCREENSHOT_DIR"))
    frame->FrameWidget()->grab().save(QString("%1/report_over_maximised.png").arg(out));
}

}  // namespace
}  // namespace kt
