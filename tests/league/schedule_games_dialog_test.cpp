/*
 * Checks where the dialog is placed beside a cell, then works the Schedule Games and Confirm
 * dialogs through callbacks given to WhenDialogOpens before the blocking call. A day's radio
 * buttons are numbered 200 + 10 * (day - 1) plus 0 for afternoon, 1 for evening, 2 for a
 * doubleheader and 3 for no game, so 222 is a doubleheader on day 3. The schedule itself counts
 * days from 0, which makes day 3 its index 2. Results are read from the outcome, the schedule and
 * the recorded message boxes.
 */
#include "league/schedule_games_dialog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "data/team.h"
#include "platform/message_box.h"
#include "tests/framework/framework_test_util.h"
#include "tests/league/league_org_fixture.h"

namespace kt {
namespace {

class ScheduleGamesDialogTest : public test::LeagueOrgTest {};

TEST(ScheduleGamesPlacement, BelowTheCellOrAboveItNearTheBottom) {
  // The dialog goes 2 below the cell: 140 + 2 = 142.
  EXPECT_EQ(PlaceBesideCell({100, 100, 180, 140}, 300, 200, 1024, 768, true), (TPoint{100, 142}));
  // Below would end at 640 + 2 + 200 = 842, past 768, so it goes above: 600 - 2 - 200 = 398.
  EXPECT_EQ(PlaceBesideCell({100, 600, 180, 640}, 300, 200, 1024, 768, true), (TPoint{100, 398}));
  // Starting at 900, a width of 300 would pass 1024, so the left edge moves to 1024 - 300 = 724.
  EXPECT_EQ(PlaceBesideCell({900, 100, 980, 140}, 300, 200, 1024, 768, true), (TPoint{724, 142}));
  // Neither side has room in a height of 250. Above gives 100 - 2 - 200 = -102, which becomes 0
  // when the last argument is true and stays -102 when it is false.
  EXPECT_EQ(PlaceBesideCell({10, 100, 80, 140}, 300, 200, 1024, 250, true), (TPoint{10, 0}));
  EXPECT_EQ(PlaceBesideCell({10, 100, 80, 140}, 300, 200, 1024, 250, false), (TPoint{10, -102}));
}

TEST_F(ScheduleGamesDialogTest, AGameDayNeedsAVisitorFromTheLeagueAndOkAddsTheGames) {
  ClearMessageBoxes();
  bool stayedOpen = false;
  test::WhenDialogOpens([&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Schedule Games");
    EXPECT_EQ(test::Find<QLabel>(d, 101)->text(), "NOT Allowed");
    EXPECT_EQ(test::Find<QLabel>(d, 102)->text(), "4/4/1994");
    EXPECT_TRUE(test::Find<QRadioButton>(d, 203)->isChecked()) << "day 1 rests";
    auto* list = test::Find<QListWidget>(d, 103);
    EXPECT_EQ(list->count(), 0) << "no game day yet";
    test::Find<QRadioButton>(d, 222)->click();  // day 3 doubleheader
    test::Find<QRadioButton>(d, 200)->click();  // day 1 afternoon
    ASSERT_EQ(list->count(), 2) << "New York and Oakland, not Chicago";
    // No visitor is selected yet, so this OK must not close the dialog. The state is kept in a
    // variable and checked after the run.
    test::Find<QPushButton>(d, 1)->click();
    stayedOpen = d->isVisible();
    list->setCurrentRow(0);
    EXPECT_NE(test::Find<QLabel>(d, 105)->text().toStdString().find("New York"), std::string::npos);
    test::Screenshot(d, "SCHEDULEGAMES");
    test::Find<QPushButton>(d, 1)->click();
  });
  const TScheduleWeekOutcome out = RunAddGames(nullptr, {0, 0, 80, 40}, *schedule, small.boston, 0);
  EXPECT_TRUE(stayedOpen) << "OK without a visitor stays open";
  ASSERT_TRUE(out.applied);
  // Day 3 was chosen before day 1, but the changed days come back in ascending order, as indexes.
  EXPECT_EQ(out.changedDays, (std::vector<int>{0, 2}));
  EXPECT_EQ(schedule->GameStatus(small.newYork->Id(), 2, 1), gsUnplayed);
  EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(ScheduleGamesDialogTest, AVisitorPlayingElsewhereIsRefusedInTheDialog) {
  // The current opponent New York is offered but plays Oakland on day 2.
  ASSERT_TRUE(schedule->AddGame(0, small.boston->Id(), small.newYork->Id(), gkDay));
  // Day index 1 is day 2 of the week, 4/5/1994, as the week starts on 4/4/1994. That is the date
  // the refusal must name.
  ASSERT_TRUE(schedule->AddGame(1, small.oakland->Id(), small.newYork->Id(), gkDay));
  ClearMessageBoxes();
  test::WhenDialogOpens([&](QDialog* d) {
    auto* list = test::Find<QListWidget>(d, 103);
    test::Find<QRadioButton>(d, 210)->click();  // day 2 afternoon
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->currentRow(), 0) << "the current opponent stays chosen";
    // The refused OK leaves the dialog open, so button 2 has to close it or RunAddGames would not
    // return.
    test::Find<QPushButton>(d, 1)->click();
    EXPECT_TRUE(d->isVisible());
    test::Find<QPushButton>(d, 2)->click();
  });
  const TScheduleWeekOutcome out = RunAddGames(nullptr, {}, *schedule, small.boston, 0);
  EXPECT_FALSE(out.applied);
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_NE(ShownMessages()[0].text.find("already plays on 4/5/1994"), std::string::npos)
      << ShownMessages()[0].text;
  EXPECT_EQ(schedule->GameStatus(small.boston->Id(), 1, 1), gsNone);
}

TEST_F(ScheduleGamesDialogTest, APlayedGameOfTheSeriesStaysAndTheUserIsTold) {
  const std::int16_t boston = small.boston->Id();
  const std::int16_t newYork = small.newYork->Id();
  for (int day : {0, 1, 2}) ASSERT_TRUE(schedule->AddGame(day, boston, newYork, gkNight));
  // Only the middle game of the three-day series counts as played. The evening games around it can
  // still be edited.
  schedule->SetGameStatus(boston, 1, 1, gsRegulation);
  ClearMessageBoxes();
  test::WhenDialogOpens([&](QDialog* d) {
    EXPECT_FALSE(test::Find<QRadioButton>(d, 213)->isVisible()) << "day 2 is played";
    EXPECT_TRUE(test::Find<QRadioButton>(d, 221)->isChecked()) << "day 3 evening";
    // Button 230 is day 4, index 3, which is where the new game is looked for below.
    test::Find<QRadioButton>(d, 230)->click();  // day 4 afternoon as well
    test::Find<QPushButton>(d, 1)->click();
  });
  const TScheduleWeekOutcome out = RunAddGames(nullptr, {}, *schedule, small.boston, 0);
  ASSERT_TRUE(out.applied);
  EXPECT_EQ(schedule->GameStatus(boston, 1, 1), gsRegulation);
  EXPECT_EQ(schedule->GameStatus(newYork, 3, 1), gsUnplayed);
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_NE(ShownMessages()[0].text.find("4/5/1994"), std::string::npos);
  EXPECT_NE(ShownMessages()[0].text.find("has been played and is kept"), std::string::npos);
}

TEST_F(ScheduleGamesDialogTest, ConfirmShowsTheTeamsAndTheCount) {
  TConfirmGamesRequest request{small.boston, small.chicago, 3};
  test::WhenDialogOpens([&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Confirm Schedule Games");
    EXPECT_EQ(test::Find<QLabel>(d, 200)->text(), "3");
    EXPECT_FALSE(test::Find<QLabel>(d, 100)->text().isEmpty());
    EXPECT_FALSE(test::Find<QLabel>(d, 101)->text().isEmpty());
    test::Screenshot(d, "LOADGAMES");
    test::Find<QPushButton>(d, 1)->click();
  });
  EXPECT_EQ(RunConfirmGames(nullptr, {}, request), IDOK);
}

}  // namespace
}  // namespace kt
