// The lineup dialog, the save-lineup dialog and the team management dialog
// driven as the user would: opened modally on a sample team, commands sent
// through their menus' ids and buttons clicked.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QPixmap>
#include <QDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "data/lineup.h"
#include "data/lineup_list.h"
#include "data/organization.h"
#include "data/team.h"
#include "league/lineup_dialog.h"
#include "league/name_lineup_dialog.h"
#include "league/team_management_dialog.h"
#include "platform/message_box.h"
#include "platform/fixed_dc.h"
#include "platform/qt/control.h"
#include "platform/qt/messages.h"
#include "season/condition_summary.h"
#include "season/game_lineup.h"
#include "season/game_player_status.h"
#include "season/game_preparation.h"
#include "season/rules.h"
#include "season/schedule.h"
#include "tests/league/league_pictures.h"
#include "tests/league/model/sample_league.h"
#include "tests/support/qt_test_util.h"
#include "tools/sample_season/sample_season.h"

namespace kt {
namespace {

// Queues act so that it runs inside the event loop of the modal dialog opened next. It has to be
// called before the Run function or command that opens the dialog, because that call blocks until
// the dialog closes. For the same reason the callbacks finish by closing their dialog. A call made
// inside act serves a second dialog opened on top of the first.
void WhenModalOpens(std::function<void(QDialog*)> act) {
  // A zero timer fires only once an event loop runs, which is after this function has returned.
  // The function object is therefore captured by value and not by reference.
  QTimer::singleShot(0, [act] {
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // An ASSERT inside the lambda leaves only the lambda, so with no modal widget act is skipped
    // and the test is marked as failed.
    ASSERT_NE(dlg, nullptr);
    act(dlg);
  });
}

// Goes from the Qt widget back to the framework's dialog object. A window of another class gives
// null, which is why callers assert on the result before using it.
template <class T>
T* DialogOf(QDialog* d) {
  return dynamic_cast<T*>(TWindow::FromWidget(d));
}

class LineupDialogsTest : public test::SampleLeagueTest {
 protected:
  void SetUp() override {
    SampleLeagueTest::SetUp();
    // A fatal failure in the base class returns only from its own SetUp. Without this check the
    // lines below would go on to use a league that may not have been built.
    if (HasFatalFailure()) return;
    // Messages are recorded outside the fixture, so those of an earlier test must not count in
    // this one.
    ClearMessageBoxes();
    SetLineupPopupTracking(false);
    // The organization keeps the team; this is a plain pointer that must not outlive the league.
    team_ = static_cast<TTeam*>(Org()->ListOf(ntTeam)->At(0));
    game_ = std::make_unique<TGameLineup>(team_, nullptr, 0, 0);
    std::unique_ptr<TRules> rules = TeamRules(*Org()->Schedule(), team_->Id(), nullptr);
    game_->ApplyRules(rules.get());
    // Read only after ApplyRules, because the rules decide it. The tests use it to pick the lineup
    // names and the row count they expect.
    dh_ = game_->DesignatedHitterAllowed();
  }
  // The game lineup was built on a team of the sample league, so it goes before the base class
  // takes the league down.
  void TearDown() override {
    game_.reset();
    SampleLeagueTest::TearDown();
  }
  // Selects the entry of a list of lineups that has that name.
  static void SelectLineup(TListBox& list, std::string_view name) {
    // Each row's item data is a pointer to its lineup. The loop doesn't stop at a match, so among
    // equal names the last would stay selected, and with no match the selection is left as it was.
    for (int r = 0; r < list.GetCount(); ++r)
      if (reinterpret_cast<const TLineup*>(list.GetItemData(r))->Name() == name) list.SetSelIndex(r);
  }
  static void SelectLineup(TLineupDialog& d, std::string_view name) {
    SelectLineup(*d.Item<TListBox>(210), name);
  }

  TTeam* team_ = nullptr;
  std::unique_ptr<TGameLineup> game_;
  bool dh_ = false;
};

TEST_F(LineupDialogsTest, StartingLineupLoadedAndAuthorized) {
  TLineupDialogParams params;
  SetLeagueLineupColors(params);
  params.mode = ldSelectStarting;
  params.gameLineup = game_.get();
  WhenModalOpens([&](QDialog* d) {
    auto* dialog = DialogOf<TLineupDialog>(d);
    ASSERT_NE(dialog, nullptr);
    // rfind with start position 0 can only match at the beginning, so comparing with 0 tests for a
    // prefix; the team's name may follow.
    EXPECT_EQ(d->windowTitle().toStdString().rfind("Select Starting Lineup for ", 0), 0u);
    EXPECT_NE(d->findChild<QMenuBar*>(), nullptr);
    // One row for each fielding position, plus one when the designated hitter is allowed.
    EXPECT_EQ(dialog->Item<TListBox>(110)->GetCount(), dh_ ? 10 : 9);
    // The load command works on the selected entry, so the selection comes first.
    SelectLineup(*dialog, dh_ ? kLineupVsRightDh : kLineupVsRight);
    dialog->SendCommand(cm_LULoad);
    EXPECT_EQ(dialog->Item<TStatic>(108)->GetText(), dh_ ? kLineupVsRightDh : kLineupVsRight);
    EXPECT_NE(dialog->Item<TStatic>(121)->GetText(), "0");
    // Pictures are written only when the environment variable names a directory. Pending events
    // are handled first so that the picture shows the loaded lineup.
    if (const char* shots = std::getenv("KT_REPORT_SHOTS")) {
      test::ProcessEvents();
      d->grab().save(QString::fromStdString(std::string(shots) + "/lineup-dialog.png"));
    }
    dialog->SendCommand(IDOK);
  });
  // Blocks until the callback above sends IDOK; the checks that follow see the finished result.
  EXPECT_EQ(RunLineupDialog(nullptr, params, true, "CORVA", 49213, 49128), IDOK);
  ASSERT_NE(params.result, nullptr);
  std::uint16_t slots = 0, positions = 0;
  EXPECT_TRUE(params.result->CoveredPositions(slots, positions));
  // An index of -1 marks an empty slot. The dialog edits a lineup of its own and hands it back
  // through params.result.
  EXPECT_EQ(game_->Slot(1).index, -1) << "the caller's lineup is untouched";
}

// A computer manager in the install directory, fatigue on two players and
// a disabled one: the manager's entry, the totals under their headers, and
// (in the pictures) the state texts of the roster lists.
TEST_F(LineupDialogsTest, ManagerTotalsAndRosterStates) {
  // The stream is a temporary, so the file is closed and complete at the end of this statement,
  // before the dialog opens and lists the managers.
  std::ofstream(dir() / "install" / kSampleManagerFile, std::ios::binary) << SampleManagerFileBytes();
  // Roster entries 0 and 1 get a fatigue state below, so both must exist.
  ASSERT_GT(game_->RosterCount(), 1);
  TConditionSummary rested;
  rested.fatigue = fcRested;
  rested.StoreIn(*game_->RosterStatus(0));
  TConditionSummary worn;
  worn.fatigue = fcWornOut;
  worn.StoreIn(*game_->RosterStatus(1));

  TLineupDialogParams params;
  SetLeagueLineupColors(params);
  params.gameLineup = game_.get();
  WhenModalOpens([&](QDialog* d) {
    auto* dialog = DialogOf<TLineupDialog>(d);
    ASSERT_NE(dialog, nullptr);
    auto* managers = dialog->Item<TComboBox>(220);
    ASSERT_NE(managers, nullptr);
    ASSERT_EQ(managers->GetCount(), 1);
    EXPECT_EQ(managers->GetString(0), std::string("Sample Computer, Manager [") + kSampleManagerId + "]");

    SelectLineup(*dialog, dh_ ? kLineupVsRightDh : kLineupVsRight);
    dialog->SendCommand(cm_LULoad);
    // A player the lineup left on the bench is disabled for twelve days.
    TGameLineup& working = dialog->Editor().Lineup();
    int disabled = -1;
    // Searches from the end of the roster and stops at the first player still available after the
    // load.
    for (int i = working.RosterCount() - 1; i >= 0 && disabled < 0; --i)
      if (working.RosterStatus(i) && working.RosterStatus(i)->state == psAvailable) {
        TConditionSummary hurt;
        hurt.daysUntilAvailable = 12;
        hurt.StoreIn(*working.RosterStatus(i));
        // The days were stored in the status just before; together with this state they give the
        // text DISABLED(12) expected below.
        working.SetRosterStatus(i, psDisabled, 0, 0, 0);
        disabled = i;
      }
    ASSERT_GE(disabled, 0);
    // His entry as the dialog draws it.
    auto entryTexts = [&](int index) {
      // This device context records its drawing operations, so an owner-drawn entry can be checked
      // as text without reading pixels.
      TFixedDC dc;
      TDrawItemStruct dis;
      dis.ctlId = 410;
      dis.itemId = 0;
      dis.control = dialog->GetDlgItem(410);
      dis.dc = &dc;
      dis.rcItem = {0, 0, 400, 16};
      // The item data is the roster index. The entry is painted for that player whatever row of
      // list 410 he occupies.
      dis.itemData = index;
      // Sent by hand and handled before the call returns, so dis and dc can be locals and the
      // operations are complete on the next line.
      dialog->SendMessage(WM_DRAWITEM, 410, ToLParam(&dis));
      std::vector<std::string> texts;
      for (const TDrawOp& op : dc.Ops())
        if (op.kind == TDrawOp::text) texts.push_back(op.str);
      return texts;
    };
    const std::vector<std::string> shown = entryTexts(disabled);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "DISABLED(12)"), shown.end());
    test::ProcessEvents();
    // Total 120 belongs under header 103 and total 121 under header 104. Their right edges may
    // differ by one pixel at most.
    for (auto [total, header] : {std::pair{120, 103}, std::pair{121, 104}}) {
      SCOPED_TRACE(total);
      EXPECT_NE(dialog->Item<TStatic>(total)->GetText(), "");
      EXPECT_NEAR(dialog->GetDlgItem(total)->GetWindowRect().right,
                  dialog->GetDlgItem(header)->GetWindowRect().right, 1);
    }
    test::SavePicture(*dialog, "lineup-dialog.png");
    // The second picture is taken after this command so that the two show the roster lists with
    // and without the switch.
    dialog->SendCommand(cm_LUShowFatigue);
    test::SavePicture(*dialog, "lineup-dialog-fatigue.png");
    dialog->SendCommand(IDCANCEL);
  });
  EXPECT_EQ(RunLineupDialog(nullptr, params, true, "CORVA", 49213, 49128), IDCANCEL);
}

TEST_F(LineupDialogsTest, IncompleteLineupStaysOpenAndDropEndsWithThree) {
  TLineupDialogParams params;
  SetLeagueLineupColors(params);
  params.gameLineup = game_.get();
  WhenModalOpens([&](QDialog* d) {
    auto* dialog = DialogOf<TLineupDialog>(d);
    ASSERT_NE(dialog, nullptr);
    dialog->SendCommand(500);  // New
    EXPECT_EQ(dialog->Item<TStatic>(108)->GetText(), kNotNamed);
    // Announce the first available player into the selected (first) slot.
    const int player = dialog->Item<TListBox>(310)->GetItemData(0);
    dialog->SelectPlayer(player);
    EXPECT_EQ(dialog->SelectedSlot(), 1);
    // Puts the selected player into the selected slot, here slot 1, and then moves the selection
    // on to the next open slot.
    dialog->SendCommand(cm_LUAnnounce);
    EXPECT_EQ(dialog->Editor().Lineup().Slot(1).index, player);
    EXPECT_NE(dialog->LastPopup(), 0) << "the position popup offers positions";
    EXPECT_EQ(dialog->SelectedSlot(), 2) << "the first open row";
    // With only one slot filled IDOK is refused: a warning is recorded and the dialog stays open,
    // so another button has to end it.
    dialog->SendCommand(IDOK);
    EXPECT_TRUE(d->isVisible());
    ASSERT_FALSE(ShownMessages().empty());
    EXPECT_EQ(ShownMessages().back().caption, "Warning");
    EXPECT_EQ(ShownMessages().back().text.rfind("The lineup you have authorized is incomplete.", 0), 0u);
    // Button 3 closes the dialog with its own id as the return value and leaves no result lineup.
    dialog->Item<TButton>(3)->Click();
  });
  EXPECT_EQ(RunLineupDialog(nullptr, params, true, "CORVA", 49213, 49128), 3);
  EXPECT_EQ(params.result, nullptr);
}

TEST_F(LineupDialogsTest, EditModeSavesAsANewLineupThroughTheNameDialog) {
  TLineupDialogParams params;
  SetLeagueLineupColors(params);
  params.mode = ldEditLineups;
  params.gameLineup = game_.get();
  WhenModalOpens([&](QDialog* d) {
    auto* dialog = DialogOf<TLineupDialog>(d);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(d->windowTitle().toStdString().rfind("Edit Lineups for ", 0), 0u);
    EXPECT_EQ(dialog->Item<TComboBox>(220), nullptr) << "no manager in edit mode";
    SelectLineup(*dialog, dh_ ? kLineupVsRightDh : kLineupVsRight);
    dialog->SendCommand(cm_LULoad);
    dialog->SelectSlot(1);
    // Changes the batting order directly in the editor, so that there is something unsaved for the
    // save command to clear.
    dialog->Editor().Swap(1, 2);
    // Spaces only keep the name dialog open; then a name.
    WhenModalOpens([](QDialog* n) {
      auto* edit = n->findChild<QLineEdit*>();
      ASSERT_NE(edit, nullptr);
      edit->setText("   ");
      // The button is found by its Qt object name, which carries the command id 1, that of IDOK.
      n->findChild<QPushButton*>("id1")->click();
      EXPECT_TRUE(n->isVisible());
      edit->setText("Swapped Top");
      n->findChild<QPushButton*>("id1")->click();
    });
    dialog->SendCommand(cm_LUSaveAs);
    EXPECT_EQ(dialog->Item<TStatic>(108)->GetText(), "Swapped Top");
    EXPECT_FALSE(dialog->Editor().Changed());
    dialog->SendCommand(IDOK);
  });
  EXPECT_EQ(RunLineupDialog(nullptr, params, false, "CORVA", 49213, 49128), IDOK);
  // In edit mode the outcome is the team's list of lineups, so no lineup is returned even after
  // IDOK.
  EXPECT_EQ(params.result, nullptr);
  ASSERT_NE(team_->Lineups()->LineupOf("Swapped Top"), nullptr);
}

TEST_F(LineupDialogsTest, TeamManagementStoresTheChosenListsInTheSchedule) {
  TSchedule& schedule = *Org()->Schedule();
  TTeamManagementParams params;
  params.unplacedColor = RGB(0, 160, 160);
  params.gameLineup = game_.get();
  WhenModalOpens([&](QDialog* d) {
    auto* dialog = DialogOf<TTeamManagementDialog>(d);
    ASSERT_NE(dialog, nullptr);
    // The first entry of list 301 is chosen and button 202 puts it into list 201. Lists 401 and
    // 221 work the same way with button 222.
    dialog->List(301)->SetSelIndex(0);
    dialog->Item<TButton>(202)->Click();
    EXPECT_EQ(dialog->List(201)->GetCount(), 1);
    SelectLineup(*dialog->List(401), dh_ ? kLineupVsLeftDh : kLineupVsLeft);
    dialog->Item<TButton>(222)->Click();
    EXPECT_EQ(dialog->List(221)->GetCount(), 1);
    if (const char* shots = std::getenv("KT_REPORT_SHOTS")) {
      test::ProcessEvents();
      d->grab().save(QString::fromStdString(std::string(shots) + "/team-management.png"));
    }
    dialog->SendCommand(IDOK);
  });
  // The chosen lists are looked up in the schedule only after IDOK has returned from here.
  EXPECT_EQ(RunTeamManagement(nullptr, params, schedule, "CORVA", 49213, 49128), IDOK);
  TTeamSchedule* ts = schedule.FindTeamSchedule(team_->Id());
  ASSERT_NE(ts, nullptr);
  ASSERT_NE(ts->Rotation(), nullptr);
  EXPECT_EQ(ts->Rotation()->Count(), 1);
  EXPECT_TRUE(ts->Rotation()->At(0)->IsTemporary());
  ASSERT_NE(ts->LineupsVsLeft(), nullptr);
  ASSERT_EQ(ts->LineupsVsLeft()->Count(), 1);
  EXPECT_EQ(ts->LineupsVsLeft()->At(0)->Name(), dh_ ? kLineupVsLeftDh : kLineupVsLeft);
  // Nothing was chosen for this list, yet it exists and is empty.
  EXPECT_EQ(ts->LineupsVsRight()->Count(), 0);
  EXPECT_EQ(TTeamManagementDialog::Init(nullptr, 2, 0, 2, 0, nullptr, "CORVA", 0, 0), nullptr);
}

// Edit, then delete a lineup that is used against left-handers: when the
// lineup dialog closes the entry is gone from that list, with one message.
TEST_F(LineupDialogsTest, EditDeletingAListedLineupDropsItsEntry) {
  const TLineup* installed = team_->Lineups()->LineupOf(dh_ ? kLineupVsLeftDh : kLineupVsLeft);
  ASSERT_NE(installed, nullptr);
  // The team's list is changed on a copy and handed back with SetLineups; the copy stays owned by
  // this test.
  std::unique_ptr<TLineupList> lineups = team_->Lineups()->Clone();
  std::unique_ptr<TLineup> custom = installed->Clone();
  std::int16_t error = 0, info = 0;
  custom->SetName("Custom Left", error, info);
  custom->SetInstalled(false);
  // Add takes a pointer to the base class, so ownership is released and wrapped again under that
  // type.
  lineups->Add(std::unique_ptr<TNamedObject>(custom.release()));
  team_->SetLineups(lineups.get(), true);

  TTeamManagementParams params;
  params.gameLineup = game_.get();
  WhenModalOpens([&](QDialog* d) {
    auto* dialog = DialogOf<TTeamManagementDialog>(d);
    ASSERT_NE(dialog, nullptr);
    SelectLineup(*dialog->List(401), "Custom Left");
    dialog->Item<TButton>(222)->Click();
    ASSERT_EQ(dialog->List(221)->GetCount(), 1);
    // Only messages from the edit that follows are to be counted.
    ClearMessageBoxes();
    // The second callback must be waiting before button 501 is clicked, because the click blocks
    // while the lineup dialog is open.
    WhenModalOpens([this](QDialog* e) {
      auto* lineup = DialogOf<TLineupDialog>(e);
      ASSERT_NE(lineup, nullptr);
      EXPECT_EQ(e->windowTitle().toStdString().rfind("Edit Lineups for ", 0), 0u);
      SelectLineup(*lineup, "Custom Left");
      lineup->SendCommand(cm_LUDeleteLineup);  // the confirmation answers Yes
      EXPECT_EQ(team_->Lineups()->LineupOf("Custom Left"), nullptr) << "written at once";
      lineup->SendCommand(IDOK);
    });
    dialog->Item<TButton>(501)->Click();
    EXPECT_EQ(dialog->List(221)->GetCount(), 0);
    int informed = 0;
    // Messages are counted by caption, so other boxes shown on the way, such as the delete
    // confirmation, don't disturb the count.
    for (const ShownMessage& m : ShownMessages()) informed += m.caption == "Information";
    EXPECT_EQ(informed, 1);
    dialog->SendCommand(IDCANCEL);
  });
  EXPECT_EQ(RunTeamManagement(nullptr, params, *Org()->Schedule(), "CORVA", 49213, 49128), IDCANCEL);
  // Cancelling returns no rotation, although the deletion made in the inner dialog has already
  // reached the team.
  EXPECT_EQ(params.resultRotation, nullptr);
}

}  // namespace
}  // namespace kt
