// The player-list windows driven through their commands and dialogs:
// drafting to the roster limit, searches by a table of criteria, saved
// player lists kept, renamed, deleted and read back after a restart; the
// keyboard in windows opened from a list, and the focus row of empty lists.

#include <cstdlib>

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPixmap>

#include "data/league.h"
#include "data/named_list.h"
#include "data/player.h"
#include "data/player_list.h"
#include "data/team.h"
#include "draft/data_disk_window.h"
#include "draft/organization_window.h"
#include "draft/player_list_edit.h"
#include "draft/team_roster_window.h"
#include "framework/column_header.h"
#include "framework/status_line.h"
#include "platform/qt/qt_dc.h"
#include "tests/draft/draft_test_util.h"

namespace kt {
namespace {

using test::AnswerInput;

// Gives each test one organization with two leagues and a team in each, with player 3 on both
// rosters, and then works the player-list and roster windows by command, dialog or key. A reply is
// set up before the command that needs it: ChooseList or WhenDialogOpens for dialogs, AnswerInput
// for names, SetNextAnswer for message boxes, where an unset answer counts as Yes. The windows
// share the disk's players and saved lists, so several tests change data in one window and look
// for the effect in another. Tests that save call Restart and read the data from Disk() again.
class PlayerListWindowsTest : public test::DraftWindowTest {
 protected:
  // The base class goes first, because the organization is created on the disk it prepares.
  void SetUp() override {
    DraftWindowTest::SetUp();
    org = Disk()->NewOrganization("Draft League", "DL");
    american = org->AddLeague("American", "", "AL");
    national = org->AddLeague("National", "", "NL");
    boston = org->AddTeam(american, "Sox", "Boston", "BOS");
    chicago = org->AddTeam(national, "Cubs", "Chicago", "CHI");
    for (int n : {1, 2, 3}) boston->AddPlayer(Disk()->PlayerByNumber(n));
    for (int n : {3, 4}) chicago->AddPlayer(Disk()->PlayerByNumber(n));
  }
  // Two of these windows may be open at once for different organizations, so the result is picked
  // by organization, not just by type. It is null when no window for `o` has come up.
  TPlayerListEdit* ViewPlayers(TOrganization* o) {
    frame->SendMessage(wm_ViewPlayers, 0, ToLParam(o));
    test::ProcessEvents();
    TPlayerListEdit* found = nullptr;
    for (TWindow* c : frame->Children())
      if (auto* w = dynamic_cast<TPlayerListEdit*>(c); w && w->GetOrganization() == o) found = w;
    return found;
  }
  // The lookup goes by type, so it suits tests with a single roster window open.
  TTeamRosterEdit* Roster(TTeam* team) {
    frame->SendMessage(wm_OpenTeamRoster, 0, ToLParam(team));
    test::ProcessEvents();
    return Child<TTeamRosterEdit>();
  }
  // Must be called before the command that opens the list dialog, and again for the next such
  // dialog. Rows count from 0, and button 1 confirms the choice.
  static void ChooseList(int row) {
    test::WhenDialogOpens([row](QDialog* dlg) {
      test::Find<QListWidget>(dlg, 102)->setCurrentRow(row);
      test::ClickButton(dlg, 1);
    });
  }
  // These pointers belong to the disk's data, not to the fixture, and must not be used after
  // Restart.
  TOrganization* org = nullptr;
  TLeague* american = nullptr;
  TLeague* national = nullptr;
  TTeam* boston = nullptr;
  TTeam* chicago = nullptr;
};

TEST_F(PlayerListWindowsTest, DraftsToTheLimitOfOneHundredAndRefusesOneMore) {
  TTeam* denver = org->AddTeam(national, "Bears", "Denver", "DEN");
  TTeamRosterEdit* rw = Roster(denver);
  ASSERT_NE(rw, nullptr);
  EXPECT_EQ(rw->GetCaption(), "S87 - Denver Bears Roster Edit");
  ASSERT_EQ(rw->Players()->Count(), 120);
  // Player 3 is on two teams (no question), player 1 on one (asked).
  rw->List()->SetSelIndex(0);
  // Row 0 is player 1, already on Boston. No must leave the roster of Denver without him.
  SetNextAnswer(idNo);
  rw->SendCommand(cm_AcquirePlayer);
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_EQ(ShownMessages()[0].caption, "Draft Player?");
  EXPECT_EQ(ShownMessages()[0].text,
            "Al P001 is already on Boston Sox.\rDraft Al P001 onto Denver Bears ?");
  EXPECT_FALSE(denver->OnRoster(Disk()->PlayerByNumber(1)));
  ClearMessageBoxes();
  // The row is set on every pass, so the loop drafts the first hundred players whether or not the
  // list moves its selection after a draft.
  for (int row = 0; row < 100; ++row) {
    rw->List()->SetSelIndex(row);
    // The explicit Yes covers player 1; the questions about players 2 and 4 get the default
    // answer, also Yes.
    if (row == 0) SetNextAnswer(idYes);
    rw->SendCommand(cm_AcquirePlayer);
  }
  EXPECT_EQ(ShownMessages().size(), 3u);  // players 1, 2 and 4 are on one team, 3 on two
  EXPECT_EQ(denver->Roster()->Count(), 100);
  EXPECT_TRUE(boston->OnRoster(Disk()->PlayerByNumber(1)));  // on both teams now
  EXPECT_EQ(rw->PlayersPaneList()->Count() + rw->PitchersPaneList()->Count(), 100);
  // The pitchers among the first hundred players are numbers 7, 14, .. 98, which makes 14. The
  // other 86 go to the players pane.
  EXPECT_EQ(rw->PitchersPaneList()->Count(), 14);  // every seventh player pitches

  ClearMessageBoxes();
  // Row 100 is player 101, who is on no team, so the one box that appears is the refusal and not
  // the question about a second team.
  rw->List()->SetSelIndex(100);
  rw->SendCommand(cm_AnnouncePlayer);  // the Insert key
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_EQ(ShownMessages()[0].text, "Roster is full, cannot acquire player");
  EXPECT_EQ(ShownMessages()[0].caption, "ERROR!");
  EXPECT_EQ(denver->Roster()->Count(), 100);

  // Drop from the pitchers pane asks first.
  rw->SendCommand(cm_NextPane);
  ASSERT_EQ(rw->FocusControl(), rw->PitchersPane());
  // The player is remembered before the drop. Leaving the roster does not end the player, who
  // still belongs to the disk, so OnRoster can be asked about him afterwards.
  TPlayer* dropped = rw->GetPanePlayer();
  ASSERT_NE(dropped, nullptr);
  ClearMessageBoxes();
  SetNextAnswer(idNo);
  rw->SendCommand(cm_DropPlayer);
  EXPECT_EQ(denver->Roster()->Count(), 100);
  EXPECT_EQ(ShownMessages().at(0).caption, "Drop Player?");
  // No answer is set, so the default Yes confirms the drop: 100 players become 99 and 14 pitchers
  // become 13.
  rw->SendCommand(cm_DeletePlayer);  // the Delete key on a pane drops
  EXPECT_EQ(denver->Roster()->Count(), 99);
  EXPECT_FALSE(denver->OnRoster(dropped));
  EXPECT_EQ(rw->PitchersPaneList()->Count(), 13);

  rw->SendCommand(cm_SaveDataDisk);
  test::ProcessEvents();
  Restart();
  TOrganization* again = Disk()->Organizations()->At(0);
  auto teams = again->ListOf(ntTeam);
  // Starting at -1 keeps a missing team apart from a team whose roster came back empty.
  int rosterOfDenver = -1;
  for (int i = 0; i < teams->Count(); ++i)
    if (teams->At(i)->AbbrevString(0) == "DEN") rosterOfDenver = static_cast<TTeam*>(teams->At(i))->Roster()->Count();
  EXPECT_EQ(rosterOfDenver, 99);
}

// One row describes a whole pass through the search dialog: the numbers are control ids to switch
// on, followed by what the list must hold. A leagueRow of -1 leaves the league list untouched, and
// an expectedFirst of 0 skips the check of the first row, since there is none.
struct SearchCase {
  const char* name;
  std::vector<int> primaryBoxes;    // 301..308
  std::vector<int> secondaryBoxes;  // 311..318
  int sortButton;                   // 321..323
  int affiliationButton;            // 331, 332
  int leagueRow;                    // -1 none, 0 [All Leagues], 1.. a league
  int expectedCount;
  int expectedFirst;                // player number of the first row, 0 none
};

// 120 players: catchers are numbers 1, 8, .. 120 (18), first basemen 2, 9, ..
// (17), pitchers (all starters) 7, 14, .. 119 (17). Boston (American) holds
// 1, 2, 3, Chicago (National) 3, 4.
const SearchCase kSearches[] = {
    {"catchers", {303}, {}, 322, 331, -1, 18, 1},
    {"starters and catchers in VORN order", {301, 303}, {}, 321, 331, -1, 35, 1},
    {"relievers", {302}, {}, 322, 331, -1, 0, 0},
    {"everyone rated at first base", {301, 302, 303, 304, 305, 306, 307, 308}, {314}, 322, 331, -1, 17, 2},
    {"all positions, unaffiliated anywhere", {301, 302, 303, 304, 305, 306, 307, 308}, {}, 322, 332, 0, 116, 5},
    {"all positions, not on an American team", {301, 302, 303, 304, 305, 306, 307, 308}, {}, 322, 332, 1, 117, 4},
    {"all positions on National teams", {301, 302, 303, 304, 305, 306, 307, 308}, {}, 322, 331, 2, 2, 3},
    {"all positions, all leagues chosen", {301, 302, 303, 304, 305, 306, 307, 308}, {}, 322, 331, 0, 120, 1},
};

// The counts follow from the rosters: four different players are on teams, so 120 - 4 = 116 are
// unaffiliated and number 5 comes first. Three are on the American team, which leaves 117 starting
// with 4. National has 3 and 4, so 2. Starters and catchers together give 17 + 18 = 35.
TEST_F(PlayerListWindowsTest, NewListFollowsTheSearchCriteria) {
  TPlayerListEdit* pw = ViewPlayers(org);
  ASSERT_NE(pw, nullptr);
  for (const SearchCase& c : kSearches) {
    SCOPED_TRACE(c.name);
    test::WhenDialogOpens([&c](QDialog* dlg) {
      // Boxes are switched on here but not off, so a box left over from the case before would
      // widen this search.
      for (int id : c.primaryBoxes) test::Find<QCheckBox>(dlg, id)->setChecked(true);
      for (int id : c.secondaryBoxes) test::Find<QCheckBox>(dlg, id)->setChecked(true);
      test::Find<QRadioButton>(dlg, c.sortButton)->setChecked(true);
      test::Find<QRadioButton>(dlg, c.affiliationButton)->setChecked(true);
      if (c.leagueRow >= 0) test::Find<QListWidget>(dlg, 341)->setCurrentRow(c.leagueRow);
      test::ClickButton(dlg, 1);
    });
    pw->SendCommand(cm_NewList);
    test::ProcessEvents();
    ASSERT_NE(pw->Players(), nullptr);
    EXPECT_EQ(pw->Players()->Count(), c.expectedCount);
    if (c.expectedFirst) EXPECT_EQ(pw->Players()->At(0)->Number(), c.expectedFirst);
    // The result of a search is not a saved list, so the window must not claim to show one.
    EXPECT_EQ(pw->ShownList(), nullptr);
    // The boxes are kept between uses: clear them for the next case.
    pw->Search().primary = pw->Search().secondary = 0;
  }
}

TEST_F(PlayerListWindowsTest, SearchWithoutPrimaryPositionIsRefused) {
  TPlayerListEdit* pw = ViewPlayers(org);
  test::WhenDialogOpens([](QDialog* dlg) {
    // Confirming without a primary position leaves the dialog open for correction. The second
    // confirmation below is the one that goes through.
    test::ClickButton(dlg, 1);
    test::ProcessEvents();
    EXPECT_TRUE(dlg->isVisible());
    // "All Positions" checks the eight primary boxes, not the secondary ones.
    test::ClickButton(dlg, 191);
    EXPECT_TRUE(test::Find<QCheckBox>(dlg, 308)->isChecked());
    EXPECT_FALSE(test::Find<QCheckBox>(dlg, 318)->isChecked());
    test::ClickButton(dlg, 1);
  });
  pw->SendCommand(cm_NewList);
  test::ProcessEvents();
  ASSERT_FALSE(ShownMessages().empty());
  EXPECT_EQ(ShownMessages()[0].text, "Invalid Search, No Primary Positions Selected");
  EXPECT_EQ(ShownMessages()[0].caption, "ERROR!");
  // With all eight primary boxes on, nobody is left out, so the full 120 come back.
  EXPECT_EQ(pw->Players()->Count(), 120);
}

TEST_F(PlayerListWindowsTest, KeepsAndRenamesAPlayerListAndReadsItBack) {
  TPlayerListEdit* pw = ViewPlayers(org);
  pw->SendCommand(cm_SortFirst);  // VORN ratings
  EXPECT_EQ(pw->SortKey(), skPositionRating);
  pw->List()->SetSelIndex(0);
  pw->SendCommand(cm_RemoveFromList);  // asks, default answer Yes
  EXPECT_EQ(ShownMessages().at(0).caption, "Remove Player?");
  EXPECT_EQ(pw->Players()->Count(), 119);
  AnswerInput({"Aces"});
  pw->SendCommand(cm_SaveListAs);
  test::ProcessEvents();
  ASSERT_NE(pw->ShownList(), nullptr);
  EXPECT_EQ(pw->ShownList()->Name(), "Aces");
  // The caption is made of the list's name and its current count, 119 after one removal.
  EXPECT_EQ(pw->Column0Caption(), "Aces - 119");
  // A second window shows the same list; saving in one reloads the other.
  TPlayerListEdit* other = ViewPlayers(Disk()->NewOrganization("Other", "OT"));
  ASSERT_NE(other, pw);
  ChooseList(0);
  other->SendCommand(cm_LoadList);
  test::ProcessEvents();
  // Both windows hold the same list object, not copies of it. That is why a save in one can change
  // what the other shows.
  ASSERT_EQ(other->ShownList(), pw->ShownList());
  pw->List()->SetSelIndex(0);
  pw->SendCommand(cm_RemoveFromList);
  pw->SendCommand(cm_SaveList);
  // No events are processed before this check: the other window has reloaded by the time the save
  // command returns.
  EXPECT_EQ(other->Players()->Count(), 118);
  // Renamed: kept under a new name, the old one stays.
  AnswerInput({"Kings"});
  // The window already shows a named list, yet saving under another name adds a second list beside
  // it, hence the count of two.
  pw->SendCommand(cm_SaveListAs);
  test::ProcessEvents();
  EXPECT_EQ(pw->ShownList()->Name(), "Kings");
  ASSERT_EQ(Disk()->PlayerSorts()->Count(), 2);
  // Player numbers are kept instead of pointers, because Restart reads the players in again as new
  // objects. Comparing the vectors also checks the order, not just the membership.
  std::vector<std::uint16_t> kings;
  for (int i = 0; i < pw->Players()->Count(); ++i) kings.push_back(pw->Players()->At(i)->Number());

  Restart();
  TNamedList* lists = Disk()->PlayerSorts();
  ASSERT_EQ(lists->Count(), 2);
  auto* read = dynamic_cast<TNamedPlayerList*>(lists->ItemOf("Kings"));
  ASSERT_NE(read, nullptr);
  std::vector<std::uint16_t> back;
  for (int i = 0; i < read->List()->Count(); ++i) back.push_back(read->List()->At(i)->Number());
  EXPECT_EQ(back, kings);
  // Aces holds 118 after two removals and must not have been altered by the save as Kings.
  EXPECT_EQ(dynamic_cast<TNamedPlayerList*>(lists->ItemOf("Aces"))->Count(), 118);
}

TEST_F(PlayerListWindowsTest, AWindowLetsGoOfADeletedListEvenAnEmptyOne) {
  // The empty list is put straight into the disk's lists, which take ownership of it. With no
  // players, the count is 0 before and after the deletion, so ShownList and the caption have to
  // tell the difference.
  Disk()->PlayerSorts()->Add(std::make_unique<TNamedPlayerList>("Empty", std::make_unique<TPlayerList>(10, skName)));
  TPlayerListEdit* shows = ViewPlayers(org);
  ChooseList(0);
  shows->SendCommand(cm_LoadList);
  test::ProcessEvents();
  ASSERT_NE(shows->ShownList(), nullptr);
  EXPECT_EQ(shows->Column0Caption(), "Empty - 0");

  TPlayerListEdit* deletes = ViewPlayers(Disk()->NewOrganization("Other", "OT"));
  ChooseList(0);
  SetNextAnswer(idNo);
  deletes->SendCommand(cm_DeleteList);
  test::ProcessEvents();
  EXPECT_EQ(ShownMessages().at(0).text, "Delete player list \"Empty\"?");
  EXPECT_EQ(ShownMessages().at(0).caption, "Delete List?");
  EXPECT_EQ(Disk()->PlayerSorts()->Count(), 1);
  // The dialog has to be answered a second time, because the first choice was used up by the
  // command that ended in No.
  ChooseList(0);
  SetNextAnswer(idYes);
  deletes->SendCommand(cm_DeleteList);
  test::ProcessEvents();
  EXPECT_EQ(Disk()->PlayerSorts()->Count(), 0);
  // The deletion was made in the other window. This one must drop its pointer as well, or it would
  // go on referring to a list that no longer exists.
  EXPECT_EQ(shows->ShownList(), nullptr);
  EXPECT_EQ(shows->Column0Caption(), "(List Not Named) - 0");
  std::string text;
  int check = 0;
  bool wanted = false;
  EXPECT_FALSE(shows->UpdateMenuState(cm_SaveList, text, 63, check, wanted));
  shows->SendCommand(cm_SaveList);  // nothing to save, nothing freed touched
}

TEST_F(PlayerListWindowsTest, FindPlayerAndNextLetterInAnAlphabeticList) {
  TPlayerListEdit* pw = ViewPlayers(org);
  // The search text is in lower case and incomplete: "p05" must match P050, the first name with
  // that beginning, at row 49 counted from 0.
  AnswerInput({"p05"});
  pw->SendCommand(cm_FindPlayer);
  test::ProcessEvents();
  EXPECT_EQ(pw->List()->GetSelIndex(), 49);  // P050
  AnswerInput({"Q"});
  pw->SendCommand(cm_FindPlayer);
  test::ProcessEvents();
  EXPECT_EQ(pw->List()->GetSelIndex(), 119);  // sorts after every name
  pw->List()->SetSelIndex(3);
  // There is no next letter to go to, so the selection moves to the last row instead of staying on
  // row 3.
  pw->SendCommand(cm_NextGroup);  // every name starts with P
  EXPECT_EQ(pw->List()->GetSelIndex(), 119);
}

TEST_F(PlayerListWindowsTest, TabInADialogMovesBetweenItsControls) {
  TPlayerListEdit* pw = ViewPlayers(org);
  bool moved = false;
  test::WhenDialogOpens([&moved](QDialog* dlg) {
    auto* first = test::Find<QCheckBox>(dlg, 301);
    // The focus is put on a known box first, so that the change caused by the Tab key can be told
    // from the dialog's own starting focus.
    first->setFocus();
    test::ProcessEvents();
    QWidget* before = QApplication::focusWidget();
    test::PressKey(before, Qt::Key_Tab);
    test::ProcessEvents();
    QWidget* after = QApplication::focusWidget();
    // Three things must hold: something has the focus, it is not the same control, and it lies
    // inside the dialog and not in a window behind it.
    moved = after && after != before && dlg->isAncestorOf(after);
    test::ClickButton(dlg, 2);
  });
  pw->SendCommand(cm_NewList);
  test::ProcessEvents();
  EXPECT_TRUE(moved);
}

TEST_F(PlayerListWindowsTest, TabKeyMovesBetweenTheListAndTheRosterPanes) {
  TTeamRosterEdit* rw = Roster(boston);
  rw->List()->SetFocus();
  test::ProcessEvents();
  // The Tab order runs from the list to the pitchers pane and on to the players pane; Shift+Tab
  // from there goes back to the pitchers.
  test::PressKey(rw->List()->Widget(), Qt::Key_Tab);
  test::ProcessEvents();
  EXPECT_EQ(rw->FocusControl(), rw->PitchersPane());
  test::PressKey(rw->PitchersPane()->Widget(), Qt::Key_Tab);
  test::ProcessEvents();
  EXPECT_EQ(rw->FocusControl(), rw->PlayersPane());
  // The pane player is the one Drop works on: Boston's catcher comes first.
  ASSERT_NE(rw->GetPanePlayer(), nullptr);
  EXPECT_EQ(rw->GetPanePlayer()->Number(), 1);
  test::PressKey(rw->PlayersPane()->Widget(), Qt::Key_Backtab, Qt::ShiftModifier);
  test::ProcessEvents();
  EXPECT_EQ(rw->FocusControl(), rw->PitchersPane());
  // Players 1, 2 and 3 are not among the pitchers, so this pane is empty. The pane player must
  // then be null and not the one chosen earlier in the other pane.
  EXPECT_EQ(rw->GetPanePlayer(), nullptr);  // Boston has no pitcher
}

// Each window opened from a list takes the keyboard: its list has the focus,
// and the keys sent to the focus widget move its selection or open the next.
TEST_F(PlayerListWindowsTest, WindowsOpenedFromAListTakeTheKeyboard) {
  // The frame is activated first, because the application reports a focus widget only when one of
  // its windows has the keyboard.
  frame->Activate();
  test::ProcessEvents();
  auto focusIn = [](TWindow* list) {
    QWidget* focus = QApplication::focusWidget();
    return focus && list && focus == list->Widget();
  };
  // The key goes to whatever holds the focus, not to a chosen list, so a window that failed to
  // take the keyboard would show up here. The ASSERT leaves this lambda only; the test itself goes
  // on.
  auto press = [](int key) {
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    test::PressKey(focus, key);
    test::ProcessEvents();
  };
  // The data-disk window: Enter opens its only organization.
  frame->SendMessage(wm_OpenDataDisk, 0, ToLParam(Disk()));
  test::ProcessEvents();
  auto* dw = Child<TDataDiskEditWindow>();
  ASSERT_NE(dw, nullptr);
  EXPECT_TRUE(focusIn(dw->List()));
  press(Qt::Key_Return);
  // The organization window: Down goes from the American League to Boston,
  // Enter opens Boston's roster.
  auto* ow = Child<TOrganizationEditWindow>();
  ASSERT_NE(ow, nullptr);
  EXPECT_TRUE(focusIn(ow->List()));
  EXPECT_EQ(ow->List()->GetSelIndex(), 0);
  press(Qt::Key_Down);
  EXPECT_EQ(ow->List()->GetSelIndex(), 1);
  press(Qt::Key_Return);
  TTeamRosterEdit* rw = Child<TTeamRosterEdit>();
  ASSERT_NE(rw, nullptr);
  EXPECT_TRUE(focusIn(rw->List()));
  // The starting row is read instead of assumed, and the check asks for one step down from it.
  int row = rw->List()->GetSelIndex();
  press(Qt::Key_Down);
  EXPECT_EQ(rw->List()->GetSelIndex(), row + 1);
  // View Players from the roster's menu.
  rw->SendCommand(cm_JumpViewPlayers);
  test::ProcessEvents();
  TPlayerListEdit* pw = nullptr;
  for (TWindow* c : frame->Children())
    if (auto* w = dynamic_cast<TPlayerListEdit*>(c)) pw = w;
  ASSERT_NE(pw, nullptr);
  EXPECT_TRUE(focusIn(pw->List()));
  row = pw->List()->GetSelIndex();
  press(Qt::Key_Down);
  EXPECT_EQ(pw->List()->GetSelIndex(), row + 1);
}

// An empty list still shows its focus row: blue while it has the focus,
// else the window's fill framed in red.
TEST_F(PlayerListWindowsTest, AnEmptyListDrawsItsFocusRow) {
  // Null when the variable is not set; the test then checks the colours without writing any
  // pictures.
  const char* out = std::getenv("KT_SCREENSHOT_DIR");
  frame->Activate();
  test::ProcessEvents();
  TOrganization* fresh = Disk()->NewOrganization("New Organization", "NO");
  frame->SendMessage(wm_OpenOrganization, 0, ToLParam(fresh));
  test::ProcessEvents();
  auto* ow = Child<TOrganizationEditWindow>();
  ASSERT_NE(ow, nullptr);
  TTeamRosterEdit* rw = Roster(boston);  // Boston has no pitcher
  ASSERT_NE(rw, nullptr);
  struct Case {
    const char* name;
    TDataChildWindow* window;
    TListBox* list;
    // Null where the window has no second list to take the focus. The roster window is activated
    // instead in that case.
    TListBox* elsewhere;  // takes the focus away
  };
  const Case cases[] = {
      {"empty_organization", ow, ow->List(), nullptr},
      {"empty_pitchers_pane", rw, rw->PitchersPane(), rw->List()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.list->listWidget()->count(), 0);
    c.window->Activate();
    test::ProcessEvents();
    c.list->SetFocus();
    test::ProcessEvents();
    ASSERT_TRUE(c.list->Widget()->hasFocus());
    QWidget* viewport = c.list->listWidget()->viewport();
    // A row is CharHeight + 2 high, so half of that is the middle of the first row, where the
    // focus row is drawn although the list has no items.
    const int middle = (c.window->CharHeight() + 2) / 2;
    QImage focused = viewport->grab().toImage();
    // The pixel is taken halfway across, away from the side edges, so it shows the row's fill and
    // not its frame.
    EXPECT_EQ(focused.pixelColor(viewport->width() / 2, middle), ToQColor(c.window->Brush(2)));
    if (c.elsewhere) c.elsewhere->SetFocus();
    else rw->Activate();
    test::ProcessEvents();
    ASSERT_FALSE(c.list->Widget()->hasFocus());
    QImage plain = viewport->grab().toImage();
    // Without the focus two pixels are needed: the middle of the row shows the window's fill, and
    // the top line at 0 shows the frame.
    EXPECT_EQ(plain.pixelColor(viewport->width() / 2, middle), ToQColor(c.window->Brush(1)));
    EXPECT_EQ(plain.pixelColor(viewport->width() / 2, 0), ToQColor(c.window->Brush(3)));
    if (out) {
      focused.save(QString("%1/%2_focused.png").arg(out, c.name));
      frame->FrameWidget()->grab().save(QString("%1/%2.png").arg(out, c.name));
    }
  }
}

TEST_F(PlayerListWindowsTest, ClosingEveryWindowLeavesTheStatusLineWithoutSubject) {
  ViewPlayers(org);
  Roster(boston);
  Command(cm_CloseAll);
  test::ProcessEvents();
  // Neither count can be negative, so a sum of 0 means that both kinds of window are gone.
  EXPECT_EQ(ChildCount<TTeamRosterEdit>() + ChildCount<TPlayerListEdit>(), 0);
  EXPECT_EQ(frame->StatusLine()->Subject(), nullptr);
}

TEST_F(PlayerListWindowsTest, ViewPlayersClosesWithItsOrganizationAndKeepsOtherChanges) {
  TPlayerListEdit* pw = ViewPlayers(org);
  // The league is only announced, not deleted. The window is tied to the organization, so a notice
  // about one of its leagues must not close it.
  frame->SendMessage(wm_DataChanged, dcAboutToDelete, ToLParam(american));
  test::ProcessEvents();
  EXPECT_EQ(ChildCount<TPlayerListEdit>(), 1);
  org->SetNames("Renamed League", std::nullopt, std::nullopt);
  // The caption changes in answer to this notice, and it does so before SendMessage returns, since
  // no events are processed before the check.
  frame->SendMessage(wm_DataChanged, dcRenamed, ToLParam(org));
  EXPECT_EQ(pw->GetCaption(), "S87 - Renamed League Players");
  // The notice alone must close the window; the organization itself still exists here. In a real
  // deletion the window has to let go before the object disappears.
  frame->SendMessage(wm_DataChanged, dcAboutToDelete, ToLParam(org));
  test::ProcessEvents();
  EXPECT_EQ(ChildCount<TPlayerListEdit>(), 0);
}

}  // namespace
}  // namespace kt
