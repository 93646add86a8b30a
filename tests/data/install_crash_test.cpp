// An installation stopped at any point (the process ends there) leaves
// either no disk or an installed one, and installing again then ends with
// the disk installed once, under the number it would have had.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/disk_registry.h"
#include "data/ini_settings.h"
#include "data/install_data_disk.h"
#include "platform/raw_file.h"
#include "tests/data/install_fixture.h"
#include "tests/support/stopped_child.h"

namespace kt {
namespace {

namespace fs = std::filesystem;
using test::InstallTest;

constexpr int kStopped = 77;

const char* const kSteps[] = {"staging",       "PLAYERS.DAT", "PSTAT.DAT",  "NSTAT.DAT",
                              "organizations", "synced",      "registered", "in place"};

struct DiskCase {
  const char* name;
  bool registered;  // the source's own registry file names it
  const char* diskName;
  std::uint16_t number;
};

const DiskCase kDisks[] = {
    {"new disk", false, "U-MINE", 32768},
    {"registered disk", true, "S93", 93},
};

class InstallCrashTest : public InstallTest {
 protected:
  void Prepare(const DiskCase& disk) {
    fs::remove_all(installDir());
    fs::create_directories(installDir());
    fs::remove_all(sourceDir());
    WriteSource();
    if (disk.registered) WriteSourceRegistry(RegisteredEntry(disk.number, disk.diskName));
    WritePrivateProfileString(ini::kDataDisks, nullptr, nullptr, kIniFileName);
    FreeDataDisks();
    FreeInstalledDisks();
  }

  bool InstallOnce(const DiskCase& disk) const { return InstallSource(disk.diskName, "Mine").ok; }

  fs::path DiskDir(const DiskCase& disk) const {
    return installDir() / (std::string(disk.diskName) + ".WDD");
  }

  bool Installed(const DiskCase& disk) {
    FreeInstalledDisks();
    const TDiskEntry* entry = FindInstalledDisk(kIniFileName, DiskDir(disk).string());
    return entry != nullptr && entry->number == disk.number;
  }

  // After a stop: an installed disk is whole; otherwise there is no disk
  // directory, and installing again installs it.
  void CheckAndRetry(const DiskCase& disk) {
    if (Installed(disk)) {
      EXPECT_EQ(test::ReadFileBytes(DiskDir(disk) / "PLAYERS.DAT"),
                test::ReadFileBytes(sourceDir() / "PLAYERS.S93"));
      EXPECT_TRUE(fs::exists(DiskDir(disk) / "ORG00001" / "ORG.DAT"));
      EXPECT_TRUE(fs::exists(DiskDir(disk) / "ORG00003" / "ORG.DAT"));
    } else {
      EXPECT_FALSE(fs::exists(DiskDir(disk)));
      FreeDataDisks();
      TDiskInstaller again(kIniFileName);
      EXPECT_EQ(again.Examine(sourceDir()).status, TSourceStatus::kInstallable);
      const TInstallResult result = again.Install(disk.diskName, "Mine");
      ASSERT_TRUE(result.ok) << result.error;
      EXPECT_EQ(result.number, disk.number);
      EXPECT_TRUE(Installed(disk));
    }
    EXPECT_EQ(InstallDirEntries(), std::vector<std::string>{DiskDir(disk).filename()});
    TDiskRegistry registry(kIniFileName, false);
    EXPECT_EQ(registry.Count(), 1);
    std::vector<std::string> settings;
    for (const auto& e : fs::directory_iterator(winDir()))
      settings.push_back(e.path().filename().string());
    EXPECT_EQ(std::count_if(settings.begin(), settings.end(),
                            [](const std::string& n) { return n.find(".tmp") != n.npos; }),
              0);
  }
};

TEST_F(InstallCrashTest, StoppedAfterEachStep) {
  for (const DiskCase& disk : kDisks) {
    for (const char* step : kSteps) {
      SCOPED_TRACE(std::string(disk.name) + ", stopped after " + step);
      Prepare(disk);
      std::fflush(nullptr);
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        SetInstallStepHook([step](std::string_view done) {
          if (done == step) _exit(kStopped);
        });
        InstallOnce(disk);
        _exit(0);
      }
      int status = 0;
      waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFEXITED(status));
      ASSERT_EQ(WEXITSTATUS(status), kStopped);
      CheckAndRetry(disk);
    }
  }
}

// Every write of the files inside the disk (ORG.DAT, lineups, rosters); a
// new disk writes the same files.
TEST_F(InstallCrashTest, StoppedAtEachWritePoint) {
  for (const DiskCase& disk : {kDisks[1]}) {
    Prepare(disk);
    SetFaultPlan(TFaultPlan{});
    ASSERT_TRUE(InstallOnce(disk));
    const std::int64_t points = WritePointCount();
    ClearFaultPlan();
    ASSERT_GT(points, 10);
    for (std::int64_t at = 1; at <= points; ++at) {
      SCOPED_TRACE(std::string(disk.name) + ", stopped at write point " + std::to_string(at));
      Prepare(disk);
      const int code = test::RunStoppedChild(at, [&] { return InstallOnce(disk); });
      ASSERT_EQ(code, TFaultPlan::kStopExitCode);
      CheckAndRetry(disk);
    }
  }
}

// A disk that stopped after its entry was written keeps that number when it
// is installed again under its name; under another name it gets a new one.
TEST_F(InstallCrashTest, NewDiskStoppedAfterRegisteringKeepsItsNumber) {
  const DiskCase& disk = kDisks[0];
  Prepare(disk);
  WritePrivateProfileString(ini::kDataDisks, "32768", "0,,Other,U-OTHER,0", kIniFileName);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    SetInstallStepHook([](std::string_view done) {
      if (done == "registered") _exit(kStopped);
    });
    InstallOnce(disk);
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_EQ(WEXITSTATUS(status), kStopped);
  EXPECT_FALSE(fs::exists(DiskDir(disk)));

  const TInstallResult result = InstallSource("u-mine", "Mine");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.number, 32769);
  TDiskRegistry registry(kIniFileName, false);
  EXPECT_EQ(registry.Count(), 2);

  const TInstallResult other = InstallSource("U-THIRD", "Third");
  ASSERT_TRUE(other.ok) << other.error;
  EXPECT_EQ(other.number, 32770);
}

// A failure that is not a stop leaves the INI file as it was, also when the
// source's entry replaced one of the same number.
TEST_F(InstallCrashTest, FailedRenamePutsTheOldEntryBack) {
  const DiskCase& disk = kDisks[1];
  Prepare(disk);
  WritePrivateProfileString(ini::kDataDisks, "93", "1970,,Old,OLD70,0", kIniFileName);
  const std::string iniBefore = IniText();
  SetInstallStepHook([this, &disk](std::string_view done) {
    // Something takes the disk's place between the entry and the rename.
    if (done == "registered") fs::create_directories(DiskDir(disk));
  });
  const TInstallResult result = InstallSource("", "");
  SetInstallStepHook(nullptr);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("could not be put in place"), std::string::npos) << result.error;
  EXPECT_EQ(IniText(), iniBefore);
  EXPECT_EQ(InstallDirEntries(), std::vector<std::string>{DiskDir(disk).filename()});
}

}  // namespace
}  // namespace kt
