// The data-disk and organization windows driven through their commands:
// building an organization of two leagues with divisions and teams, saving
// and reading it back, deletions that ask first or are refused.

#include <QListWidget>

#include "data/league.h"
#include "data/named_list.h"
#include "data/player_list.h"
#include "data/standings_list.h"
#include "data/team.h"
#include "draft/data_disk_window.h"
#include "draft/lineup_edit_window.h"
#include "draft/organization_window.h"
#include "draft/team_roster_window.h"
#include "framework/status_line.h"
#include "platform/qt/mdi_client.h"
#include "tests/draft/draft_test_util.h"

namespace kt {
namespace {

using test::AnswerInput;

// Sets up organizations either through commands or straight on Disk(), sends the frame a message
// or a window a command, and then compares rows, captions, message boxes and the number of open
// child windows. Replies have to be waiting before the command that asks for them: AnswerInput
// fills input dialogs, SetNextAnswer answers message boxes and WhenDialogOpens drives a dialog by
// hand. Effects that arrive through posted messages or window closing show only after
// ProcessEvents. Nodes and windows are plain pointers into the disk and the frame, so after
// Restart they are fetched again. The last test registers a window maker for the whole program and
// puts the usual one back at its end.
class OrganizationWindowsTest : public test::DraftWindowTest {
 protected:
  TDataDiskEditWindow* OpenDisk() {
    frame->SendMessage(wm_OpenDataDisk, 0, ToLParam(Disk()));
    test::ProcessEvents();
    return Child<TDataDiskEditWindow>();
  }
  // The window is looked up by its type, not by `org`, so the result is surely the window of `org`
  // when it is the one organization window open. Tests with several such windows search the
  // frame's children themselves.
  TOrganizationEditWindow* OpenOrg(TOrganization* org) {
    frame->SendMessage(wm_OpenOrganization, 0, ToLParam(org));
    test::ProcessEvents();
    return Child<TOrganizationEditWindow>();
  }
  // Selects the row of the node named `name` (a team by its city and nickname).
  void Select(TOrganizationEditWindow* w, const std::string& name) {
    // The first row with a matching text wins. Teams are compared by city and nickname, such as
    // "Boston Sox", while leagues and divisions use their plain name.
    for (int i = 0; i < w->RowCount(); ++i) {
      TOrgNode* n = w->NodeAt(i);
      std::string text = n->NodeType() == ntTeam ? n->NameString(TTeam::tnCityAndNickname4) : n->NameString(0);
      if (text == name) {
        w->List()->SetSelIndex(i);
        return;
      }
    }
    // This records a failure without ending the test, so the commands that follow still run, on
    // whatever row was selected before.
    ADD_FAILURE() << "no row " << name;
  }
  // The names go in the order the dialog asks for them: name and initials for a league or
  // division, but city, nickname and initials for a team. They are queued first so that they are
  // there when the command opens its dialog.
  void Add(TOrganizationEditWindow* w, int command, std::vector<std::string> names) {
    AnswerInput(std::move(names));
    w->SendCommand(command);
    test::ProcessEvents();
  }
  // Renders the tree as text in row order, so one vector comparison checks kind, name and position
  // together. A division East becomes "D East", and a node that is neither league nor division
  // gets "T ".
  static std::vector<std::string> Rows(TOrganizationEditWindow* w) {
    std::vector<std::string> rows;
    for (int i = 0; i < w->RowCount(); ++i) {
      TOrgNode* n = w->NodeAt(i);
      rows.push_back(std::string(n->NodeType() == ntLeague ? "L " : n->NodeType() == ntDivision ? "D " : "T ") +
                     (n->NodeType() == ntTeam ? n->NameString(TTeam::tnCityAndNickname4) : n->NameString(0)));
    }
    return rows;
  }
};

TEST_F(OrganizationWindowsTest, BuildsTwoLeaguesWithDivisionsAndTeamsAndReadsThemBack) {
  TDataDiskEditWindow* dw = OpenDisk();
  ASSERT_NE(dw, nullptr);
  EXPECT_EQ(dw->GetCaption(), "S87 - Edit");
  // The initials are typed in lower case on purpose: the check below expects "TB", so the input
  // path turns them into capitals.
  AnswerInput({"Test Baseball", "tb"});
  dw->SendCommand(cm_AddOrganization);
  test::ProcessEvents();
  ASSERT_EQ(dw->Shown().size(), 1u);
  TOrganization* org = dw->Shown()[0];
  EXPECT_EQ(org->AbbrevString(0), "TB");
  dw->List()->SetSelIndex(0);
  dw->SendCommand(cm_Enter);  // posts the open request
  test::ProcessEvents();
  TOrganizationEditWindow* ow = Child<TOrganizationEditWindow>();
  ASSERT_NE(ow, nullptr);
  EXPECT_EQ(ow->GetCaption(), "S87 - Test Baseball Edit");
  // Opening the window also makes its organization the frame's current selection.
  EXPECT_EQ(frame->Selection().item, org);

  // An empty organization: leagues and teams may be added, divisions not.
  EXPECT_TRUE(ow->MayAddLeague());
  EXPECT_TRUE(ow->MayAddTeam());
  EXPECT_FALSE(ow->MayAddDivision());

  // No row is chosen before adding a league, since leagues go directly under the organization. The
  // divisions and teams below depend on the selected row instead.
  Add(ow, cm_AddLeague, {"American", "AL"});
  Add(ow, cm_AddLeague, {"National", "NL"});
  Select(ow, "American");
  Add(ow, cm_AddDivision, {"East", "E"});
  // The parent is selected again before the next addition, so West lands in American whichever row
  // the previous command left selected.
  Select(ow, "American");
  Add(ow, cm_AddDivision, {"West", "W"});
  Select(ow, "East");
  Add(ow, cm_AddTeam, {"Boston", "Sox", "BOS"});
  Select(ow, "East");
  Add(ow, cm_AddTeam, {"New York", "Knights", "NYK"});
  Select(ow, "West");
  Add(ow, cm_AddTeam, {"Oakland", "Oaks", "OAK"});
  // A league with divisions takes no team; one without takes it directly.
  Select(ow, "American");
  EXPECT_FALSE(ow->MayAddTeam());
  Select(ow, "National");
  EXPECT_TRUE(ow->MayAddTeam());
  Add(ow, cm_AddTeam, {"Chicago", "Cubs", "CHI"});
  // With a team selected, the new team joins that team's parent. Denver therefore ends up in
  // National, right after the Cubs.
  Select(ow, "Chicago Cubs");
  Add(ow, cm_AddTeam, {"Denver", "Bears", "DEN"});
  // Duplicate initials are refused by the dialog (it stays open until Cancel).
  test::WhenDialogOpens([](QDialog* dlg) {
    // "chi" clashes with the Cubs' "CHI" only if case is ignored, so this covers the comparison as
    // well as the refusal. Button 1 confirms and button 2 cancels.
    test::Find<QLineEdit>(dlg, 110)->setText("Miami");
    test::Find<QLineEdit>(dlg, 130)->setText("chi");
    test::ClickButton(dlg, 1);
    test::ProcessEvents();
    EXPECT_TRUE(dlg->isVisible());
    test::ClickButton(dlg, 2);
  });
  ow->SendCommand(cm_AddTeam);
  test::ProcessEvents();

  // Rows follow the tree, not the order of creation: National was added before East and West, yet
  // it comes after everything that belongs to American.
  const std::vector<std::string> expected = {
      "L American", "D East", "T Boston Sox", "T New York Knights", "D West", "T Oakland Oaks",
      "L National", "T Chicago Cubs", "T Denver Bears"};
  EXPECT_EQ(Rows(ow), expected);
  EXPECT_EQ(org->CountOf(ntLeague), 2);
  EXPECT_EQ(org->CountOf(ntDivision), 2);
  // Boston, New York, Oakland, Chicago and Denver make five; the cancelled Miami team must leave
  // no trace.
  EXPECT_EQ(org->CountOf(ntTeam), 5);
  EXPECT_TRUE(Disk()->IsChanged());

  // Rename a team: city, nickname and initials.
  Select(ow, "Denver Bears");
  // DEN is already this team's own set of initials. The duplicate check must not count the team
  // being renamed, or the rename would be refused.
  AnswerInput({"Denver", "Grizzlies", "DEN"});
  ow->SendCommand(cm_RenameNode);
  test::ProcessEvents();
  EXPECT_EQ(ow->SelectedNode()->NameString(TTeam::tnCityAndNickname4), "Denver Grizzlies");

  std::string text;
  int check = 0;
  bool wanted = false;
  // The result tells whether the item is enabled, and `text` receives its label. With unsaved
  // changes the label carries a tab and the disk's name; after the save it ends at the blank.
  EXPECT_TRUE(ow->UpdateMenuState(cm_SaveDataDisk, text, 63, check, wanted));
  EXPECT_EQ(text, "&Save Data Disk \tS87");
  ow->SendCommand(cm_SaveDataDisk);
  test::ProcessEvents();
  EXPECT_FALSE(Disk()->IsChanged());
  text.clear();
  EXPECT_FALSE(ow->UpdateMenuState(cm_SaveDataDisk, text, 63, check, wanted));
  EXPECT_EQ(text, "&Save Data Disk ");

  // Everything below is taken anew from Disk(), because `org` and `ow` belong to the session that
  // has just ended.
  Restart();
  ASSERT_EQ(Disk()->Organizations()->Count(), 1);
  TOrganization* again = Disk()->Organizations()->At(0);
  EXPECT_EQ(again->NameString(0), "Test Baseball");
  TOrganizationEditWindow* reopened = OpenOrg(again);
  ASSERT_NE(reopened, nullptr);
  // The rename touched the last row alone, so the other eight rows must come back exactly as they
  // were before the save.
  std::vector<std::string> renamed = expected;
  renamed.back() = "T Denver Grizzlies";
  EXPECT_EQ(Rows(reopened), renamed);
}

TEST_F(OrganizationWindowsTest, DeletingATeamClosesItsRosterWindowAndMovesTheSelectionUp) {
  TOrganization* org = Disk()->NewOrganization("Small", "SM");
  TLeague* league = org->AddLeague("Only", "", "ON");
  // AddTeam takes the nickname before the city, the reverse of the dialog's order: "Sox", "Boston"
  // reads as "Boston Sox" in the rows.
  TTeam* team = org->AddTeam(league, "Sox", "Boston", "BOS");
  team->AddPlayer(Disk()->PlayerByNumber(1));
  TOrganizationEditWindow* ow = OpenOrg(org);
  frame->SendMessage(wm_OpenTeamRoster, 0, ToLParam(team));
  test::ProcessEvents();
  ASSERT_EQ(ChildCount<TTeamRosterEdit>(), 1);
  // The team is made the current selection so that its deletion has to move the selection to the
  // parent league, which is checked further down. Left alone, the selection would point to a
  // deleted team.
  frame->Selection().SetItem(team);

  Select(ow, "Boston Sox");
  SetNextAnswer(idNo);
  ow->SendCommand(cm_DeleteNode);
  test::ProcessEvents();
  // After No there has been exactly one question, and both the team and its roster window are
  // still there.
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_EQ(ShownMessages()[0].caption, "Delete Team?");
  EXPECT_EQ(ShownMessages()[0].text, "Delete Boston Sox ?\rThis team's roster and lineups will be LOST!");
  EXPECT_EQ(ChildCount<TTeamRosterEdit>(), 1);
  EXPECT_EQ(org->CountOf(ntTeam), 1);

  SetNextAnswer(idYes);
  ow->SendCommand(cm_DeleteNode);
  test::ProcessEvents();
  EXPECT_EQ(ChildCount<TTeamRosterEdit>(), 0);
  EXPECT_EQ(org->CountOf(ntTeam), 0);
  EXPECT_EQ(frame->Selection().item, league);
  // The league now has no teams: it is asked about too, without the line on teams.
  ClearMessageBoxes();
  Select(ow, "Only");
  SetNextAnswer(idNo);
  ow->SendCommand(cm_DeleteNode);
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_EQ(ShownMessages()[0].text, "Delete Only ?");
  EXPECT_EQ(ShownMessages()[0].caption, "Delete League?");
  EXPECT_EQ(ow->RowCount(), 1);
  // No answer is set here: the No was used up by the question before, and the default answer Yes
  // lets the league go.
  ow->SendCommand(cm_DeleteNode);
  EXPECT_EQ(ow->RowCount(), 0);
}

TEST_F(OrganizationWindowsTest, NothingIsDeletedFromAnOrganizationWithStatistics) {
  TOrganization* org = Disk()->NewOrganization("Played", "PL");
  TLeague* league = org->AddLeague("Only", "", "ON");
  org->AddTeam(league, "Sox", "Boston", "BOS");
  org->SetFlags(ofStatistics);
  TOrganizationEditWindow* ow = OpenOrg(org);
  Select(ow, "Boston Sox");
  std::string text;
  int check = 0;
  bool wanted = false;
  // The menu item is disabled, but the commands are sent all the same. This shows that the command
  // handler refuses too, since a key can reach it without the menu.
  EXPECT_FALSE(ow->UpdateMenuState(cm_DeleteNode, text, 63, check, wanted));
  ow->SendCommand(cm_DeleteNode);
  ow->SendCommand(cm_DeletePlayer);  // the Delete key
  test::ProcessEvents();
  EXPECT_TRUE(ShownMessages().empty());
  EXPECT_EQ(org->CountOf(ntTeam), 1);
}

// The data-disk window refuses only a protected organization; a played
// season goes after its question, by the menu item or the Delete key.
TEST_F(OrganizationWindowsTest, TheDataDiskWindowDeletesAPlayedOrganizationButNotAProtectedOne) {
  // `deleted` is both the expected state of the menu item and the expected outcome of the command.
  // The menu state is asked for cm_DeleteOrganization even in the rows that delete by key.
  struct Case {
    std::uint16_t flags;
    int command;
    bool deleted;
  };
  // Statistics alone or together with ofILStatistics do not stop the deletion, whereas ofProtected
  // stops it with or without statistics. Each outcome is tried once by menu command and once by
  // key.
  const Case cases[] = {
      {ofStatistics, cm_DeleteOrganization, true},
      {ofStatistics | ofILStatistics, cm_DeletePlayer, true},
      {ofProtected, cm_DeleteOrganization, false},
      {ofProtected | ofStatistics, cm_DeletePlayer, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    ClearMessageBoxes();
    TOrganization* org = Disk()->NewOrganization("Played", "PL");
    org->AddTeam(org, "Sox", "Boston", "BOS");
    org->SetFlags(c.flags);
    // The organization window is opened so that a successful deletion also has a window to close.
    TOrganizationEditWindow* ow = OpenOrg(org);
    ASSERT_NE(ow, nullptr);
    TDataDiskEditWindow* dw = OpenDisk();
    ASSERT_NE(dw, nullptr);
    dw->List()->SetSelIndex(0);
    std::string text;
    int check = 0;
    bool wanted = false;
    EXPECT_EQ(dw->UpdateMenuState(cm_DeleteOrganization, text, 63, check, wanted), c.deleted);
    // Yes is set for the protected cases as well. If a question came up there, it would lead to a
    // deletion and the count below would fail.
    SetNextAnswer(idYes);
    dw->SendCommand(c.command);
    test::ProcessEvents();
    if (c.deleted) {
      ASSERT_EQ(ShownMessages().size(), 1u);
      EXPECT_EQ(ShownMessages()[0].text, "Delete entire organization \rPlayed?");
      EXPECT_EQ(Disk()->Organizations()->Count(), 0);
      EXPECT_EQ(ChildCount<TOrganizationEditWindow>(), 0);
    } else {
      EXPECT_TRUE(ShownMessages().empty());
      EXPECT_EQ(Disk()->Organizations()->Count(), 1);
    }
    if (!c.deleted) {
      // The command refuses a protected organization, so the test removes it directly. The notice
      // goes out first, while the pointer is still valid, so that windows can let go of it.
      // Otherwise the next case would find two organizations and row 0 would be the old one.
      frame->SendMessage(wm_DataChanged, dcAboutToDelete, ToLParam(org));
      org->Delete();
    }
    // The next case must start without windows, because its lookups go by window type.
    Command(cm_CloseAll);
  }
}

TEST_F(OrganizationWindowsTest, DeletingAnOrganizationAsksAndClosesItsWindows) {
  TOrganization* org = Disk()->NewOrganization("Gone", "GO");
  TTeam* team = org->AddTeam(org, "Sox", "Boston", "BOS");
  // A second organization leaves the list with one row, so the test can see that the data-disk
  // window stays open and selects row 0.
  Disk()->NewOrganization("Kept", "KE");
  OpenOrg(org);
  frame->SendMessage(wm_OpenTeamRoster, 0, ToLParam(team));
  test::ProcessEvents();
  ASSERT_EQ(ChildCount<TTeamRosterEdit>(), 1);
  TDataDiskEditWindow* dw = OpenDisk();
  ASSERT_EQ(dw->Shown().size(), 2u);
  dw->List()->SetSelIndex(0);
  SetNextAnswer(idNo);
  dw->SendCommand(cm_DeleteOrganization);
  EXPECT_EQ(Disk()->Organizations()->Count(), 2);
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_EQ(ShownMessages()[0].text, "Delete entire organization \rGone?");
  EXPECT_EQ(ShownMessages()[0].caption, "Delete Organization?");
  SetNextAnswer(idYes);
  dw->SendCommand(cm_DeleteOrganization);
  test::ProcessEvents();
  EXPECT_EQ(Disk()->Organizations()->Count(), 1);
  EXPECT_EQ(ChildCount<TOrganizationEditWindow>(), 0);
  // The roster window shows a team inside the deleted organization, so it has to close along with
  // the organization's own window.
  EXPECT_EQ(ChildCount<TTeamRosterEdit>(), 0);
  EXPECT_EQ(dw->Shown().size(), 1u);
  EXPECT_EQ(dw->List()->GetSelIndex(), 0);
  // The list selects the remaining row, but the frame's selection stays empty until something is
  // chosen.
  EXPECT_EQ(frame->Selection().item, nullptr);
}

TEST_F(OrganizationWindowsTest, OpeningTheSameSubjectTwiceActivatesTheOpenWindow) {
  TOrganization* org = Disk()->NewOrganization("Once", "ON");
  OpenDisk();
  OpenDisk();
  OpenOrg(org);
  OpenOrg(org);
  EXPECT_EQ(ChildCount<TDataDiskEditWindow>(), 1);
  EXPECT_EQ(ChildCount<TOrganizationEditWindow>(), 1);
  // The status line shows the active window's subject.
  test::ProcessEvents();
  // The organization window was opened last, so it is the active one and its organization is the
  // subject, not the disk.
  EXPECT_EQ(frame->StatusLine()->Subject(), org);
}

TEST_F(OrganizationWindowsTest, SavePromptAsksForEachChangedDiskAndCancelKeepsTheProgram) {
  Disk()->NewOrganization("Changed", "CH");
  ASSERT_TRUE(Disk()->IsChanged());
  // Cancel must do two things: keep the program open and leave the disk changed, so that the
  // second CanClose asks again and can save.
  SetNextAnswer(idCancel);
  EXPECT_FALSE(frame->CanClose());
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_EQ(ShownMessages()[0].caption, "Save Data Disk ?");
  EXPECT_EQ(ShownMessages()[0].text,
            "S87 Data Disk has been changed.\rIf not saved, your changes will be LOST!\r"
            "Do you wish to Save it now?");
  test::ProcessEvents();
  EXPECT_EQ(ChildCount<TDataDiskEditWindow>(), 1);  // its window came up
  SetNextAnswer(idYes);
  EXPECT_TRUE(frame->CanClose());
  EXPECT_FALSE(Disk()->IsChanged());
}

TEST_F(OrganizationWindowsTest, MainMenuSaveItemNamesAllDisksWhenOneChanged) {
  std::string text;
  int check = 0;
  bool wanted = false;
  EXPECT_FALSE(frame->UpdateMenuState(cm_SaveDataDisk, text, 63, check, wanted));
  EXPECT_EQ(text, "&Save Data Disk ");
  Disk()->NewOrganization("Changed", "CH");
  text.clear();
  EXPECT_TRUE(frame->UpdateMenuState(cm_SaveDataDisk, text, 63, check, wanted));
  // The main menu's item stands for all disks and shows "ALL", where the same item in an
  // organization window shows the name of its own disk.
  EXPECT_EQ(text, "&Save Data Disk \tALL");
  Command(cm_SaveDataDisk);
  EXPECT_FALSE(Disk()->IsChanged());
}

TEST_F(OrganizationWindowsTest, CopyDialogKeepsItsDependenciesAndTheCopyOpens) {
  TOrganization* org = Disk()->NewOrganization("Source", "SRC");
  TLeague* league = org->AddLeague("Only", "", "ON");
  org->AddTeam(league, "Sox", "Boston", "BOS");
  TOrganizationEditWindow* ow = OpenOrg(org);
  bool checked = false;
  // `checked` proves that the dialog came up and that the expectations in here ran to the end. It
  // is set before the final click, which closes the dialog.
  test::WhenDialogOpens([&checked](QDialog* dlg) {
    // Proposed: every copy option, regular season, no player status.
    EXPECT_EQ(test::Find<QLineEdit>(dlg, 110)->text(), "Source");
    EXPECT_TRUE(test::Find<QCheckBox>(dlg, 322)->isChecked());
    EXPECT_TRUE(test::Find<QRadioButton>(dlg, 330)->isChecked());
    EXPECT_TRUE(test::Find<QRadioButton>(dlg, 341)->isChecked());  // Regular Season
    // Switching off 320 also clears 321 and 322 and disables 332. Switching on 322 restores all of
    // them, yet the choice stays on 330, because enabling a button does not select it.
    test::Find<QCheckBox>(dlg, 320)->click();                      // schedule off
    EXPECT_FALSE(test::Find<QCheckBox>(dlg, 321)->isChecked());
    EXPECT_FALSE(test::Find<QCheckBox>(dlg, 322)->isChecked());
    EXPECT_FALSE(test::Find<QRadioButton>(dlg, 332)->isEnabled());
    test::Find<QCheckBox>(dlg, 322)->click();  // line-ups bring rules and schedule back
    EXPECT_TRUE(test::Find<QCheckBox>(dlg, 320)->isChecked());
    EXPECT_TRUE(test::Find<QCheckBox>(dlg, 321)->isChecked());
    EXPECT_TRUE(test::Find<QRadioButton>(dlg, 332)->isEnabled());
    EXPECT_TRUE(test::Find<QRadioButton>(dlg, 330)->isChecked());
    // The source's own name is taken: refused until it differs.
    test::ClickButton(dlg, 1);
    test::ProcessEvents();
    EXPECT_TRUE(dlg->isVisible());
    test::Find<QLineEdit>(dlg, 110)->setText("Second Season");
    test::Find<QLineEdit>(dlg, 120)->setText("SS");
    checked = true;
    test::ClickButton(dlg, 1);
  });
  ow->SendCommand(cm_CopyOrganization);
  test::ProcessEvents();
  EXPECT_TRUE(checked);
  ASSERT_EQ(Disk()->Organizations()->Count(), 2);
  EXPECT_EQ(ChildCount<TOrganizationEditWindow>(), 2);
  TOrganizationEditWindow* copyWindow = nullptr;
  // Two organization windows are open now, so the copy's window is found as the one whose
  // organization is not the source.
  for (TWindow* c : frame->Children())
    if (auto* w = dynamic_cast<TOrganizationEditWindow*>(c); w && w->GetOrganization() != org) copyWindow = w;
  ASSERT_NE(copyWindow, nullptr);
  EXPECT_EQ(copyWindow->GetCaption(), "S87 - Second Season Edit");
  // The league and its team were both copied, which gives two rows.
  EXPECT_EQ(copyWindow->RowCount(), 2);
}

TEST_F(OrganizationWindowsTest, ArrowKeysMoveTheSelectionInTheTree) {
  TOrganization* org = Disk()->NewOrganization("Keys", "KE");
  TLeague* league = org->AddLeague("Only", "", "ON");
  org->AddTeam(league, "Sox", "Boston", "BOS");
  org->AddTeam(league, "Cubs", "Chicago", "CHI");
  TOrganizationEditWindow* ow = OpenOrg(org);
  // Row 0 is the league, row 1 Boston and row 2 Chicago, so one Down key from row 1 must end on
  // row 2.
  ow->List()->SetSelIndex(1);
  ow->List()->SetFocus();
  test::ProcessEvents();
  test::PressKey(ow->List()->Widget(), Qt::Key_Down);
  test::ProcessEvents();
  EXPECT_EQ(ow->List()->GetSelIndex(), 2);
}

TEST_F(OrganizationWindowsTest, CascadedWindowsKeepAUsableSize) {
  TOrganization* org = Disk()->NewOrganization("Cascade", "CA");
  OpenDisk();
  OpenOrg(org);
  Command(cm_Cascade);
  // The limits are taken from the client area instead of fixed pixels, so the test holds for any
  // size of the main window.
  QSize room = frame->GetClientWindow()->Widget()->size();
  QRect disk = Child<TDataDiskEditWindow>()->FrameWidget()->geometry();
  QRect tree = Child<TOrganizationEditWindow>()->FrameWidget()->geometry();
  EXPECT_GE(disk.width(), room.width() / 2);
  EXPECT_GE(tree.height(), room.height() / 2);
  EXPECT_GT(tree.top(), disk.top());
}

TEST_F(OrganizationWindowsTest, AFontChangeReachesTheWindowsAndTheirRows) {
  TOrganization* org = Disk()->NewOrganization("Fonts", "FO");
  org->AddLeague("Only", "", "ON");
  TOrganizationEditWindow* ow = OpenOrg(org);
  // The height is measured afresh at each call, because the font change lays the rows out again.
  auto rowHeight = [&] {
    auto* list = ow->List()->listWidget();
    return list->visualItemRect(list->item(0)).height();
  };
  int before = rowHeight();
  int charBefore = ow->CharHeight();
  // Three times the old character height makes the growth plain. The preference has to be set
  // before CreateScreenFonts, which puts it into effect.
  frame->Preferences().screenFont.height = -3 * charBefore;
  frame->CreateScreenFonts();
  test::ProcessEvents();
  EXPECT_GT(ow->CharHeight(), charBefore);
  // A row is the character height plus 2, so the list must use the new height, not just redraw its
  // text in a larger font.
  EXPECT_EQ(rowHeight(), ow->CharHeight() + 2);
  EXPECT_GT(rowHeight(), before);
}

TEST_F(OrganizationWindowsTest, EnterKeyOpensTheSelectedOrganization) {
  TOrganization* org = Disk()->NewOrganization("Keyed", "KY");
  TDataDiskEditWindow* dw = OpenDisk();
  dw->List()->SetSelIndex(0);
  dw->List()->SetFocus();
  test::ProcessEvents();
  // A real key press goes through the list's widget, a longer path than sending cm_Enter to the
  // window, and must end in the same open request.
  test::PressKey(dw->List()->Widget(), Qt::Key_Return);
  test::ProcessEvents();
  TOrganizationEditWindow* ow = Child<TOrganizationEditWindow>();
  ASSERT_NE(ow, nullptr);
  EXPECT_EQ(ow->GetOrganization(), org);
}

}  // namespace
}  // namespace kt

namespace kt {
namespace {

// A stand-in for a window another part of the program registers.
class TStandInLineupWindow : public TDataChildWindow {
 public:
  TStandInLineupWindow(TDraftMainWindow* frame, TTeam* team)
      : TDataChildWindow(frame, "Lineup", "MENUORG", 4, 1), team_(team) {}
  // The subject and the team are the same object here. The pointer is borrowed: the organization
  // keeps the team, and this window never deletes it.
  const TObject* GetSubject() override { return team_; }
  TTeam* GetTeam() override { return team_; }

 private:
  TTeam* team_;
};

TEST_F(OrganizationWindowsTest, RegisteredWindowsOpenOnceForTheirSubject) {
  TOrganization* org = Disk()->NewOrganization("Hooks", "HO");
  TTeam* team = org->AddTeam(org, "Sox", "Boston", "BOS");
  TDraftMainWindow::TWindowMaker maker;
  // The frame may offer windows of other types, so the cast is checked before the team is
  // compared. For a foreign window it gives null and the answer is no.
  maker.showsSubject = [](TWindow* w, LPARAM subject) {
    auto* lineup = dynamic_cast<TStandInLineupWindow*>(w);
    return lineup && lineup->GetTeam() == reinterpret_cast<TTeam*>(subject);
  };
  maker.make = [](TDraftMainWindow& f, LPARAM subject) -> std::unique_ptr<TWindow> {
    return std::make_unique<TStandInLineupWindow>(&f, reinterpret_cast<TTeam*>(subject));
  };
  // Registration is static and thus outlives this test's frame, which is why the usual maker has
  // to be registered again at the end.
  TDraftMainWindow::RegisterWindowMaker(wm_OpenTeamLineup, maker);
  frame->SendMessage(wm_OpenTeamLineup, 0, 0);  // no team: nothing
  frame->SendMessage(wm_OpenTeamLineup, 0, ToLParam(team));
  // The second request finds the window through showsSubject and must not call `make` again, so
  // the count below stays at one.
  frame->SendMessage(wm_OpenTeamLineup, 0, ToLParam(team));
  test::ProcessEvents();
  EXPECT_EQ(ChildCount<TStandInLineupWindow>(), 1);
  RegisterLineupEditWindow();  // the program's own maker, for the tests that follow
}

}  // namespace
}  // namespace kt
