/*
 * Exercises a data disk against real directories in a temporary install tree: its names and paths,
 * streaming, the shared list of installed disks, organization numbering, and file removals
 * deferred until a save. Organizations are replaced by hooks over a small fake, which log saves
 * and count live objects in two globals that the fixture resets before each test. Disks are locals
 * of the test body, so they are destroyed before TearDown expects the live count to be zero. A
 * test that removes an organization from a disk must therefore destroy it itself.
 */
#include "data/data_disk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "data/disk_registry.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "tests/support/disk_fixture.h"
#include "tests/support/temp_dir.h"

namespace kt {
namespace {

namespace fs = std::filesystem;
using test::DiskFixture;

void Touch(const fs::path& path) { std::ofstream(path, std::ios::binary) << "x"; }

// Organizations stand-in: the disk only needs what the hooks give it.
struct FakeOrg {
  std::uint16_t number;
};
std::vector<std::uint16_t> savedNumbers;
int liveOrgs = 0;

// The pointer is only a handle. No TOrganization object exists behind it, so a hook must cast back
// to FakeOrg before touching a member.
TOrganization* AsOrg(FakeOrg* f) { return reinterpret_cast<TOrganization*>(f); }
const FakeOrg& AsFake(const TOrganization& o) { return reinterpret_cast<const FakeOrg&>(o); }

TOrganizationHooks FakeHooks() {
  TOrganizationHooks h;
  // Returning null tells the scan that the directory holds no organization. Number 3 gives
  // "ORG00003"; the largest 16-bit number has five digits, so the name always fits the buffer. The
  // lookup ignores case, which lets a directory created as "org00010" be found on a case-sensitive
  // file system.
  h.openExisting = [](TDataDisk& disk, std::uint16_t number) -> TOrganization* {
    char dir[16];
    std::snprintf(dir, sizeof dir, "ORG%05u", static_cast<unsigned>(number));
    if (!fs::exists(ResolvePathNoCase(fs::path(disk.DirPath()) / dir / "ORG.DAT"))) return nullptr;
    ++liveOrgs;
    return AsOrg(new FakeOrg{number});
  };
  // Creates no directory, only the object, and marks the disk changed itself.
  h.createNew = [](TDataDisk& disk, std::uint16_t number, std::string_view,
                   std::string_view) -> TOrganization* {
    disk.MarkChanged();
    ++liveOrgs;
    return AsOrg(new FakeOrg{number});
  };
  h.numberOf = [](const TOrganization& o) { return AsFake(o).number; };
  h.save = [](TOrganization& o) { savedNumbers.push_back(AsFake(o).number); };
  // The object was allocated as a FakeOrg, so it must be deleted through that type.
  h.destroy = [](TOrganization* o) {
    --liveOrgs;
    delete reinterpret_cast<FakeOrg*>(o);
  };
  return h;
}

class DataDiskTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    fixture_ = std::make_unique<DiskFixture>(dir() / "install");
    fixture_->WriteSampleSquad();
    SetOrganizationHooks(FakeHooks());
    savedNumbers.clear();
    liveOrgs = 0;
  }
  // The live count is checked while the hooks are still set, and the base class comes last because
  // the fixture lives inside its directory.
  void TearDown() override {
    fixture_.reset();
    EXPECT_EQ(liveOrgs, 0);
    SetOrganizationHooks({});
    TempDirTest::TearDown();
  }
  std::unique_ptr<TDataDisk> Disk() {
    auto disk = TDataDisk::Init("S87");
    // A fatal ASSERT cannot be used here because the function returns a value.
    EXPECT_TRUE(disk->LookupRegistryEntry());
    return disk;
  }
  void MakeOrgDir(const std::string& name, bool withOrgDat) {
    fs::create_directories(fixture_->DiskDir() / name);
    if (withOrgDat) Touch(fixture_->DiskDir() / name / "ORG.DAT");
  }
  // Keeps the list's own order, which is what the callers check. Widening to int keeps 40000
  // positive.
  static std::vector<int> Numbers(const TOrganizationList& list) {
    std::vector<int> numbers;
    for (TOrganization* o : list) numbers.push_back(AsFake(*o).number);
    return numbers;
  }
  std::unique_ptr<DiskFixture> fixture_;
};

TEST_F(DataDiskTest, NamesAndPaths) {
  auto disk = Disk();
  EXPECT_EQ(disk->Number(), 87);
  EXPECT_EQ(disk->SeasonYear(), 1987);
  EXPECT_EQ(disk->Title(), "1987 Season");
  EXPECT_EQ(disk->DirName(), "S87");
  const std::string install = (dir() / "install").string() + "/";
  EXPECT_EQ(disk->DirPath(), install + "S87.WDD/");
  EXPECT_EQ(disk->FilePath("PLAYERS"), install + "S87.WDD/PLAYERS.DAT");

  auto unknown = TDataDisk::Init("S99");
  // A name without a registry entry still gives a disk object; only its title and the failed
  // lookup show that it is unknown.
  EXPECT_EQ(unknown->Title(), "Unknown");
  EXPECT_FALSE(unknown->LookupRegistryEntry());

  auto copy = disk->Clone();
  EXPECT_EQ(copy->Number(), 87);
  EXPECT_EQ(copy->Title(), "1987 Season");
  EXPECT_TRUE(copy->ChangesAllowed());
}

TEST_F(DataDiskTest, DirectoryNamesMustBePlain) {
  for (const char* bad : {"", "..", ".", "a/b", "../S87", "x\\y"})
    EXPECT_EQ(TDataDisk::Init(bad), nullptr) << bad;

  struct Case {
    const char* name;
    const char* stored;
    bool loads;
    int status;
  };
  // A null result has two meanings. An unknown or empty name leaves the stream status good, while
  // a name that is really a path marks the stream as bad.
  const Case cases[] = {
      {"installed disk", "S87", true, stOk},
      {"unknown disk", "S99", false, stOk},
      {"no name", "", false, stOk},
      {"parent directory", "..", false, stReadError},
      {"path", "../../etc", false, stReadError},
  };
  for (const Case& c : cases) {
    TMemoryStream s;
    s.WriteText(c.stored);
    s.Seek(0);
    auto disk = TDataDisk::Load(s);
    EXPECT_EQ(disk != nullptr, c.loads) << c.name;
    EXPECT_EQ(s.Status(), c.status) << c.name;
    if (disk) {
      EXPECT_EQ(disk->Number(), 87);
      TMemoryStream out;
      disk->Store(out);
      // The stored form is a two-byte length, low byte first, followed by the characters without a
      // terminator: 2 + 3 = 5 bytes. The explicit size is needed because the literal contains a
      // zero byte.
      EXPECT_EQ(out.Data(), std::string("\x03\x00S87", 5));
    }
  }
}

TEST_F(DataDiskTest, ListHoldsInstalledDisksInUnsignedNumberOrder) {
  // Taken as a signed 16-bit value, 32768 would be -32768 and sort before 5. It is expected last.
  DiskFixture user(dir() / "install", "U-ME", 32768, "Mine", 0);
  user.WriteSampleSquad();
  DiskFixture early(dir() / "install", "S05", 5, "Early");
  early.WriteSampleSquad();
  DiskFixture noPlayers(dir() / "install", "S06", 6, "No players");
  fs::create_directories(dir() / "install" / "STRAY.WDD");  // no registry entry
  Touch(dir() / "install" / "STRAY.WDD" / "PLAYERS.DAT");
  Touch(dir() / "install" / "FILE.WDD");  // a file, not a directory
  DiskFixture later(dir() / "install", "S07", 7, "Later");  // players come later

  TDataDiskList* disks = DataDisks();
  ASSERT_NE(disks, nullptr);
  std::vector<int> numbers;
  for (int i = 0; i < disks->Count(); ++i) numbers.push_back(disks->At(i)->Number());
  EXPECT_EQ(numbers, (std::vector<int>{5, 87, 32768}));
  // The list is built once and kept, so a second call returns the same object.
  EXPECT_EQ(DataDisks(), disks);
  EXPECT_EQ(disks->Search(32768)->DirName(), "U-ME");

  // A disk installed later is added once.
  later.WriteSampleSquad();
  AddDataDisk("S07");
  AddDataDisk("S07");
  AddDataDisk("S06");  // still without players
  // The three disks found at first plus S07 make four: 5, 7, 87, 32768. The repeated S07 and the
  // S06 without players add nothing, and 7 is inserted in its sorted place at index 1.
  EXPECT_EQ(DataDisks()->Count(), 4);
  EXPECT_EQ(DataDisks()->At(1)->Number(), 7);
  // The list is shared by the whole program and would otherwise carry this test's disks into the
  // next one.
  FreeDataDisks();
}

TEST_F(DataDiskTest, ReadOnlyCopyRefusesChanges) {
  auto disk = Disk();
  disk->MarkChanged();
  EXPECT_TRUE(disk->IsChanged());
  disk->ClearChanged();
  EXPECT_FALSE(disk->IsChanged());
  disk->SetChangesAllowed(false);
  // Written out instead of using EXPECT_THROW because the error code is checked too.
  try {
    disk->MarkChanged();
    FAIL() << "no run-time error";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.code(), 255);
  }
}

TEST_F(DataDiskTest, OrganizationScanAndNextNumber) {
  MakeOrgDir("ORG00003", true);
  MakeOrgDir("org00010", true);
  MakeOrgDir("ORG00012", false);  // no ORG.DAT
  MakeOrgDir("ORGXYZ", true);
  MakeOrgDir("ORG", true);
  MakeOrgDir("ORG65535", true);  // out of range
  Touch(fixture_->DiskDir() / "ORG00020");  // a file
  auto disk = Disk();
  TOrganizationList* orgs = disk->Organizations();
  ASSERT_NE(orgs, nullptr);
  // Only directories with a number in range and an ORG.DAT count, in either case of letters.
  EXPECT_EQ(Numbers(*orgs), (std::vector<int>{3, 10}));
  EXPECT_EQ(disk->Organizations(), orgs);
  // The highest number found is 10, so the first call gives 11. Each call uses its number up, so
  // the second gives 12.
  EXPECT_EQ(disk->NextOrganizationNumber(), 11);
  EXPECT_EQ(disk->NextOrganizationNumber(), 12);

  // A creation without a name still uses up a number.
  EXPECT_EQ(disk->NewOrganization(std::nullopt), nullptr);
  TOrganization* made = disk->NewOrganization("Pennant League");
  ASSERT_NE(made, nullptr);
  // The nameless attempt took 13, which leaves 14 for this one.
  EXPECT_EQ(AsFake(*made).number, 14);
  EXPECT_TRUE(disk->IsChanged());
  EXPECT_EQ(orgs->Search(14), made);

  // Creation already set the flag, so it is cleared first to show that removal sets it again.
  disk->ClearChanged();
  disk->RemoveOrganization(made);
  EXPECT_TRUE(disk->IsChanged());
  EXPECT_EQ(orgs->Search(14), nullptr);
  OrganizationHooks().destroy(made);  // the caller frees a removed organization
}

TEST_F(DataDiskTest, NumbersAboveSignedRangeSortFirst) {
  MakeOrgDir("ORG40000", true);
  MakeOrgDir("ORG00002", true);
  auto disk = Disk();
  // Organizations sort by the signed value, unlike disks: 40000 as a signed 16-bit number is
  // -25536, which comes before 2. The next number still follows the unsigned maximum.
  EXPECT_EQ(Numbers(*disk->Organizations()), (std::vector<int>{40000, 2}));
  EXPECT_EQ(disk->NextOrganizationNumber(), 40001);  // unsigned maximum + 1
}

// With empty hooks the list exists but stays empty even though a valid directory is present.
// Numbering starts at 1 and creation gives null.
TEST_F(DataDiskTest, WithoutOrganizationUnitADiskHasNone) {
  SetOrganizationHooks({});
  MakeOrgDir("ORG00003", true);
  auto disk = Disk();
  ASSERT_NE(disk->Organizations(), nullptr);
  EXPECT_EQ(disk->Organizations()->Count(), 0);
  EXPECT_EQ(disk->NextOrganizationNumber(), 1);
  EXPECT_EQ(disk->NewOrganization("X"), nullptr);
  SetOrganizationHooks(FakeHooks());
}

TEST_F(DataDiskTest, SaveChangesRunsRemovalsThenSavesOrganizations) {
  const fs::path d = fixture_->DiskDir();
  MakeOrgDir("ORG00001", true);
  MakeOrgDir("ORG00002", true);
  fs::create_directories(d / "GONE");
  Touch(d / "ORG00002" / "T00001RS.ORG");
  Touch(d / "ORG00002" / "T00001LU.ORG");
  Touch(d / "ORG00002" / "KEEP.TXT");
  Touch(d / "single.org");

  auto disk = Disk();
  // The scan is needed for its side effect: SaveChanges does nothing on a disk whose organizations
  // were never read.
  disk->Organizations();
  // The file was created in lower case, so its removal depends on a lookup that ignores case.
  disk->AddTempFile(TTempFile::kFile, (d / "SINGLE.ORG").string());
  disk->AddTempFile(TTempFile::kWildcard, (d / "ORG00002" / "T00001*.ORG").string());
  disk->AddTempFile(TTempFile::kDirectory, (d / "GONE").string() + "/");
  // ORG.DAT and KEEP.TXT remain after the wildcard removal, so the directory is not empty and must
  // survive.
  disk->AddTempFile(TTempFile::kDirectory, (d / "ORG00002").string());  // not empty: stays
  disk->AddTempFile(9, (d / "PLAYERS.DAT").string());                  // unknown kind
  disk->AddTempFile(TTempFile::kFile, (d / "MISSING").string());       // error ignored

  disk->SaveChanges();  // not changed: nothing happens
  EXPECT_EQ(disk->TempFiles().size(), 6u);
  EXPECT_TRUE(savedNumbers.empty());

  disk->MarkChanged();
  disk->SaveChanges();
  EXPECT_FALSE(disk->IsChanged());
  // The queue is emptied completely, including entries that removed nothing, so they are not tried
  // again at the next save.
  EXPECT_TRUE(disk->TempFiles().empty());
  EXPECT_EQ(savedNumbers, (std::vector<std::uint16_t>{1, 2}));
  EXPECT_FALSE(fs::exists(d / "single.org"));
  EXPECT_FALSE(fs::exists(d / "ORG00002" / "T00001RS.ORG"));
  EXPECT_FALSE(fs::exists(d / "ORG00002" / "T00001LU.ORG"));
  EXPECT_TRUE(fs::exists(d / "ORG00002" / "KEEP.TXT"));
  EXPECT_FALSE(fs::exists(d / "GONE"));
  EXPECT_TRUE(fs::exists(d / "PLAYERS.DAT"));
}

TEST_F(DataDiskTest, SaveWithoutScannedOrganizationsDoesNothing) {
  auto disk = Disk();
  Touch(fixture_->DiskDir() / "X.ORG");
  disk->AddTempFile(TTempFile::kFile, (fixture_->DiskDir() / "X.ORG").string());
  disk->MarkChanged();
  disk->SaveChanges();
  // The flag stays set and the queue is not run, because Organizations() was never called on this
  // disk.
  EXPECT_TRUE(disk->IsChanged());
  EXPECT_TRUE(fs::exists(fixture_->DiskDir() / "X.ORG"));
}

}  // namespace
}  // namespace kt
