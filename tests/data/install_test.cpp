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
#include "data/install_source.h"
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
#include "tests/data/install_fixture.h"
#include "tests/support/temp_dir.h"

namespace kt {
namespace {

namespace fs = std::filesystem;
using test::Files;
using test::InstallTest;
using test::LrecsBytes;
using test::SourceLayout;
using test::Team;
using test::TrecsBytes;
using test::WriteAll;

TEST_F(InstallTest, ExamineTellsWhatADirectoryIs) {
  WriteSource();
  fs::create_directories(dir() / "empty");
  fs::create_directories(dir() / "yearonly");
  WriteAll(dir() / "yearonly" / "YEAR.DAT", "1993\r\n");
  fs::create_directories(dir() / "old.set");
  WriteAll(dir() / "old.set" / "YEAR.DAT", "87\r\n");
  // An empty player file is enough for Examine(), which looks for the file named after the year's
  // code; whether its contents hold up is settled in Install().
  WriteAll(dir() / "old.set" / "PLAYERS.S87", "");

  struct Case {
    const char* name;
    fs::path path;
    TSourceStatus status;
    const char* diskName;
    const char* title;
  };
  // The proposed name is "U-" and up to six characters of the directory name without its
  // extension: "season93" gives "U-season" and "old.set" gives "U-old". The title puts the year in
  // four places, so 87 becomes "  87 Season".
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
  // One installer goes through all the directories, so a result has to replace the one before it
  // completely; a name or title left over from an earlier case would fail the next.
  TDiskInstaller installer(kIniFileName);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TDataDiskSource& source = installer.Examine(c.path);
    EXPECT_EQ(source.status, c.status);
    EXPECT_STREQ(source.StatusText(), SourceStatusText(c.status));
    EXPECT_EQ(source.name, c.diskName);
    EXPECT_EQ(source.title, c.title);
    // This equality holds because the data disks in this table are new ones. A disk matched to a
    // registry entry takes its names from the entry, and they can't be edited.
    EXPECT_EQ(source.NamesEditable(), c.status != TSourceStatus::kNoDataDisk);
  }
  EXPECT_STREQ(SourceStatusText(TSourceStatus::kNoDataDisk), " No Data Disk");
  EXPECT_STREQ(SourceStatusText(TSourceStatus::kInstalled), " Installed");
  EXPECT_STREQ(SourceStatusText(TSourceStatus::kInstallable), " Installable");
}

TEST_F(InstallTest, RegistryEntriesAreMatchedByYearDatesAndChecksums) {
  WriteSource();
  // Apart from number and directory name, the entries below differ from this one in a single
  // point, so a failed match can be traced to that point.
  TDiskEntry good = RegisteredEntry(93, "S93");
  TDiskEntry wrongYear = RegisteredEntry(20, "Y");
  wrongYear.secondNumber = 1992;
  TDiskEntry wrongChecksum = RegisteredEntry(30, "C");
  // Flipping the lowest bit gives a different checksum whatever the value was.
  wrongChecksum.files[0].checksum ^= 1;
  TDiskEntry missingFile = RegisteredEntry(40, "M");
  missingFile.files[0].fileName = "GONE.S93";
  TDiskEntry wrongDate = RegisteredEntry(50, "D");
  wrongDate.files[0].date.year = 1980;
  TDiskEntry outsideName = RegisteredEntry(60, "O");
  // This path leads back to the very file whose date and checksum the entry holds. The entry must
  // fail on the form of the name alone, since a registry entry may name files of the source
  // directory only by plain file name.
  outsideName.files[0].fileName = "../season93/PLAYERS.S93";
  TDiskEntry yearOnly = RegisteredEntry(120, "Y2");
  yearOnly.fileCount = 0;

  struct Case {
    const char* name;
    std::vector<TDiskEntry> entries;
    std::uint16_t matched;  // 0: a new disk
  };
  // In the second case both entries match and 120 is written first, yet 93 is expected: the number
  // decides, not the order of writing. An entry without files has nothing to contradict it once
  // the year agrees.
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
    // A null key removes the whole section, so the entries of the case before can't match in this
    // one.
    WritePrivateProfileString(ini::kDataDisks, nullptr, nullptr, kIniFileName);
    for (const TDiskEntry& e : c.entries) ASSERT_TRUE(WriteDiskEntry(kIniFileName, e));
    TDiskInstaller installer(kIniFileName);
    const TDataDiskSource& source = installer.Examine(sourceDir());
    // A source that matches no entry is not refused. It stays installable as a new disk, which has
    // no entry.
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
  // Both registries now hold number 93. The source's entry agrees with the year and the player
  // file, while the one in the INI file says 1970, so the name must come from the source.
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
  // Moving on to a directory that is no data disk must not write anything either. The INI text is
  // compared whole, so even an unchanged entry written in another form would show.
  installer.Examine(dir());
  EXPECT_EQ(IniText(), iniBefore);
}

TEST_F(InstallTest, NamesOfNewDisks) {
  // A directory and a plain file of the disk's name both block it, and the comparison ignores case
  // because names are normalized to capitals first: "U-taken" becomes "U-TAKEN".
  fs::create_directories(installDir() / "U-TAKEN.WDD");
  WriteAll(installDir() / "U-FILE.WDD", "");
  struct Case {
    const char* text;
    TDiskNameCheck check;
  };
  // NormalizeDiskName() must not shorten a name. Cut to eight characters, "U-123456X" would become
  // the valid "U-123456" and the user would get a disk under a name not asked for.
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
  // The message shows just the first eight characters of the name, so the X is gone from the text
  // although it is what makes the name wrong.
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
  // New disks are numbered from 32768 upward, apart from numbers such as 93 that come with a
  // registry entry.
  EXPECT_EQ(result.number, 32768);
  EXPECT_EQ(result.organizations, 2);

  // Player files copied with their dates; one directory per flagged record.
  const fs::path disk = installDir() / "U-MINE.WDD";
  // The year's code gives way to DAT on the way: PLAYERS.S93 becomes PLAYERS.DAT.
  for (const char* base : {"PLAYERS", "NSTAT", "PSTAT"}) {
    EXPECT_EQ(test::ReadFileBytes(disk / (std::string(base) + ".DAT")),
              test::ReadFileBytes(sourceDir() / (std::string(base) + ".S93")))
        << base;
    EXPECT_EQ(fs::last_write_time(disk / (std::string(base) + ".DAT")),
              fs::last_write_time(sourceDir() / (std::string(base) + ".S93")));
  }
  // Directories carry the number of the LRECS record. The second record has flags 0 and holds no
  // organization, but the third is still ORG00003 and does not move up; its schedule would
  // likewise be SCHEDULE.003, which the source does not have.
  EXPECT_TRUE(fs::is_directory(disk / "ORG00001"));
  EXPECT_FALSE(fs::exists(disk / "ORG00002"));
  EXPECT_TRUE(fs::is_directory(disk / "ORG00003"));
  EXPECT_EQ(test::ReadFileBytes(disk / "ORG00001" / "SCHEDULE.ORG"), test::ScheduleBytes());
  EXPECT_FALSE(fs::exists(disk / "ORG00003" / "SCHEDULE.ORG"));
  // The disk's directory is the sole entry, so no working directory of the installation is left
  // beside it.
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
  // Team ids are TRECS numbers. League n gets -1 - n (league 1 is -2), division n gets -16 - n
  // (division 1 is -17), and -1 is the organization. Teams take their ordinals from their order in
  // the LRECS record, not from their ids, so the Sox come before the Knights. One word is
  // abbreviated to its first three letters and several words to their initials: East gives EAS,
  // New York gives NY.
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
    // This takes in Central, which became a league. A new disk stores no rules for its leagues; a
    // registered one does.
    if (n.type == ntLeague) {
      EXPECT_FALSE(node->Record().RulesPresent());
    }
  }

  // A new disk keeps no won-lost records and installs no lineup.
  TTeam* knights = org->TeamById(1);
  ASSERT_NE(knights, nullptr);
  // Starting at 1 shows that WonLost() sets both values: the zeros can't be left over from the
  // declaration. The source has the Knights at 9-4.
  std::uint16_t wins = 1, losses = 1;
  knights->WonLost(wins, losses);
  EXPECT_EQ(wins, 0);
  EXPECT_EQ(losses, 0);
  // From the roster 3, 4, 8, 0, 3 the empty place and the repeated player are dropped.
  EXPECT_EQ(std::vector<std::uint16_t>(knights->Roster()->begin(), knights->Roster()->end()),
            (std::vector<std::uint16_t>{3, 4, 8}));
  TLineupList* lineups = knights->Lineups();
  // The source has three named lineups. The second "Regular" is dropped and the first one kept, as
  // slot 1 shows below: it would hold player 4 at position 7 if the later one had won.
  ASSERT_EQ(lineups->Count(), 2);
  TLineup* regular = lineups->LineupOf("Regular");
  ASSERT_NE(regular, nullptr);
  EXPECT_FALSE(regular->IsInstalled());
  // Installed slots hold player numbers instead of roster places and count from 1. Source slot 0
  // with place 2, 1, means the first roster player, 3, at position 2, and source slot 9 becomes
  // slot 10 with player 8. Place 27 names no roster player and leaves its slot empty.
  EXPECT_EQ(regular->Slot(1), (TLineupSlot{3, 2}));
  EXPECT_EQ(regular->Slot(2), (TLineupSlot{4, 3}));
  EXPECT_EQ(regular->Slot(3), (TLineupSlot{}));
  EXPECT_EQ(regular->Slot(10), (TLineupSlot{8, 1}));
  // The source name has blanks on both sides; they are removed.
  EXPECT_NE(lineups->LineupOf("Spare"), nullptr);
  EXPECT_TRUE(org->TeamById(3)->Roster()->Count() == 0);

  TOrganization* spare = InstalledOrg(32768, 3);
  ASSERT_NE(spare, nullptr);
  EXPECT_EQ(spare->CountOf(ntTeam), 1);
  // The Oaks belong to both organizations through the same TRECS record. Here they have neither
  // league nor division, so they hang directly under the organization.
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
  // The entry moves from the source's registry to the INI file unchanged, with the file's date and
  // checksum.
  EXPECT_EQ(registry.At(0).ValueText(), RegisteredEntry(93, "S93").ValueText());

  TOrganization* org = InstalledOrg(93, 1);
  ASSERT_NE(org, nullptr);
  EXPECT_EQ(org->Flags(), 0x40 | ofProtected);
  for (std::int16_t id : {-2, -3}) {
    TOrgNode* league = org->FindNode(nmLeague, id);
    ASSERT_TRUE(league->Record().RulesPresent());
    TRuleBlock rules = TRuleBlock::FromBytes(league->Record().RuleBlock());
    // Comparing whole blocks also shows that no rule besides these two differs from a default
    // block. League 1 of the source has the id -2 and is the one with the designated hitter.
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
  // The source has no SCHEDULE.003. The wins still hold the 10 of the Sox when the next call is
  // made, so the 0 after it was really set.
  EXPECT_FALSE(spare->IsProtected());
  spare->TeamById(4)->WonLost(wins, losses);
  EXPECT_EQ(wins, 0);

  // Installed now: examined again it is not installed a second time.
  TDiskInstaller again(kIniFileName);
  // A second installer has no memory of the first, so it must find out from the settings and the
  // install directory that this disk is there.
  EXPECT_EQ(again.Examine(sourceDir()).status, TSourceStatus::kInstalled);
  const TInstallResult second = again.Install("", "");
  EXPECT_FALSE(second.ok);
  EXPECT_EQ(second.error, "This data disk has already been installed !");
}

TEST_F(InstallTest, NewDiskNumbersSkipEveryKeyInUse) {
  WriteSource();
  // With 32768 and 32769 both taken, the first free number is 32770. Handing out 32769 would
  // overwrite a line the user still has, even though the registry can't read it as a disk.
  WritePrivateProfileString(ini::kDataDisks, "32768", "0,,A,U-A,0", kIniFileName);
  // A key whose value the registry cannot use still holds its number.
  WritePrivateProfileString(ini::kDataDisks, "32769", "0,,B,../B,0", kIniFileName);
  const TInstallResult result = InstallSource("U-NEW", "New");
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
  // The texts are the beginnings of the messages, which go on with advice to the user; the check
  // below compares just that many characters.
  const Case cases[] = {
      {"name in use", "U-HERE", "t", "Data Disk name \"U-HERE\" is already in use."},
      {"wrong form", "DISK", "t", "Data Disk name \"DISK\" is incorrectly specified."},
      {"comma in the title", "U-NEW", "1993, again", "The description may not hold a comma."},
  };
  const std::string iniBefore = IniText();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TInstallResult result = InstallSource(c.diskName, c.title);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error.substr(0, c.error.size()), c.error);
  }
  TDiskInstaller nothing(kIniFileName);
  // This directory has no YEAR.DAT, so Install() is left without a source and must say so before
  // it looks at the name.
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
    std::function<void(SourceLayout&)> layout;
    std::function<void(Files&)> files;
    const char* file;  // named in the message
    const char* text;  // also in the message
  };
  // A generic lambda fits both kinds of function in the table, so one object can stand for "no
  // change" in either column.
  auto none = [](auto&) {};
  // A layout change is made before the records become bytes, a files change after that, so counts
  // and references can be wrong in files of the right size. Cutting NSTAT or PSTAT by a whole
  // record leaves a size that divides evenly, and the loss shows only against the players. A byte
  // too many in TRECS is reported as cut short as well, since the size is no multiple of the
  // record.
  const Case cases[] = {
      {"missing NSTAT", none, [](Files& f) { f.erase("NSTAT.S93"); }, "NSTAT.S93", "missing"},
      {"missing PSTAT", none, [](Files& f) { f.erase("PSTAT.S93"); }, "PSTAT.S93", "missing"},
      {"short PLAYERS", none, [](Files& f) { f["PLAYERS.S93"].pop_back(); }, "PLAYERS.S93",
       "cut short"},
      {"short LRECS", none, [](Files& f) { f["LRECS.S93"].pop_back(); }, "LRECS.S93", "cut short"},
      {"short TRECS", none, [](Files& f) { f["TRECS.S93"] += "x"; }, "TRECS.S93", "cut short"},
      {"NSTAT without the last player", none,
       [](Files& f) { f["NSTAT.S93"].resize(9 * TNStatRec::kSize); }, "NSTAT.S93", "cut short"},
      {"PSTAT without the last pitcher", none,
       [](Files& f) { f["PSTAT.S93"].resize(2 * TPStatRec::kSize); }, "PSTAT.S93", "cut short"},
      {"three leagues", [](SourceLayout& s) { s.leagues[0].leagueCount = 3; }, none, "LRECS.S93",
       "exceed"},
      {"seven divisions", [](SourceLayout& s) { s.leagues[2].divisionCount = 7; }, none,
       "LRECS.S93", "exceed"},
      {"31 teams", [](SourceLayout& s) { s.leagues[0].teamCount = 31; }, none, "LRECS.S93",
       "exceed"},
      {"a team twice", [](SourceLayout& s) { s.leagues[0].teams[3].recordNumber = 2; }, none,
       "LRECS.S93", "second time"},
      {"team record 0", [](SourceLayout& s) { s.leagues[0].teams[3].recordNumber = 0; }, none,
       "TRECS.S93", "holds 4 records"},
      {"team record beyond TRECS", [](SourceLayout& s) { s.leagues[0].teams[3].recordNumber = 5; },
       none, "TRECS.S93", "holds 4 records"},
      {"team in league 3", [](SourceLayout& s) { s.leagues[0].teams[0].leagueNumber = 3; }, none,
       "LRECS.S93", "names league 3 of 2"},
      {"team in division 3", [](SourceLayout& s) { s.leagues[0].teams[0].divisionNumber = 3; },
       none, "LRECS.S93", "names division 3 of 2"},
      {"division in league 3", [](SourceLayout& s) { s.leagues[0].divisions[1].leagueNumber = 3; },
       none, "LRECS.S93", "division 2 names league 3"},
      {"roster player beyond the players", [](SourceLayout& s) { s.teams[3].roster[1] = 11; }, none,
       "TRECS.S93", "holds player 11"},
      {"unreadable schedule", none,
       [](Files& f) { f.erase("SCHEDULE.001"); }, "SCHEDULE.001", "cannot be read"},
      {"schedule cut to half", none,
       [](Files& f) { f["SCHEDULE.001"].resize(f["SCHEDULE.001"].size() / 2); }, "SCHEDULE.001",
       "do not read as a season schedule"},
      {"schedule without its last byte", none,
       [](Files& f) { f["SCHEDULE.001"].pop_back(); }, "SCHEDULE.001",
       "do not read as a season schedule"},
      {"schedule of other bytes", none, [](Files& f) { f["SCHEDULE.001"] = "schedule bytes"; },
       "SCHEDULE.001", "do not read as a season schedule"},
      {"schedule of another file type", none,
       [](Files& f) { f["SCHEDULE.001"] = f["TRECS.S93"]; }, "SCHEDULE.001",
       "do not read as a season schedule"},
      {"missing TRECS", none, [](Files& f) { f.erase("TRECS.S93"); }, "TRECS.S93",
       "is missing: LRECS.S93 needs it"},
      {"missing LRECS", none, [](Files& f) { f.erase("LRECS.S93"); }, "LRECS.S93",
       "is missing: TRECS.S93 needs it"},
      {"damaged LRECS without TRECS", none,
       [](Files& f) {
         // Two things are wrong here, and the file that is missing must be reported rather than
         // the damage in LRECS.
         f.erase("TRECS.S93");
         f["LRECS.S93"].pop_back();
       },
       "TRECS.S93", "is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // WriteSource() deletes nothing, so without this a file taken out of the map would still be
    // there from the case before. It also removes the link that the unreadable case puts in the
    // place of SCHEDULE.001, before the next case writes under that name.
    fs::remove_all(sourceDir());
    SourceLayout layout;
    c.layout(layout);
    Files files = layout.ToFiles();
    c.files(files);
    WriteSource(files);
    if (std::string(c.name) == "unreadable schedule") {
      // A regular file whose first read fails.
      std::ifstream probe("/proc/self/mem", std::ios::binary);
      char byte = 0;
      // Nothing is normally mapped at address 0, so reading the first byte fails although the file
      // opens. Where the read does succeed the file can't serve as an unreadable one, and the case
      // is passed over.
      if (probe.read(&byte, 1)) continue;
      fs::create_symlink("/proc/self/mem", sourceDir() / "SCHEDULE.001");
    }
    // Written after the damage, so the checksum is that of the PLAYERS.S93 now on file, even a
    // shortened one. The entry therefore matches, and the refusal comes from checking the contents
    // and not from a failed match.
    WriteSourceRegistry(RegisteredEntry(93, "S93"));
    const std::string iniBefore = IniText();

    TDiskInstaller installer(kIniFileName);
    ASSERT_EQ(installer.Examine(sourceDir()).status, TSourceStatus::kInstallable);
    const TInstallResult result = installer.Install("", "");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find(c.file), std::string::npos) << result.error;
    EXPECT_NE(result.error.find(c.text), std::string::npos) << result.error;
    // Even the third LRECS record or a late schedule has to be checked before anything is created:
    // a refusal leaves no directory, no entry and no listed disk.
    EXPECT_TRUE(InstallDirEntries().empty());
    EXPECT_EQ(IniText(), iniBefore);
    EXPECT_EQ(DataDisks()->Count(), 0);
  }
}

// A source of players only, without LRECS and TRECS, installs as a disk with
// its players and no organization (its SCHEDULE files are not read); its
// player files are checked as any source's.
TEST_F(InstallTest, PlayersOnlySourceInstallsWithoutOrganizations) {
  // Returns a new map on each call, so the damage of one refusal below does not reach the next.
  auto playersOnly = [] {
    Files files = SourceLayout().ToFiles();
    files.erase("LRECS.S93");
    files.erase("TRECS.S93");
    files["SCHEDULE.001"] = "not a schedule";
    return files;
  };
  WriteSource(playersOnly());
  TDiskInstaller installer(kIniFileName);
  ASSERT_TRUE(installer.Examine(sourceDir()).newDisk);
  const TInstallResult result = installer.Install("U-PLAY", "Players only");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.organizations, 0);
  EXPECT_EQ(result.note,
            "No organization was built: the source holds no league and team records (LRECS.S93 "
            "and TRECS.S93), so the data disk holds its players only. Organizations can be "
            "built in BRAVELTO.");
  std::vector<std::string> files;
  for (const auto& e : fs::directory_iterator(result.diskDir)) files.push_back(e.path().filename());
  // Directory order is unspecified, so the names are sorted before they are compared. The exact
  // list also rules out ORG directories.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"NSTAT.DAT", "PLAYERS.DAT", "PSTAT.DAT"}));
  TDataDisk* disk = DataDisks()->Search(32768);
  ASSERT_NE(disk, nullptr);
  // The disk has an organization list that is empty, not a null one. Players are numbered from 1
  // to the squad's 10.
  EXPECT_EQ(disk->Organizations()->Count(), 0);
  ASSERT_NE(disk->PlayerByNumber(10), nullptr);
  EXPECT_EQ(disk->PlayerByNumber(11), nullptr);

  struct Refusal {
    const char* name;
    std::function<void(Files&)> damage;
    const char* file;
    const char* text;
  };
  const Refusal refusals[] = {
      {"missing NSTAT", [](Files& f) { f.erase("NSTAT.S93"); }, "NSTAT.S93", "missing"},
      {"missing PSTAT", [](Files& f) { f.erase("PSTAT.S93"); }, "PSTAT.S93", "missing"},
      {"short PLAYERS", [](Files& f) { f["PLAYERS.S93"].pop_back(); }, "PLAYERS.S93",
       "cut short"},
      {"short NSTAT", [](Files& f) { f["NSTAT.S93"].resize(9 * TNStatRec::kSize); }, "NSTAT.S93",
       "cut short"},
      {"short PSTAT", [](Files& f) { f["PSTAT.S93"].pop_back(); }, "PSTAT.S93", "cut short"},
  };
  for (const Refusal& c : refusals) {
    SCOPED_TRACE(c.name);
    fs::remove_all(sourceDir());
    Files source = playersOnly();
    c.damage(source);
    WriteSource(source);
    TDiskInstaller refused(kIniFileName);
    // Examine() still takes the damaged directory for a data disk; the damage is found by
    // Install().
    ASSERT_TRUE(refused.Examine(sourceDir()).IsDataDisk());
    const TInstallResult r = refused.Install("U-BAD", "t");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.file), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.text), std::string::npos) << r.error;
    // Just this name is checked, because U-PLAY from the first half is still in the install
    // directory.
    EXPECT_FALSE(fs::exists(installDir() / "U-BAD.WDD"));
  }
}

// League records that hold no organization install no organization either,
// and the user is told so.
TEST_F(InstallTest, LeagueRecordsWithoutOrganizationsAreNoted) {
  SourceLayout layout;
  // Both record files are present and well formed here, but with flags of 0 none of the records
  // counts as an organization. The note therefore differs from that of a source without the files.
  for (TLrecsRecord& rec : layout.leagues) rec.flags = 0;
  WriteSource(layout);
  const TInstallResult result = InstallSource("U-NONE", "None");
  ASSERT_TRUE(result.ok) << result.error;
  EXPECT_EQ(result.organizations, 0);
  EXPECT_EQ(result.note,
            "No organization was built: no record of LRECS.S93 holds an organization. "
            "Organizations can be built in BRAVELTO.");
}

// The record layout read back from the bytes the test writes.
TEST(InstallRecordsTest, LengthBytesBeyondTheirFieldAreCut) {
  TTrecsRecord team = Team("City", "Nick", {7});
  std::string bytes = TrecsBytes(team);
  bytes[0] = static_cast<char>(200);  // city length beyond its 15 characters
  const TTrecsRecord read =
      TTrecsRecord::FromBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()));
  // The length of 200 is cut to the field's 15, so the text takes in the 11 zero bytes that pad
  // "City". The nickname is still read correctly because its place depends on the width of the
  // field and not on the length byte.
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
    for (const auto& [name, bytes] : SourceLayout().ToFiles()) {
      const bool coded = name.ends_with(".S93");
      // Dropping three characters keeps the dot: PLAYERS.S93 becomes PLAYERS.S75. Files without
      // the code, such as SCHEDULE.001, keep their names.
      files[coded ? name.substr(0, name.size() - 3) + code : name] = bytes;
    }
    // This has to follow the loop, which copies the 1993 of the fixture into the map.
    files["YEAR.DAT"] = std::to_string(c.year) + "\r\n";
    // Gives the third record a schedule, which is what makes its organization protected.
    files["SCHEDULE.003"] = files["SCHEDULE.001"];
    WriteSource(files);
    // The two years give the numbers 75 and 76 and the names S75 and S76, so the second disk is
    // installed beside the first without a clash.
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
      // 1975 and 1976 lie on either side of the limit: league 1 (-2) gets 0 and then 1, while
      // league 2 (-3) stays at 0 in both years.
      EXPECT_EQ(rules.DesignatedHitter(), id == -2 ? c.wantDesignatedHitter : 0) << id;
    }
    TOrganization* spare = InstalledOrg(number, 3);
    ASSERT_NE(spare, nullptr);
    EXPECT_TRUE(spare->IsProtected());
    EXPECT_EQ(spare->Flags(), ofProtected);  // LRECS flag 1 cleared
    // The source has the Oaks at 1-1 in this organization. Zeros in place of the 9s show that the
    // record was dropped even though the organization is protected.
    std::uint16_t wins = 9, losses = 9;
    spare->TeamById(4)->WonLost(wins, losses);
    EXPECT_EQ(wins, 0);
    EXPECT_EQ(losses, 0);
  }
}

}  // namespace
}  // namespace kt
