// The data-disk installer behind the Install Data Disk dialog, as the
// programs wire it at start-up.

#include <filesystem>
#include <fstream>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include "data/ini_settings.h"
#include "draft/draft_app.h"
#include "framework/install_data_disk_dialog.h"
#include "platform/message_box.h"
#include "tests/framework/framework_test_util.h"
#include "tests/framework/install_dialog_probe.h"
#include "tests/support/temp_dir.h"

namespace kt {
namespace {

// Tests the installer that is in place after DraftUnitInit, first directly through Examine and
// Install, then through the dialog. The fixture points the install path setting at an empty
// directory inside the test's temporary one, so the result of an installation can be read from the
// files found there. Sources are small directories written by the tests, and the message boxes
// shown are checked for what the user is told.
class DataDiskInstallerTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    std::filesystem::create_directories(dir() / "install");
    WriteIniString(ini::kCommon, ini::kInstallPath, ((dir() / "install").string() + "/").c_str());
    DraftUnitInit();
  }
};

TEST_F(DataDiskInstallerTest, TheDialogExaminesThroughTheEngine) {
  ASSERT_NE(DataDiskInstaller(), nullptr);
  std::filesystem::create_directories(dir() / "empty");
  TSourceExamination found = DataDiskInstaller()->Examine((dir() / "empty").string() + "/");
  EXPECT_FALSE(found.isDataDisk);
  EXPECT_EQ(found.status, isNoDataDisk);
}

TEST_F(DataDiskInstallerTest, AFailedInstallationIsShownAndChangesNothing) {
  // A source directory whose files are missing: recognised by its year and
  // player files, refused when it is installed.
  std::filesystem::path src = dir() / "src";
  std::filesystem::create_directories(src);
  std::ofstream(src / "YEAR.DAT") << "1994\n";
  // These two files are enough for Examine to recognise a data disk. NSTAT.S94 and PSTAT.S94,
  // which the installable source of the next test has, are left out.
  std::ofstream(src / "PLAYERS.S94") << std::string(146, '\0');
  TSourceExamination found = DataDiskInstaller()->Examine(src.string() + "/");
  ASSERT_TRUE(found.isDataDisk);
  // Emptied just before the call, so the one message counted below comes from Install.
  ClearMessageBoxes();
  DataDiskInstaller()->Install(src.string() + "/", "U-TEST", "A test");
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_EQ(ShownMessages()[0].caption, "ERROR!");
  EXPECT_TRUE(std::filesystem::is_empty(dir() / "install"));
}

// The dialog on the engine: a source of players only is installed, and the
// user is told that it has no organization.
TEST_F(DataDiskInstallerTest, APlayersOnlyDiskIsInstalledAndTheUserIsToldItHasNoOrganization) {
  std::filesystem::path src = dir() / "players";
  std::filesystem::create_directories(src);
  std::ofstream(src / "YEAR.DAT") << "1994\n";
  std::ofstream(src / "PLAYERS.S94") << std::string(146, '\0');
  std::ofstream(src / "NSTAT.S94") << std::string(32, '\0');
  // The temporary stream creates an empty file and closes it at the end of the statement.
  std::ofstream(src / "PSTAT.S94");
  ClearMessageBoxes();
  TInstallDataDiskDialog dialog(nullptr, "BRAVELTO");
  // Set up before Execute, which does not return until the dialog is closed; the steps run while
  // it is open.
  test::WhenDialogOpens([&](QDialog* q) {
    dialog.ShowDirectory(dir().string());
    auto* list = test::Find<QListWidget>(q, 310);
    auto rows = list->findItems("[players]", Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    list->setCurrentItem(rows[0]);
    EXPECT_EQ(test::Find<QLabel>(q, 220)->text().toStdString(), " Installable");
    test::Find<QLineEdit>(q, 110)->setText("U-PLAY");
    test::Find<QPushButton>(q, 1)->click();
  });
  EXPECT_EQ(dialog.Execute(), IDOK);
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_EQ(ShownMessages()[0].caption, "Install Data Disk");
  // rfind from position 0 finds the text only at the very start, so the rest of the message may
  // vary.
  EXPECT_EQ(ShownMessages()[0].text.rfind("No organization was built", 0), 0u)
      << ShownMessages()[0].text;
  // The name typed into the edit becomes the directory U-PLAY.WDD, and PLAYERS.S94 arrives as
  // PLAYERS.DAT.
  EXPECT_TRUE(std::filesystem::exists(dir() / "install" / "U-PLAY.WDD" / "PLAYERS.DAT"));
}

using DraftInstallSourceTest = test::InstallSourceTest;

// The fixture comes from the framework's own tests; what is added here is the program's start-up
// call.
TEST_F(DraftInstallSourceTest, AfterTheProgramsStartUpTheDialogRecognisesAGeneratedSource) {
  DraftUnitInit();
  EXPECT_EQ(StatusShownFor(Source()), " Installable");
}

}  // namespace
}  // namespace kt
