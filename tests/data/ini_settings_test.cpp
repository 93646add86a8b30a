/*
 * Checks the settings functions against real KT_BB.INI files in the test's settings directory. For
 * reading, a test puts raw text in place with Store() and compares what the typed readers make of
 * it. For writing, it calls a typed writer and looks at the stored text with Stored(), so a reader
 * and a writer that share a mistake can't hide it from each other. The file is shared by the steps
 * of one test: Store() replaces it whole, while the writers change it key by key.
 */
#include "data/ini_settings.h"

#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

class IniSettingsTest : public test::TempDirTest {
 protected:
  // Opening without append mode empties the file, so no key of the case before survives. The
  // stream is a temporary that closes at the end of the statement, so the text is on file before
  // the next reader runs.
  void Store(const std::string& text) {
    std::ofstream(winDir() / "KT_BB.INI", std::ios::binary) << text;
  }
  // An absent key comes back as "<missing>", a text that none of the tests stores, so a check can
  // tell that nothing was written.
  std::string Stored(const char* section, const char* key) {
    return ReadIniString(section, key, "<missing>");
  }
};

TEST_F(IniSettingsTest, SettingsLiveInKtBbIniOfTheSettingsDirectory) {
  ASSERT_TRUE(WriteIniString(ini::kDraft, ini::kFont, "\"Arial\" 10 400"));
  EXPECT_EQ(IniFilePath(), winDir() / "KT_BB.INI");
  EXPECT_TRUE(fs::exists(winDir() / "KT_BB.INI"));
  // The lower-case section and key must find what was written through the constants, and the
  // quotes belong to the value: they come back with it.
  EXPECT_EQ(ReadIniString("draft", "font", ""), "\"Arial\" 10 400");
}

struct ClampCase {
  const char* name;
  int value;
  const char* written;
};

TEST_F(IniSettingsTest, WriteIniIntClampsToZeroThrough32767) {
  // The cast gives 40000 - 65536 = -25536, so a width that wrapped in 16 bits arrives negative and
  // is stored as 0, whereas the int 40000 is cut to 32767.
  const ClampCase cases[] = {
      {"negative", -5, "0"},
      {"16-bit pattern of 40000", static_cast<std::int16_t>(40000), "0"},
      {"largest", 32767, "32767"},
      {"above the largest", 40000, "32767"},
      {"zero", 0, "0"},
      {"plain", 1024, "1024"},
  };
  for (const ClampCase& c : cases) {
    ASSERT_TRUE(WriteIniInt(ini::kDraft, ini::kWidth, c.value)) << c.name;
    EXPECT_EQ(Stored(ini::kDraft, ini::kWidth), c.written) << c.name;
  }
}

TEST_F(IniSettingsTest, ReadsIntegersAsSixteenBitValues) {
  Store("[PENNWICK]\nWidth=640\nBig=40000\nBad=wide\n");
  EXPECT_EQ(ReadIniInt(ini::kPennwick, ini::kWidth, 0), 640);
  // The same stored 40000 reads as 40000 - 65536 = -25536 when signed and as 40000 through
  // ReadIniWord().
  EXPECT_EQ(ReadIniInt(ini::kPennwick, "Big", 0), -25536);
  EXPECT_EQ(ReadIniWord(ini::kPennwick, "Big", 0), 40000);
  // The default replaces an absent key, not a bad value: "wide" gives 0 although the default is 7,
  // while Height, which is not stored, gives 480.
  EXPECT_EQ(ReadIniInt(ini::kPennwick, "Bad", 7), 0);
  EXPECT_EQ(ReadIniInt(ini::kPennwick, ini::kHeight, 480), 480);
  EXPECT_EQ(ReadIniInt(ini::kTallowin, ini::kReportDisplay, 0), 0);
}

struct OnOffCase {
  const char* name;
  const char* stored;  // nullptr: key missing
  bool defaultValue;
  bool expected;
};

TEST_F(IniSettingsTest, ReadIniOnOffAcceptsOnlyOn) {
  // Where a value is stored, the default is the opposite of the expected result, so a reader that
  // falls back on the default fails. "Once" catches a comparison of the first two letters alone.
  const OnOffCase cases[] = {
      {"On", "On", false, true},
      {"lower case on", "on", false, true},
      {"upper case ON with blanks", "  ON ", false, true},
      {"Off", "Off", true, false},
      {"another word", "Yes", true, false},
      {"a number", "1", true, false},
      {"On with more after it", "Once", true, false},
      {"empty value", "", true, false},
      {"missing key, default on", nullptr, true, true},
      {"missing key, default off", nullptr, false, false},
  };
  for (const OnOffCase& c : cases) {
    Store(c.stored ? std::string("[DRAFT]\nSaveOnExit=") + c.stored + "\n" : "[DRAFT]\n");
    EXPECT_EQ(ReadIniOnOff(ini::kDraft, ini::kSaveOnExit, c.defaultValue), c.expected) << c.name;
  }
}

TEST_F(IniSettingsTest, OnOffRoundTrip) {
  ASSERT_TRUE(WriteIniOnOff(ini::kDraft, ini::kRunMaximized, true));
  EXPECT_EQ(Stored(ini::kDraft, ini::kRunMaximized), "On");
  EXPECT_TRUE(ReadIniOnOff(ini::kDraft, ini::kRunMaximized, false));
  ASSERT_TRUE(WriteIniOnOff(ini::kDraft, ini::kRunMaximized, false));
  EXPECT_EQ(Stored(ini::kDraft, ini::kRunMaximized), "Off");
  EXPECT_FALSE(ReadIniOnOff(ini::kDraft, ini::kRunMaximized, true));
  EXPECT_TRUE(IsOnText("oN"));
  // IsOnText() ignores case but not blanks, although ReadIniOnOff() accepts "  ON " from the file.
  EXPECT_FALSE(IsOnText("On "));
}

struct ExcludeCase {
  const char* name;
  const char* stored;  // nullptr: key missing
  // std::nullopt means that no list is set, by a missing key or an empty value. A value of
  // separators alone does set a list, one with no items.
  std::optional<TExcludeList> expected;
};

TEST_F(IniSettingsTest, ReadExcludeListSplitsTheCommaList) {
  const ExcludeCase cases[] = {
      {"missing key", nullptr, std::nullopt},
      {"empty value", "", std::nullopt},
      {"two classes", "KTPennwick,KTDraft", TExcludeList{"KTPennwick", "KTDraft"}},
      {"empty item dropped", "KTPennwick,,KTDraft", TExcludeList{"KTPennwick", "KTDraft"}},
      {"quoted item keeps its comma", "\"A,B\",C,D", TExcludeList{"A,B", "C", "D"}},
      {"only separators", ",,", TExcludeList{}},
      {"unpaired quote is a character", "A\"B,C", TExcludeList{"A\"B", "C"}},
  };
  for (const ExcludeCase& c : cases) {
    Store(c.stored ? std::string("[DRAFT]\nExcludeList=") + c.stored + "\n" : "[DRAFT]\n");
    EXPECT_EQ(ReadExcludeList(ini::kDraft), c.expected) << c.name;
  }
}

TEST_F(IniSettingsTest, ReadExcludeListCutsLongItems) {
  Store("[DRAFT]\nExcludeList=" + std::string(200, 'x') + ",KTDraft\n");
  std::optional<TExcludeList> list = ReadExcludeList(ini::kDraft);
  ASSERT_TRUE(list);
  // The 73 characters past the 127th are dropped and do not form an item of their own. The
  // parentheses keep the commas of the braces from splitting the macro's arguments.
  EXPECT_EQ(*list, (TExcludeList{std::string(127, 'x'), "KTDraft"}));
}

TEST_F(IniSettingsTest, WriteExcludeListJoinsItems) {
  TExcludeList list{"KTPennwick", "", "KTDraft"};
  ASSERT_TRUE(WriteExcludeList(ini::kPennwick, &list));
  EXPECT_EQ(Stored(ini::kPennwick, ini::kExcludeList), "KTPennwick,KTDraft");
  EXPECT_EQ(ReadExcludeList(ini::kPennwick), (TExcludeList{"KTPennwick", "KTDraft"}));

  // A null list counts as success and puts no key in the file.
  EXPECT_TRUE(WriteExcludeList(ini::kDraft, nullptr));
  EXPECT_EQ(Stored(ini::kDraft, ini::kExcludeList), "<missing>");

  // Joined, this is 40 * 10 letters + 39 commas = 439 characters, of which 255 may be stored.
  TExcludeList longList(40, "KTPennwick");
  ASSERT_TRUE(WriteExcludeList(ini::kDraft, &longList));
  EXPECT_EQ(Stored(ini::kDraft, ini::kExcludeList).size(), 255u);
}

TEST_F(IniSettingsTest, InstallFilePathFromTheInstallPathKey) {
  Store("[COMMON]\nInstallPath=/opt/ktbb\n");
  // The path ends in exactly one slash, whether the setting has one or not, so a file name can be
  // appended directly. ".." is resolved, and a relative path counts from the current directory.
  EXPECT_EQ(InstallFilePath(), "/opt/ktbb/");
  EXPECT_EQ(InstallFilePath("S87", ".WDD"), "/opt/ktbb/S87.WDD");
  EXPECT_EQ(InstallFilePath({}, ".HLP"), "/opt/ktbb/.HLP");

  Store("[COMMON]\nInstallPath=/opt/ktbb/\n");
  EXPECT_EQ(InstallFilePath("CORVA", ".HLP"), "/opt/ktbb/CORVA.HLP");

  Store("[COMMON]\nInstallPath=/opt/x/../ktbb\n");
  EXPECT_EQ(InstallFilePath(), "/opt/ktbb/");

  Store("[COMMON]\nInstallPath=suite\n");
  EXPECT_EQ(InstallFilePath(), (fs::current_path() / "suite").string() + "/");
}

TEST_F(IniSettingsTest, InstallFilePathDefaultsToOneFolderBesideTheSettings) {
  const std::string folder = (winDir() / "install").string() + "/";
  EXPECT_EQ(InstallFilePath(), folder);
  EXPECT_TRUE(fs::is_directory(folder));
  // An empty value counts as no setting, so the default folder is used again.
  Store("[COMMON]\nInstallPath=\n");
  EXPECT_EQ(InstallFilePath("S87", ".WDD"), folder + "S87.WDD");
}

}  // namespace
}  // namespace kt
