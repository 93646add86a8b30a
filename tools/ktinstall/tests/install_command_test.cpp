// ktinstall run on small sources: naming and titling a new disk as the
// dialog checks them, registered disks, players-only disks, and messages
// printed as lines.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/install_data_disk.h"
#include "platform/profile.h"
#include "tests/data/install_fixture.h"
#include "tools/ktinstall/install_command.h"

namespace kt {
namespace {

namespace fs = std::filesystem;
using test::Files;
using test::InstallTest;
using test::SourceLayout;

// Makes source folders under dir() and runs the command on them within the test process, keeping
// what it printed in out and err for the checks.
class InstallCommandTest : public InstallTest {
 protected:
  // The folder's name matters to the tests, because the default disk name is made from it.
  fs::path Source(const std::string& folder, Files files = SourceLayout().ToFiles()) {
    const fs::path path = dir() / folder;
    fs::create_directories(path);
    for (const auto& [name, bytes] : files) test::WriteAll(path / name, bytes);
    return path;
  }
  int Run(std::vector<std::string> args) {
    // RunInstallCommand appends to both strings, so without clearing them a second run would be
    // checked against the first run's text too.
    out.clear();
    err.clear();
    const int code = RunInstallCommand(args, out, err);
    // The suite's messages break lines with \r. One found here would mean that a message was
    // printed without passing through AsLines.
    EXPECT_EQ(out.find('\r'), std::string::npos) << out;
    EXPECT_EQ(err.find('\r'), std::string::npos) << err;
    return code;
  }
  std::string out, err;
};

TEST_F(InstallCommandTest, NamesAndTitlesAreCheckedAsTheDialogChecksThem) {
  const std::string source = Source("my_disk").string();
  // A folder alone is enough to make the name count as in use: "u-taken" is put in capitals and
  // meets U-TAKEN.WDD.
  fs::create_directories(installDir() / "U-TAKEN.WDD");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string error;  // what is printed
  };
  // Shared by the three cases in which the form of the name is wrong. The line breaks are line
  // feeds here, as printed.
  const std::string wrongForm =
      " is incorrectly specified.  Please specify a name with the following format :\n"
      " 'U-' <name> , where <name> is one to six digits or letters\n";
  // The first case gives no name: "my_disk" is cut to six characters and put in capitals, giving
  // U-MY_DIS, and the underscore makes it invalid. It alone expects the hint about --name. The
  // seven-character name is shown cut to U-123456 but is still refused. The title of 56 characters
  // is one over the limit.
  const Case cases[] = {
      {"the folder's name is not a disk name", {},
       "ktinstall: Data Disk name \"U-MY_DIS\"" + wrongForm +
           "Name the disk with --name.\n"},
      {"seven characters after U-", {"--name", "U-1234567"},
       "ktinstall: Data Disk name \"U-123456\"" + wrongForm},
      {"blank in the name", {"--name", "U-MY D"},
       "ktinstall: Data Disk name \"U-MY D\"" + wrongForm},
      {"name in use", {"--name", "u-taken"},
       "ktinstall: Data Disk name \"U-TAKEN\" is already in use.  Please select another name.\n"},
      {"comma in the title", {"--name", "U-MINE", "--title", "1993, again"},
       "ktinstall: The description may not hold a comma.\n"},
      {"title of 56 characters", {"--name", "U-MINE", "--title", std::string(56, 't')},
       "ktinstall: The description may hold at most 55 characters.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = {"--source", source};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(Run(args), 1);
    EXPECT_EQ(err, c.error);
    EXPECT_EQ(out, "");
  }
  // The refused runs left nothing behind: the only entry is the folder made above.
  EXPECT_EQ(InstallDirEntries(), std::vector<std::string>{"U-TAKEN.WDD"});

  // The accepted side of the same limits: a title of exactly 55 characters, and a name in small
  // letters that is installed as U-MINE.
  EXPECT_EQ(Run({"--source", source, "--name", "u-mine", "--title", std::string(55, 't')}), 0)
      << err;
  EXPECT_EQ(out, "installed U-MINE in " + (installDir() / "U-MINE.WDD").string() +
                     " with 2 organization(s)\n");
  EXPECT_EQ(err, "");
  TDiskRegistry registry(kIniFileName, false);
  // The first new disk gets number 32768 and the one below 32769, so a refused run uses up no
  // number. ASSERT stops the test before the next line would follow a null pointer.
  ASSERT_NE(registry.FindNumber(32768), nullptr);
  EXPECT_EQ(registry.FindNumber(32768)->title, std::string(55, 't'));

  // A folder of two words installs under the name given.
  const std::string twoWords = Source("two words").string();
  EXPECT_EQ(Run({"--source", twoWords}), 1);
  // Finding the text at position 0 makes this a test of how the message begins. "two words" is cut
  // to "two wo", and its blank is refused.
  EXPECT_EQ(err.rfind("ktinstall: Data Disk name \"U-TWO WO\" is incorrectly specified.", 0), 0u)
      << err;
  EXPECT_EQ(Run({"--source", twoWords, "--name", "U-TWO"}), 0) << err;
  ASSERT_NE(TDiskRegistry(kIniFileName, false).FindNumber(32769), nullptr);
  // No title was given, so the disk has the default one.
  EXPECT_EQ(TDiskRegistry(kIniFileName, false).FindNumber(32769)->title, "1993 Season");
}

TEST_F(InstallCommandTest, RegisteredDiskKeepsItsOwnNameAndTitle) {
  WriteSource();
  WriteSourceRegistry(RegisteredEntry(93, "S93"));
  // The exit code is 0 although both options are overruled: a registered disk keeps its names, and
  // err only says so.
  EXPECT_EQ(Run({"--source", sourceDir().string(), "--name", "U-MINE", "--title", "Mine"}), 0);
  EXPECT_EQ(err, "ktinstall: " + sourceDir().string() +
                     " is a registered data disk: it keeps its name S93 and its title \"1993 "
                     "Season\"\n");
  EXPECT_EQ(out, "installed S93 in " + (installDir() / "S93.WDD").string() +
                     " with 2 organization(s)\n");
  // The second run finds the disk in place and answers 0 again, with the message in out rather
  // than err.
  EXPECT_EQ(Run({"--source", sourceDir().string()}), 0);
  EXPECT_EQ(out, "S93 (1993 Season) is installed already\n");
}

TEST_F(InstallCommandTest, PlayersOnlyDiskSaysNoOrganizationWasBuilt) {
  Files files = SourceLayout().ToFiles();
  // Without the league and team records there is nothing to build an organization from, but the
  // players can still be installed.
  files.erase("LRECS.S93");
  files.erase("TRECS.S93");
  const std::string source = Source("players", files).string();
  // The install succeeds with a count of 0, and the result's note follows as a line of its own.
  EXPECT_EQ(Run({"--source", source, "--name", "U-PLAY"}), 0) << err;
  EXPECT_EQ(out, "installed U-PLAY in " + (installDir() / "U-PLAY.WDD").string() +
                     " with 0 organization(s)\n"
                     "No organization was built: the source holds no league and team records "
                     "(LRECS.S93 and TRECS.S93), so the data disk holds its players only. "
                     "Organizations can be built in BRAVELTO.\n");
}

TEST_F(InstallCommandTest, UsageErrors) {
  // The first two lists lack a source, the third lacks the value of its option, and the last ends
  // in an unknown option.
  const std::vector<std::vector<std::string>> cases = {
      {}, {"--name", "U-X"}, {"--source"}, {"--source", "x", "--bogus"}};
  for (const auto& args : cases) {
    EXPECT_EQ(Run(args), 2);
    EXPECT_EQ(err,
              "usage: ktinstall --source DIR [--name NAME] [--title TITLE] [--install-path DIR]\n"
              "                 [--copy-organization NAME]\n");
  }
}

TEST_F(InstallCommandTest, CopiesTheFirstOrganizationAndRemembersIt) {
  const std::string source = Source("my_disk", [] {
    Files files = SourceLayout().ToFiles();
    files["MGR00001.DCT"] = "manager";
    return files;
  }()).string();
  ASSERT_EQ(Run({"--source", source, "--name", "U-PLAY", "--copy-organization", "Play Copy"}), 0) << err;
  EXPECT_NE(out.find("copied organization"), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(installDir() / "MGR00001.DCT")) << "computer managers go to the install directory";
  const std::string org = GetPrivateProfileString("COMMON", "DefaultOrganization", "", 255, "KT_BB.INI");
  EXPECT_NE(org.find(",Play Copy"), std::string::npos) << org;
  EXPECT_NE(GetPrivateProfileString("COMMON", "DefaultDataDisk", "", 255, "KT_BB.INI").find("U-PLAY"),
            std::string::npos);
}

}  // namespace
}  // namespace kt
