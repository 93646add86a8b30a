/*
 * Works the player status dialogs as a user would, finding their controls by number.
 * WhenDialogOpens takes the steps to run once a dialog is up, so it is called before Execute,
 * which returns when those steps have closed the dialog. What happened is then read from the
 * edited record, from the list of message boxes shown, or from the status file loaded again. The
 * fixture gives every test the same schedule and file, and player 7, Gray, is the one edited.
 */
#include "league/player_status_dialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/player.h"
#include "platform/message_box.h"
#include "season/player_status_file.h"
#include "tests/framework/framework_test_util.h"
#include "tests/league/league_org_fixture.h"
#include "tests/league/model/pitcher_status_rec.h"

namespace kt {
namespace {

using test::PitcherRec;

class PlayerStatusDialogTest : public test::LeagueOrgTest {
 protected:
  void SetUp() override {
    LeagueOrgTest::SetUp();
    // Settings are changed on a copy and take effect through ApplySettings. Injury rules are on
    // before the status file is fetched, as the edit test below also enters an injury.
    TScheduleSettings s = schedule->Settings();
    s.SetInjuryRules(1);
    schedule->ApplySettings(s);
    file = StatusFile(*schedule);
    ASSERT_NE(file, nullptr);
  }
  // Fetched from the schedule in SetUp and not deleted by the fixture.
  TPlayerStatusFile* file = nullptr;
};

TEST_F(PlayerStatusDialogTest, TheEditDialogKeepsOutOfRangeValuesOut) {
  const TPlayer* gray = Disk().PlayerByNumber(7);
  ASSERT_NE(gray, nullptr);
  TPlayerStatus status(PitcherRec(skCurrent));
  ClearMessageBoxes();
  // The last argument, 20, is the current day, from which the injury's end is counted.
  TEditPlayerStatusDialog dialog(nullptr, dpCentre, 0, dpCentre, 0, gray, &status, 20);
  test::WhenDialogOpens([&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Edit CURRENT Player Status");
    EXPECT_EQ(test::Find<QLabel>(d, 101)->text(), "Gray, Sam");
    auto* role = test::Find<QComboBox>(d, 201);
    EXPECT_EQ(role->count(), 5);
    EXPECT_EQ(role->currentIndex(), 0);
    EXPECT_FALSE(test::Find<QLineEdit>(d, 402)->isVisible()) << "not injured";
    // Index 2 is the long reliever, whose readiness range is 10 to 18. The first OK is refused
    // with that range in its message, and the dialog stays open.
    role->setCurrentIndex(2);
    auto* ok = test::Find<QPushButton>(d, 1);
    ok->click();
    EXPECT_TRUE(d->isVisible());
    test::Find<QLineEdit>(d, 302)->setText("15");
    // 16 lies within 10 to 18 but above the maximum of 15 just entered, so the second OK is
    // refused and the focus goes to this field.
    test::Find<QLineEdit>(d, 312)->setText("16");
    ok->click();
    EXPECT_EQ(d->focusWidget(), test::Find<QLineEdit>(d, 312));
    test::Find<QLineEdit>(d, 312)->setText("12");
    // Choosing an injury brings up the days field, which was hidden before. Zero days are then
    // refused, the third message.
    test::Find<QComboBox>(d, 400)->setCurrentIndex(1);
    EXPECT_TRUE(test::Find<QLineEdit>(d, 402)->isVisible());
    test::Find<QLineEdit>(d, 402)->setText("0");
    ok->click();
    test::Find<QLineEdit>(d, 402)->setText("5");
    test::Screenshot(d, "EDITPLAYEROXT");
    ok->click();
  });
  EXPECT_EQ(dialog.Execute(), IDOK);
  const std::vector<ShownMessage> shown = ShownMessages();
  // One message for each of the three refused OKs; the fourth OK closes the dialog without one.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_NE(shown[0].text.find("range 10 to 18"), std::string::npos);
  EXPECT_EQ(shown[0].caption, "Error !");
  EXPECT_EQ(shown[1].caption, "ERROR!");
  EXPECT_NE(shown[2].text.find("\"Days Remaining\""), std::string::npos);
  const TPlayerStatusRec& r = status.Record();
  EXPECT_EQ(r.role, prLongReliever);
  EXPECT_EQ(r.maxReadiness, 15);
  EXPECT_EQ(r.lastReadiness, 12);
  // Day 20 plus 5 days remaining gives 25.
  EXPECT_EQ(r.availableDay, 25);
}

TEST_F(PlayerStatusDialogTest, TheListFiltersEditsAndSavesBeforeCancelling) {
  ClearMessageBoxes();
  TSelectPlayerDialog dialog(nullptr, dpCentre, 0, dpCentre, 0, file, *schedule, skCurrent);
  ASSERT_EQ(dialog.List().Count(), 10);
  int grayRow = -1;
  test::WhenDialogOpens([&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Edit CURRENT Player Management Status");
    auto* list = test::Find<QListWidget>(d, 200);
    EXPECT_EQ(list->count(), 10);
    // Switching off all nine filters must empty the list; the second round of clicks brings the
    // ten players back.
    for (int id : {400, 401, 402, 403, 404, 410, 411, 412, 413}) test::Find<QCheckBox>(d, id)->click();
    EXPECT_EQ(list->count(), 0) << "every player has a record";
    for (int id : {400, 401, 402, 403, 404, 410, 411, 412, 413}) test::Find<QCheckBox>(d, id)->click();
    ASSERT_EQ(list->count(), 10);
    // A row of the list is not an index into List: Shown holds, for each visible row, the index of
    // its player.
    for (std::size_t i = 0; i < dialog.Shown().size(); ++i)
      if (dialog.List().At(dialog.Shown()[i]).player->Number() == 7) grayRow = static_cast<int>(i);
    ASSERT_GE(grayRow, 0);
    list->setCurrentRow(grayRow);
    // Registered inside the outer steps and before EditSelected, since the edit dialog opens and
    // closes within that call.
    test::WhenDialogOpens([&](QDialog* e) {
      test::Find<QComboBox>(e, 201)->setCurrentIndex(0);
      test::Find<QLineEdit>(e, 302)->setText("36");
      test::Find<QLineEdit>(e, 312)->setText("20");
      test::Find<QPushButton>(e, 1)->click();
    });
    dialog.EditSelected();
    // The edit is so far just marked on the line; the file is written when the question on leaving
    // is answered with yes.
    EXPECT_TRUE(dialog.List().At(dialog.Shown()[grayRow]).changed);
    test::Screenshot(d, "EDITSELECTPLAYER");
    // The answer has to be waiting before Cancel is clicked, because the question comes up during
    // the click.
    SetNextAnswer(idYes);
    test::Find<QPushButton>(d, 2)->click();
  });
  // Saving on the way out does not turn Cancel into OK.
  EXPECT_EQ(dialog.Execute(), IDCANCEL);
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_EQ(ShownMessages()[0].text,
            "Your changes to player status have not been saved. Do you wish to save them now?");
  // Read back through the file, so the values checked are the saved ones and not those held by the
  // dialog.
  std::unique_ptr<TPlayerStatus> back = file->LoadStatus(Disk().PlayerByNumber(7), skCurrent, false);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Record().maxReadiness, 36);
  EXPECT_EQ(back->Record().lastReadiness, 20);
  EXPECT_EQ(back->Record().role, prStarter);
}

// With more players than rows, the list's scroll bar leaves the last
// column room for its longest text.
TEST_F(PlayerStatusDialogTest, TheFatigueColumnKeepsItsRoomBesideTheScrollBar) {
  TSelectPlayerDialog dialog(nullptr, dpCentre, 0, dpCentre, 0, file, *schedule, skCurrent);
  test::WhenDialogOpens([&](QDialog* d) {
    auto* list = test::Find<QListWidget>(d, 200);
    // Ten players may fit without a scroll bar, so it is forced on to get the narrower viewport.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Lets the layout settle, or the viewport's old width would be measured.
    test::ProcessEvents();
    const QWidget* viewport = list->viewport();
    // Header and viewport have different parents, so all positions are turned into the dialog's
    // coordinates before they are compared.
    const int header = test::Find<QLabel>(d, 305)->mapTo(d, QPoint(0, 0)).x();
    // The list draws the column's texts from the header's left edge, one pixel on.
    const int textLeft = viewport->mapTo(d, QPoint(0, 0)).x() + header - list->mapTo(d, QPoint(0, 0)).x() + 1;
    // Measured in the list's own font, so the check holds whichever font the platform supplies.
    int widest = 0;
    for (const char* text : {"Rested", "Ready", "Tired", "Worn Out", "Itchy", "Available", "Bushed"})
      widest = std::max(widest, list->fontMetrics().horizontalAdvance(QString::fromLatin1(text)));
    EXPECT_GE(viewport->mapTo(d, QPoint(viewport->width(), 0)).x(), textLeft + widest);
    test::Find<QPushButton>(d, 2)->click();
  });
  dialog.Execute();
}

TEST_F(PlayerStatusDialogTest, InitialRecordsShowOneReadinessRowAndTheirNote) {
  TSelectPlayerDialog dialog(nullptr, dpCentre, 0, dpCentre, 0, file, *schedule, skInitial);
  // Here the index in List serves directly as the row, which works while no filter hides a player.
  int grayRow = -1;
  for (int i = 0; i < dialog.List().Count(); ++i)
    if (dialog.List().At(i).player->Number() == 7) grayRow = i;
  test::WhenDialogOpens([&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Edit INITIAL Player Management Status");
    EXPECT_TRUE(test::Find<QLabel>(d, 210)->text().startsWith("NOTE : Editing a player's initial"));
    test::Find<QListWidget>(d, 200)->setCurrentRow(grayRow);
    test::WhenDialogOpens([&](QDialog* e) {
      EXPECT_EQ(e->windowTitle(), "Edit Initial Player Status");
      // An initial record has one readiness to enter; the field for the last readiness stays
      // hidden.
      EXPECT_FALSE(test::Find<QLineEdit>(e, 312)->isVisible());
      test::Find<QComboBox>(e, 201)->setCurrentIndex(0);
      test::Find<QLineEdit>(e, 302)->setText("34");
      test::Find<QPushButton>(e, 1)->click();
    });
    dialog.EditSelected();
    test::Screenshot(d, "EDITSELECTPLAYER-initial");
    // OK saves without asking, unlike Cancel after an edit.
    test::Find<QPushButton>(d, 1)->click();
  });
  EXPECT_EQ(dialog.Execute(), IDOK);
  std::unique_ptr<TPlayerStatus> back = file->LoadStatus(Disk().PlayerByNumber(7), skInitial, false);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Record().maxReadiness, 34);
  EXPECT_EQ(back->Record().lastReadiness, 34) << "OK saves; the last readiness follows the max";
}

TEST_F(PlayerStatusDialogTest, LinesShowWhatTheRecordHolds) {
  // The lines are built without a dialog, straight from the file's current records.
  TPlayerStatusList list(file, *small.org, skCurrent, 0, 162);
  for (int i = 0; i < list.Count(); ++i) {
    const TPlayerStatusLine line = list.Line(i);
    const TPlayerStatusRec& rec = list.At(i).status->Record();
    // Pitchers show a readiness and leave the play rating blank; the other players show their play
    // rating.
    if (IsPitcherRole(rec.role)) {
      EXPECT_EQ(line.maxReadiness, std::to_string(rec.maxReadiness)) << line.name;
      EXPECT_EQ(line.playRating, "") << line.name;
    } else {
      EXPECT_EQ(line.playRating, std::to_string(rec.playRating)) << line.name;
    }
    EXPECT_EQ(line.daysOfRest, "-") << "nobody has played: " << line.name;
    EXPECT_EQ(line.injury, "");
  }
  EXPECT_EQ(list.Line(0).name, "Adams, Carl");
  // A fatigue value that has no name gives a word instead of failing.
  EXPECT_EQ(FatigueName(8), "Error");
}

}  // namespace
}  // namespace kt
