/*
 * Checks file access by DOS-style names on a file system that tells upper from lower case:
 * wildcard matching, the test for plain names, lookup and listing without regard to case, and
 * replacing a file in one step. Lookups return the spelling found on disk, not the one asked for.
 * The tests that touch the disk share a fixture that gives each a working folder of its own, so a
 * listing shows only what the test put there.
 */
#include "platform/files.h"

#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_dir.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

// Creates the file or empties an existing one; the folder must exist already, as a failed open
// goes unnoticed here. The temporary stream closes at the end of the statement, so the text is on
// disk on return.
void Touch(const fs::path& path, const std::string& text = "") {
  std::ofstream(path, std::ios::binary) << text;
}

// The order of a directory iterator is unspecified, so compare the result directly only where a
// single entry is expected.
std::vector<fs::path> Entries(const fs::path& dir) {
  return {fs::directory_iterator(dir), fs::directory_iterator()};
}

struct WildcardCase {
  const char* pattern;
  const char* name;
  bool matches;
};

TEST(WildcardTest, MatchesDosStyleWithoutRegardToCase) {
  const WildcardCase cases[] = {
      {"*.WDD", "S87.WDD", true},
      {"*.WDD", "s87.wdd", true},
      {"*.WDD", "S87.WDDX", false},
      {"*.WDD", "S87", false},
      {"ORG*", "ORG00001", true},
      {"ORG*", "org00001", true},
      {"ORG*", "ORG", true},
      {"ORG*", "XORG1", false},
      {"PLYROFF.*", "PlyrOff.DAT", true},
      {"PLYROFF.*", "PLYROFF.I01", true},
      {"PLYROFF.*", "PLYROFF", true},
      {"PLYROFF.*", "PLYROFFX.DAT", false},
      {"*.*", "README", true},
      {"*.*", "A.B", true},
      {"*", "A.B", true},
      {"*.", "README", true},
      {"*.", "A.B", false},
      {"MGR*.DCT", "MGR00017.DCT", true},
      {"MGR*.DCT", "MGR.DCT", true},
      {"MGR*.DCT", "MGR1.DCTX", false},
      {"GM*.BXS", "GM001.bxs", true},
      {"T?????G?.???", "T00012G2.045", true},
      {"T?????G?.???", "T0012G2.045", false},
      {"T?????G?.???", "T00012G2.04", false},
      {"a*b*c", "aXbYbZc", true},
      {"a*b*c", "aXbYcZ", false},
      {"?", "", false},
      {"", "", true},
  };
  for (const WildcardCase& c : cases) {
    EXPECT_EQ(MatchWildcard(c.pattern, c.name), c.matches)
        << "pattern " << c.pattern << " name " << c.name;
  }
}

TEST(PlainNameTest, RefusesPathsAndSpecialNames) {
  // Only the exact names "." and ".." are special, so "..hidden" passes. A backslash counts as a
  // separator like the slash. The last name needs its explicit length, or it would end at the zero
  // byte and be a plain "a".
  const std::pair<std::string, bool> cases[] = {
      {"S87", true},
      {"ORG00001", true},
      {"..hidden", true},
      {"", false},
      {".", false},
      {"..", false},
      {"a/b", false},
      {"..\\up", false},
      {"/abs", false},
      {std::string("a\0b", 3), false},
  };
  for (const auto& [name, plain] : cases) EXPECT_EQ(IsPlainName(name), plain) << name;
}

class FilesTest : public test::TempDirTest {
 protected:
  // The base class sets up first, since the working folder lies inside its temporary folder.
  void SetUp() override {
    TempDirTest::SetUp();
    fs::create_directories(work());
  }
  fs::path work() const { return TempDirTest::dir() / "work"; }
};

TEST_F(FilesTest, FindsNamesWithoutRegardToCase) {
  Touch(work() / "PlyrOff.DAT");
  fs::create_directories(work() / "S87.WDD" / "ORG00001");
  Touch(work() / "S87.WDD" / "ORG00001" / "ORG.DAT");

  EXPECT_EQ(FindFileNoCase(work(), "PLYROFF.dat"), work() / "PlyrOff.DAT");
  EXPECT_EQ(FindFileNoCase(work(), "s87.wdd"), work() / "S87.WDD");
  EXPECT_FALSE(FindFileNoCase(work(), "missing.dat"));
  // A name with a path separator is not found, so a lookup cannot leave the given folder.
  EXPECT_FALSE(FindFileNoCase(work(), "../x"));

  // Every component of the path is matched, not just the last: s87.wdd, org00001 and org.dat each
  // take their spelling from disk.
  EXPECT_EQ(ResolvePathNoCase(work() / "s87.wdd" / "org00001" / "org.dat"),
            work() / "S87.WDD" / "ORG00001" / "ORG.DAT");
  // What does not exist keeps the caller's spelling, for creating it.
  EXPECT_EQ(ResolvePathNoCase(work() / "s87.wdd" / "NEW" / "File.Dat"),
            work() / "S87.WDD" / "NEW" / "File.Dat");
}

TEST_F(FilesTest, ExactSpellingWinsOverOtherCases) {
  // Needs a case-sensitive file system; elsewhere both calls would write one file.
  Touch(work() / "abc.dat", "lower");
  Touch(work() / "ABC.DAT", "upper");
  EXPECT_EQ(FindFileNoCase(work(), "ABC.DAT"), work() / "ABC.DAT");
  EXPECT_EQ(FindFileNoCase(work(), "abc.dat"), work() / "abc.dat");
  // No exact match exists, so the choice falls by byte order, where 'A' (0x41) comes before 'a'
  // (0x61).
  EXPECT_EQ(FindFileNoCase(work(), "Abc.Dat"), work() / "ABC.DAT");  // first in name order
}

TEST_F(FilesTest, ListsMatchingEntriesSorted) {
  fs::create_directories(work() / "s87.WDD");
  fs::create_directories(work() / "A90.WDD");
  Touch(work() / "X.WDD");
  Touch(work() / "KT_BB.INI");
  // The sort ignores case: by byte value "X.WDD" would come before "s87.WDD".
  EXPECT_EQ(ListMatching(work(), "*.wdd"),
            (std::vector<std::string>{"A90.WDD", "s87.WDD", "X.WDD"}));
  EXPECT_EQ(ListMatching(work(), "*.WDD", EntryKind::directory),
            (std::vector<std::string>{"A90.WDD", "s87.WDD"}));
  EXPECT_EQ(ListMatching(work(), "*.WDD", EntryKind::file), (std::vector<std::string>{"X.WDD"}));
  // A missing folder gives an empty list rather than an exception.
  EXPECT_TRUE(ListMatching(work() / "missing", "*.*").empty());
}

TEST_F(FilesTest, ReplaceWritesNewFileAndKeepsMode) {
  fs::path target = work() / "ORG.DAT";
  // The result is an error that tests true on failure, so ASSERT_FALSE means the replacement
  // worked.
  ASSERT_FALSE(ReplaceFileAtomically(target, "first"));
  EXPECT_EQ(test::ReadFileBytes(target), "first");

  // The replacement is a new file renamed over the old one, so the mode has to be carried over
  // explicitly; 0640 would otherwise be lost.
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  ASSERT_FALSE(ReplaceFileAtomically(target, std::string("sec\0ond", 7)));
  EXPECT_EQ(test::ReadFileBytes(target), std::string("sec\0ond", 7));
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // The target as sole entry shows that no temporary file stayed behind.
  std::vector<fs::path> entries = Entries(work());
  EXPECT_EQ(entries, std::vector<fs::path>{target});
}

TEST_F(FilesTest, FailedReplaceLeavesNoTemporaryFile) {
  fs::create_directories(work() / "ORG.DAT" / "inside");  // rename over a directory fails
  EXPECT_TRUE(ReplaceFileAtomically(work() / "ORG.DAT", "data"));
  EXPECT_TRUE(fs::is_directory(work() / "ORG.DAT" / "inside"));
  std::vector<fs::path> entries = Entries(work());
  EXPECT_EQ(entries, std::vector<fs::path>{work() / "ORG.DAT"});

  // A missing parent folder is an error and is not created on the way.
  EXPECT_TRUE(ReplaceFileAtomically(work() / "missing" / "ORG.DAT", "data"));
  EXPECT_FALSE(fs::exists(work() / "missing"));
}

}  // namespace
}  // namespace kt
