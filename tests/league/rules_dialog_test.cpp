/*
 * Opens the rules dialog and checks what its edits store, partly through EditNodeRules and
 * EditGameRules and partly on a TRulesDialog built over a plain TRules. The call that shows the
 * dialog blocks until it closes, so each test first hands WhenDialogOpens a callback that finds
 * controls by number, clicks them and closes the dialog. Closing with button 1 returns IDOK, with
 * button 2 IDCANCEL, and with button 3 the number 3. The first test then reads the effective rules
 * back through GameRules, which looks from the game to its league and on to what lies above.
 */
#include "league/rules_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "data/division.h"
#include "data/league.h"
#include "data/team.h"
#include "season/game_preparation.h"
#include "season/rules.h"
#include "tests/framework/framework_test_util.h"
#include "tests/league/league_org_fixture.h"

namespace kt {
namespace {

class RulesDialogTest : public test::LeagueOrgTest {
 protected:
  std::unique_ptr<TRules> preferences_ = TRules::InitDefault();
};

TEST_F(RulesDialogTest, LeagueRulesSetInTheDialogAreTheRulesOfItsGames) {
  // Both games are on day index 0, one in each league, so the same edit can be checked on a game
  // it must change and on one it must leave alone.
  ASSERT_TRUE(schedule->AddGame(0, small.boston->Id(), small.oakland->Id(), gkDay));
  ASSERT_TRUE(schedule->AddGame(0, small.chicago->Id(), small.newYork->Id(), gkDay));
  test::WhenDialogOpens([&](QDialog* d) {
    EXPECT_EQ(d->windowTitle().toStdString(), "Set Rules for " + small.american->NameString(1));
    EXPECT_TRUE(test::Find<QRadioButton>(d, 210)->isChecked()) << "default rules: Amateur";
    EXPECT_EQ(test::Find<QLabel>(d, 401)->text(), "Regular Season");
    // The clicks on 305 and 230 are what come back below as DesignatedHitter() 1 and
    // kSkillProfessional.
    test::Find<QCheckBox>(d, 305)->click();
    test::Find<QRadioButton>(d, 230)->click();
    EXPECT_EQ(test::Find<QLabel>(d, 101)->text().toStdString(), small.american->NameString(0));
    test::Screenshot(d, "RULES");
    test::Find<QPushButton>(d, 1)->click();
  });
  EXPECT_EQ(EditNodeRules(nullptr, *schedule, *small.american, preferences_.get()), IDOK);

  auto boston = GameRules(*schedule, small.boston->Id(), 0, 1, preferences_.get());
  EXPECT_EQ(boston->Block().DesignatedHitter(), 1);
  EXPECT_EQ(boston->Block().SkillLevel(), kSkillProfessional);
  auto chicago = GameRules(*schedule, small.chicago->Id(), 0, 1, preferences_.get());
  EXPECT_EQ(chicago->Block().DesignatedHitter(), 0) << "the National League keeps the defaults";

  // Game rules override the league's; Drop gives the league's back.
  test::WhenDialogOpens([&](QDialog* d) {
    EXPECT_TRUE(test::Find<QCheckBox>(d, 305)->isChecked()) << "the league's rules are shown";
    test::Find<QCheckBox>(d, 305)->click();
    test::Find<QPushButton>(d, 1)->click();
  });
  // The game is edited through Oakland and read back through Boston: the rules belong to the game,
  // whichever of its two teams names it. The league's 1 is shown first, and the click turns it
  // into the game's own 0.
  EXPECT_EQ(EditGameRules(nullptr, *schedule, small.oakland->Id(), 0, 1, preferences_.get()), IDOK);
  EXPECT_EQ(GameRules(*schedule, small.boston->Id(), 0, 1, preferences_.get())->Block().DesignatedHitter(), 0);
  test::WhenDialogOpens([&](QDialog* d) { test::Find<QPushButton>(d, 3)->click(); });
  // With the game's own 0 dropped, the lookup falls through to the league's 1.
  EXPECT_EQ(EditGameRules(nullptr, *schedule, small.boston->Id(), 0, 1, preferences_.get()), 3);
  EXPECT_EQ(GameRules(*schedule, small.boston->Id(), 0, 1, preferences_.get())->Block().DesignatedHitter(), 1);

  // Dropping the league's rules: its games inherit the organization's again.
  test::WhenDialogOpens([&](QDialog* d) { test::Find<QPushButton>(d, 3)->click(); });
  EXPECT_EQ(EditNodeRules(nullptr, *schedule, *small.american, preferences_.get()), 3);
  EXPECT_EQ(GameRules(*schedule, small.boston->Id(), 0, 1, preferences_.get())->Block().DesignatedHitter(), 0);
}

TEST_F(RulesDialogTest, ClickingTwiceStillRenamesAndResetDropsTheChanges) {
  TRules rules;
  rules.SetNames("Old", "Older", "Oldest");
  // 12000 shows as button 230 checked, and saving writes 10000 for that button, so the level read
  // after the dialog differs from the one set here.
  rules.Block().SetSkillLevel(12000);
  TRulesDialog dialog(nullptr, dpCentre, 0, dpCentre, 0, &rules, "", {"A", "B", "C"}, false,
                      false, true, "CORVA");
  test::WhenDialogOpens([&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Set Rules");
    EXPECT_FALSE(test::Find<QPushButton>(d, 3)->isVisible());
    EXPECT_EQ(test::Find<QPushButton>(d, 1)->text(), "&Save");
    EXPECT_EQ(test::Find<QLabel>(d, 100)->text(), "Old");
    EXPECT_TRUE(test::Find<QRadioButton>(d, 230)->isChecked());
    test::Find<QCheckBox>(d, 340)->click();
    test::Find<QPushButton>(d, 800)->click();
    EXPECT_FALSE(test::Find<QCheckBox>(d, 340)->isChecked()) << "reset";
    // The second click puts the box back where it began, yet label 100 reads "A": the new names
    // stay even when the edits cancel each other out.
    test::Find<QCheckBox>(d, 345)->click();
    test::Find<QCheckBox>(d, 345)->click();
    EXPECT_EQ(test::Find<QLabel>(d, 100)->text(), "A");
    test::Find<QPushButton>(d, 1)->click();
  });
  EXPECT_EQ(dialog.Execute(), IDOK);
  // Name and date text are the first and third of the strings "A", "B", "C" given to the dialog.
  EXPECT_EQ(rules.Name(), "A");
  EXPECT_EQ(rules.DateText(), "C");
  EXPECT_EQ(rules.Block().SkillLevel(), 10000);
  EXPECT_TRUE(dialog.Changed());
}

TEST_F(RulesDialogTest, DisplayOnlyShowsWithoutLettingAnythingChange) {
  TRules rules;
  rules.Block().SetInjuryRules(3);
  rules.Block().SetGamesPerTeam(162);
  TRulesDialog dialog(nullptr, dpCentre, 0, dpCentre, 0, &rules, "Boston Sox", {"A", "B", "C"},
                      true, true, false, "CORVA");
  test::WhenDialogOpens([&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Display Rules for Boston Sox");
    EXPECT_FALSE(test::Find<QPushButton>(d, 3)->isVisible());
    EXPECT_FALSE(test::Find<QPushButton>(d, 800)->isVisible());
    EXPECT_FALSE(test::Find<QRadioButton>(d, 220)->isEnabled());
    EXPECT_FALSE(test::Find<QCheckBox>(d, 305)->isEnabled());
    // The label joins two settings made above: injury rules 3 give "All Injuries", and the games
    // per team give the 162.
    EXPECT_EQ(test::Find<QLabel>(d, 402)->text(), "QZA All Injuries for 162 Game Schedule");
    test::Find<QPushButton>(d, 2)->click();
  });
  EXPECT_EQ(dialog.Execute(), IDCANCEL);
}

}  // namespace
}  // namespace kt
