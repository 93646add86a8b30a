/*
 * Installs a sample season in a temporary directory for each test and plays its games in process.
 * SetUp prepares the units, points the ini file's install path at that directory and keeps just
 * the number of the installed disk. Org finds the organization again from that number on each
 * call, and FirstGame and PlayAndKeep reach the schedule through it.
 */
#include "tests/league/model/sample_league.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/ini_settings.h"
#include "data/install_data_disk.h"
#include "data/organization.h"
#include "platform/profile.h"
#include "season/apply_game.h"
#include "season/schedule.h"
#include "season/schedule_game_list.h"
#include "season/season_units.h"
#include "season/stat_files.h"
#include "tools/moxal/tests/served_game.h"
#include "tests/league/model/installed_sample.h"
#include "tools/sample_season/sample_season.h"

namespace kt::test {

namespace fs = std::filesystem;

void SampleLeagueTest::SetUp() {
  TempDirTest::SetUp();
  ModelUnitsInit();
  OrganizationUnitInit();
  StatFilesUnitInit();
  ApplyGameUnitInit();
  FreeDataDisks();
  fs::create_directories(dir() / "install");
  ASSERT_TRUE(WritePrivateProfileString(ini::kCommon, ini::kInstallPath,
                                        (dir() / "install").c_str(), kIniFileName));
  const TSampleOptions options = Options();
  if (options.computerManagers) {
    std::ofstream(dir() / "install" / kSampleManagerFile, std::ios::binary) << SampleManagerFileBytes();
    std::ofstream(dir() / "install" / kSampleManualManagerFile, std::ios::binary)
        << SampleManualManagerFileBytes();
  }
  const TInstallResult installed = InstallSampleSeason(options, dir() / "sample");
  ASSERT_TRUE(installed.ok) << installed.error;
  diskNumber_ = installed.number;
  // The other methods use Org() without a null check and rely on this one.
  ASSERT_NE(Org(), nullptr);
}

void SampleLeagueTest::TearDown() {
  first_.reset();
  FreeDataDisks();
  TempDirTest::TearDown();
}

// Null when the disk is not loaded, has no organization list or has no organization 1.
TOrganization* SampleLeagueTest::Org() const {
  TDataDisk* disk = DataDisks()->Search(diskNumber_);
  TOrganizationList* orgs = disk != nullptr ? disk->Organizations() : nullptr;
  return orgs != nullptr ? orgs->Search(1) : nullptr;
}

const TGameListItem& SampleLeagueTest::FirstGame() {
  TSchedule& schedule = *Org()->Schedule();
  std::unique_ptr<TGameList> games =
      schedule.GamesOfDay(schedule.CurrentDay(), 1u << gsUnplayed, 0xFF);
  EXPECT_GT(games->Count(), 0);
  // The list dies with this function, so the item is copied. The returned reference holds until
  // the next FirstGame call or TearDown.
  first_ = std::make_unique<TGameListItem>(*games->At(0));
  return *first_;
}

// A failed ASSERT here returns from this function alone, so a test that must not go on has to
// check HasFatalFailure after the call.
void SampleLeagueTest::PlayAndKeep(const TGameListItem& item, std::uint64_t seed,
                                   moxal::TPlayedGame& played) {
  TOrganization& org = *Org();
  TSchedule& schedule = *org.Schedule();
  moxal::TGameSetup setup;
  std::string error;
  ASSERT_TRUE(moxal::test::ServedGameSetup(org, item, seed, setup, error)) << error;
  ASSERT_TRUE(moxal::PlayGame(setup, played, error)) << error;
  const std::int16_t home = item.homeId;
  schedule.SetGameStatus(home, item.day, item.gameOfDay, gsInProgress);
  schedule.GameResult(home, item.day, item.gameOfDay)->SetResultRec(played.result);
  // The status goes through in progress while the result is stored and then takes the one the
  // result itself reports.
  schedule.SetGameStatus(home, item.day, item.gameOfDay, played.result.Status());
  ASSERT_TRUE(schedule.SaveBoxscore(home, item.day, item.gameOfDay,
                                    BoxscoreBytes(*played.boxscore), error))
      << error;
}

}  // namespace kt::test
