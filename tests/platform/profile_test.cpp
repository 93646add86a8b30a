/*
 * Checks reading and writing of Windows-style settings files, both by the values returned and by
 * the exact bytes left on disk. Most tests put a known text in ini(), call Get or Write with the
 * bare name TEST.INI, which is looked up in winDir(), and compare. Tests of what is kept between
 * reads depend on real file times, hence their sleeps. Others fork children to try writers running
 * at once or stopped midway. The last test checks how the settings directory follows the
 * environment.
 */
#include "platform/profile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/raw_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/stopped_child.h"
#include "tests/support/temp_dir.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

// Refills the file in place, with no lock and no temporary file, so it can stand in for another
// program's write. The stream closes at the end of the statement, so the next read finds the
// bytes.
void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class ProfileTest : public test::TempDirTest {
 protected:
  fs::path ini() const { return winDir() / "TEST.INI"; }
  std::string Get(const char* section, const char* key, const char* def = "dflt",
                  std::size_t max = 255) {
    return GetPrivateProfileString(section, key, def, max, "TEST.INI");
  }
  bool Write(const char* section, const char* key, const char* value) {
    return WritePrivateProfileString(section, key, value, "TEST.INI");
  }
};

constexpr char kFixture[] =
    "; settings\n"
    "stray=before any section\n"
    "[Common]\n"
    "Plain=value\n"
    "  Padded  =   spaced out   \n"
    "Double=\"  quoted \"\n"
    "Single='single'\n"
    "Mixed=\"not matched'\n"
    "Lone=\"\n"
    "Empty=\n"
    ";Commented=hidden\n"
    "NoEquals\n"
    "\n"
    "[Other]\n"
    "Plain=other\n";

struct ReadCase {
  const char* name;
  const char* section;
  const char* key;
  std::string expected;
};

// Quotes go only when the same mark opens and closes the value, so Mixed comes back whole. Outer
// blanks are dropped first, and the two inside the quotes of Double stay.
TEST_F(ProfileTest, ReadsValuesAsWindowsDoes) {
  WriteFile(ini(), kFixture);
  const ReadCase cases[] = {
      {"plain", "Common", "Plain", "value"},
      {"section and key case", "COMMON", "plain", "value"},
      {"blanks around key and value", "Common", "Padded", "spaced out"},
      {"double quotes removed, inner blanks kept", "Common", "Double", "  quoted "},
      {"single quotes removed", "Common", "Single", "single"},
      {"unmatched quotes kept", "Common", "Mixed", "\"not matched'"},
      {"lone quote kept", "Common", "Lone", "\""},
      {"empty value is not the default", "Common", "Empty", ""},
      {"comment is no key", "Common", ";Commented", "dflt"},
      {"line without = is no key", "Common", "NoEquals", "dflt"},
      {"key before any section is in none", "Common", "stray", "dflt"},
      {"same key in another section", "Other", "Plain", "other"},
      {"missing key", "Common", "Nothing", "dflt"},
      {"missing section", "Nowhere", "Plain", "dflt"},
      {"section name blanks", "  Other ", "Plain", "other"},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(Get(c.section, c.key), c.expected) << c.name;
  }
}

// The default has rules of its own: trailing blanks go but leading ones stay, null counts as
// empty, and the limit applies, so "long default" cut to 4 gives "long".
TEST_F(ProfileTest, MissingFileGivesDefaultTrimmedOfTrailingBlanks) {
  EXPECT_EQ(Get("Common", "Plain", "  fallback  "), "  fallback");
  EXPECT_EQ(Get("Common", "Plain", nullptr), "");
  EXPECT_EQ(Get("Common", "Plain", "long default", 4), "long");
  EXPECT_TRUE(ProfileKeyNames("Common", "TEST.INI").empty());
  EXPECT_EQ(GetPrivateProfileInt("Common", "Plain", 77, "TEST.INI"), 77);
}

TEST_F(ProfileTest, ValuesAreCutToTheLimit) {
  WriteFile(ini(), "[S]\nLong=" + std::string(300, 'x') + "\nQuoted=\"abcdef\"\n");
  EXPECT_EQ(Get("S", "Long", "", 1000), std::string(255, 'x'));
  EXPECT_EQ(Get("S", "Long", "", 10), std::string(10, 'x'));
  // Quotes are removed before the cut; cutting first would give a quote and two letters.
  EXPECT_EQ(Get("S", "Quoted", "", 3), "abc");
}

TEST_F(ProfileTest, FileNameFoundWithoutRegardToCase) {
  WriteFile(winDir() / "test.ini", "[S]\nK=lower\n");
  EXPECT_EQ(Get("S", "K"), "lower");
  // The write must go to the spelling already there. Creating TEST.INI beside it would leave two
  // files answering to one name.
  ASSERT_TRUE(Write("S", "K", "changed"));
  EXPECT_EQ(test::ReadFileBytes(winDir() / "test.ini"), "[S]\nK=changed\n");
  EXPECT_FALSE(fs::exists(ini()));
}

// A path with a folder bypasses the settings directory, yet its last part is still matched without
// regard to case.
TEST_F(ProfileTest, FullPathIsUsedAsGiven) {
  fs::path other = dir() / "park" / "STADIUM.INI";
  fs::create_directories(other.parent_path());
  WriteFile(dir() / "park" / "stadium.ini", "[FIELD]\nGCI=Night\n");
  EXPECT_EQ(GetPrivateProfileString("FIELD", "GCI", "", 15, other.string()), "Night");
  ASSERT_TRUE(WritePrivateProfileString("FIELD", "Field", "PARK1", other.string()));
  EXPECT_EQ(test::ReadFileBytes(dir() / "park" / "stadium.ini"), "[FIELD]\nGCI=Night\nField=PARK1\n");
}

// Start of the shared mapping used by one case below. It is a global because the change steps are
// plain function pointers, whose lambdas cannot capture it. It is valid only until that case's
// munmap.
char* g_mapped = nullptr;

// Each change keeps the size, and where it can the modification time, of
// the file read before, so only a full stamp check sees it.
struct ChangeCase {
  const char* name;
  bool settled;  // read first when its last change is seconds old
  void (*change)(const fs::path& ini);
  std::string expected;
};

// Two reads get the old value, the change is made, and two more must get the new one. "one" and
// "two" are equally long, so a rewritten file stays at 10 bytes.
TEST_F(ProfileTest, ReadAfterAChangeSeesTheChange) {
  const ChangeCase cases[] = {
      {"replaced by a rename, times as before", true,
       [](const fs::path& ini) {
         fs::path other = ini.parent_path() / "other";
         WriteFile(other, "[S]\nK=two\n");
         struct stat st {};
         ::stat(ini.c_str(), &st);
         // The first entry leaves the access time alone, the second carries over the old
         // modification time. Size and time now match, so the file's identity and its change time
         // have to tell the two apart.
         timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
         ::utimensat(AT_FDCWD, other.c_str(), times, 0);
         fs::rename(other, ini);
       },
       "two"},
      {"rewritten in place, modification time put back", true,
       [](const fs::path& ini) {
         struct stat st {};
         ::stat(ini.c_str(), &st);
         WriteFile(ini, "[S]\nK=two\n");
         // Here the inode is the same as well. Only its change time gives the rewrite away, since
         // utimensat cannot put that back.
         timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
         ::utimensat(AT_FDCWD, ini.c_str(), times, 0);
       },
       "two"},
      {"rewritten in place within the tick of its read", false,
       [](const fs::path&) {
         // The mapped page is already written, so this write stamps nothing.
         std::memcpy(g_mapped + 6, "two", 3);
       },
       "two"},
      {"removed", true, [](const fs::path& ini) { fs::remove(ini); }, "dflt"},
      {"written by us", true,
       [](const fs::path& ini) {
         WritePrivateProfileString("S", "K", "two", ini.filename().string());
       },
       "two"},
  };
  auto path = [&](std::size_t i) { return winDir() / ("CASE" + std::to_string(i) + ".INI"); };
  auto get = [&](std::size_t i) {
    return GetPrivateProfileString("S", "K", "dflt", 255, path(i).filename().string());
  };
  // The files are written together so that one sleep ages them for the settled cases.
  for (std::size_t i = 0; i < std::size(cases); ++i) WriteFile(path(i), "[S]\nK=one\n");
  // What changed less than two seconds before a read is read again anyway.
  ::usleep(2'100'000);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const ChangeCase& c = cases[i];
    void* map = MAP_FAILED;
    if (!c.settled) {
      // Changed through a shared mapping, whose first write stamps the file
      // and later ones do not, as within one tick of the file's clock.
      int fd = ::open(path(i).c_str(), O_RDWR);
      ASSERT_GE(fd, 0);
      // The value starts at offset 6, after the four bytes of the header line and "K=". The
      // mapping stays valid once the descriptor is closed.
      map = ::mmap(nullptr, 11, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
      ::close(fd);
      ASSERT_NE(map, MAP_FAILED);
      g_mapped = static_cast<char*>(map);
      // Stores the letter already there: the text stays the same, but the file gets a fresh time.
      // The reads below thus meet a file changed under two seconds ago, whose stamp cannot vouch
      // for later reads.
      g_mapped[6] = 'o';
    }
    ASSERT_EQ(get(i), "one") << c.name;
    EXPECT_EQ(get(i), "one") << c.name;  // answered from what was parsed
    c.change(path(i));
    EXPECT_EQ(get(i), c.expected) << c.name;
    EXPECT_EQ(get(i), c.expected) << c.name;
    if (map != MAP_FAILED) ::munmap(map, 11);
  }
}

TEST_F(ProfileTest, NameOfAnotherSpellingFollowsTheFolder) {
  WriteFile(winDir() / "test.ini", "[S]\nK=lower\n");
  ::usleep(2'100'000);  // the folder's listing is kept from now on
  EXPECT_EQ(Get("S", "K"), "lower");
  EXPECT_EQ(Get("S", "K"), "lower");
  // Another spelling that sorts first comes in: the folder changed.
  WriteFile(winDir() / "Test.ini", "[S]\nK=mixed\n");
  // Neither name is exactly TEST.INI, so the first in sort order answers: 'T' (0x54) comes before
  // 't' (0x74). A stale listing would still lead to test.ini.
  EXPECT_EQ(Get("S", "K"), "mixed");
  fs::remove(winDir() / "Test.ini");
  fs::remove(winDir() / "test.ini");
  EXPECT_EQ(Get("S", "K"), "dflt");
  WriteFile(ini(), "[S]\nK=exact\n");
  EXPECT_EQ(Get("S", "K"), "exact");
}

struct IntCase {
  const char* name;
  const char* stored;  // nullptr: key missing
  std::uint16_t expected;
};

// Results have 16 bits: -5 becomes 65536 - 5 = 65531, and 70000 - 65536 = 4464. Text without a
// leading number is 0, while an empty value gives the default as a missing key does.
TEST_F(ProfileTest, ReadsIntegers) {
  const IntCase cases[] = {
      {"plain", "42", 42},
      {"blanks", "   17  ", 17},
      {"trailing text ignored", "12abc", 12},
      {"not a number", "abc", 0},
      {"quoted", "\"7\"", 7},
      {"negative wraps to 16 bits", "-5", 65531},
      {"above 16 bits wraps", "70000", 4464},
      {"empty value gives default", "", 99},
      {"missing key gives default", nullptr, 99},
  };
  for (const IntCase& c : cases) {
    std::string text = "[S]\n";
    if (c.stored) text += std::string("N=") + c.stored + "\n";
    WriteFile(ini(), text);
    EXPECT_EQ(GetPrivateProfileInt("S", "N", 99, "TEST.INI"), c.expected) << c.name;
  }
}

TEST_F(ProfileTest, ListsKeysOfASection) {
  WriteFile(ini(),
            "[Data Disks]\n1=a\n32768=b\n;c=no\n\n[Other]\nx=1\n[data disks]\nLATE=c\n1=dup\n");
  // The two sections differ only in case and are listed as one: LATE comes from the second, whose
  // repeated 1 is not listed again.
  EXPECT_EQ(ProfileKeyNames("DATA DISKS", "TEST.INI"),
            (std::vector<std::string>{"1", "32768", "LATE"}));
  // A null key asks for the key names, each ended by a zero byte: 2 + 6 + 5 = 13 bytes. The
  // literal is split because \0 followed by 32768 would be read as the octal escape \032. With a
  // limit of 9, two names take 8 bytes and LATE is left out whole.
  EXPECT_EQ(Get("Data Disks", nullptr, "ignored", 8192), std::string("1\0" "32768\0" "LATE\0", 13));
  // Only whole names fit.
  EXPECT_EQ(Get("Data Disks", nullptr, "", 9), std::string("1\0" "32768\0", 8));
  // A listing that finds nothing is empty; the default is not used.
  EXPECT_EQ(Get("Missing", nullptr, "ignored", 8192), "");
  EXPECT_EQ(Get(nullptr, nullptr, "ignored", 8192), "");
}

TEST_F(ProfileTest, FirstOfDuplicateSectionsAnswersFirst) {
  WriteFile(ini(), "[S]\nA=1\n[T]\nA=t\n[s]\nA=2\nB=3\n");
  // Duplicate sections are searched in file order, so the first A wins, and B is still found in
  // the second.
  EXPECT_EQ(Get("S", "A"), "1");
  EXPECT_EQ(Get("S", "B"), "3");
}

// The texts before and after are whole files, so a lost comment or line ending shows up. A null
// value deletes the key, a null key the section.
struct WriteCase {
  const char* name;
  std::string before;
  const char* section;
  const char* key;
  const char* value;
  std::string after;
};

TEST_F(ProfileTest, WritesKeepTheRestOfTheFile) {
  const std::string base =
      "; top comment\n[First]\nA=1\n; note on B\nB = 2\n\n[Second]\nC=3\n";
  // A replaced line keeps the stored key but not the blanks round the sign: "B = 2" becomes
  // "B=two". Deleting a section takes its comments along; the blank line after it stays when text
  // precedes the section, but not when the section opened the file. A value ends at its first line
  // break, so what follows cannot become lines of the file.
  const WriteCase cases[] = {
      {"replace keeps key spelling and neighbours", base, "FIRST", "b", "two",
       "; top comment\n[First]\nA=1\n; note on B\nB=two\n\n[Second]\nC=3\n"},
      {"new key goes before the blank line", base, "First", "New", "x",
       "; top comment\n[First]\nA=1\n; note on B\nB = 2\nNew=x\n\n[Second]\nC=3\n"},
      {"new key in last section", base, "Second", "D", "4",
       "; top comment\n[First]\nA=1\n; note on B\nB = 2\n\n[Second]\nC=3\nD=4\n"},
      {"new section appended after a blank line", base, "Third", "E", "5",
       base + "\n[Third]\nE=5\n"},
      {"null value deletes the key", base, "first", "A", nullptr,
       "; top comment\n[First]\n; note on B\nB = 2\n\n[Second]\nC=3\n"},
      {"null key deletes the section", base, "First", nullptr, nullptr,
       "; top comment\n\n[Second]\nC=3\n"},
      {"deleting the last section", base, "Second", nullptr, nullptr,
       "; top comment\n[First]\nA=1\n; note on B\nB = 2\n\n"},
      {"deleting a section deletes its duplicates", "[S]\nA=1\n\n[T]\nB=2\n\n[s]\nC=3\n",
       "S", nullptr, nullptr, "[T]\nB=2\n\n"},
      {"deleting a key deletes it in duplicate sections", "[S]\nA=1\n[T]\nA=t\n[s]\nA=2\n",
       "S", "a", nullptr, "[S]\n[T]\nA=t\n[s]\n"},
      {"value keeps its blanks and quotes as written", "", "S", "K", " \"q\" ",
       "[S]\nK= \"q\" \n"},
      {"line break ends the value", "", "S", "K", "one\n[Evil]\nX=1",
       "[S]\nK=one\n"},
      {"CRLF file stays CRLF", "[S]\r\nA=1\r\n", "S", "B", "2", "[S]\r\nA=1\r\nB=2\r\n"},
      {"last line without newline", "[S]\nA=1", "S", "A", "9", "[S]\nA=9\n"},
  };
  for (const WriteCase& c : cases) {
    WriteFile(ini(), c.before);
    EXPECT_TRUE(Write(c.section, c.key, c.value)) << c.name;
    EXPECT_EQ(test::ReadFileBytes(ini()), c.after) << c.name;
  }
}

TEST_F(ProfileTest, WrittenValuesReadBack) {
  // Blanks and quotes are stored as given and taken off by the read, so this value comes back as
  // "padded".
  ASSERT_TRUE(Write("S", "Text", " padded "));
  ASSERT_TRUE(Write("S", "Quoted", "'kept inside'"));
  ASSERT_TRUE(Write("S", "Number", "1234"));
  EXPECT_EQ(Get("s", "text"), "padded");
  EXPECT_EQ(Get("S", "Quoted"), "kept inside");
  EXPECT_EQ(GetPrivateProfileInt("S", "Number", 0, "TEST.INI"), 1234);
  ASSERT_TRUE(Write("S", "Text", nullptr));
  EXPECT_EQ(Get("S", "Text"), "dflt");
  ASSERT_TRUE(Write("S", nullptr, nullptr));
  EXPECT_TRUE(ProfileKeyNames("S", "TEST.INI").empty());
}

// Written out, these names would read back as something else: ] ends the header early, = splits
// the key, a leading semicolon makes a comment. A null section names no place to write.
TEST_F(ProfileTest, RefusesNamesThatWouldBreakTheFile) {
  WriteFile(ini(), "[S]\nA=1\n");
  EXPECT_FALSE(Write("S]x", "K", "v"));
  EXPECT_FALSE(Write("S\nT", "K", "v"));
  EXPECT_FALSE(Write("S", "K=L", "v"));
  EXPECT_FALSE(Write("S", "K\nL", "v"));
  EXPECT_FALSE(Write("S", ";K", "v"));
  EXPECT_FALSE(Write(nullptr, "K", "v"));
  EXPECT_EQ(test::ReadFileBytes(ini()), "[S]\nA=1\n");
}

// Having nothing to delete counts as success, and must not make an empty file appear.
TEST_F(ProfileTest, DeletingFromMissingFileCreatesNoFile) {
  EXPECT_TRUE(Write("S", "K", nullptr));
  EXPECT_TRUE(Write("S", nullptr, nullptr));
  EXPECT_FALSE(fs::exists(ini()));
}

TEST_F(ProfileTest, FirstWriteCreatesTheSettingsDirectory) {
  fs::path fresh = dir() / "new" / "settings";
  setenv("KT_WINDIR", fresh.c_str(), 1);
  ASSERT_TRUE(Write("S", "K", "v"));
  EXPECT_EQ(test::ReadFileBytes(fresh / "TEST.INI"), "[S]\nK=v\n");
}

TEST_F(ProfileTest, RewriteLeavesNoTemporaryFiles) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Write("S", "K", std::to_string(i).c_str()));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(winDir())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".test.ini.lock", "TEST.INI"}));
}

// A writer that stopped between writing its temporary file and the rename
// leaves the temporary file; the next write removes it, and only it.
TEST_F(ProfileTest, WriteRemovesTemporaryFilesLeftByAStoppedWriter) {
  ASSERT_TRUE(Write("S", "K", "old"));
  WriteFile(winDir() / ".TEST.INI.tmp4242-0", "[S]\nK=half");
  WriteFile(winDir() / ".TEST.INI.tmp4242-7", "");
  // Another settings file's leftover has to stay: its own writer may still be about to rename it.
  WriteFile(winDir() / ".OTHER.INI.tmp4242-0", "x");
  ASSERT_TRUE(Write("S", "K", "new"));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(winDir()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".OTHER.INI.tmp4242-0", ".test.ini.lock", "TEST.INI"}));
  EXPECT_EQ(Get("S", "K"), "new");
}

TEST_F(ProfileTest, UnreadableFileIsNotReplaced) {
  fs::create_directories(ini());  // a directory where the file should be
  // A path that exists but cannot be read differs from a missing file. Taking it for empty would
  // let the write replace it.
  EXPECT_FALSE(Write("S", "K", "v"));
  EXPECT_TRUE(fs::is_directory(ini()));
}

// Several programs writing at once must not lose each other's keys.
TEST_F(ProfileTest, ConcurrentWritersLoseNothing) {
  // A write reads the file, edits the text and replaces it, so writers that did not take turns
  // would drop each other's keys. The count of 4 * 25 = 100 shows that none was lost.
  constexpr int kWriters = 4;
  constexpr int kKeysEach = 25;
  std::vector<pid_t> children;
  for (int w = 0; w < kWriters; ++w) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      bool ok = true;
      for (int k = 0; k < kKeysEach; ++k) {
        std::string key = "W" + std::to_string(w) + "K" + std::to_string(k);
        ok = WritePrivateProfileString("Shared", key.c_str(), "x", "TEST.INI") && ok;
      }
      // The child must not return into the test runner, where it would go on as a second copy of
      // it.
      _exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(ProfileKeyNames("Shared", "TEST.INI").size(),
            static_cast<std::size_t>(kWriters * kKeysEach));
}

// A batch: reads see its writes at once, the file takes them all in one
// replacement at the end, and what another program wrote meanwhile stays.
TEST_F(ProfileTest, BatchedWritesReplaceTheFileOnce) {
  WriteFile(ini(), "[S]\nOld=1\nGone=x\n");
  const TSyncCounts before = SyncCounts();
  {
    TProfileWriteBatch batch;
    EXPECT_TRUE(Write("S", "Old", "2"));
    EXPECT_TRUE(Write("S", "Gone", nullptr));
    {
      // A batch opened inside another joins it: its end writes nothing, as the unchanged bytes
      // checked below show.
      TProfileWriteBatch joined;
      EXPECT_TRUE(Write("T", "New", "3"));
    }
    // A bad name is refused at the call, and the batch's other edits still go through.
    EXPECT_FALSE(Write("S", "Bad=Key", "v"));
    EXPECT_EQ(Get("S", "Old"), "2");
    EXPECT_EQ(Get("S", "Gone"), "dflt");
    EXPECT_EQ(ProfileKeyNames("T", "TEST.INI"), (std::vector<std::string>{"New"}));
    EXPECT_EQ(test::ReadFileBytes(ini()), "[S]\nOld=1\nGone=x\n");
    // The end of the batch must apply its edits to this text, not to the one read earlier, or
    // Other would be lost.
    WriteFile(ini(), "[S]\nOld=1\nGone=x\nOther=kept\n");  // another program
  }
  EXPECT_EQ(test::ReadFileBytes(ini()), "[S]\nOld=2\nOther=kept\n\n[T]\nNew=3\n");
  EXPECT_EQ(SyncCounts().Total() - before.Total(), 2) << "one replacement: file and folder";
}

// A batched write stopped at any of its write points leaves the old file or
// the new one, and the next write clears what the stopped one left.
TEST_F(ProfileTest, StoppedBatchLeavesTheOldFileOrTheNew) {
  const std::string old = "[PENNWICK]\nOrgX=0\nOrgY=0\nFont=Arial\n";
  const std::string all = "[PENNWICK]\nOrgX=10\nOrgY=20\nFont=Arial,12\n\n[COMMON]\nDefaultDataDisk=A\n";
  auto batch = [this] {
    TProfileWriteBatch writes;
    bool ok = Write("PENNWICK", "OrgX", "10") && Write("PENNWICK", "OrgY", "20") &&
              Write("PENNWICK", "Font", "Arial,12") && Write("COMMON", "DefaultDataDisk", "A");
    // Committing explicitly lets the result reach the exit code. The call stands before ok so that
    // it is made even when a write failed.
    return writes.Commit() && ok;
  };
  bool completed = false;
  // Moves the stop one write point further per run until a child finishes without reaching it. The
  // limit only keeps the loop from running on.
  for (std::int64_t stopAt = 1; stopAt < 20 && !completed; ++stopAt) {
    SCOPED_TRACE(stopAt);
    WriteFile(ini(), old);
    const int rc = test::RunStoppedChild(stopAt, batch);
    ASSERT_TRUE(rc == 0 || rc == TFaultPlan::kStopExitCode) << rc;
    completed = rc == 0;
    const std::string now = test::ReadFileBytes(ini());
    EXPECT_TRUE(now == old || now == all) << now;
    // Points 1 to 4 leave the old text, as a child stopped at 4 has not renamed yet. Stopped at 5,
    // it leaves the new text though it never finished.
    EXPECT_EQ(now == all, completed || stopAt > 4) << "renamed at the fourth point";
    // An ordinary write must get the lock and clear the leftovers. The next round's WriteFile
    // wipes out the section it adds.
    ASSERT_TRUE(Write("S", "K", "v"));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(winDir())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".test.ini.lock", "TEST.INI"}));
  }
  EXPECT_TRUE(completed);
}

struct DirCase {
  const char* name;
  const char* winDir;
  const char* xdg;
  const char* home;
  std::string expected;
};

// XDG_CONFIG_HOME and HOME are bases to which a folder is added, while KT_WINDIR is the folder
// itself. A null in the table unsets the variable, which is tested apart from an empty one.
TEST(SettingsDirTest, FollowsTheEnvironment) {
  struct Saved {
    std::string name;
    std::optional<std::string> value;
  };
  std::vector<Saved> saved;
  for (const char* name : {"KT_WINDIR", "XDG_CONFIG_HOME", "HOME"}) {
    const char* v = std::getenv(name);
    saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
  }
  const DirCase cases[] = {
      {"KT_WINDIR first", "/w", "/x", "/h", "/w"},
      {"then XDG_CONFIG_HOME", nullptr, "/x", "/h", "/x/ktbb"},
      {"empty KT_WINDIR ignored", "", "/x", "/h", "/x/ktbb"},
      {"relative XDG_CONFIG_HOME ignored", nullptr, "rel", "/h", "/h/.config/ktbb"},
      {"then HOME", nullptr, nullptr, "/h", "/h/.config/ktbb"},
  };
  auto set = [](const char* name, const char* value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  };
  for (const DirCase& c : cases) {
    set("KT_WINDIR", c.winDir);
    set("XDG_CONFIG_HOME", c.xdg);
    set("HOME", c.home);
    // An EXPECT, not an ASSERT: a failure must not return before the old values are put back.
    EXPECT_EQ(SettingsDir().string(), c.expected) << c.name;
  }
  for (const Saved& s : saved) set(s.name.c_str(), s.value ? s.value->c_str() : nullptr);
}

}  // namespace
}  // namespace kt
