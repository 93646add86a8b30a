// The schedule's player status file: made while the injury and fatigue
// rules are in use, flushed with the schedule, reset and queued for removal
// through the schedule's hooks.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/raw_file.h"
#include "season/player_status_file.h"
#include "season/player_status_schedule.h"
#include "season/schedule.h"
#include "season/schedule_owner.h"
#include "tests/support/temp_dir.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

// Most answers are empty, which is enough here: the tests add no teams or games. Only the
// directory, the number and the list of queued removals carry information.
class FakeOwner : public TScheduleOwner {
 public:
  std::string DirPath() const override { return dir; }
  std::uint16_t Number() const override { return 1; }
  TDataDisk* DataDisk() const override { return nullptr; }
  std::vector<std::int16_t> TeamIds() const override { return {}; }
  bool HasTeam(std::int16_t) const override { return false; }
  bool TeamWithin(std::int16_t, std::int16_t) const override { return false; }
  std::string OrganizationName() const override { return "Org"; }
  std::string TeamCityAndNickname(std::int16_t) const override { return {}; }
  bool HasLineups(std::int16_t) const override { return false; }
  std::unique_ptr<TObject> CloneLineup(std::int16_t, std::string_view) const override {
    return nullptr;
  }
  void MarkModified() override {}
  void SetFlags(std::uint16_t) override {}
  void ClearFlags(std::uint16_t) override {}
  void AddTempFile(std::uint8_t kind, std::string path) override {
    removals.emplace_back(kind, std::move(path));
  }
  void SaveDataDisk() override {}

  std::string dir;
  std::vector<std::pair<std::uint8_t, std::string>> removals;
};

class ScheduleStatusFileTest : public test::TempDirTest {
 protected:
  // The hooks are saved after ScheduleUnitInit but before PlayerStatusUnitInit, so that TearDown
  // puts back the table without what the status unit installs for these tests.
  void SetUp() override {
    TempDirTest::SetUp();
    ScheduleUnitInit();
    savedHooks_ = ScheduleHooks();
    PlayerStatusUnitInit();
    fs::create_directories(dir() / "ORG00001");
    owner_.dir = (dir() / "ORG00001").string() + "/";
    schedule_ = std::make_unique<TSchedule>(&owner_);
  }
  void TearDown() override {
    // The schedule goes first, while the hooks it was used with and the temporary directory are
    // still there.
    schedule_.reset();
    SetScheduleHooks(savedHooks_);
    TempDirTest::TearDown();
  }
  // Starts from the settings in force, so only the injury rules change.
  void SetRules(int rules) {
    TScheduleSettings s;
    schedule_->GetSettings(s);
    s.SetInjuryRules(static_cast<std::uint8_t>(rules));
    schedule_->ApplySettings(s);
  }
  // Whether PLYROXT.DAT holds a record of that kind and player.
  bool Stored(std::uint8_t kind, std::uint16_t player) {
    // A separate read-only index looks at the disk behind the schedule's back, so a record still
    // in memory counts as not stored.
    TPlayerStatusIndex index;
    index.Open(owner_.dir + "PLYROXT.DAT", TPlayerStatusRec::kSize, TRawFile::kRead, false, false,
               1);
    std::uint8_t key[TPlayerStatusIndex::kKeySize];
    TPlayerStatusIndex::MakeKey(kind, player, key);
    std::uint8_t rec[TPlayerStatusRec::kSize];
    std::int32_t recNo = 0;
    const bool found = index.Find(0, key, recNo, rec, sizeof rec) == TKeyedFile::kfFound;
    // Closed on both outcomes, so the schedule's later writes do not meet a file held open here.
    index.Done();
    return found;
  }
  static TPlayerStatusRec Current(std::uint16_t player) {
    // Other fields keep their defaults; the tests only ask whether a record with this key exists.
    TPlayerStatusRec rec;
    rec.player = player;
    rec.kind = skCurrent;
    return rec;
  }

  TScheduleHooks savedHooks_;
  // Declared before schedule_, which was given a pointer to it, and so destroyed after it.
  FakeOwner owner_;
  std::unique_ptr<TSchedule> schedule_;
};

TEST_F(ScheduleStatusFileTest, MadeOnlyWhileTheRulesAreInUse) {
  EXPECT_EQ(StatusFile(*schedule_), nullptr);
  SetRules(irAllInjuries);
  TPlayerStatusFile* file = StatusFile(*schedule_);
  ASSERT_NE(file, nullptr);
  // Asking twice must give the same object, since pending changes live in it.
  EXPECT_EQ(StatusFile(*schedule_), file);
  EXPECT_EQ(file->Host()->InjuryRules(), irAllInjuries);
  EXPECT_EQ(file->Host()->RoleBaseGames(), 162);
  EXPECT_EQ(file->FileName(), owner_.dir + "PLYROXT.DAT");
}

TEST_F(ScheduleStatusFileTest, SavedWithTheSchedule) {
  SetRules(irGameInjuries);
  ASSERT_TRUE(StatusFile(*schedule_)->WriteStatus(Current(5)));
  // False here and true after Save shows that saving the schedule did the write.
  EXPECT_FALSE(Stored(skCurrent, 5));
  schedule_->Save();
  EXPECT_TRUE(Stored(skCurrent, 5));
  EXPECT_FALSE(StatusFile(*schedule_)->Modified());
}

TEST_F(ScheduleStatusFileTest, SwitchingTheRulesOffRemovesCurrentRecordsForGood) {
  SetRules(irFatigueOnly);
  TPlayerStatusFile* file = StatusFile(*schedule_);
  TPlayerStatusRec initial = Current(6);
  initial.kind = skInitial;
  ASSERT_TRUE(file->WriteStatus(initial));
  ASSERT_TRUE(file->WriteStatus(Current(6)));
  schedule_->Save();
  ASSERT_TRUE(Stored(skCurrent, 6));

  SetRules(0);
  EXPECT_EQ(StatusFile(*schedule_), nullptr);
  // No Save follows the switch, so the removal has to be on the disk already; the initial record
  // of the same player survives it.
  EXPECT_FALSE(Stored(skCurrent, 6));
  EXPECT_TRUE(Stored(skInitial, 6));
}

TEST_F(ScheduleStatusFileTest, DeletingTheScheduleFilesQueuesTheStatusFiles) {
  SetRules(irAllInjuries);
  ASSERT_TRUE(StatusFile(*schedule_)->WriteStatus(Current(7)));
  schedule_->DeleteFiles();
  ASSERT_FALSE(owner_.removals.empty());
  EXPECT_EQ(owner_.removals[0], (std::pair<std::uint8_t, std::string>{1, owner_.dir + "PLYROXT.*"}));
  // Nothing still in memory is written after the files are queued.
  EXPECT_FALSE(StatusFile(*schedule_)->HasPendingChanges());
  // A leftover change would be written by this Save and would bring back a file meant for removal.
  schedule_->Save();
  EXPECT_FALSE(Stored(skCurrent, 7));
}

}  // namespace
}  // namespace kt
