/*
 * Checks the registry of installed disks, which is kept as one comma-separated text per disk in a
 * profile section, with the disk number as the key. Tests write raw section lines or whole
 * entries, then read them back through a registry sorted by number or by name, or through the
 * cached lookup by path. Season codes, the season year file and the file checksum are covered as
 * well. The cached lookup keeps its entries between calls, so the fixture frees them after each
 * test.
 */
#include "data/disk_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/message_box.h"
#include "platform/profile.h"
#include "tests/support/temp_dir.h"

namespace kt {
namespace {

constexpr char kIni[] = "KT_BB.INI";

void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A failed ASSERT in a helper only leaves the helper; the calling test is marked failed but runs
// on.
void PutEntry(const char* key, const char* value) {
  ASSERT_TRUE(WritePrivateProfileString("Data Disks", key, value, kIni));
}

TEST(DiskEntryTest, ValuesReadAndWriteBack) {
  struct Case {
    const char* name;
    const char* value;
    const char* written;  // nullptr: the value itself
  };
  // The fields are second number, date as month/day/year, title, directory name and count, then up
  // to three groups of FT, file name, date and checksum. Unreadable fields fall back to defaults:
  // in "x,13/1/94,T,S94,70000" the x gives 0, month 13 gives no date, and 70000 does not fit 16
  // bits and gives 0. Directory names are cut to 8 characters and file names to 12.
  const Case cases[] = {
      {"user-named disk", "0,,(None),S87,0", nullptr},
      {"two files, one without checksum",
       "1994,3/15/1995,1994 Season,S94,0,FT,PLAYERS.S94,3/15/1995,1684234756,FT,PSTAT.S94,3/15/1995,No",
       nullptr},
      {"checksum 0 is no checksum", "1994,,T,S94,2,FT,NSTAT.S94,,0", "1994,,T,S94,2,FT,NSTAT.S94,,No"},
      {"group without date or checksum", "1994,,T,S94,0,FT,PLAYERS.S94",
       "1994,,T,S94,0,FT,PLAYERS.S94,,No"},
      {"missing fields take defaults", "", "0,,(None),(None),0"},
      {"bad number and date", "x,13/1/94,T,S94,70000", "0,,T,S94,0"},
      {"fourth group ignored", "1,,T,D,0,FT,A,,1,FT,B,,2,FT,C,,3,FT,D,,4",
       "1,,T,D,0,FT,A,,1,FT,B,,2,FT,C,,3"},
      {"long fields are cut", "1,,T,ABCDEFGHIJ,0,FT,ABCDEFGHIJKLMNOP,,5", "1,,T,ABCDEFGH,0,FT,ABCDEFGHIJKL,,5"},
  };
  for (const Case& c : cases) {
    // The number 9 appears in none of the texts, because it belongs to the key and not to the
    // value.
    TDiskEntry e(9);
    e.ReadValue(c.value);
    EXPECT_EQ(e.ValueText(), c.written ? c.written : c.value) << c.name;
  }

  TDiskEntry e(9);
  e.ReadValue("1994,3/15/1995,1994 Season,S94,7,FT,PLAYERS.S94,3/15/1995,-5,FT,PSTAT.S94,,No");
  EXPECT_EQ(e.secondNumber, 1994);
  EXPECT_TRUE(e.hasDate);
  // TDate takes the day first, while the text has the month first.
  EXPECT_EQ(e.date, (TDate{15, 3, 1995}));
  EXPECT_EQ(e.title, "1994 Season");
  EXPECT_EQ(e.dirName, "S94");
  EXPECT_EQ(e.count, 7);
  ASSERT_EQ(e.fileCount, 2);
  EXPECT_EQ(e.files[0].fileName, "PLAYERS.S94");
  EXPECT_TRUE(e.files[0].hasChecksum);
  // Checksums are signed, so a negative one is valid and differs from "No", which means that there
  // is none.
  EXPECT_EQ(e.files[0].checksum, -5);
  EXPECT_FALSE(e.files[1].hasDate);
  EXPECT_FALSE(e.files[1].hasChecksum);
}

TEST(DiskEntryTest, NewEntryIsNamedByItsNumber) {
  TDiskEntry e(32768);
  EXPECT_EQ(e.dirName, "32768");
  // A new entry has an empty title. The "(None)" default appears only when a value without that
  // field is read.
  EXPECT_EQ(e.ValueText(), "0,,,32768,0");
}

// Uncut, the text would be 263 characters: 62 for the leading fields, with title 55, name "1" and
// count "0", plus three groups of 67 each.
TEST(DiskEntryTest, ValueIsCutAt255Characters) {
  TDiskEntry e(1);
  e.title = std::string(55, 'T');
  e.fileCount = 3;
  for (auto& f : e.files) {
    f.fileName = std::string(40, 'F');  // held longer than it reads back
    f.hasDate = true;
    f.date = TDate{28, 12, 1999};
    f.hasChecksum = true;
    // Written as a subtraction because 2147483648 does not fit an int before the minus sign is
    // applied.
    f.checksum = -2147483647 - 1;
  }
  std::string value = e.ValueText();
  EXPECT_EQ(value.size(), 255u);
  EXPECT_EQ(value.rfind("0,,TTT", 0), 0u);
}

class DiskRegistryTest : public test::TempDirTest {
 protected:
  void TearDown() override {
    // Without this the cached entries would still answer lookups in the next test, whose profile
    // is different.
    FreeInstalledDisks();
    TempDirTest::TearDown();
  }
};

TEST_F(DiskRegistryTest, ReadsTheSectionSortedByNumberOrName) {
  // The largest number is written first, so the order expected below can only come from sorting.
  PutEntry("40000", "0,,User,U-B,0");
  PutEntry("5", "1987,,1987,S87,0");
  PutEntry("12", "1990,,Other 87,s87,0");  // same directory name as 5
  PutEntry("abc", "1,,X,X1,0");              // not a number
  PutEntry("0", "1,,X,X2,0");                // out of range
  PutEntry("70000", "1,,X,X3,0");            // out of range
  PutEntry("7", "");                         // empty value

  TDiskRegistry byNumber(kIni, false);
  ASSERT_EQ(byNumber.Count(), 3);
  EXPECT_EQ(byNumber.At(0).number, 5);
  EXPECT_EQ(byNumber.At(1).number, 12);
  EXPECT_EQ(byNumber.At(2).number, 40000);
  EXPECT_EQ(byNumber.FindNumber(12)->title, "Other 87");

  // Sorting by name also makes the directory name the unique key, compared without regard to case.
  // Entries 5 and 12 both name S87, so one of them is dropped; sorted by number, both stay.
  TDiskRegistry byName(kIni, true);
  ASSERT_EQ(byName.Count(), 2);  // the first S87 in section order wins
  EXPECT_EQ(byName.FindName("s87")->number, 5);
  EXPECT_EQ(byName.FindName("U-b")->number, 40000);
  EXPECT_EQ(byName.FindName("S88"), nullptr);
  // Bad keys and empty values are skipped silently, unlike refused directory names, which show a
  // message.
  EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(DiskRegistryTest, EmptySectionGivesAnEmptyRegistry) {
  TDiskRegistry r(kIni, false);
  EXPECT_EQ(r.Count(), 0);
}

TEST_F(DiskRegistryTest, DirectoryNamesThatAreNoPlainNamesAreRefused) {
  PutEntry("1", "1987,,Evil,..,0");
  PutEntry("2", "1987,,Evil,a/b,0");
  PutEntry("3", "1987,,Evil,..\\x,0");
  PutEntry("4", "1987,,Good,S87,0");
  TDiskRegistry r(kIni, false);
  ASSERT_EQ(r.Count(), 1);
  EXPECT_EQ(r.At(0).number, 4);
  // The refused numbers are kept for the caller, and a single message covers all three.
  EXPECT_EQ(r.Refused(), (std::vector<std::uint16_t>{1, 2, 3}));
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_EQ(ShownMessages()[0].caption, "ERROR!");

  // Writing applies the same rule as reading. The fallback text "missing" shows that no key was
  // stored.
  TDiskEntry bad(9);
  bad.dirName = "../up";
  EXPECT_FALSE(WriteDiskEntry(kIni, bad));
  EXPECT_EQ(GetPrivateProfileString("Data Disks", "9", "missing", 255, kIni), "missing");
}

TEST_F(DiskRegistryTest, WrittenEntryReadsBackEqual) {
  TDiskEntry e(33);
  e.secondNumber = 1993;
  e.hasDate = true;
  e.date = TDate{2, 4, 1994};
  e.title = "1993 Season";
  e.dirName = "S93";
  e.count = 4;
  e.fileCount = 1;
  e.files[0] = {"PLAYERS.S93", true, TDate{1, 4, 1994}, true, 1684234756};
  ASSERT_TRUE(WriteDiskEntry(kIni, e));
  e.title = "Replaced";
  ASSERT_TRUE(WriteDiskEntry(kIni, e));  // same number: replaced
  // The number is the key, so the second write replaces the first and one key remains.
  EXPECT_EQ(ProfileKeyNames("Data Disks", kIni).size(), 1u);

  TDiskRegistry r(kIni, false);
  ASSERT_EQ(r.Count(), 1);
  const TDiskEntry& back = r.At(0);
  EXPECT_EQ(back.ValueText(), e.ValueText());
  EXPECT_EQ(back.files[0], e.files[0]);
  EXPECT_EQ(back.title, "Replaced");
}

TEST_F(DiskRegistryTest, FindInstalledDiskNeedsEntryExtensionAndPlayers) {
  namespace fs = std::filesystem;
  fs::path disk = dir() / "S87.WDD";
  fs::create_directories(disk);
  PutEntry("5", "1987,,1987,S87,0");
  const std::string path = disk.string();
  EXPECT_EQ(FindInstalledDisk(kIni, path), nullptr);  // no PLAYERS.DAT yet
  WriteText(disk / "players.dat", "");
  // The earlier null was not remembered: once the player file exists, the same call succeeds. Its
  // lower-case name is accepted.
  const TDiskEntry* found = FindInstalledDisk(kIni, path);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->number, 5);
  // Spellings that differ in case or in a trailing slash lead to the same cached entry. The
  // pointer belongs to the cache, so it is not used after FreeInstalledDisks.
  EXPECT_EQ(FindInstalledDisk(kIni, path + "/"), found);
  EXPECT_EQ(FindInstalledDisk(kIni, (dir() / "s87.wdd").string()), found);
  EXPECT_EQ(FindInstalledDisk(kIni, (dir() / "S87.DAT").string()), nullptr);
  fs::create_directories(dir() / "S88.WDD");
  WriteText(dir() / "S88.WDD" / "PLAYERS.DAT", "");
  EXPECT_EQ(FindInstalledDisk(kIni, (dir() / "S88.WDD").string()), nullptr);  // no entry

  // The cache is a snapshot until it is freed.
  PutEntry("6", "1988,,1988,S88,0");
  EXPECT_EQ(FindInstalledDisk(kIni, (dir() / "S88.WDD").string()), nullptr);
  FreeInstalledDisks();
  ASSERT_NE(FindInstalledDisk(kIni, (dir() / "S88.WDD").string()), nullptr);
}

// The code is a letter for the century followed by the last two digits of the year. Century 1 is
// A, 19 is S, 20 is T and 26 is Z. A century outside 1 to 26 falls back to S, so 87 gives "S87"
// and 2700 gives "S00". The year text is padded with blanks to four characters.
TEST(SeasonCodeTest, CodesAndYearTexts) {
  struct Case {
    std::uint16_t year;
    const char* code;
    const char* text;
  };
  const Case cases[] = {
      {1987, "S87", "1987"}, {1900, "S00", "1900"}, {2001, "T01", "2001"},
      {87, "S87", "  87"},   {2699, "Z99", "2699"}, {2700, "S00", "2700"},
      {100, "A00", " 100"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SeasonCode(c.year), c.code) << c.year;
    EXPECT_EQ(SeasonYearText(c.year), c.text) << c.year;
  }
}

TEST_F(DiskRegistryTest, ReadSeasonYear) {
  TSeasonYear s;
  EXPECT_FALSE(ReadSeasonYear(dir(), s));  // no YEAR.DAT
  WriteText(dir() / "YEAR.DAT", "1994\r\n");
  // The year must also be backed by a player file whose extension is the season code, here S94.
  // The result is false without it, although the year has already been filled in.
  EXPECT_FALSE(ReadSeasonYear(dir(), s));  // no PLAYERS.S94
  EXPECT_EQ(s.year, 1994);                 // set once YEAR.DAT was read
  WriteText(dir() / "players.s94", "");
  ASSERT_TRUE(ReadSeasonYear(dir(), s));
  EXPECT_EQ(s.yearText, "1994");
  EXPECT_EQ(s.code, "S94");

  // A fresh object is used so that a year left over from the reads above cannot hide the result.
  TSeasonYear t;
  WriteText(dir() / "YEAR.DAT", "nineteen\n");
  EXPECT_FALSE(ReadSeasonYear(dir(), t));
  EXPECT_EQ(t.year, 0);
}

TEST_F(DiskRegistryTest, FileChecksum) {
  TDate date;
  std::int32_t sum = -1;
  EXPECT_FALSE(FileChecksum(dir() / "none", date, sum));

  WriteText(dir() / "abcde", "abcde");
  ASSERT_TRUE(FileChecksum(dir() / "abcde", date, sum));
  // The sum is the exclusive or of 32-bit words, low byte first, with the last one padded with
  // zeros. "abcd" is 0x64636261 and "e" is 0x65, which gives 0x64636204, or 1684234756.
  EXPECT_EQ(sum, 1684234756);
  EXPECT_GE(date.year, 2000);

  WriteText(dir() / "empty", "");
  ASSERT_TRUE(FileChecksum(dir() / "empty", date, sum));
  EXPECT_EQ(sum, 0);

  // 8097 bytes: a whole first piece and one byte; 2025 words.
  std::string big(8097, '\0');
  big[0] = 1;
  big[8092] = 2;     // word 2023, first byte
  big[8096] = 0x40;  // word 2024, padded
  WriteText(dir() / "big", big);
  ASSERT_TRUE(FileChecksum(dir() / "big", date, sum));
  // Each marked word sets a different bit, so a wrong sum shows which part was lost. All three
  // give 0x43; without the final byte it would be 3.
  EXPECT_EQ(sum, 1 ^ 2 ^ 0x40);
}

}  // namespace
}  // namespace kt
