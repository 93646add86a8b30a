/*
 * Works the schedule options and preferences dialogs and checks that edits reach the caller's data
 * only on OK. Each test gives WhenDialogOpens a callback before the call that blocks in the
 * dialog, and the callback must end by closing it, with button 1 for OK or 2 for Cancel. One test
 * also walks the keyboard focus through the options dialog to check how Tab treats groups of radio
 * buttons.
 */
#include "league/schedule_options_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "league/preferences_dialog.h"
#include "platform/qt/qt_printer.h"
#include "season/schedule.h"
#include "tests/framework/framework_test_util.h"
#include "tests/league/league_org_fixture.h"

namespace kt {
namespace {

class ScheduleOptionsDialogTest : public test::LeagueOrgTest {};

TEST_F(ScheduleOptionsDialogTest, BadEditsKeepTheDialogOpenResetRestoresOkApplies) {
  test::WhenDialogOpens([&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Set Schedule Options");
    auto* games = test::Find<QLineEdit>(d, 310);
    EXPECT_EQ(test::Find<QLineEdit>(d, 101)->text(), "4/4/1994");
    EXPECT_TRUE(test::Find<QRadioButton>(d, 302)->isChecked()) << "regular season";
    EXPECT_TRUE(test::Find<QRadioButton>(d, 201)->isChecked());
    // 0 games is refused: OK leaves the dialog open and puts the focus on the field at fault.
    // Reset then brings back 162 and clears box 502, which was clicked in the same round.
    games->setText("0");
    test::Find<QCheckBox>(d, 502)->click();
    test::Find<QPushButton>(d, 1)->click();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->focusWidget(), games);
    test::Find<QPushButton>(d, 800)->click();
    EXPECT_EQ(games->text(), "162");
    EXPECT_FALSE(test::Find<QCheckBox>(d, 502)->isChecked());
    games->setText("81");
    test::Find<QRadioButton>(d, 305)->click();
    test::Find<QCheckBox>(d, 320)->click();
    test::Find<QCheckBox>(d, 505)->click();
    // 79 is refused and 80 accepted while the games per team are 81. The focus shows which field
    // stopped the OK.
    test::Find<QLineEdit>(d, 401)->setText("79");
    test::Find<QPushButton>(d, 1)->click();
    EXPECT_EQ(d->focusWidget(), test::Find<QLineEdit>(d, 401));
    test::Find<QLineEdit>(d, 401)->setText("80");
    test::Screenshot(d, "SCHEDULEOPTIONS");
    test::Find<QPushButton>(d, 1)->click();
  });
  ASSERT_EQ(EditScheduleOptions(nullptr, *schedule), IDOK);
  EXPECT_EQ(schedule->Settings().GamesPerTeam(), 81);
  EXPECT_EQ(schedule->Settings().RoleBaseGames(), 80);
  EXPECT_EQ(schedule->Settings().Segment(), 4);
  EXPECT_TRUE(schedule->Settings().InterLeague());
  // Box 505 alone gives 0x20. The click on 502 made before the reset must leave no bit behind.
  EXPECT_EQ(schedule->Settings().PauseBits(), 0x20);

  test::WhenDialogOpens([&](QDialog* d) {
    test::Find<QLineEdit>(d, 310)->setText("99");
    test::Find<QPushButton>(d, 2)->click();
  });
  EXPECT_EQ(EditScheduleOptions(nullptr, *schedule), IDCANCEL);
  EXPECT_EQ(schedule->Settings().GamesPerTeam(), 81);
}

// Tab and Shift+Tab stop once in a group of radio buttons, on its checked one.
TEST_F(ScheduleOptionsDialogTest, TabIntoARadioGroupLandsOnItsCheckedButton) {
  TScheduleSettings settings = TScheduleSettings::Defaults();
  settings.SetSegment(0);      // "Regular Season", the group's second button
  settings.SetInjuryRules(2);  // "Game Injuries and Fatigue Enabled", the third
  // Puts the focus on the control numbered `from`, presses Tab, or Shift+Tab when `back` is set,
  // and expects it on `lands`.
  struct Step {
    int from;
    bool back;
    int lands;
  };
  // The checked buttons are 302 and 203. Tab from 302 goes on to 310 instead of the next button of
  // the group, and from 401 it enters the other group at its third button, 203, not at its first.
  const Step steps[] = {
      {101, false, 302}, {302, false, 310}, {310, true, 302}, {302, true, 101},
      {401, false, 203}, {203, false, 501}, {501, true, 203},
  };
  TScheduleOptionsDialog dialog(nullptr, &settings);
  // A failed ASSERT returns from this lambda only, so the callback below still goes on to press
  // button 2 and the dialog closes.
  auto walk = [&](QDialog* d) {
    // Focus events reach only the active window, as they do for the user.
    ASSERT_TRUE(test::WaitUntil([&] { return d->isActiveWindow(); }));
    for (const Step& step : steps) {
      SCOPED_TRACE(testing::Message() << step.from << (step.back ? " Shift+Tab" : " Tab"));
      QWidget* from = d->findChild<QWidget*>(QStringLiteral("id%1").arg(step.from));
      ASSERT_NE(from, nullptr);
      from->setFocus(Qt::OtherFocusReason);
      ASSERT_TRUE(test::WaitUntil([&] { return d->focusWidget() == from; }));
      // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier set.
      test::PressKey(from, step.back ? Qt::Key_Backtab : Qt::Key_Tab,
                     step.back ? Qt::ShiftModifier : Qt::NoModifier);
      test::ProcessEvents();
      ASSERT_NE(d->focusWidget(), nullptr);
      EXPECT_EQ(d->focusWidget()->objectName(), QStringLiteral("id%1").arg(step.lands));
    }
  };
  test::WhenDialogOpens([&](QDialog* d) {
    walk(d);
    // Leaves the focus on radio button 302, so that the screenshot shows it there.
    test::Find<QLineEdit>(d, 101)->setFocus(Qt::OtherFocusReason);
    test::PressKey(test::Find<QLineEdit>(d, 101), Qt::Key_Tab);
    test::ProcessEvents();
    test::Screenshot(d, "SCHEDULEOPTIONS-focus");
    test::Find<QPushButton>(d, 2)->click();
  });
  EXPECT_EQ(dialog.Execute(), IDCANCEL);
}

TEST_F(ScheduleOptionsDialogTest, PreferencesReachTheCallerOnlyOnOk) {
  TPreferencesRecord record;
  record.printerFont.faceName = "Courier";
  record.printerFont.height = -12;
  const TPreferencesRecord before = record;
  QFont chosen("Serif");
  chosen.setPointSize(14);
  test::WhenDialogOpens([&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), "Preferences");
    const QString old = test::Find<QLabel>(d, 201)->text();
    // The font must be supplied before the click that asks for one. Label 201 then changes in the
    // dialog, while the record stays equal to its copy after Cancel.
    SetNextFontChoice(chosen);
    test::Find<QPushButton>(d, 202)->click();
    EXPECT_NE(test::Find<QLabel>(d, 201)->text(), old);
    test::Find<QPushButton>(d, 2)->click();
  });
  EXPECT_EQ(EditPreferences(nullptr, record), IDCANCEL);
  EXPECT_EQ(record, before);

  test::WhenDialogOpens([&](QDialog* d) {
    // Supplied again for this second run of the dialog. Button 302 sets the small font, and the
    // printer font has to stay as it was.
    SetNextFontChoice(chosen);
    test::Find<QPushButton>(d, 302)->click();
    test::Find<QCheckBox>(d, 401)->click();
    test::Screenshot(d, "SCREEN");
    test::Find<QPushButton>(d, 1)->click();
  });
  EXPECT_EQ(EditPreferences(nullptr, record), IDOK);
  EXPECT_TRUE(record.runMaximized);
  EXPECT_EQ(record.smallFont.faceName, "Serif");
  EXPECT_EQ(record.printerFont, before.printerFont);
}

}  // namespace
}  // namespace kt
