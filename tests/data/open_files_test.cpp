/*
 * Drives a registry of open file names with their counts and reads it back through the message
 * boxes it produces. Noting opens and closes changes the counts; an error report or the exit check
 * turns them into text, which ShownMessages() returns. Registry and boxes outlive a single test,
 * so the fixture empties both before and after.
 */
#include "data/open_files.h"

#include <gtest/gtest.h>

#include "platform/fatal.h"
#include "platform/message_box.h"

namespace kt {
namespace {

class OpenFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FileErrorsExitCheck();  // start from an empty registry
    ClearMessageBoxes();
  }
  void TearDown() override {
    FileErrorsExitCheck();
    ClearMessageBoxes();
  }
  // The registry as the "left open" report lists it.
  std::string Listed() {
    // A null name with code 0 yields the left-open text without throwing, and leaves the registry
    // as it was, so a test can look in midway. Cutting the heading by its length leaves one "\r
    // name(count)" group per entry, or an empty string if nothing is registered.
    ClearMessageBoxes();
    ReportFileError(nullptr, 0);
    std::string text = ShownMessages().at(0).text;
    ClearMessageBoxes();
    return text.substr(std::string("File Error : Files are left Open.").size());
  }
};

TEST_F(OpenFilesTest, CountsOpensAndClosesPerName) {
  NoteFileOpened("PLAYERS.DAT");
  NoteFileOpened("PLAYERS.DAT");
  NoteFileClosed("PLAYERS.DAT");
  EXPECT_EQ(Listed(), "\r PLAYERS.DAT(1)");
  NoteFileClosed("PLAYERS.DAT");
  EXPECT_EQ(Listed(), "");
  NoteFileClosed("PLAYERS.DAT");  // not registered: nothing happens
  EXPECT_EQ(Listed(), "");
}

TEST_F(OpenFilesTest, NamesDifferingInCaseAreOneEntryInNameOrder) {
  NoteFileOpened("nstat.dat");
  NoteFileOpened("NSTAT.DAT");
  NoteFileOpened("YEAR.DAT");
  NoteFileOpened("");
  NoteFileOpened("MGR00001.DCT");
  // Sorting ignores letter case, so nstat.dat falls between MGR00001.DCT and YEAR.DAT; it keeps
  // the spelling of its first open and counts both. The empty name is listed as <Unknown>.
  EXPECT_EQ(Listed(), "\r <Unknown>(1)\r MGR00001.DCT(1)\r nstat.dat(2)\r YEAR.DAT(1)");
  NoteFileClosed("Nstat.Dat");
  NoteFileClosed("NSTAT.dat");
  EXPECT_EQ(Listed(), "\r <Unknown>(1)\r MGR00001.DCT(1)\r YEAR.DAT(1)");
}

TEST_F(OpenFilesTest, ReportEndsTheProgramWithTheCode) {
  NoteFileOpened("PSTAT.DAT");
  NoteFileOpened("NSTAT.DAT");
  NoteFileOpened("NSTAT.DAT");
  try {
    ReportFileError(std::string("S87.WDD/PLAYERS.DAT"), 2);
    FAIL() << "ReportFileError returned";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.code(), 2);
  }
  ASSERT_EQ(ShownMessages().size(), 1u);
  const ShownMessage& box = ShownMessages()[0];
  EXPECT_EQ(box.text,
            "File Error : \"S87.WDD/PLAYERS.DAT\"\rErrCode=2\r NSTAT.DAT(2)\r PSTAT.DAT(1)");
  EXPECT_EQ(box.caption, "System Error !");
  EXPECT_EQ(box.flags & 0x00F0, static_cast<unsigned>(mbIconExclamation));
}

TEST_F(OpenFilesTest, CodeIsShownAsUnsigned16Bit) {
  try {
    ReportFileError("ORG.DAT", 65535);
    FAIL() << "ReportFileError returned";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.code(), 65535);
  }
  EXPECT_EQ(ShownMessages().at(0).text, "File Error : \"ORG.DAT\"\rErrCode=65535");
}

TEST_F(OpenFilesTest, ReportTextIsLimited) {
  // An entry such as "\r FILE1000.DAT(1)" takes 17 characters, so 200 of them would need 3400. The
  // text is cut to exactly kMaxFileErrorText and the program still ends.
  for (int i = 0; i < 200; ++i) NoteFileOpened("FILE" + std::to_string(1000 + i) + ".DAT");
  EXPECT_THROW(ReportFileError("X", 5), FatalError);
  EXPECT_EQ(ShownMessages().at(0).text.size(), kMaxFileErrorText);
}

TEST_F(OpenFilesTest, ExitCheckReportsFilesLeftOpenAndEmptiesTheRegistry) {
  FileErrorsExitCheck();
  EXPECT_TRUE(ShownMessages().empty());

  NoteFileOpened("YEAR.DAT");
  EXPECT_NO_THROW(FileErrorsExitCheck());
  ASSERT_EQ(ShownMessages().size(), 1u);
  EXPECT_EQ(ShownMessages()[0].text, "File Error : Files are left Open.\r YEAR.DAT(1)");
  EXPECT_EQ(ShownMessages()[0].caption, "System Error !");

  ClearMessageBoxes();
  // The second check stays silent because the first one dropped the entry after reporting it.
  FileErrorsExitCheck();
  EXPECT_TRUE(ShownMessages().empty());
}

}  // namespace
}  // namespace kt
