/*
 * Opens the Halvic settings and platoon dialogs and checks what they show, store and discard. Each
 * test hands WhenDialogOpens a callback before it starts the dialog, since the callback has to be
 * waiting to read the controls, change them and click a button. Button 1 accepts and button 2
 * cancels. The checks after the call then look at the stored preferences or at the structure the
 * dialog was given.
 */
#include "draft/halvic_dialogs.h"

#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRadioButton>

#include "tests/draft/draft_test_util.h"

namespace kt {
namespace {

using test::ClickButton;
using test::Find;
using test::WhenDialogOpens;

class HalvicDialogsTest : public test::DraftWindowTest {};

TEST_F(HalvicDialogsTest, PreferencesFromTheMainWindowAreWrittenOnOk) {
  // The defaults: right-handed pitcher, graphical marks, 4 and 2 per cent.
  WhenDialogOpens([](QDialog* dlg) {
    EXPECT_EQ(dlg->windowTitle().toStdString(), "Halvic Preferences");
    EXPECT_TRUE(Find<QRadioButton>(dlg, 104)->isChecked());
    EXPECT_FALSE(Find<QRadioButton>(dlg, 103)->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(dlg, 105)->isChecked());
    EXPECT_EQ(Find<QLineEdit>(dlg, 107)->text().toStdString(), "4");
    EXPECT_EQ(Find<QLineEdit>(dlg, 108)->text().toStdString(), "2");
    // One character limits a reduction to a single digit, so 9 is the largest per cent that can be
    // typed.
    EXPECT_EQ(Find<QLineEdit>(dlg, 107)->maxLength(), 1);
    Find<QRadioButton>(dlg, 103)->setChecked(true);
    Find<QRadioButton>(dlg, 106)->setChecked(true);
    Find<QLineEdit>(dlg, 107)->setText("9");
    Find<QLineEdit>(dlg, 108)->setText("");  // an emptied edit gives 0
    ClickButton(dlg, 1);
  });
  Command(cm_HalvicPreferences);
  // Button 103 comes back as hand 1 and button 106 as display 0, the opposites of the defaults
  // checked above.
  const THalvicPreferences p = ReadHalvicPreferences();
  EXPECT_EQ(p.pitcherHand, 1);
  EXPECT_EQ(p.display, 0);
  EXPECT_EQ(p.battingReduction, 9);
  EXPECT_EQ(p.sluggingReduction, 0);

  // The second opening must show the first one's choices, which proves that they were read back
  // from the settings.
  WhenDialogOpens([](QDialog* dlg) {
    EXPECT_TRUE(Find<QRadioButton>(dlg, 103)->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(dlg, 106)->isChecked());
    Find<QLineEdit>(dlg, 107)->setText("1");
    ClickButton(dlg, 2);  // Cancel writes nothing
  });
  Command(cm_HalvicPreferences);
  EXPECT_EQ(ReadHalvicPreferences().battingReduction, 9);
}

// Hand 7 matches neither radio button, so neither is checked. OK with both unchecked stores 0, the
// right-handed value, so the 7 does not survive.
TEST_F(HalvicDialogsTest, AHandOtherThanLeftOrRightLeavesTheTemplateButtons) {
  THalvicSettings s;
  s.pitcherHand = 7;
  WhenDialogOpens([](QDialog* dlg) {
    EXPECT_FALSE(Find<QRadioButton>(dlg, 103)->isChecked());
    EXPECT_FALSE(Find<QRadioButton>(dlg, 104)->isChecked());
    ClickButton(dlg, 1);
  });
  EXPECT_TRUE(RunHalvicSettingsDialog(frame, s));
  EXPECT_EQ(s.pitcherHand, 0);
}

TEST_F(HalvicDialogsTest, ThePlatoonDialogEditsBothReductions) {
  // Control numbers count per dialog: 105 and 106 are edits here but radio buttons in the settings
  // dialog. The dialog gets a pointer to p, so OK changes this variable itself.
  TPlatoonPercentages p{4, 2};
  WhenDialogOpens([](QDialog* dlg) {
    EXPECT_EQ(dlg->windowTitle().toStdString(), "Platoon Factor Effects");
    EXPECT_EQ(Find<QLineEdit>(dlg, 105)->text().toStdString(), "4");
    EXPECT_EQ(Find<QLineEdit>(dlg, 106)->text().toStdString(), "2");
    Find<QLineEdit>(dlg, 105)->setText("0");
    Find<QLineEdit>(dlg, 106)->setText("7");
    ClickButton(dlg, 1);
  });
  TPlatoonDialog dialog(frame, &p);
  EXPECT_EQ(dialog.Execute(), IDOK);
  EXPECT_EQ(p.batting, 0);
  EXPECT_EQ(p.slugging, 7);
}

// The batting reduction is right-aligned and the slugging reduction centred,
// as the two templates ask.
TEST_F(HalvicDialogsTest, TheReductionEditsAreAlignedAsTheTemplatesAsk) {
  struct Case {
    const char* name;
    int rightEdit;
    int centredEdit;
    std::function<void()> run;
  };
  THalvicSettings settings;
  TPlatoonPercentages percentages{4, 2};
  const Case cases[] = {
      {"HalvicSettings", 107, 108, [&] { RunHalvicSettingsDialog(frame, settings); }},
      {"PlatoonDialog", 105, 106, [&] { TPlatoonDialog(frame, &percentages).Execute(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared outside the callback, which fills them while the dialog is open, so that they can
    // be compared after it has closed.
    Qt::Alignment right, centred;
    WhenDialogOpens([&](QDialog* dlg) {
      // A line edit's alignment also carries a vertical flag; without the mask the comparison with
      // Qt::AlignRight would fail.
      right = Find<QLineEdit>(dlg, c.rightEdit)->alignment() & Qt::AlignHorizontal_Mask;
      centred = Find<QLineEdit>(dlg, c.centredEdit)->alignment() & Qt::AlignHorizontal_Mask;
      if (const char* out = std::getenv("KT_SCREENSHOT_DIR"))
        dlg->grab().save(QString("%1/%2.png").arg(out, c.name));
      ClickButton(dlg, 2);
    });
    c.run();
    EXPECT_EQ(right, Qt::AlignRight);
    EXPECT_EQ(centred, Qt::AlignHCenter);
  }
}

}  // namespace
}  // namespace kt
