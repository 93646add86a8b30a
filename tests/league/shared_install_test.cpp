// Without InstallPath in section COMMON the programs and tools, each built
// in a folder of its own, find the same installed disks: ktinstall installs
// the sample season, corva plays a day of it, ktreport reports on it and
// bravelto opens on it.

#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "data/ini_settings.h"
#include "platform/profile.h"
#include "tests/support/temp_dir.h"
#include "tools/sample_season/sample_season.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

class SharedInstallTest : public test::TempDirTest {
 protected:
  // Runs `exe` to its end (at most two minutes); its exit code, -1 when it did not end normally.
  int Run(const char* exe, const QStringList& args, std::string& output, int quitAfterMs = 0) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (quitAfterMs > 0) env.insert("KT_QUIT_AFTER_MS", QString::number(quitAfterMs));
    env.insert("KT_WINDIR", QString::fromStdString(winDir().string()));
    const fs::path dde = dir() / "dde";
    fs::create_directories(dde);
    fs::permissions(dde, fs::perms::owner_all);
    env.insert("KT_DDE_DIR", QString::fromStdString(dde.string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(exe, args);
    const bool ended = process.waitForStarted(5000) && process.waitForFinished(120000);
    if (!ended) process.kill();
    process.waitForFinished(5000);
    output = process.readAll().toStdString();
    return ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  }
};

TEST_F(SharedInstallTest, ProgramsInTheirOwnFoldersShareTheInstalledDisks) {
  TSampleOptions options;
  options.leagues = 1;
  options.divisionsPerLeague = 0;
  options.teamsPerLeague = 4;
  options.gamesPerTeam = 12;
  options.computerManagers = true;
  std::string error;
  ASSERT_TRUE(WriteSampleSeason(MakeSampleSeason(options), dir() / "source", error)) << error;
  fs::create_directories(winDir());
  ASSERT_EQ(ReadIniString(ini::kCommon, ini::kInstallPath, ""), "");
  std::string out;
  ASSERT_EQ(Run(KT_KTINSTALL_EXE, {"--source", QString::fromStdString((dir() / "source").string()),
                                   "--copy-organization", "Shared League"},
                out),
            0)
      << out;
  EXPECT_EQ(ReadIniString(ini::kCommon, ini::kInstallPath, ""), "");
  EXPECT_TRUE(fs::is_directory(winDir() / kDefaultInstallFolder));

  EXPECT_EQ(Run(KT_CORVA_EXE, {"--play-days", "1"}, out), 0) << out;
  EXPECT_EQ(Run(KT_KTREPORT_EXE, {"--type", "1"}, out), 0) << out;
  EXPECT_NE(out.find("Shared League"), std::string::npos) << out;
  // The draft program keeps the remembered disk at its exit only when it finds it.
  const std::string remembered = ReadIniString(ini::kCommon, ini::kDefaultDataDisk, "");
  ASSERT_FALSE(remembered.empty());
  EXPECT_EQ(Run(KT_BRAVELTO_EXE, {}, out, 200), 0) << out;
  EXPECT_EQ(ReadIniString(ini::kCommon, ini::kDefaultDataDisk, ""), remembered);
}

}  // namespace
}  // namespace kt
