/*
 * Checks how manager files are found, accepted and used by the schedule. Each test writes small
 * binary files into an install or data disk directory, then loads them by id or scans them into a
 * list. The header, kind and data disk number decide whether a file is accepted, and the kind
 * limits the uses it can be given. Those uses in turn decide whether a game is played
 * automatically. A stored manager refers to its file, so the file must still be there when it is
 * loaded.
 */
#include "season/manager_file.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/ini_settings.h"
#include "data/team.h"
#include "platform/binary.h"
#include "season/schedule.h"
#include "tests/support/org_fixture.h"
#include "tests/season/season_fixture.h"

namespace kt {
namespace {

// A manager file with the given header words, kind and data disk number.
void WriteManager(const std::filesystem::path& path, std::uint8_t kind, std::uint16_t disk = 0,
                  std::uint16_t format = 100, std::uint16_t size = 128) {
  // The file has 16 header bytes and 128 data bytes, with the disk number at byte 68 and the kind
  // at byte 72 of the data. The size argument changes the header word only, so a wrong size can be
  // tested in a file of the usual 144 bytes.
  std::string bytes(16 + 128, '\0');
  auto* p = reinterpret_cast<std::uint8_t*>(bytes.data());
  StoreU16(p, format);
  StoreU16(p + 2, size);
  StoreU16(p + 16 + 68, disk);
  p[16 + 72] = kind;
  bytes[16] = 'J';  // the editor's data is carried
  std::ofstream(path, std::ios::binary) << bytes;
}

class ManagerFileTest : public test::SeasonTest {
 protected:
  // The install path must be written to the settings before a manager is loaded, because Init with
  // directory flag 0 finds its files through it.
  void SetUp() override {
    SeasonTest::SetUp();
    install = dir() / "install";
    std::filesystem::create_directories(install / "S87.WDD");
    WriteIniString(ini::kCommon, ini::kInstallPath, install.c_str());
  }
  void Write(const std::filesystem::path& path, std::uint8_t kind, std::uint16_t disk = 0,
             std::uint16_t format = 100, std::uint16_t size = 128) {
    WriteManager(path, kind, disk, format, size);
  }
  std::filesystem::path install;
};

// The id is the part of the file name after MGR. ABC is not a number, so its numeric id is 0 and
// its kind drops from 4 to 3, while 12 keeps both. The four bytes at 80 were written as zero, so a
// value there was filled in on loading.
TEST_F(ManagerFileTest, IdsAndKindsFromTheFileName) {
  Write(install / "MGRABC.DCT", 4);
  Write(install / "MGR12.DCT", 4);
  auto abc = TManagerFile::Init(0, {}, "ABC", 87);
  ASSERT_TRUE(abc);
  EXPECT_EQ(abc->Id(), "ABC");
  EXPECT_EQ(abc->NumericId(), 0);
  EXPECT_EQ(abc->Kind(), 3) << "a kind 4 manager without a numeric id becomes kind 3";
  EXPECT_EQ(abc->Descriptor()[0], 'J');
  auto twelve = TManagerFile::Init(0, {}, "12", 87);
  ASSERT_TRUE(twelve);
  EXPECT_EQ(twelve->NumericId(), 12);
  EXPECT_EQ(twelve->Kind(), 4);
  EXPECT_NE(LoadU32(&twelve->Descriptor()[80]), 0u) << "the file's date and time";
}

// The disk number is compared with the 87 passed to Init, and 0 fits any disk.
struct HeaderCase {
  const char* name;
  std::uint8_t kind;
  std::uint16_t disk, format, size;
  bool accepted;
};

class ManagerHeaderTest : public ManagerFileTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(ManagerHeaderTest, Checked) {
  const HeaderCase& c = GetParam();
  Write(install / "MGR7.DCT", c.kind, c.disk, c.format, c.size);
  EXPECT_EQ(TManagerFile::Init(0, {}, "7", 87) != nullptr, c.accepted);
}

// Kinds 1 and 5 mark the two ends just outside the accepted range of 2 to 4. Format and size have
// to match exactly, so 101 and 127 are refused.
INSTANTIATE_TEST_SUITE_P(
    Headers, ManagerHeaderTest,
    ::testing::Values(HeaderCase{"Kind2", 2, 0, 100, 128, true},
                      HeaderCase{"OwnDisk", 3, 87, 100, 128, true},
                      HeaderCase{"OtherDisk", 3, 88, 100, 128, false},
                      HeaderCase{"Kind1", 1, 0, 100, 128, false},
                      HeaderCase{"Kind5", 5, 0, 100, 128, false},
                      HeaderCase{"WrongFormat", 2, 0, 101, 128, false},
                      HeaderCase{"WrongDescriptorSize", 2, 0, 100, 127, false}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) { return info.param.name; });

// A kind 2 manager stays with the computer whatever is asked. Kind 3 starts as manual and takes
// use 2 but not 3. A refused use leaves the old one in place without an error.
TEST_F(ManagerFileTest, UsesAllowedByKind) {
  Write(install / "MGR1.DCT", 2);
  Write(install / "MGR3.DCT", 3);
  auto two = TManagerFile::Init(0, {}, "1", 0);
  EXPECT_EQ(two->Use(), kManagerUseComputer);
  two->SetUse(0);
  EXPECT_EQ(two->Use(), kManagerUseComputer);
  auto three = TManagerFile::Init(0, {}, "3", 0);
  EXPECT_EQ(three->Use(), kManagerUseManual);
  three->SetUse(2);
  EXPECT_EQ(three->Use(), 2);
  three->SetUse(3);
  EXPECT_EQ(three->Use(), 2);
}

// Of the five files four are listed, as MGR6 belongs to disk 99. The disk's 5 and 9 come before
// the install directory's 1 and 2, each group in order of id, and the lower-case file name is
// found too.
TEST_F(ManagerFileTest, DataDiskManagersComeFirst) {
  Write(install / "MGR2.DCT", 2);
  Write(install / "MGR1.DCT", 2);
  Write(install / "S87.WDD" / "MGR9.DCT", 2);
  Write(install / "S87.WDD" / "mgr5.dct", 2);
  Write(install / "S87.WDD" / "MGR6.DCT", 2, 99);  // another disk's
  auto disk = TDataDisk::Init("S87");
  TManagerList list(1);
  list.Rescan(disk.get());
  ASSERT_EQ(list.Count(), 4);
  EXPECT_EQ(list.At(0)->Id(), "5");
  EXPECT_EQ(list.At(0)->DirectoryFlag(), 1);
  EXPECT_EQ(list.At(1)->Id(), "9");
  EXPECT_EQ(list.At(2)->Id(), "1");
  EXPECT_EQ(list.At(2)->DirName(), "");
  EXPECT_EQ(list.At(3)->Id(), "2");
}

// The stored form holds the directory, id, directory flag and use, but not the file's data.
// Without the file, loading gives null and the stream stays good, so whatever follows can still be
// read.
TEST_F(ManagerFileTest, StoredManagerNeedsItsFile) {
  Write(install / "S87.WDD" / "MGR4.DCT", 4);
  auto m = TManagerFile::Init(1, "S87.WDD\\", "4", 0);
  ASSERT_TRUE(m);
  m->SetUse(3);
  TMemoryStream s;
  s.Put(m.get());
  // The length 22 is given because the text contains zero bytes. The literal is split before the
  // 4, which would otherwise be read as part of the hex escape.
  const std::string expected = std::string("\xDC\x05\x08\x00S87.WDD\\\x00\x00" "4\0\0\0\0\0\x01\x03", 22);
  EXPECT_EQ(s.Data(), expected);
  s.Seek(0);
  auto back = s.Get<TManagerFile>();
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Use(), 3);
  EXPECT_EQ(CompareManagers(*back, *m), 0);

  std::filesystem::remove(install / "S87.WDD" / "MGR4.DCT");
  s.Seek(0);
  EXPECT_EQ(s.Get<TManagerFile>(), nullptr);
  EXPECT_TRUE(s.Ok());
  // A stored directory name is a plain name or nothing.
  auto outside = TManagerFile::Init(1, "..\\", "4", 0);
  EXPECT_EQ(outside, nullptr);
}

// The mode is 2 only when both sides have a manager used by the computer. The kind 4 manager has
// to be set to that use first. Another one without it, given as an override for game 2, turns that
// game back to 1.
TEST_F(ManagerFileTest, TwoComputerManagersPlayAutomatically) {
  Write(install / "MGR1.DCT", 2);
  Write(install / "MGR2.DCT", 4);
  schedule->AddGame(0, 1, 2, gkDoubleheader);
  schedule->SetTeamLists(1, TManagerFile::Init(0, {}, "1", 0), nullptr, nullptr, nullptr);
  EXPECT_EQ(schedule->PlayMode(1, 0, 1), 1) << "the visitors have no manager";
  auto visitors = TManagerFile::Init(0, {}, "2", 0);
  visitors->SetUse(kManagerUseComputer);
  schedule->SetTeamLists(2, std::move(visitors), nullptr, nullptr, nullptr);
  EXPECT_EQ(schedule->PlayMode(2, 0, 1), 2);
  auto manual = TManagerFile::Init(0, {}, "2", 0);
  schedule->SetSideOverride(2, 0, 2, std::move(manual), nullptr);
  EXPECT_EQ(schedule->PlayMode(1, 0, 2), 1) << "the override changes game 2 only";
  EXPECT_EQ(schedule->PlayMode(1, 0, 1), 2);
}

class TeamManagerListTest : public test::OrgTest {};

// Three files are written and two are listed, since MGR9 names another disk. The disk's manager
// comes first with directory flag 1, then the install directory's with 0.
TEST_F(TeamManagerListTest, ScansTheTeamsDiskThenTheInstallDirectory) {
  const test::SmallOrganization small = BuildAndSave();
  ManagerUnitInit();
  WriteManager(diskFixture_->InstallDir() / "MGR1.DCT", 2);
  WriteManager(diskFixture_->DiskDir() / "MGR8.DCT", 2, diskFixture_->Number());
  WriteManager(diskFixture_->DiskDir() / "MGR9.DCT", 2, 99);  // another disk's
  std::unique_ptr<TManagerList> list = NewManagerList(*small.boston);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->TeamId(), small.boston->Id());
  ASSERT_EQ(list->Count(), 2);
  EXPECT_EQ(list->At(0)->Id(), "8");
  EXPECT_EQ(list->At(0)->DirectoryFlag(), 1);
  EXPECT_EQ(list->At(1)->Id(), "1");
  EXPECT_EQ(list->At(1)->DirectoryFlag(), 0);
}

}  // namespace
}  // namespace kt
