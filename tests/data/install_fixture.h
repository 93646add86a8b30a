/*
 * Builds an installation source in three stages, so a test can damage it at the stage it needs:
 * SourceLayout holds typed records, ToFiles() turns them into a map from file name to bytes, and
 * WriteSource() puts that map into sourceDir(). InstallSource() then examines the directory and
 * installs it, and InstalledOrg() looks up the result in the disk list. RegisteredEntry() computes
 * its checksum from the PLAYERS.S93 on file, so it has to follow WriteSource(). The disk list lies
 * outside the fixture and outlives a test, which is why SetUp() and TearDown() both free it.
 */
#pragma once
// A small data-disk source written by the installation tests, and the
// fixture that installs from it into a temporary install directory.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "data/data_disk.h"
#include "data/disk_registry.h"
#include "data/ini_settings.h"
#include "data/install_data_disk.h"
#include "data/install_records.h"
#include "data/organization.h"
#include "data/player_rec.h"
#include "platform/binary.h"
#include "season/rules.h"
#include "season/schedule.h"
#include "tests/season/season_fixture.h"
#include "tests/support/disk_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace kt::test {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// A stored schedule of the fixture's four teams (TRECS 1 to 4): two games a
// day on days 0 and 1.
inline std::string ScheduleBytes() {
  // The schedule keeps to the teams of this organization, so they are added first; declared before
  // the schedule that is given its address, the organization is also destroyed after it.
  FakeOrganization org;
  for (std::int16_t id = 1; id <= 4; ++id) org.AddTeam(id, "City" + std::to_string(id));
  TSchedule schedule(&org);
  schedule.AddGame(0, 1, 2, 2);
  schedule.AddGame(0, 3, 4, 2);
  schedule.AddGame(1, 2, 1, 1);
  schedule.AddGame(1, 4, 3, 1);
  return schedule.StoredForm();
}

// Replaces the file if there is one. The directory must exist already, since a stream creates the
// file but not its parents.
inline void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Lays the record out field by field in file order. The counts are written as they stand, and the
// loops run over the whole arrays without regard to them, so a test can store a count of 3 leagues
// and still get a record of the right size.
inline std::string LrecsBytes(const TLrecsRecord& rec) {
  std::vector<std::uint8_t> bytes;
  ByteWriter w(bytes);
  w.WriteU8(rec.flags);
  w.WriteU8(rec.leagueCount);
  w.WriteU8(rec.divisionCount);
  w.WriteU8(rec.teamCount);
  w.WriteShortStringField(rec.name, 25);
  for (const std::string& league : rec.leagueNames) w.WriteShortStringField(league, 21);
  for (const auto& d : rec.divisions) {
    w.WriteShortStringField(d.name, 21);
    w.WriteI8(d.leagueNumber);
    // No field supplies this byte; it is written so that the divisions and teams after it stay at
    // their offsets.
    w.WriteU8(0);
  }
  for (const auto& t : rec.teams) {
    w.WriteU16(t.recordNumber);
    w.WriteI8(t.leagueNumber);
    w.WriteI8(t.divisionNumber);
    w.WriteU16(t.wins);
    w.WriteU16(t.losses);
  }
  return {bytes.begin(), bytes.end()};
}

inline std::string TrecsBytes(const TTrecsRecord& rec) {
  std::vector<std::uint8_t> bytes;
  ByteWriter w(bytes);
  // A name takes a length byte and then a field of fixed width, so the bytes after it do not move
  // with the length of the text. The first byte of the record is therefore the city's length.
  w.WriteShortStringField(rec.city, 15);
  w.WriteShortStringField(rec.nickname, 13);
  for (std::uint16_t n : rec.roster) w.WriteU16(n);
  for (const auto& lineup : rec.lineups) {
    w.WriteShortStringField(lineup.name, 15);
    for (const auto& slot : lineup.slots) {
      w.WriteU8(slot.rosterPlace);
      w.WriteU8(slot.position);
    }
  }
  return {bytes.begin(), bytes.end()};
}

// Fills the first roster places and leaves the others, and the lineups, as a new record has them.
// The list may not be longer than the record's roster.
inline TTrecsRecord Team(std::string city, std::string nickname, std::vector<std::uint16_t> roster) {
  TTrecsRecord t;
  t.city = std::move(city);
  t.nickname = std::move(nickname);
  for (std::size_t i = 0; i < roster.size(); ++i) t.roster[i] = roster[i];
  return t;
}

// The season 1993 (code S93) with the ten players of the fixture squad:
//
//   record 1 "Test  Baseball"  (flags 0x41)
//     league 1 "American  League": division 1 "East": Sox (TRECS 2), Knights (1)
//     league 2 "National League":  Cubs (3), no division
//     division 2 "Central" under no league: Oaks (4)
//   record 2  flags 0
//   record 3 "Spare"  (flags 1): Oaks (4) directly under the organization
//
// The Knights have lineups "Regular" (roster places 1, 2, an invalid 27,
// and 3 as the pitcher), "  Spare  " and a second "Regular".
struct SourceLayout {
  std::vector<test::FixturePlayer> players = test::SampleSquad();
  // Records are numbered from 1 by their place: leagues[2] is LRECS record 3 and becomes
  // organization 3, and teams[0] is TRECS record 1.
  std::vector<TLrecsRecord> leagues;
  std::vector<TTrecsRecord> teams;
  std::string schedule = ScheduleBytes();

  SourceLayout() {
    TLrecsRecord main;
    main.flags = 0x41;
    main.leagueCount = 2;
    main.divisionCount = 2;
    main.teamCount = 4;
    main.name = "Test  Baseball";
    // The doubled blanks here and in "New  York" must come out as single ones when the names are
    // installed.
    main.leagueNames = {"American  League", "National League"};
    main.divisions[0] = {"East", 1};
    main.divisions[1] = {"Central", 0};
    // The numbers are TRECS record, league, division, wins and losses: the Sox are record 2 in
    // league 1, division 1, at 10-5. A league or division of 0 means none.
    main.teams[0] = {2, 1, 1, 10, 5};
    main.teams[1] = {1, 1, 1, 9, 4};
    main.teams[2] = {3, 2, 0, 3, 2};
    main.teams[3] = {4, 0, 2, 8, 8};
    TLrecsRecord spare;
    spare.flags = 1;
    spare.teamCount = 1;
    spare.name = "Spare";
    spare.teams[0] = {4, 0, 0, 1, 1};
    leagues = {main, TLrecsRecord{}, spare};

    // The empty place and the second 3 must disappear on installation, which leaves the roster 3,
    // 4, 8.
    TTrecsRecord knights = Team("New  York", "Knights", {3, 4, 8, 0, 3});
    knights.lineups[0].name = "Regular";
    // A slot names a roster place and a position. Place 1 of the Knights is player 3, so {1, 2}
    // stands for player 3 at position 2.
    knights.lineups[0].slots[0] = {1, 2};
    knights.lineups[0].slots[1] = {2, 3};
    knights.lineups[0].slots[2] = {27, 4};
    knights.lineups[0].slots[9] = {3, 1};
    knights.lineups[1].name = "  Spare  ";
    knights.lineups[2].name = "Regular";
    knights.lineups[2].slots[0] = {2, 7};
    teams = {knights, Team("Boston", "Sox", {1, 2, 7}), Team("Chicago", "Cubs", {}),
             Team("Oakland", "Oaks", {5, 6})};
  }

  Files ToFiles() const {
    Files files;
    files["YEAR.DAT"] = "1993\r\n";
    std::string p, n, s;
    std::uint16_t pitchRecord = 0;
    for (const auto& player : players) {
      auto rec = player.rec.ToBytes();
      p.append(rec.begin(), rec.end());
      TNStatRec batting = player.batting;
      // Links the batting record to its pitching record: pitchers are numbered from 1 in the order
      // in which their records are appended to PSTAT, and 0 marks a player without one. Changing
      // the order of one file alone would break the link.
      batting.pitchRecord = player.pitching ? ++pitchRecord : 0;
      auto b = batting.ToBytes();
      n.append(b.begin(), b.end());
      if (player.pitching) {
        auto q = player.pitching->ToBytes();
        s.append(q.begin(), q.end());
      }
    }
    files["PLAYERS.S93"] = p;
    files["NSTAT.S93"] = n;
    files["PSTAT.S93"] = s;
    // The key comes into being with the first record appended, so a layout without records gives
    // no file instead of an empty one.
    for (const auto& rec : leagues) files["LRECS.S93"] += LrecsBytes(rec);
    for (const auto& rec : teams) files["TRECS.S93"] += TrecsBytes(rec);
    files["SCHEDULE.001"] = schedule;
    return files;
  }
};

class InstallTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    DataModelUnitInit();
    OrganizationUnitInit();
    RegisterSeasonTypes();
    fs::create_directories(installDir());
    test::DiskFixture::SetInstallPath(installDir());
    FreeDataDisks();
  }
  void TearDown() override {
    FreeDataDisks();
    TempDirTest::TearDown();
  }

  fs::path installDir() const { return dir() / "install"; }
  fs::path sourceDir() const { return dir() / "season93"; }
  std::string IniText() const { return test::ReadFileBytes(IniFilePath()); }

  // Adds and overwrites files but removes none. A test that writes a second source with fewer
  // files must clear sourceDir() first.
  void WriteSource(const Files& files) {
    fs::create_directories(sourceDir());
    for (const auto& [name, bytes] : files) WriteAll(sourceDir() / name, bytes);
  }
  void WriteSource(const SourceLayout& layout = {}) { WriteSource(layout.ToFiles()); }

  // Examines the source directory and installs it under `name` and `title`.
  TInstallResult InstallSource(std::string_view name, std::string_view title) const {
    TDiskInstaller installer(kIniFileName);
    // Install() takes no directory, so it depends on this call. The status is not looked at here,
    // because a refusal shows in the result of Install().
    installer.Examine(sourceDir());
    return installer.Install(name, title);
  }

  // An entry of the season's year naming PLAYERS.S93 with its checksum.
  TDiskEntry RegisteredEntry(std::uint16_t number, const std::string& dirName) const {
    TDiskEntry entry(number);
    entry.secondNumber = 1993;
    entry.title = "1993 Season";
    entry.dirName = dirName;
    entry.fileCount = 1;
    entry.files[0].fileName = "PLAYERS.S93";
    TDate date;
    std::int32_t checksum = 0;
    // This has to be EXPECT: ASSERT returns without a value and does not compile in a function
    // that returns one.
    EXPECT_TRUE(FileChecksum(sourceDir() / "PLAYERS.S93", date, checksum));
    entry.files[0].hasDate = true;
    entry.files[0].date = date;
    entry.files[0].hasChecksum = true;
    entry.files[0].checksum = checksum;
    return entry;
  }
  void WriteSourceRegistry(const TDiskEntry& entry) {
    WriteAll(sourceDir() / "S93.INI",
             "[Data Disks]\r\n" + std::to_string(entry.number) + "=" + entry.ValueText() + "\r\n");
  }

  // Everything in the install directory, by name.
  std::vector<std::string> InstallDirEntries() const {
    std::vector<std::string> names;
    // The order of a directory_iterator is unspecified, so a comparison with a list of several
    // names needs sorting first.
    for (const auto& e : fs::directory_iterator(installDir())) names.push_back(e.path().filename());
    return names;
  }

  // Returns null when the disk is not listed, has no organization list or lacks that organization.
  // orgNumber is the LRECS record number, not a running count.
  TOrganization* InstalledOrg(std::uint16_t diskNumber, std::uint16_t orgNumber) {
    TDataDisk* disk = DataDisks()->Search(diskNumber);
    if (disk == nullptr || disk->Organizations() == nullptr) return nullptr;
    return disk->Organizations()->Search(orgNumber);
  }
};

}  // namespace kt::test
