// The sample season installed as a user would: examined, matched by its own
// registry file, installed, and read back through the data model and the
// season schedule.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "data/data_disk.h"
#include "data/disk_registry.h"
#include "data/ini_settings.h"
#include "data/install_data_disk.h"
#include "data/lineup_list.h"
#include "data/organization.h"
#include "data/player_list.h"
#include "data/team.h"
#include "platform/profile.h"
#include "season/game.h"
#include "season/manager_file.h"
#include "season/rules.h"
#include "season/schedule.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"
#include "tools/sample_season/sample_season.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

// Gives each test its own install directory and a freshly written sample season beside it.
// `season_` keeps the generated data in memory as the expected values, so it must match what was
// last written to SourceDir().
class InstallSampleTest : public test::TempDirTest {
 protected:
  // The base class goes first because all paths here derive from dir(). The INI file must name the
  // install directory before a test creates an installer or asks for the data disks.
  void SetUp() override {
    TempDirTest::SetUp();
    DataModelUnitInit();
    OrganizationUnitInit();
    RulesUnitInit();
    ScheduleUnitInit();
    ManagerUnitInit();
    fs::create_directories(InstallDir());
    WritePrivateProfileString(ini::kCommon, ini::kInstallPath, InstallDir().c_str(), kIniFileName);
    // The disk list is shared by the whole process; dropping it keeps disks of an earlier test out
    // of this one.
    FreeDataDisks();
    season_ = MakeSampleSeason(TSampleOptions{});
    std::string error;
    ASSERT_TRUE(WriteSampleSeason(season_, SourceDir(), error)) << error;
  }
  void TearDown() override {
    // Lets go of the loaded disks before the base class cleans up the directory they came from.
    FreeDataDisks();
    TempDirTest::TearDown();
  }

  fs::path InstallDir() const { return dir() / "install"; }
  fs::path SourceDir() const { return dir() / "sample"; }
  // Depends on `season_`, so it is meaningful only once SetUp has generated the season.
  fs::path DiskDir() const { return InstallDir() / (season_.dirName + ".WDD"); }
  std::string IniText() const { return test::ReadFileBytes(IniFilePath()); }

  TSampleSeason season_;
};

TEST_F(InstallSampleTest, InstallsAsTheRegisteredDiskWithItsWholeOrganization) {
  const std::string iniBefore = IniText();
  TDiskInstaller installer(kIniFileName);
  const TDataDiskSource& source = installer.Examine(SourceDir());
  ASSERT_EQ(source.status, TSourceStatus::kInstallable);
  // The disk counts as known although the INI file has no entry for it yet: the entry comes from
  // the registry file that lies in the source directory.
  EXPECT_FALSE(source.newDisk);
  EXPECT_TRUE(source.entryFromSource);
  EXPECT_EQ(source.name, season_.dirName);
  EXPECT_EQ(source.title, season_.title);
  EXPECT_EQ(IniText(), iniBefore);  // browsing writes nothing

  const TInstallResult result = installer.Install(source.name, source.title);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.number, season_.diskNumber);
  EXPECT_EQ(result.organizations, 1);

  // Registry and list of installed disks.
  TDiskRegistry registry(kIniFileName, false);
  // This registry is opened after the installation, so the entry must have reached the INI file
  // and not just the installer's memory.
  const TDiskEntry* entry = registry.FindNumber(season_.diskNumber);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->dirName, season_.dirName);
  EXPECT_EQ(entry->secondNumber, season_.year);
  EXPECT_EQ(entry->fileCount, 3);
  TDataDisk* disk = DataDisks()->Search(season_.diskNumber);
  ASSERT_NE(disk, nullptr);
  EXPECT_EQ(disk->Title(), season_.title);
  // Each file keeps its bytes and only changes its extension, from the season's code to DAT.
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing whole binary files.
  for (const char* base : {"PLAYERS", "NSTAT", "PSTAT"})
    EXPECT_TRUE(test::ReadFileBytes(DiskDir() / (std::string(base) + ".DAT")) ==
                test::ReadFileBytes(SourceDir() / (std::string(base) + "." + season_.code)))
        << base;
  // The number of the organization appears in both names: SCHEDULE.001 in the source becomes
  // SCHEDULE.ORG in ORG00001.
  EXPECT_TRUE(test::ReadFileBytes(DiskDir() / "ORG00001" / "SCHEDULE.ORG") == test::ReadFileBytes(SourceDir() / "SCHEDULE.001"));

  // The organization tree.
  ASSERT_EQ(disk->Organizations()->Count(), 1);
  TOrganization* org = disk->Organizations()->Search(1);
  ASSERT_NE(org, nullptr);
  const TSampleOrganization& sampleOrg = season_.organizations[0];
  EXPECT_EQ(org->Record().Name(), sampleOrg.source.name);
  EXPECT_TRUE(org->IsProtected());
  EXPECT_EQ(org->CountOf(ntLeague) + org->CountOf(ntDivision),
            sampleOrg.source.leagueCount + sampleOrg.source.divisionCount);
  ASSERT_EQ(org->CountOf(ntTeam), static_cast<int>(season_.teams.size()));
  for (int j = 1; j <= sampleOrg.source.leagueCount; ++j) {
    // League nodes have negative numbers starting at -2: league 1 is -2 and league 2 is -3.
    TOrgNode* league = org->FindNode(nmLeague, static_cast<std::int16_t>(-(j + 1)));
    ASSERT_NE(league, nullptr);
    EXPECT_EQ(league->Record().Name(), sampleOrg.source.leagueNames[j - 1]);
    ASSERT_TRUE(league->Record().RulesPresent());
    const TRuleBlock rules = TRuleBlock::FromBytes(league->Record().RuleBlock());
    // Only the first league plays with the designated hitter, so the two rule blocks must differ.
    EXPECT_EQ(rules.DesignatedHitter(), j == 1 ? 1 : 0);
    EXPECT_EQ(rules.ExitDuringGame(), 1);
  }

  for (std::size_t k = 0; k < season_.teams.size(); ++k) {
    const TSampleTeam& sample = season_.teams[k];
    // Team ids follow the order of the sample's teams, starting at 1.
    const auto id = static_cast<std::int16_t>(k + 1);
    SCOPED_TRACE(id);
    TTeam* team = org->TeamById(id);
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->Record().Name(), sample.source.nickname);
    EXPECT_EQ(team->Record().SecondName(), sample.source.city);
    // A team hangs under its division if it has one, otherwise directly under its league. Division
    // 1 is node -17, so with at most six divisions the numbers end at -22 and stay clear of the
    // leagues' -2 and -3.
    const std::int16_t parent = sample.division >= 1
                                    ? static_cast<std::int16_t>(-(sample.division + 16))
                                    : static_cast<std::int16_t>(-(sample.league + 1));
    EXPECT_EQ(team->Record().ParentId(), parent);

    // Compared as sets, since the order of the players is not part of the check; the 0 of empty
    // roster places is no player and is taken out.
    std::set<std::uint16_t> expected(sample.source.roster.begin(), sample.source.roster.end());
    expected.erase(0);
    const TRosterList* roster = team->Roster();
    EXPECT_EQ(std::set<std::uint16_t>(roster->begin(), roster->end()), expected);

    TLineupList* lineups = team->Lineups();
    int named = 0;
    for (const auto& source : sample.source.lineups) {
      if (source.name.empty()) continue;
      ++named;
      const TLineup* lineup = lineups->LineupOf(source.name);
      ASSERT_NE(lineup, nullptr) << source.name;
      EXPECT_TRUE(lineup->IsInstalled());
      for (int s = 1; s <= kLineupSlots; ++s) {
        const auto& slot = source.slots[s - 1];
        // The source names a roster place, the installed lineup a player number: place 5 becomes
        // roster[4]. A place outside 1..26 must give an empty slot, whatever position the source
        // holds.
        const TLineupSlot want = slot.rosterPlace >= 1 && slot.rosterPlace <= 26
                                     ? TLineupSlot{sample.source.roster[slot.rosterPlace - 1],
                                                   slot.position}
                                     : TLineupSlot{};
        EXPECT_EQ(lineup->Slot(s), want) << source.name << " slot " << s;
      }
    }
    // The loop finds each named lineup; the equal count shows that unnamed ones added nothing.
    EXPECT_EQ(lineups->Count(), named);
  }

  // The league program's view: the schedule loads against the installed teams.
  TSchedule* schedule = org->Schedule();
  ASSERT_NE(schedule, nullptr);
  EXPECT_EQ(schedule->TeamSchedules().Count(), static_cast<int>(season_.teams.size()));
  // A loose lower bound, enough to show a season's worth of days without fixing the exact last
  // day.
  EXPECT_GT(schedule->LastDay(), 150);
}

// The INI entry outlives the disk directory. While the directory exists a second installation is
// refused; once it is gone the same source can be installed again. Each step uses a new installer,
// so no result is carried over from the one before.
TEST_F(InstallSampleTest, ReinstallAfterTheDiskDirectoryWasRemoved) {
  {
    TDiskInstaller installer(kIniFileName);
    installer.Examine(SourceDir());
    ASSERT_TRUE(installer.Install("", "").ok);
  }
  TDiskInstaller installed(kIniFileName);
  EXPECT_EQ(installed.Examine(SourceDir()).status, TSourceStatus::kInstalled);
  EXPECT_FALSE(installed.Install("", "").ok);

  // Without this the list would still hold the disk whose directory is about to go, and the search
  // at the end could find that stale one.
  FreeDataDisks();
  fs::remove_all(DiskDir());
  const std::string iniBefore = IniText();
  TDiskInstaller again(kIniFileName);
  const TDataDiskSource& source = again.Examine(SourceDir());
  ASSERT_EQ(source.status, TSourceStatus::kInstallable);
  const TInstallResult result = again.Install("", "");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_TRUE(fs::is_directory(DiskDir() / "ORG00001"));
  ASSERT_NE(DataDisks()->Search(season_.diskNumber), nullptr);
  // The entry was written by the first installation and is not written again.
  EXPECT_EQ(IniText(), iniBefore);
}

// With computer managers every team starts managed by the computer, and a
// second manager lets a person play a team: a team may choose either, the
// second in manual play too.
TEST_F(InstallSampleTest, ComputerManagersAndOneForManualPlay) {
  TSampleOptions options;
  options.computerManagers = true;
  // Replaces the season from SetUp both in memory and in the source directory, so that the
  // expected values still fit the files.
  season_ = MakeSampleSeason(options);
  std::string error;
  ASSERT_TRUE(WriteSampleSeason(season_, SourceDir(), error)) << error;
  // As ktinstall does: the managers go to the install directory.
  for (const char* file : {kSampleManagerFile, kSampleManualManagerFile})
    fs::copy_file(SourceDir() / file, InstallDir() / file);
  TDiskInstaller installer(kIniFileName);
  installer.Examine(SourceDir());
  ASSERT_TRUE(installer.Install("", "").ok);
  TOrganization* org = DataDisks()->Search(season_.diskNumber)->Organizations()->Search(1);
  ASSERT_NE(org, nullptr);

  // One team is enough to look at the choice of managers. The cast relies on ListOf(ntTeam)
  // holding TTeam nodes.
  const std::unique_ptr<TManagerList> managers = NewManagerList(*static_cast<TTeam*>(org->ListOf(ntTeam)->At(0)));
  ASSERT_EQ(managers->Count(), 2);
  const TManagerFile& computer = *managers->At(0);
  const TManagerFile& either = *managers->At(1);
  EXPECT_EQ(computer.Id(), kSampleManagerId);
  // The uses are a bit set, bit 0 for manual and bit 1 for automatic play. The whole value is
  // compared here, so manual play must be absent; the second manager is tested bit by bit.
  EXPECT_EQ(computer.AllowedUses(), 1u << 1) << "the computer only";
  EXPECT_EQ(either.Id(), kSampleManualManagerId);
  EXPECT_EQ(either.Name(0) + ", " + either.Name(1), "Sample Manual, Manager");
  EXPECT_TRUE(either.AllowedUses() & (1u << 0)) << "manual play";
  EXPECT_TRUE(either.AllowedUses() & (1u << 1)) << "automatic play";

  TSchedule* schedule = org->Schedule();
  ASSERT_NE(schedule, nullptr);
  for (const TTeamSchedule* ts : schedule->TeamSchedules()) {
    ASSERT_NE(ts->Manager(), nullptr);
    EXPECT_EQ(ts->Manager()->Id(), kSampleManagerId);
    // 1 is the use byte that the schedule writer stores with a computer manager.
    EXPECT_EQ(ts->Manager()->Use(), 1);
  }
  const int day = schedule->CurrentDay();
  // The state argument is a bit mask, here unplayed games only. The same day is counted twice:
  // games must turn up under 4 and none under 2.
  EXPECT_GT(schedule->CountGamesOfDay(day, 1u << gsUnplayed, 4), 0);
  EXPECT_EQ(schedule->CountGamesOfDay(day, 1u << gsUnplayed, 2), 0);
}

TEST_F(InstallSampleTest, ChangedPlayerFileMakesANewUnprotectedDisk) {
  std::string players = test::ReadFileBytes(SourceDir() / ("PLAYERS." + season_.code));
  // Flipping one bit keeps the file's length and leaves the source's registry file alone, so the
  // content alone must stop the disk from being recognized.
  players[10] = static_cast<char>(players[10] ^ 0x20);
  {
    // Binary mode matters: text mode on Windows would expand line feed bytes and change more than
    // the one bit.
    std::ofstream out(SourceDir() / ("PLAYERS." + season_.code), std::ios::binary | std::ios::trunc);
    out << players;
  }
  TDiskInstaller installer(kIniFileName);
  const TDataDiskSource& source = installer.Examine(SourceDir());
  ASSERT_TRUE(source.newDisk);
  // The proposed name is "U-" and the name of the source directory; the installation result has it
  // in capitals.
  EXPECT_EQ(source.name, "U-sample");
  EXPECT_EQ(source.title, "1994 Season");
  const TInstallResult result = installer.Install(source.name, source.title);
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.name, "U-SAMPLE");
  EXPECT_EQ(result.number, 32768);

  // The new disk is found under the number it was given, not under the one the sample was
  // generated with.
  TDataDisk* disk = DataDisks()->Search(32768);
  ASSERT_NE(disk, nullptr);
  TOrganization* org = disk->Organizations()->Search(1);
  ASSERT_NE(org, nullptr);
  EXPECT_FALSE(org->IsProtected());
  // Node -2 is the first league again. On a disk that is not the registered one it carries no rule
  // block, and the lineups below are not marked as installed.
  EXPECT_FALSE(org->FindNode(nmLeague, -2)->Record().RulesPresent());
  TTeam* team = org->TeamById(1);
  ASSERT_GT(team->Lineups()->Count(), 0);
  EXPECT_FALSE(team->Lineups()->At(0)->IsInstalled());
  // The source's registry file stays out of the INI file.
  TDiskRegistry registry(kIniFileName, false);
  // The one entry is the new disk's own.
  EXPECT_EQ(registry.Count(), 1);
  EXPECT_EQ(registry.FindNumber(season_.diskNumber), nullptr);
}

}  // namespace
}  // namespace kt
