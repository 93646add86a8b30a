// Installing a data disk from a small source directory written by the test:
// examining directories, matching registry entries, naming new disks, the
// organizations built, and sources that must be refused whole.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "data/data_disk.h"
#include "data/disk_registry.h"
#include "data/ini_settings.h"
#include "data/install_data_disk.h"
#include "data/install_records.h"
#include "data/lineup_list.h"
#include "data/organization.h"
#include "data/player_list.h"
#include "data/team.h"
#include "platform/binary.h"
#include "platform/profile.h"
#include "season/rules.h"
#include "season/schedule.h"
#include "tests/support/disk_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace kt {
namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string LrecsBytes(const TLrecsRecord& rec) {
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

std::string TrecsBytes(const TTrecsRecord& rec) {
  std::vector<std::uint8_t> bytes;
  ByteWriter w(bytes);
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

TTrecsRecord Team(std::string city, std::string nickname, std::vector<std::uint16_t> roster) {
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
struct SourceSpec {
  std::vector<test::FixturePlayer> players = test::SampleSquad();
  std::vector<TLrecsRecord> leagues;
  std::vector<TTrecsRecord> teams;
  std::string schedule = "schedule bytes";

  SourceSpec() {
    TLrecsRecord main;
    main.flags = 0x41;
    main.leagueCount = 2;
    main.divisionCount = 2;
    main.teamCount = 4;
    main.name = "Test  Baseball";
    main.leagueNames = {"American  League", "National League"};
    main.divisions[0] = {"East", 1};
    main.divisions[1] = {"Central", 0};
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

    TTrecsRecord knights = Team("New  York", "Knights", {3, 4, 8, 0, 3});
    knights.lineups[0].name = "Regular";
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
    RulesUnitInit();
    ScheduleUnitInit();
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

  void WriteSource(const Files& files) {
    fs::create_directories(sourceDir());
    for (const auto& [name, bytes] : files) WriteAll(sourceDir() / name, bytes);
  }
  void WriteSource(const SourceSpec& fontSpec = {}) { WriteSource(fontSpec.ToFiles()); }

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
    for (const auto& e : fs::directory_iterator(installDir())) names.push_back(e.path().filename());
    return names;
  }

  TOrganization* InstalledOrg(std::uint16_t diskNumber, std::uint16_t orgNumber) {
    TDataDisk* disk = DataDisks()->Search(diskNumber);
    if (disk == nullptr || disk->Organizations() == nullptr) return nullptr;
    return disk->Organizations()->Search(orgNumber);
  }
};

TEST_F(InstallTest, ExamineTellsWhatADirectoryIs) {
  WriteSource();
  fs::create_directories(dir() / "empty");
  fs::create_directories(dir() / "yearonly");
  WriteAll(dir() / "yearonly" / "YEAR.DAT", "1993\r\n");
  fs::create_directories(dir() / "old.set");
  WriteAll(dir() / "old.set" / "YEAR.DAT", "87\r\n");
  WriteAll(dir() / "old.set" / "PLAYERS.S87", "");

  struct Case {
    const char* name;
    fs::path path;
    TSourceStatus status;
    const char* diskName;
    const char* title;
  };
  const Case cases[] = {
      {"no YEAR.DAT", dir() / "empty", TSourceStatus::kNoDataDisk, "", ""},
      {"YEAR.DAT without players", dir() / "yearonly", TSourceStatus::kNoDataDisk, "", ""},
      {"new disk named from the directory", sourceDir(), TSourceStatus::kInstallable, "U-season",
       "1993 Season"},
      {"trailing slash", sourceDir().string() + "/", TSourceStatus::kInstallable, "U-season",
       "1993 Season"},
      {"extension dropped, year in four places", dir() / "old.set", TSourceStatus::kInstallable,
       "U-old", "  87 Season"},
  };
  TDiskInstaller installer(kIniFileName);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TDataDiskSource& source = installer.Examine(c.path);
    EXPECT_EQ(source.status, c.status);
    EXPECT_STREQ(source.StatusText(), SourceStatusText(c.status));
    EXPECT_EQ(source.name, c.diskName);
    EXPECT_EQ(source.title, c.title);
    EXPECT_EQ(source.NamesEditable(), c.status != TSourceStatus::kNoDataDisk);
  }
  EXPECT_STREQ(SourceStatusText(TSourceStatus::kNoDataDisk), " No Data Disk");
  EXPECT_STREQ(SourceStatusText(TSourceStatus::kInstalled), " Installed");
  EXPECT_STREQ(SourceStatusText(TSourceStatus::kInstallable), " Installable");
}

TEST_F(InstallTest, RegistryEntriesAreMatchedByYearDatesAndChecksums) {
  WriteSource();
  TDiskEntry good = RegisteredEntry(93, "S93");
  TDiskEntry wrongYear = RegisteredEntry(20, "Y");
  wrongYear.secondNumber = 1992;
  TDiskEntry wrongChecksum = RegisteredEntry(30, "C");
  wrongChecksum.files[0].checksum ^= 1;
  TDiskEntry missingFile = RegisteredEntry(40, "M");
  missingFile.files[0].fileName = "GONE.S93";
  TDiskEntry wrongDate = RegisteredEntry(50, "D");
  wrongDate.files[0].date.year = 1980;
  TDiskEntry outsideName = RegisteredEntry(60, "O");
  outsideName.files[0].fileName = "../season93/PLAYERS.S93";
  TDiskEntry yearOnly = RegisteredEntry(120, "Y2");
  yearOnly.fileCount = 0;

  struct Case {
    const char* name;
    std::vector<TDiskEntry> entries;
    std::uint16_t matched;  // 0: a new disk
  };
  const Case cases[] = {
      {"all files agree", {good}, 93},
      {"the lower number of two matches", {yearOnly, good}, 93},
      {"an entry without files matches on the year", {yearOnly}, 120},
      {"wrong year", {wrongYear}, 0},
      {"changed checksum", {wrongChecksum}, 0},
      {"missing file", {missingFile}, 0},
      {"other date", {wrongDate}, 0},
      {"file name that is a path", {outsideName}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WritePrivateProfileString(ini::kDataDisks, nullptr, nullptr, kIniFileName);
    for (const TDiskEntry& e : c.entries) ASSERT_TRUE(WriteDiskEntry(kIniFileName, e));
    TDiskInstaller installer(kIniFileName);
    const TDataDiskSource& source = installer.Examine(sourceDir());
    EXPECT_EQ(source.status, TSourceStatus::kInstallable);
    EXPECT_EQ(source.newDisk, c.matched == 0);
    EXPECT_EQ(source.entry ? source.entry->number : 0, c.matched);
    EXPECT_FALSE(source.entryFromSource);
  }
}

TEST_F(InstallTest, SourceRegistryIsUsedWithoutWritingTheIniFile) {
  WriteSource();
  // The INI file holds an older entry of the same number for another disk.
  TDiskEntry old = RegisteredEntry(93, "OLD93");
  old.secondNumber = 1970;
  ASSERT_TRUE(WriteDiskEntry(kIniFileName, old));
  WriteSourceRegistry(RegisteredEntry(93, "S93"));
  const std::string iniBefore = IniText();

  TDiskInstaller installer(kIniFileName);
  const TDataDiskSource& source = installer.Examine(sourceDir());
  EXPECT_EQ(source.status, TSourceStatus::kInstallable);
  EXPECT_FALSE(source.newDisk);
  EXPECT_TRUE(source.entryFromSource);
  EXPECT_EQ(source.name, "S93");
  EXPECT_EQ(source.title, "1993 Season");
  EXPECT_FALSE(source.NamesEditable());
  installer.Examine(dir());
  EXPECT_EQ(IniText(), iniBefore);
}

TEST_F(InstallTest, NamesOfNewDisks) {
  fs::create_directories(installDir() / "U-TAKEN.WDD");
  WriteAll(installDir() / "U-FILE.WDD", "");
  struct Case {
    const char* text;
    TDiskNameCheck check;
  };
  const Case cases[] = {
      {"U-1", TDiskNameCheck::kValid},          {"U-123456", TDiskNameCheck::kValid},
      {"U-123456X", TDiskNameCheck::kWrongForm}, {"U-", TDiskNameCheck::kWrongForm},
      {"X-ABC", TDiskNameCheck::kWrongForm},     {"U-AB C", TDiskNameCheck::kWrongForm},
      {"U-A/B", TDiskNameCheck::kWrongForm},     {"U-TAKEN", TDiskNameCheck::kInUse},
      {"U-taken", TDiskNameCheck::kInUse},       {"U-FILE", TDiskNameCheck::kInUse},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CheckDiskName(NormalizeDiskName(c.text)), c.check) << c.text;
  EXPECT_EQ(NormalizeDiskName("u-ab1"), "U-AB1");
  EXPECT_EQ(DiskNameErrorText("U-TAKEN", TDiskNameCheck::kInUse),
            "Data Disk name \"U-TAKEN\" is already in use.  Please select another name.");
  EXPECT_EQ(DiskNameErrorText("U-123456X", TDiskNameCheck::kWrongForm),
            "Data Disk name \"U-123456\" is incorrectly specified.  Please specify a name with the "
            "following format :\r 'U-' <name> , where <name> is one to six digits or letters");
}

TEST_F(InstallTest, NewDiskBuildsItsOrganizations) {
  WriteSource();
  TDiskInstaller installer(kIniFileName);
  ASSERT_TRUE(installer.Examine(sourceDir()).newDisk);
  const TInstallResult result = installer.Install("u-mine", "My 1993");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.name, "U-MINE");
  EXPECT_EQ(result.number, 32768);
  EXPECT_EQ(result.organizations, 2);

  // Player files copied with their dates; one directory per flagged record.
  const fs::path disk = installDir() / "U-MINE.WDD";
  for (const char* base : {"PLAYERS", "NSTAT", "PSTAT"}) {
    EXPECT_EQ(test::ReadFileBytes(disk / (std::string(base) + ".DAT")),
              test::ReadFileBytes(sourceDir() / (std::string(base) + ".S93")))
        << base;
    EXPECT_EQ(fs::last_write_time(disk / (std::string(base) + ".DAT")),
              fs::last_write_time(sourceDir() / (std::string(base) + ".S93")));
  }
  EXPECT_TRUE(fs::is_directory(disk / "ORG00001"));
  EXPECT_FALSE(fs::exists(disk / "ORG00002"));
  EXPECT_TRUE(fs::is_directory(disk / "ORG00003"));
  EXPECT_EQ(test::ReadFileBytes(disk / "ORG00001" / "SCHEDULE.ORG"), "schedule bytes");
  EXPECT_FALSE(fs::exists(disk / "ORG00003" / "SCHEDULE.ORG"));
  EXPECT_EQ(InstallDirEntries(), std::vector<std::string>{"U-MINE.WDD"});

  // Registered under the first free number and listed.
  TDiskRegistry registry(kIniFileName, false);
  ASSERT_NE(registry.FindNumber(32768), nullptr);
  EXPECT_EQ(registry.FindNumber(32768)->ValueText(), "0,,My 1993,U-MINE,0");
  ASSERT_NE(DataDisks()->Search(32768), nullptr);

  TOrganization* org = InstalledOrg(32768, 1);
  ASSERT_NE(org, nullptr);
  EXPECT_EQ(org->Record().Name(), "Test Baseball");
  EXPECT_EQ(org->Record().Abbreviation(), "TB");
  EXPECT_EQ(org->Flags(), 0x40);  // flag 1 cleared; not protected
  struct NodeCase {
    std::int16_t id;
    std::int16_t parent;
    std::int16_t ordinal;
    std::uint8_t type;
    const char* name;
    const char* secondName;
    const char* abbreviation;
  };
  const NodeCase nodes[] = {
      {-2, -1, 1, ntLeague, "American League", "", "AL"},
      {-3, -1, 2, ntLeague, "National League", "", "NL"},
      {-17, -2, 1, ntDivision, "East", "", "EAS"},
      {-18, -1, 2, ntLeague, "Central", "", "CEN"},  // a division under no league
      {2, -17, 1, ntTeam, "Sox", "Boston", "BOS"},
      {1, -17, 2, ntTeam, "Knights", "New York", "NY"},
      {3, -3, 3, ntTeam, "Cubs", "Chicago", "CHI"},
      {4, -18, 4, ntTeam, "Oaks", "Oakland", "OAK"},
  };
  for (const NodeCase& n : nodes) {
    SCOPED_TRACE(n.id);
    TOrgNode* node = org->FindNode(nmLeague | nmDivision | nmTeam, n.id);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Record().ParentId(), n.parent);
    EXPECT_EQ(node->Ordinal(), n.ordinal);
    EXPECT_EQ(node->NodeType(), n.type);
    EXPECT_EQ(node->Record().Name(), n.name);
    EXPECT_EQ(node->Record().SecondName(), n.secondName);
    EXPECT_EQ(node->Record().Abbreviation(), n.abbreviation);
    if (n.type == ntLeague) {
      EXPECT_FALSE(node->Record().RulesPresent());
    }
  }

  // A new disk keeps no won-lost records and installs no lineup.
  TTeam* knights = org->TeamById(1);
  ASSERT_NE(knights, nullptr);
  std::uint16_t wins = 1, losses = 1;
  knights->WonLost(wins, losses);
  EXPECT_EQ(wins, 0);
  EXPECT_EQ(losses, 0);
  EXPECT_EQ(std::vector<std::uint16_t>(knights->Roster()->begin(), knights->Roster()->end()),
            (std::vector<std::uint16_t>{3, 4, 8}));
  TLineupList* lineups = knights->Lineups();
  ASSERT_EQ(lineups->Count(), 2);
  TLineup* regular = lineups->LineupOf("Regular");
  ASSERT_NE(regular, nullptr);
  EXPECT_FALSE(regular->IsInstalled());
  EXPECT_EQ(regular->Slot(1), (TLineupSlot{3, 2}));
  EXPECT_EQ(regular->Slot(2), (TLineupSlot{4, 3}));
  EXPECT_EQ(regular->Slot(3), (TLineupSlot{}));
  EXPECT_EQ(regular->Slot(10), (TLineupSlot{8, 1}));
  EXPECT_NE(lineups->LineupOf("Spare"), nullptr);
  EXPECT_TRUE(org->TeamById(3)->Roster()->Count() == 0);

  TOrganization* spare = InstalledOrg(32768, 3);
  ASSERT_NE(spare, nullptr);
  EXPECT_EQ(spare->CountOf(ntTeam), 1);
  EXPECT_EQ(spare->TeamById(4)->Record().ParentId(), -1);
}

TEST_F(InstallTest, RegisteredDiskIsProtectedAndKeepsItsRecords) {
  WriteSource();
  WriteSourceRegistry(RegisteredEntry(93, "S93"));
  TDiskInstaller installer(kIniFileName);
  ASSERT_FALSE(installer.Examine(sourceDir()).newDisk);
  // The name and title given are those of the entry.
  const TInstallResult result = installer.Install("U-OTHER", "ignored");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.name, "S93");
  EXPECT_EQ(result.number, 93);
  TDiskRegistry registry(kIniFileName, false);
  ASSERT_EQ(registry.Count(), 1);
  EXPECT_EQ(registry.At(0).ValueText(), RegisteredEntry(93, "S93").ValueText());

  TOrganization* org = InstalledOrg(93, 1);
  ASSERT_NE(org, nullptr);
  EXPECT_EQ(org->Flags(), 0x40 | ofProtected);
  for (std::int16_t id : {-2, -3}) {
    TOrgNode* league = org->FindNode(nmLeague, id);
    ASSERT_TRUE(league->Record().RulesPresent());
    TRuleBlock rules = TRuleBlock::FromBytes(league->Record().RuleBlock());
    TRuleBlock expected;
    expected.SetExitDuringGame(1);
    expected.SetDesignatedHitter(id == -2 ? 1 : 0);
    EXPECT_EQ(rules, expected) << id;
  }
  std::uint16_t wins = 0, losses = 0;
  org->TeamById(2)->WonLost(wins, losses);
  EXPECT_EQ(wins, 10);
  EXPECT_EQ(losses, 5);
  EXPECT_TRUE(org->TeamById(1)->Lineups()->LineupOf("Regular")->IsInstalled());

  // The third record has no schedule, so it is neither protected nor keeps records.
  TOrganization* spare = InstalledOrg(93, 3);
  ASSERT_NE(spare, nullptr);
  EXPECT_FALSE(spare->IsProtected());
  spare->TeamById(4)->WonLost(wins, losses);
  EXPECT_EQ(wins, 0);

  // Installed now: examined again it is not installed a second time.
  TDiskInstaller again(kIniFileName);
  EXPECT_EQ(again.Examine(sourceDir()).status, TSourceStatus::kInstalled);
  const TInstallResult second = again.Install("", "");
  EXPECT_FALSE(second.ok);
  EXPECT_EQ(second.error, "This data disk has already been installed !");
}

TEST_F(InstallTest, NewDiskNumbersSkipEveryKeyInUse) {
  WriteSource();
  WritePrivateProfileString(ini::kDataDisks, "32768", "0,,A,U-A,0", kIniFileName);
  // A key whose value the registry cannot use still holds its number.
  WritePrivateProfileString(ini::kDataDisks, "32769", "0,,B,../B,0", kIniFileName);
  TDiskInstaller installer(kIniFileName);
  installer.Examine(sourceDir());
  const TInstallResult result = installer.Install("U-NEW", "New");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.number, 32770);
}

TEST_F(InstallTest, InstallRefusals) {
  WriteSource();
  fs::create_directories(installDir() / "U-HERE.WDD");
  struct Case {
    const char* name;
    std::string diskName;
    std::string title;
    std::string error;
  };
  const Case cases[] = {
      {"name in use", "U-HERE", "t", "Data Disk name \"U-HERE\" is already in use."},
      {"wrong form", "DISK", "t", "Data Disk name \"DISK\" is incorrectly specified."},
      {"comma in the title", "U-NEW", "1993, again", "The description may not hold a comma."},
  };
  const std::string iniBefore = IniText();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDiskInstaller installer(kIniFileName);
    installer.Examine(sourceDir());
    const TInstallResult result = installer.Install(c.diskName, c.title);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error.substr(0, c.error.size()), c.error);
  }
  TDiskInstaller nothing(kIniFileName);
  nothing.Examine(dir());
  EXPECT_EQ(nothing.Install("U-NEW", "t").error, "A valid Data Disk has not been selected !");
  EXPECT_EQ(IniText(), iniBefore);
  EXPECT_EQ(InstallDirEntries(), std::vector<std::string>{"U-HERE.WDD"});
}

// Every bad source is refused before anything is installed, with a message
// naming the file.
TEST_F(InstallTest, BadSourcesAreRefusedWhole) {
  struct Case {
    const char* name;
    std::function<void(SourceSpec&)> fontSpec;
    std::function<void(Files&)> files;
    const char* file;  // named in the message
    const char* text;  // also in the message
  };
  auto none = [](auto&) {};
  const Case cases[] = {
      {"missing NSTAT", none, [](Files& f) { f.erase("NSTAT.S93"); }, "NSTAT.S93", "missing"},
      {"missing PSTAT", none, [](Files& f) { f.erase("PSTAT.S93"); }, "PSTAT.S93", "missing"},
      {"missing LRECS", none, [](Files& f) { f.erase("LRECS.S93"); }, "LRECS.S93", "missing"},
      {"missing TRECS", none, [](Files& f) { f.erase("TRECS.S93"); }, "TRECS.S93", "missing"},
      {"short PLAYERS", none, [](Files& f) { f["PLAYERS.S93"].pop_back(); }, "PLAYERS.S93",
       "cut short"},
      {"short LRECS", none, [](Files& f) { f["LRECS.S93"].pop_back(); }, "LRECS.S93", "cut short"},
      {"short TRECS", none, [](Files& f) { f["TRECS.S93"] += "x"; }, "TRECS.S93", "cut short"},
      {"NSTAT without the last player", none,
       [](Files& f) { f["NSTAT.S93"].resize(9 * TNStatRec::kSize); }, "NSTAT.S93", "cut short"},
      {"PSTAT without the last pitcher", none,
       [](Files& f) { f["PSTAT.S93"].resize(2 * TPStatRec::kSize); }, "PSTAT.S93", "cut short"},
      {"three leagues", [](SourceSpec& s) { s.leagues[0].leagueCount = 3; }, none, "LRECS.S93",
       "exceed"},
      {"seven divisions", [](SourceSpec& s) { s.leagues[2].divisionCount = 7; }, none,
       "LRECS.S93", "exceed"},
      {"31 teams", [](SourceSpec& s) { s.leagues[0].teamCount = 31; }, none, "LRECS.S93",
       "exceed"},
      {"a team twice", [](SourceSpec& s) { s.leagues[0].teams[3].recordNumber = 2; }, none,
       "LRECS.S93", "second time"},
      {"team record 0", [](SourceSpec& s) { s.leagues[0].teams[3].recordNumber = 0; }, none,
       "TRECS.S93", "holds 4 records"},
      {"team record beyond TRECS", [](SourceSpec& s) { s.leagues[0].teams[3].recordNumber = 5; },
       none, "TRECS.S93", "holds 4 records"},
      {"team in league 3", [](SourceSpec& s) { s.leagues[0].teams[0].leagueNumber = 3; }, none,
       "LRECS.S93", "names league 3 of 2"},
      {"team in division 3", [](SourceSpec& s) { s.leagues[0].teams[0].divisionNumber = 3; },
       none, "LRECS.S93", "names division 3 of 2"},
      {"division in league 3", [](SourceSpec& s) { s.leagues[0].divisions[1].leagueNumber = 3; },
       none, "LRECS.S93", "division 2 names league 3"},
      {"roster player beyond the players", [](SourceSpec& s) { s.teams[3].roster[1] = 11; }, none,
       "TRECS.S93", "holds player 11"},
      {"unreadable schedule", none,
       [](Files& f) { f.erase("SCHEDULE.001"); }, "SCHEDULE.001", "could not be copied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(sourceDir());
    SourceSpec fontSpec;
    c.fontSpec(fontSpec);
    Files files = fontSpec.ToFiles();
    c.files(files);
    WriteSource(files);
    if (std::string(c.name) == "unreadable schedule") {
      // A regular file whose first read fails.
      std::ifstream probe("/proc/self/mem", std::ios::binary);
      char byte = 0;
      if (probe.read(&byte, 1)) continue;
      fs::create_symlink("/proc/self/mem", sourceDir() / "SCHEDULE.001");
    }
    WriteSourceRegistry(RegisteredEntry(93, "S93"));
    const std::string iniBefore = IniText();

    TDiskInstaller installer(kIniFileName);
    ASSERT_EQ(installer.Examine(sourceDir()).status, TSourceStatus::kInstallable);
    const TInstallResult result = installer.Install("", "");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(c.file), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(c.text), std::string::npos) << result.error;
    EXPECT_TRUE(InstallDirEntries().empty());
    EXPECT_EQ(IniText(), iniBefore);
    EXPECT_EQ(DataDisks()->Count(), 0);
  }
}

// The record layout read back from the bytes the test writes.
TEST(InstallRecordsTest, LengthBytesBeyondTheirFieldAreCut) {
  TTrecsRecord team = Team("City", "Nick", {7});
  std::string bytes = TrecsBytes(team);
  bytes[0] = static_cast<char>(200);  // city length beyond its 15 characters
  const TTrecsRecord read =
      TTrecsRecord::FromBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()));
  EXPECT_EQ(read.city, std::string("City") + std::string(11, '\0'));
  EXPECT_EQ(read.nickname, "Nick");
  EXPECT_EQ(read.roster[0], 7);
}

// A registered disk protects the organization of the first record and every
// other one that has a schedule; only the first keeps its won-lost records
// and installed lineups. Its first league plays with the designated hitter
// in the years after 1975.
TEST_F(InstallTest, RegisteredDiskProtectionAndDesignatedHitterByYear) {
  struct Case {
    int year;
    int wantDesignatedHitter;
  };
  for (const Case c : {Case{1975, 0}, Case{1976, 1}}) {
    SCOPED_TRACE(c.year);
    const std::string code = "S" + std::to_string(c.year % 100);
    fs::remove_all(sourceDir());
    Files files;
    for (const auto& [name, bytes] : SourceSpec().ToFiles()) {
      const bool coded = name.ends_with(".S93");
      files[coded ? name.substr(0, name.size() - 3) + code : name] = bytes;
    }
    files["YEAR.DAT"] = std::to_string(c.year) + "\r\n";
    files["SCHEDULE.003"] = "schedule bytes";
    WriteSource(files);
    const auto number = static_cast<std::uint16_t>(c.year % 100);
    TDiskEntry entry(number);
    entry.secondNumber = static_cast<std::uint16_t>(c.year);
    entry.title = std::to_string(c.year) + " Season";
    entry.dirName = code;
    entry.fileCount = 1;
    entry.files[0].fileName = "PLAYERS." + code;
    TDate date;
    std::int32_t checksum = 0;
    ASSERT_TRUE(FileChecksum(sourceDir() / ("PLAYERS." + code), date, checksum));
    entry.files[0].hasDate = true;
    entry.files[0].date = date;
    entry.files[0].hasChecksum = true;
    entry.files[0].checksum = checksum;
    WriteAll(sourceDir() / (code + ".INI"),
             "[Data Disks]\r\n" + std::to_string(number) + "=" + entry.ValueText() + "\r\n");
    TDiskInstaller installer(kIniFileName);
    ASSERT_FALSE(installer.Examine(sourceDir()).newDisk);
    const TInstallResult result = installer.Install("", "");
    ASSERT_TRUE(result.ok) << result.error;

    TOrganization* org = InstalledOrg(number, 1);
    ASSERT_NE(org, nullptr);
    for (std::int16_t id : {-2, -3}) {
      TRuleBlock rules = TRuleBlock::FromBytes(org->FindNode(nmLeague, id)->Record().RuleBlock());
      EXPECT_EQ(rules.DesignatedHitter(), id == -2 ? c.wantDesignatedHitter : 0) << id;
    }
    TOrganization* spare = InstalledOrg(number, 3);
    ASSERT_NE(spare, nullptr);
    EXPECT_TRUE(spare->IsProtected());
    EXPECT_EQ(spare->Flags(), ofProtected);  // LRECS flag 1 cleared
    std::uint16_t wins = 9, losses = 9;
    spare->TeamById(4)->WonLost(wins, losses);
    EXPECT_EQ(wins, 0);
    EXPECT_EQ(losses, 0);
  }
}

}  // namespace
}  // namespace kt
