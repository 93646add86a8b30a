/*
 * Covers where help dialogs are placed, the help commands they hand to an external viewer, and the
 * window preferences, both as a byte record and as the dialog that edits them. Execute blocks
 * while a modal dialog is up, so the tests first queue a callback with WhenDialogOpens; it reads
 * or clicks the controls, closes the dialog and leaves what it saw in locals for the checks after
 * Execute. The help test sets a shell script as the viewer and reads the commands back from its
 * log.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "data/ini_settings.h"
#include "framework/help_dialog.h"
#include "framework/window_preferences.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "platform/qt/qt_printer.h"
#include "tests/framework/framework_test_util.h"
#include "tests/support/temp_dir.h"

namespace kt {
namespace {

TEST(DialogPlacement, EachModeOnOneAxis) {
  struct Case {
    const char* name;
    std::uint8_t mode;
    int value, low, high, size, screen, expected;
  };
  // Only the offset mode adds the value: 100 + 30 = 130. Centred gives 100 + (600 - 200) / 2 =
  // 300, the far edge 700 - 200 = 500. The result is then kept on the screen: 1200 - 200 = 1000
  // becomes 1024 - 200 = 824. The limit at 0 wins over the one on the right: with size 1200 the
  // right limit would be -176, yet the answer is 0.
  const std::vector<Case> cases = {
      {"offset from the parent's origin", dpOffset, 30, 100, 700, 200, 1024, 130},
      {"at the origin", dpOrigin, 30, 100, 700, 200, 1024, 100},
      {"centred", dpCentre, 0, 100, 700, 200, 1024, 300},
      {"far edge", dpFarEdge, 0, 100, 700, 200, 1024, 500},
      {"far edge past the screen's right edge", dpFarEdge, 0, 600, 1200, 200, 1024, 824},
      {"never off the left of the screen", dpCentre, 0, -400, 0, 300, 1024, 0},
      {"a dialog wider than the screen starts at 0", dpOrigin, 0, 50, 700, 1200, 1024, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PlaceOnAxis(c.mode, c.value, c.low, c.high, c.size, c.screen), c.expected);
  }
}

class PlacedDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent = std::make_unique<TWindow>(nullptr, "Parent");
    parent->Attr.x = 100;
    parent->Attr.y = 80;
    parent->Attr.w = 700;
    parent->Attr.h = 500;
    ASSERT_TRUE(parent->Create());
    parent->Show(SW_SHOWNORMAL);
    // Lets the shown window settle, because the test computes the expected centre from its real
    // client area.
    test::ProcessEvents();
  }
  std::unique_ptr<TWindow> parent;
};

TEST_F(PlacedDialogTest, CentredOnTheParentsClientAreaOrLeftWhereTheTemplatePutsIt) {
  struct Case {
    const char* name;
    std::uint8_t xMode, yMode;
    bool centred;
  };
  const std::vector<Case> cases = {{"centre, centre", dpCentre, dpCentre, true},
                                   {"x mode 0: not placed", dpTemplate, dpCentre, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    THelpDialog dialog(parent.get(), "INPUTDIALOG2", c.xMode, 0, c.yMode, 0, "BRAVELTO", 0);
    TRect placed;
    test::WhenDialogOpens([&](QDialog* d) {
      // Read while the dialog is still up; reject() then ends Execute.
      placed = dialog.GetWindowRect();
      d->reject();
    });
    dialog.Execute();
    TRect p = parent->GetClientRect();
    TPoint o = parent->ClientToScreen({0, 0});
    // The centre is that of the client area in screen coordinates, so the parent's title bar and
    // borders do not count.
    int centreX = o.x + (p.Width() - placed.Width()) / 2;
    int centreY = o.y + (p.Height() - placed.Height()) / 2;
    // The window frame is known only once the dialog shows: a few pixels apart.
    if (c.centred) {
      EXPECT_NEAR(placed.left, centreX, 3);
      EXPECT_NEAR(placed.top, centreY, 3);
      EXPECT_EQ(dialog.X(), placed.left);
    } else {
      // With the template mode on x the dialog computes no position, and X() stays 0 even though y
      // asks for centring.
      EXPECT_EQ(dialog.X(), 0);
    }
  }
}

class HelpCommandTest : public test::TempDirTest {};

TEST_F(HelpCommandTest, ContextZeroOpensTheIndex) {
  std::filesystem::path install = dir() / "install";
  std::filesystem::create_directories(install);
  WriteIniString(ini::kCommon, ini::kInstallPath, install.string().c_str());
  std::ofstream(install / "BRAVELTO.HLP") << "help";
  std::filesystem::path log = dir() / "viewer.log";
  std::filesystem::path viewer = dir() / "viewer.sh";
  // The script logs its second and third arguments. The temporary stream closes at the end of the
  // statement, so the script is complete before a command runs it.
  std::ofstream(viewer) << "#!/bin/sh\necho \"$2 $3\" >> " << log.string() << "\n";
  std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
  setenv("KT_HELP_VIEWER", viewer.c_str(), 1);
  struct Case {
    std::uint16_t context;
    int command;
    const char* expected;
  };
  // Only a context command with a number other than 0 carries a third argument. The others log an
  // empty one, hence the space at the end of their lines.
  const std::vector<Case> cases = {{0, cm_ContextHelp, "index "},
                                   {49007, cm_ContextHelp, "context 49007"},
                                   {49007, cm_HelpIndex, "index "},
                                   {49007, cm_HelpOnHelp, "helponhelp "}};
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    THelpDialog dialog(nullptr, "INPUTDIALOG2", dpCentre, 0, dpCentre, 0, "BRAVELTOXYZ", c.context);
    // The name given has eleven characters; the help file keeps the first eight.
    EXPECT_EQ(dialog.HelpFile(), "BRAVELTO");
    // The command is sent without Execute: the dialog need not be shown to call the viewer.
    dialog.SendCommand(c.command);
    expected.push_back(c.expected);
  }
  // The viewers run as processes of their own, so the log is polled until it has one line for each
  // case. Until the first viewer writes, the file cannot be opened and counts as 0 lines.
  ASSERT_TRUE(test::WaitUntil([&] {
    std::ifstream in(log);
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines == static_cast<int>(cases.size());
  }, 5000));
  unsetenv("KT_HELP_VIEWER");
  std::ifstream in(log);
  std::vector<std::string> seen;
  for (std::string line; std::getline(in, line);) seen.push_back(line);
  // The processes may finish in another order than they were started, so both lists are sorted
  // before they are compared.
  std::sort(seen.begin(), seen.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(seen, expected);
}

// Each font takes 50 bytes, with the height at 0, the weight at 8, the italic flag at 10 and the
// face name at 18. The fonts start at 0 and 51, each followed by a flag byte at 50 and 101; the
// arrangement and three more flags fill 102 to 105, which makes 106 bytes.
TEST(WindowPreferencesRecord, Is106BytesAtTheirOffsets) {
  TWindowPreferences p;
  p.screenFont.height = -13;
  p.screenFont.weight = 700;
  p.screenFont.italic = 1;
  p.screenFont.faceName = "Arial";
  p.printerFontChanged = true;
  p.printerFont.height = -42;
  p.printerFont.faceName = "Courier New";
  p.arrangement = waTiled;
  p.startMaximized = true;
  auto bytes = p.ToBytes();
  ASSERT_EQ(bytes.size(), 106u);
  // Numbers are stored low byte first: -13 is 0xFFF3, so F3 comes before FF. In the same way 700
  // is 0x02BC and puts BC at 8, and -42 is 0xFFD6.
  EXPECT_EQ(bytes[0], 0xF3);  // -13
  EXPECT_EQ(bytes[1], 0xFF);
  EXPECT_EQ(bytes[8], 0xBC);  // 700
  EXPECT_EQ(bytes[10], 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[18])), "Arial");
  EXPECT_EQ(bytes[50], 0);
  EXPECT_EQ(bytes[51], 0xD6);  // -42
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[51 + 18])), "Courier New");
  EXPECT_EQ(bytes[101], 1);
  EXPECT_EQ(bytes[102], waTiled);
  EXPECT_EQ(bytes[103], 0);
  EXPECT_EQ(bytes[104], 1);
  EXPECT_EQ(bytes[105], 0);
  // Reading the bytes back must give an equal record, which also covers the fields not checked one
  // by one above.
  EXPECT_EQ(TWindowPreferences::FromBytes(bytes.data()), p);
}

class PreferencesDialogTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    // startMaximized is left at its default, so the test can tell a box that starts unchecked from
    // the two settings that are on.
    record.screenFont.height = -13;
    record.screenFont.faceName = "DejaVu Sans";
    record.printerFont.height = -40;
    record.printerFont.faceName = "DejaVu Sans";
    record.arrangement = waCascaded;
    record.displayBackdrop = true;
    record.saveOnExit = true;
  }
  TWindowPreferences record;
};

TEST_F(PreferencesDialogTest, OkWritesTheControlsBackCancelLeavesTheRecordAlone) {
  struct Case {
    const char* name;
    int button;
    bool written;
  };
  for (const Case& c : {Case{"OK", IDOK, true}, Case{"Cancel", IDCANCEL, false}}) {
    SCOPED_TRACE(c.name);
    TWindowPreferences before = record;
    TWindowPreferences edited = record;
    // The dialog gets a pointer to `edited` and writes to it on OK, so `before` is kept as the
    // copy to compare with.
    TWindowPreferencesDialog dialog(nullptr, dpCentre, 0, dpCentre, 0, "Talliven", &edited, "TALLIVEN");
    std::vector<bool> shown;
    test::WhenDialogOpens([&](QDialog* d) {
      EXPECT_EQ(d->windowTitle(), "Talliven Preferences");
      // 130 is the button for cascaded windows, 190 the backdrop box and 170 the box for starting
      // maximized.
      shown.push_back(test::Find<QRadioButton>(d, 130)->isChecked());
      shown.push_back(test::Find<QCheckBox>(d, 190)->isChecked());
      shown.push_back(test::Find<QCheckBox>(d, 170)->isChecked());
      EXPECT_FALSE(test::Find<QLabel>(d, 100)->text().isEmpty());
      // Changes all three settings in both cases, so an unchanged record after Cancel proves that
      // the edits were dropped.
      test::Find<QRadioButton>(d, 150)->click();
      test::Find<QCheckBox>(d, 190)->click();
      test::Find<QCheckBox>(d, 170)->click();
      // The control number of the button is also the result that Execute returns.
      test::Find<QPushButton>(d, c.button)->click();
    });
    EXPECT_EQ(dialog.Execute(), c.button);
    EXPECT_EQ(shown, (std::vector<bool>{true, true, false}));
    if (c.written) {
      EXPECT_EQ(edited.arrangement, waFullScreen);
      EXPECT_FALSE(edited.displayBackdrop);
      EXPECT_TRUE(edited.startMaximized);
      // No control for saveOnExit or the screen font was touched, so OK must write these back as
      // they were.
      EXPECT_TRUE(edited.saveOnExit);
      EXPECT_EQ(edited.screenFont, before.screenFont);
    } else {
      EXPECT_EQ(edited, before);
    }
  }
}

TEST_F(PreferencesDialogTest, ChosenPrinterFontThenResetRestoresTheDescription) {
  TWindowPreferencesDialog dialog(nullptr, dpCentre, 0, dpCentre, 0, "Draft", &record, "BRAVELTO");
  std::string original, chosen, afterReset;
  // The flags start with the opposite of what is expected, so the test fails if the callback never
  // runs.
  bool changedAfterChoice = false, changedAfterReset = true;
  test::WhenDialogOpens([&](QDialog* d) {
    original = test::Find<QLabel>(d, 105)->text().toStdString();
    QFont font("DejaVu Serif");
    font.setPointSize(14);
    font.setBold(true);
    // Sets the answer of the font dialog in advance; it has to come before the click on 115, which
    // asks for the font.
    SetNextFontChoice(font);
    test::Find<QPushButton>(d, 115)->click();
    chosen = test::Find<QLabel>(d, 105)->text().toStdString();
    changedAfterChoice = dialog.WorkingCopy().printerFontChanged;
    // 899 resets the font: both the description in 105 and the changed flag go back.
    test::Find<QPushButton>(d, 899)->click();
    afterReset = test::Find<QLabel>(d, 105)->text().toStdString();
    changedAfterReset = dialog.WorkingCopy().printerFontChanged;
    test::Find<QPushButton>(d, IDCANCEL)->click();
  });
  dialog.Execute();
  EXPECT_NE(chosen, original);
  EXPECT_TRUE(changedAfterChoice);
  EXPECT_EQ(afterReset, original);
  EXPECT_FALSE(changedAfterReset);
}

}  // namespace
}  // namespace kt
