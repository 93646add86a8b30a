#pragma once
// The Install Data Disk dialog as each program's user meets it: a generated
// season source in a fresh folder, and the status the dialog shows when the
// user walks to that folder and picks it. The program's start-up comes first
// (the test calls it): the dialog recognises sources only through the
// installer that the start-up wires.

#include <filesystem>
#include <string>

#include <QDialog>
#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

#include "data/ini_settings.h"
#include "framework/install_data_disk_dialog.h"
#include "tests/framework/framework_test_util.h"
#include "tests/support/temp_dir.h"
#include "tools/sample_season/sample_season.h"

namespace kt::test {

class InstallSourceTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    std::filesystem::create_directories(dir() / "install");
    ASSERT_TRUE(WriteIniString(ini::kCommon, ini::kInstallPath, ((dir() / "install").string() + "/").c_str()));
    std::string error;
    ASSERT_TRUE(WriteSampleSeason(MakeSampleSeason(TSampleOptions{}), Source(), error)) << error;
  }
  std::filesystem::path Source() const { return dir() / "season"; }

  // The status text of the dialog with `source` picked in its folder's
  // list; the dialog is then cancelled.
  static std::string StatusShownFor(const std::filesystem::path& source) {
    TInstallDataDiskDialog dialog(nullptr, "TEST");
    std::string status = "(not picked)";
    WhenDialogOpens([&](QDialog* q) {
      dialog.ShowDirectory(source.parent_path().string());
      auto* list = Find<QListWidget>(q, 310);
      const auto rows = list->findItems(QString::fromStdString("[" + source.filename().string() + "]"),
                                        Qt::MatchExactly);
      if (rows.size() == 1) {
        list->setCurrentItem(rows[0]);
        status = Find<QLabel>(q, 220)->text().toStdString();
      }
      q->reject();
    });
    dialog.Execute();
    return status;
  }
};

}  // namespace kt::test
