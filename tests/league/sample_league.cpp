/*
 * Builds a league of its own for each test: it generates a season, installs it as a data disk,
 * copies the first organization and stores that copy as the default. Only the disk and
 * organization numbers are kept. Org() looks the copy up by them at each call, so a test must
 * fetch a new pointer after Reload() has freed the disks.
 */
#include "tests/league/sample_league.h"

#include <cstdlib>
#include <fstream>

#include "data/data_disk.h"
#include "data/ini_settings.h"
#include "data/install_data_disk.h"
#include "data/org_copy.h"
#include "data/organization.h"
#include "league/league_units.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "tools/sample_season/sample_season.h"

namespace kt::test {

namespace fs = std::filesystem;

void SampleLeagueTest::SetUp() {
  TempDirTest::SetUp();
  LeagueUnitsInit();
  ClearMessageBoxes();
  // The loaded disks are shared by the whole process, so those of an earlier test go before this
  // one installs its own.
  FreeDataDisks();
  fs::create_directories(ddeDir());
  fs::permissions(ddeDir(), fs::perms::owner_all);
  setenv("KT_DDE_DIR", ddeDir().c_str(), 1);
  const fs::path install = dir() / "install";
  fs::create_directories(install);
  ASSERT_TRUE(WritePrivateProfileString(ini::kCommon, ini::kInstallPath, (install.string() + "/").c_str(),
                                        kIniFileName));
  TSampleOptions options;
  options.leagues = 1;
  options.divisionsPerLeague = 0;
  // teams_ is read here, so a derived test has to set it before SetUp runs, for example in its
  // constructor.
  options.teamsPerLeague = teams_;
  options.gamesPerTeam = 24;
  options.computerManagers = true;
  const TSampleSeason season = MakeSampleSeason(options);
  std::string error;
  ASSERT_TRUE(WriteSampleSeason(season, dir() / "sample", error)) << error;
  std::ofstream(install / kSampleManagerFile, std::ios::binary) << SampleManagerFileBytes();
  TDiskInstaller installer(kIniFileName);
  const TDataDiskSource& source = installer.Examine(dir() / "sample");
  ASSERT_EQ(source.status, TSourceStatus::kInstallable);
  const TInstallResult installed = installer.Install(source.name, source.title);
  ASSERT_TRUE(installed.ok) << installed.error;
  diskNumber_ = installed.number;
  TDataDisk* disk = DataDisks()->Search(diskNumber_);
  ASSERT_NE(disk, nullptr);
  TOrganization* first = disk->Organizations()->Search(1);
  ASSERT_NE(first, nullptr);
  TOrgCopyOptions copy;
  copy.copySchedule = copy.copyRules = copy.copyLineupsAndManagers = true;
  TOrganization* org = CopyFrom(*first, copy);
  ASSERT_NE(org, nullptr);
  org->SetNames("Test League", std::nullopt, std::nullopt);
  // Saved so that the copy can be found again after Reload() has dropped the loaded disk.
  disk->SaveChanges();
  orgNumber_ = org->Number();
  // Both defaults are stored as number, comma, name: organization 2 would give "2,Test League".
  const std::string diskText = std::to_string(diskNumber_) + "," + disk->DirName();
  const std::string orgText = std::to_string(orgNumber_) + ",Test League";
  ASSERT_TRUE(WriteIniString(ini::kCommon, ini::kDefaultDataDisk, diskText.c_str()));
  ASSERT_TRUE(WriteIniString(ini::kCommon, ini::kDefaultOrganization, orgText.c_str()));
}

void SampleLeagueTest::TearDown() {
  FreeDataDisks();
  unsetenv("KT_DDE_DIR");
  TempDirTest::TearDown();
}

// Null when the disk or the organization on it is not found.
TOrganization* SampleLeagueTest::Org() const {
  TDataDisk* disk = DataDisks()->Search(diskNumber_);
  TOrganizationList* orgs = disk ? disk->Organizations() : nullptr;
  return orgs ? orgs->Search(orgNumber_) : nullptr;
}

void SampleLeagueTest::Reload() { FreeDataDisks(); }

}  // namespace kt::test
