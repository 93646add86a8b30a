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

namespace kt {
namespace {

TPlayerStatusRec PitcherRec(std::uint8_t kind) {
  TPlayerStatusRec r;
  r.player = 7;
  r.kind = kind;
  r.role = prStarter;
  r.maxReadiness = 35;
  r.lastReadiness = 30;
  return r;
}

struct EditCase {
  const char* name;
  bool pitcher;
  int roleIndex;
  const char* first;
  const char* second;
  bool injured;
  const char* days;
  int control;          // 0: accepted
  const char* message;  // part of the refusal
};

TEST(PlayerStatusEdit, EveryNumberIsCheckedAgainstItsRange) {
  const EditCase cases[] = {
      {"starter at its bounds", true, 0, "39", "-10", false, "", 0, ""},
      {"starter to long reliever keeping 35", true, 2, "35", "10", false, "", 302,
       "\"Max. Readiness Rating\" is out of range.  Please respecify a value in the range 10 to 18."},
      {"spot starter below 33", true, 1, "32", "10", false, "", 302, "range 33 to 39"},
      {"last readiness below -10", true, 0, "35", "-11", false, "", 312, "range -10 to 39"},
      {"last readiness above max", true, 0, "35", "36", false, "", 312,
       "The \"Last Readiness Rating\" must be less or equal to the \"Max. Readiness rating\"."},
      {"readiness not a number", true, 0, "3x", "10", false, "", 302, "range 33 to 39"},
      {"no role chosen", true, -1, "35", "10", false, "", 201, "role"},
      {"batter at its bounds", false, 3, "1000", "100", true, "1000", 0, ""},
      {"play rating 0", false, 0, "0", "50", false, "", 302, "\"Play Rating\""},
      {"play rating past the edit", false, 0, "99999", "50", false, "", 302, "1 to 1000"},
      {"season factor 101", false, 0, "500", "101", false, "", 312, "\"Season Factor\""},
      {"injured for 0 days", false, 0, "500", "50", true, "0", 402, "\"Days Remaining\""},
      {"injured for 1001 days", false, 0, "500", "50", true, "1001", 402, "1 to 1000"},
      {"days ignored while available", false, 0, "500", "50", false, "0", 0, ""},
  };
  for (const EditCase& c : cases) {
    TStatusEditForm f;
    f.pitcher = c.pitcher;
    f.kind = skCurrent;
    f.roleIndex = c.roleIndex;
    f.first = c.first;
    f.second = c.second;
    f.injured = c.injured;
    f.days = c.days;
    const TStatusEditRefusal r = CheckStatusEdit(f);
    EXPECT_EQ(r.control, c.control) << c.name;
    EXPECT_NE(r.text.find(c.message), std::string::npos) << c.name << ": " << r.text;
  }
}

TEST(PlayerStatusEdit, WritingBackFollowsTheRecordKind) {
  TStatusEditForm f;
  f.pitcher = true;
  f.kind = skInitial;
  f.roleIndex = 3;  // Short Reliever
  f.first = "14";
  f.secondShown = false;
  f.injured = true;
  f.days = "12";
  TPlayerStatusRec initial = PitcherRec(skInitial);
  ApplyStatusEdit(f, 40, initial);
  EXPECT_EQ(initial.role, prShortReliever);
  EXPECT_EQ(initial.maxReadiness, 14);
  EXPECT_EQ(initial.lastReadiness, 14) << "an initial record's last readiness is its max";
  EXPECT_EQ(initial.injuryKind, ikInjured);
  EXPECT_EQ(initial.injuryLength, 12);
  EXPECT_EQ(initial.availableDay, 12);

  f.kind = skCurrent;
  f.secondShown = true;
  f.second = "9";
  TPlayerStatusRec current = PitcherRec(skCurrent);
  current.injuryKind = ikMedical;
  ApplyStatusEdit(f, 40, current);
  EXPECT_EQ(current.lastReadiness, 9);
  EXPECT_EQ(current.injuryKind, ikInjured);
  EXPECT_EQ(current.availableDay, 52);

  f.injured = false;
  ApplyStatusEdit(f, 40, current);
  EXPECT_EQ(current.injuryKind, ikNone);
  EXPECT_EQ(current.injuryLength, 0);
  EXPECT_EQ(current.availableDay, -1);

  TStatusEditForm batter;
  batter.roleIndex = 2;
  batter.first = "700";
  batter.second = "80";
  ApplyStatusEdit(batter, 0, current);
  EXPECT_EQ(current.role, prPlatoon);
  EXPECT_EQ(current.playRating, 700);
  EXPECT_EQ(current.seasonFactor, 80);
}

class PlayerStatusDialogTest : public test::LeagueOrgTest {
 protected:
  void SetUp() override {
    LeagueOrgTest::SetUp();
    TScheduleSettings s = schedule->Settings();
    s.SetInjuryRules(1);
    schedule->ApplySettings(s);
    file = StatusFile(*schedule);
    ASSERT_NE(file, nullptr);
  }
  TPlayerStatusFile* file = nullptr;
};

TEST_F(PlayerStatusDialogTest, TheEditDialogKeepsOutOfRangeValuesOut) {
  const TPlayer* gray = Disk().PlayerByNumber(7);
  ASSERT_NE(gray, nullptr);
  TPlayerStatus status(PitcherRec(skCurrent));
  ClearMessageBoxes();
  TEditPlayerStatusDialog dialog(nullptr, dpCentre, 0, dpCentre, 0, gray, &status, 20);
  test::WhenDialogOpens([&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Edit CURRENT Player Status");
    EXPECT_EQ(test::Find<QLabel>(d, 101)->text(), "Gray, Sam");
    auto* role = test::Find<QComboBox>(d, 201);
    EXPECT_EQ(role->count(), 5);
    EXPECT_EQ(role->currentIndex(), 0);
    EXPECT_FALSE(test::Find<QLineEdit>(d, 402)->isVisible()) << "not injured";
    role->setCurrentIndex(2);
    auto* ok = test::Find<QPushButton>(d, 1);
    ok->click();
    EXPECT_TRUE(d->isVisible());
    test::Find<QLineEdit>(d, 302)->setText("15");
    test::Find<QLineEdit>(d, 312)->setText("16");
    ok->click();
    EXPECT_EQ(d->focusWidget(), test::Find<QLineEdit>(d, 312));
    test::Find<QLineEdit>(d, 312)->setText("12");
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
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_NE(shown[0].text.find("range 10 to 18"), std::string::npos);
  EXPECT_EQ(shown[0].caption, "Error !");
  EXPECT_EQ(shown[1].caption, "ERROR!");
  EXPECT_NE(shown[2].text.find("\"Days Remaining\""), std::string::npos);
  const TPlayerStatusRec& r = status.Record();
  EXPECT_EQ(r.role, prLongReliever);
  EXPECT_EQ(r.maxReadiness, 15);
  EXPECT_EQ(r.lastReadiness, 12);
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
    for (int id : {400, 401, 402, 403, 404, 410, 411, 412, 413}) test::Find<QCheckBox>(d, id)->click();
    EXPECT_EQ(list->count(), 0) << "every player has a record";
    for (int id : {400, 401, 402, 403, 404, 410, 411, 412, 413}) test::Find<QCheckBox>(d, id)->click();
    ASSERT_EQ(list->count(), 10);
    for (std::size_t i = 0; i < dialog.Shown().size(); ++i)
      if (dialog.List().At(dialog.Shown()[i]).player->Number() == 7) grayRow = static_cast<int>(i);
    ASSERT_GE(grayRow, 0);
    list->setCurrentRow(grayRow);
    test::WhenDialogOpens([&](QDialog* e) {
      test::Find<QComboBox>(e, 201)->setCurrentIndex(0);
      test::Find<QLineEdit>(e, 302)->setText("36");
      test::Find<QLineEdit>(e, 312)->setText("20");
      test::Find<QPushButton>(e, 1)->click();
    });
    dialog.EditSelected();
    EXPECT_TRUE(dialog.List().At(dialog.Shown()[grayRow]).changed);
    test::Screenshot(d, "EDITSELECTPLAYER");
    SetNextAnswer(idYes);
    test::Find<QPushButton>(d, 2)->click();
  });
  EXPECT_EQ(dialog.Execute(), IDCANCEL);
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_EQ(ShownMessages()[0].text,
            "Your changes to player status have not been saved. Do you wish to save them now?");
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
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    test::ProcessEvents();
    const QWidget* viewport = list->viewport();
    const int header = test::Find<QLabel>(d, 305)->mapTo(d, QPoint(0, 0)).x();
    // The list draws the column's texts from the header's left edge, one pixel on.
    const int textLeft = viewport->mapTo(d, QPoint(0, 0)).x() + header - list->mapTo(d, QPoint(0, 0)).x() + 1;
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
  int grayRow = -1;
  for (int i = 0; i < dialog.List().Count(); ++i)
    if (dialog.List().At(i).player->Number() == 7) grayRow = i;
  test::WhenDialogOpens([&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Edit INITIAL Player Management Status");
    EXPECT_TRUE(test::Find<QLabel>(d, 210)->text().startsWith("NOTE : Editing a player's initial"));
    test::Find<QListWidget>(d, 200)->setCurrentRow(grayRow);
    test::WhenDialogOpens([&](QDialog* e) {
      EXPECT_EQ(e->windowTitle(), "Edit Initial Player Status");
      EXPECT_FALSE(test::Find<QLineEdit>(e, 312)->isVisible());
      test::Find<QComboBox>(e, 201)->setCurrentIndex(0);
      test::Find<QLineEdit>(e, 302)->setText("34");
      test::Find<QPushButton>(e, 1)->click();
    });
    dialog.EditSelected();
    test::Screenshot(d, "EDITSELECTPLAYER-initial");
    test::Find<QPushButton>(d, 1)->click();
  });
  EXPECT_EQ(dialog.Execute(), IDOK);
  std::unique_ptr<TPlayerStatus> back = file->LoadStatus(Disk().PlayerByNumber(7), skInitial, false);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Record().maxReadiness, 34);
  EXPECT_EQ(back->Record().lastReadiness, 34) << "OK saves; the last readiness follows the max";
}

TEST_F(PlayerStatusDialogTest, LinesShowWhatTheRecordHolds) {
  TPlayerStatusList list(file, *small.org, skCurrent, 0, 162);
  for (int i = 0; i < list.Count(); ++i) {
    const TPlayerStatusLine line = list.Line(i);
    const TPlayerStatusRec& rec = list.At(i).status->Record();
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
  EXPECT_EQ(FatigueName(8), "Error");
}

}  // namespace
}  // namespace kt
