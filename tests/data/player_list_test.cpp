/*
 * Tests sorted player lists, the named lists kept in PLYRSORT.DAT and rosters of player numbers
 * against a sample squad written into a temporary directory. The data disk object supplies the
 * players; lists are filled from it by number or by filter and then compared as plain numbers.
 * Storage tests write through a data disk stream or the disk object and read the result back.
 * Fatal errors arrive as exceptions, which a helper turns into a code and a message.
 */
#include "data/player_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "data/data_disk.h"
#include "data/named_list.h"
#include "data/player_collection.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "tests/support/disk_fixture.h"
#include "tests/support/temp_dir.h"

namespace kt {
namespace {

using test::DiskFixture;

class PlayerListTest : public test::TempDirTest {
 protected:
  // The files are written before the disk is looked up. A failed lookup is fatal here, so
  // googletest skips the test body instead of running it without players.
  void SetUp() override {
    TempDirTest::SetUp();
    NamedListUnitInit();
    PlayerListUnitInit();
    fixture_ = std::make_unique<DiskFixture>(dir() / "install");
    fixture_->WriteSampleSquad();
    disk_ = TDataDisk::Init("S87");
    ASSERT_TRUE(disk_->LookupRegistryEntry());
  }
  void TearDown() override {
    disk_.reset();
    fixture_.reset();
    TempDirTest::TearDown();
  }

  // Every player of the disk in a list sorted by `keys`, as numbers.
  std::vector<int> SortedNumbers(const TSortKeys& keys) {
    TPlayerList list(10, keys);
    // 0xFFFF lets every position code pass and 0 asks for no position flag, so the whole squad of
    // ten arrives and the list alone decides the order.
    disk_->FilterPlayers(list, 0xFFFF, 0);
    return Numbers(list);
  }
  static std::vector<int> Numbers(const TPlayerList& list) {
    std::vector<int> numbers;
    // A nil item shows up as 0. A blank player numbered 0 gives the same value, so an expected 0
    // depends on what the test inserted.
    for (const TPlayer* p : list) numbers.push_back(p ? p->Number() : 0);
    return numbers;
  }
  // Returns code 0 and an empty text when `action` ends normally, so a test that expects an error
  // fails on its code.
  template <class F>
  std::pair<int, std::string> FatalOf(F action) {
    try {
      action();
    } catch (const FatalError& e) {
      return {e.code(), e.what()};
    }
    return {0, {}};
  }

  std::unique_ptr<DiskFixture> fixture_;
  std::unique_ptr<TDataDisk> disk_;
};

// The squad (see disk_fixture.h): 1 C, 2 1B, 3 2B, 4 3B, 5 SS, 6 and 10 OF,
// 7 and 8 starters, 9 reliever only.
TEST_F(PlayerListTest, SortKeys) {
  struct Case {
    const char* name;
    TSortKeys keys;
    std::vector<int> order;
  };
  // The last row shows two keys at work. Throws alone gives 1 3 4 5 7 10, then 9, then 2 6 8;
  // speed reorders inside these three groups to 5 3 10 4 1 7, then 9, then 6 2 8. Unused key
  // places hold 0.
  const Case cases[] = {
      {"no keys: number order", {0, 0, 0, 0}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"codes above 15 are ignored", {16, 200, 0, 0}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"name", {skName, 0, 0, 0}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"position group, ties by number", {skPositionGroup, 0, 0, 0}, {1, 2, 3, 4, 5, 6, 10, 7, 8, 9}},
      {"group then rating", {skPositionRating, 0, 0, 0}, {1, 2, 3, 4, 5, 10, 6, 8, 7, 9}},
      {"bats R B L, then name", {skBats, skName, 0, 0}, {1, 4, 5, 7, 9, 10, 3, 2, 6, 8}},
      {"throws R B L", {skThrows, 0, 0, 0}, {1, 3, 4, 5, 7, 10, 9, 2, 6, 8}},
      {"stealing: allowance, then success", {skStealing, 0, 0, 0}, {5, 3, 7, 8, 9, 10, 6, 4, 1, 2}},
      {"speed", {skSpeed, 0, 0, 0}, {5, 3, 6, 10, 4, 1, 2, 7, 8, 9}},
      {"batting average, no at-bats last", {skBattingAverage, 0, 0, 0}, {2, 5, 1, 3, 6, 4, 9, 7, 8, 10}},
      {"earned run average, no outs 1000", {skEarnedRunAverage, 0, 0, 0}, {9, 8, 7, 1, 2, 3, 4, 5, 6, 10}},
      {"outs pitched", {skOutsPitched, 0, 0, 0}, {8, 7, 9, 1, 2, 3, 4, 5, 6, 10}},
      {"second key breaks ties", {skThrows, skSpeed, 0, 0}, {5, 3, 10, 4, 1, 7, 9, 6, 2, 8}},
  };
  for (const Case& c : cases) EXPECT_EQ(SortedNumbers(c.keys), c.order) << c.name;
}

// Having no statistics differs from having pitched no outs. A player with statistics but no outs
// has an average of 1000 and sorts last, while the blank player counts as 0 and comes before 9 and
// 7.
TEST_F(PlayerListTest, PlayerWithoutStatisticsCountsZero) {
  auto blank = TPlayer::InitBlank(disk_.get(), 0);  // number 0: no statistics
  ASSERT_EQ(blank->Stats(), nullptr);
  TPlayerList era(4, skEarnedRunAverage);
  era.Insert(disk_->PlayerByNumber(7));
  era.Insert(blank.get());
  era.Insert(disk_->PlayerByNumber(9));
  EXPECT_EQ(Numbers(era), (std::vector<int>{0, 9, 7}));
}

// Insert returns false for an item already in the list. Nil counts as an item too, so the first
// nil is taken and the second refused.
TEST_F(PlayerListTest, DuplicatesAndNilItems) {
  TPlayerList list(4, skName);
  EXPECT_TRUE(list.Insert(disk_->PlayerByNumber(3)));
  EXPECT_FALSE(list.Insert(disk_->PlayerByNumber(3)));
  EXPECT_TRUE(list.Insert(static_cast<TPlayer*>(nullptr)));
  EXPECT_FALSE(list.Insert(static_cast<TPlayer*>(nullptr)));
  EXPECT_TRUE(list.Insert(disk_->PlayerByNumber(1)));
  EXPECT_EQ(Numbers(list), (std::vector<int>{1, 3, 0}));  // nil last
  EXPECT_EQ(ComparePlayers(nullptr, nullptr, list.Keys()), 0);
  EXPECT_EQ(ComparePlayers(disk_->PlayerByNumber(1), nullptr, list.Keys()), -1);
}

TEST_F(PlayerListTest, CopiesShareThePlayersInTheirOrder) {
  TPlayerList empty(5, skName);
  EXPECT_EQ(TPlayerList::InitCopy(empty)->Count(), 0);

  TPlayerList list(5, skSpeed);
  disk_->FilterPlayers(list, 0xFFFF, 0);
  // Equal numbers prove the order; the equal pointer at index 0 proves that the players are
  // shared, not copied. The copy must not own them, or releasing it would delete players the disk
  // still uses.
  auto copy = list.Clone();
  EXPECT_EQ(Numbers(*copy), Numbers(list));
  EXPECT_EQ(copy->At(0), list.At(0));
  EXPECT_EQ(copy->Keys(), list.Keys());
  EXPECT_EQ(copy->Delta(), list.Delta());
  EXPECT_FALSE(copy->OwnsItems());
}

TEST_F(PlayerListTest, SavedListsRoundTripThroughPlyrsort) {
  TNamedList* lists = disk_->PlayerSorts();
  ASSERT_NE(lists, nullptr);  // no file yet: an empty list
  EXPECT_EQ(lists->Count(), 0);
  auto hitters = std::make_unique<TPlayerList>(5, skBattingAverage, skName);
  // Inserted as 1, 2, 5 but kept by batting average as 2, 5, 1, the order expected after the
  // reload.
  for (int n : {1, 2, 5}) hitters->Insert(disk_->PlayerByNumber(n));
  lists->Add(std::make_unique<TNamedPlayerList>("Hitters", std::move(hitters)));
  lists->Add(std::make_unique<TNamedPlayerList>("Nobody", nullptr));
  disk_->SavePlayerSorts();

  // Written whole: nothing but the file is left beside the player files.
  auto names = ListMatching(fixture_->DiskDir(), "*");
  EXPECT_EQ(names, (std::vector<std::string>{"NSTAT.DAT", "PLAYERS.DAT", "PLYRSORT.DAT", "PSTAT.DAT"}));

  // A second disk object has nothing in memory yet, so its lists must come from the file.
  auto again = TDataDisk::Init("S87");
  ASSERT_TRUE(again->LookupRegistryEntry());
  TNamedList* read = again->PlayerSorts();
  ASSERT_EQ(read->Count(), 2);
  auto* named = dynamic_cast<TNamedPlayerList*>(read->ItemOf("hitters"));
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(named->Id(), 0);
  EXPECT_EQ(named->Count(), 3);
  EXPECT_EQ(named->DataDisk(), again.get());
  EXPECT_EQ(named->List()->Keys(), (TSortKeys{skBattingAverage, skName, 0, 0}));
  EXPECT_EQ(named->List()->At(0), again->PlayerByNumber(2));
  EXPECT_EQ(Numbers(*named->List()), (std::vector<int>{2, 5, 1}));
  auto* nobody = dynamic_cast<TNamedPlayerList*>(read->ItemOf(1));
  ASSERT_NE(nobody, nullptr);
  EXPECT_EQ(nobody->List(), nullptr);
  EXPECT_EQ(nobody->DataDisk(), nullptr);
  EXPECT_EQ(nobody->Count(), 0);
}

TEST_F(PlayerListTest, StoredNumbersWithoutAPlayerLoadAsNil) {
  {
    // Laid out by hand to get numbers into the file that belong to no player: the squad ends at
    // 10, so neither 0 nor 99 has one. Both load as nil, the second nil is refused as a duplicate,
    // and the stored count of 3 ends as a list of 2.
    TDataDiskStream out(*disk_, "PLYRSORT", FileMode::Create, {});
    out.WriteU16(kRegNamedList);
    out.WriteI16(1);
    out.WriteI16(10);
    out.WriteI16(5);
    out.WriteU16(kRegNamedPlayerList);
    out.WriteText("Odd");
    out.WriteI16(0);
    out.WriteU16(kRegPlayerList);
    out.WriteU16(3);
    for (int k : {int(skName), 0, 0, 0}) out.WriteU8(static_cast<std::uint8_t>(k));
    for (std::uint16_t n : {0, 4, 99}) out.WriteU16(n);
    out.WriteU8(0);
    ASSERT_TRUE(out.Commit());
  }
  auto* named = dynamic_cast<TNamedPlayerList*>(disk_->PlayerSorts()->ItemOf("Odd"));
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(Numbers(*named->List()), (std::vector<int>{4, 0}));  // one nil, placed last
}

TEST_F(PlayerListTest, DamagedPlyrsortEndsInTheFileErrorReport) {
  disk_->PlayerSorts()->Add(std::make_unique<TNamedPlayerList>(
      "All", std::make_unique<TPlayerList>(2, skName)));
  disk_->SavePlayerSorts();
  auto path = fixture_->DiskDir() / "PLYRSORT.DAT";
  // The file now ends inside the stored lists. Reading it must raise a fatal error that names the
  // file, not return a shortened list.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 3);
  auto again = TDataDisk::Init("S87");
  ASSERT_TRUE(again->LookupRegistryEntry());
  auto [code, message] = FatalOf([&] { again->PlayerSorts(); });
  EXPECT_EQ(code, 100);
  EXPECT_NE(message.find("PLYRSORT.DAT"), std::string::npos) << message;
}

TEST_F(PlayerListTest, PlyrsortItemsMustBeNamedPlayerLists) {
  {
    TDataDiskStream out(*disk_, "PLYRSORT", FileMode::Create, {});
    TNamedList lists(10, 5);
    // The outer list is well formed; it is the item's type that is refused, and the error code is
    // that item's tag.
    lists.Add(std::make_unique<TNamedObject>("plain"));
    out.Put(&lists);
    ASSERT_TRUE(out.Commit());
  }
  auto [code, message] = FatalOf([&] { disk_->PlayerSorts(); });
  EXPECT_EQ(code, kRegNamedObject);
  EXPECT_NE(message.find("PLYRSORT.DAT"), std::string::npos);
}

TEST_F(PlayerListTest, PlayerListNeedsADataDiskStream) {
  // Six zero bytes are a count of 0 and four empty keys, by the layout written by hand above. The
  // error therefore comes from the kind of stream and not from the contents.
  TMemoryStream s;
  s.WriteU16(0);
  s.WriteU32(0);
  s.Seek(0);
  EXPECT_EQ(FatalOf([&] { TPlayerList::Load(s); }).first, 1);
}

TEST_F(PlayerListTest, RosterRoundTripAndErrors) {
  TRosterList roster(40, 20);
  // The second 2 is dropped and the rest is kept ascending as 2 5 9, so 9 is at index 2. Stored,
  // this takes 2 + 3 * 9 = 29 bytes.
  for (std::uint16_t n : {9, 2, 5, 2}) roster.Insert(n);
  EXPECT_EQ(roster.Count(), 3);
  EXPECT_EQ(roster.At(0), 2);
  EXPECT_EQ(roster.IndexOf(9), 2);
  EXPECT_EQ(roster.IndexOf(3), -1);
  {
    TDataDiskStream out(*disk_, "ROSTER", FileMode::Create, {});
    roster.Store(out);
    ASSERT_TRUE(out.Commit());
  }
  // count, then per number: tag 1400, "S87" as a text, the number.
  EXPECT_EQ(std::filesystem::file_size(fixture_->DiskDir() / "ROSTER.DAT"), 2u + 3 * (2 + 2 + 3 + 2));
  TDataDiskStream in(*disk_, "ROSTER", FileMode::Read, {});
  auto back = TRosterList::Load(in);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(in.Ok());
  EXPECT_EQ(std::vector<std::uint16_t>(back->begin(), back->end()),
            (std::vector<std::uint16_t>{2, 5, 9}));
  auto clone = back->Clone();
  EXPECT_EQ(clone->Count(), 3);
  EXPECT_EQ(clone->Limit(), back->Limit());

  TMemoryStream memory;
  EXPECT_EQ(FatalOf([&] { roster.Store(memory); }).first, 251);
}

// A stored player 0 reads back as number 0; written again it is left out,
// and the count must say so or the file no longer reads.
TEST_F(PlayerListTest, RosterCountLeavesOutNumberZero) {
  TRosterList roster(40, 20);
  for (std::uint16_t n : {0, 4}) roster.Insert(n);
  {
    TDataDiskStream out(*disk_, "ROSTER", FileMode::Create, {});
    roster.Store(out);
    ASSERT_TRUE(out.Commit());
  }
  // Two numbers went in but one entry is written: 2 bytes for a count of 1 and 9 for player 4, 11
  // in all.
  EXPECT_EQ(std::filesystem::file_size(fixture_->DiskDir() / "ROSTER.DAT"), 2u + (2 + 2 + 3 + 2));
  TDataDiskStream in(*disk_, "ROSTER", FileMode::Read, {});
  auto back = TRosterList::Load(in);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(in.Ok());
  EXPECT_EQ(std::vector<std::uint16_t>(back->begin(), back->end()), (std::vector<std::uint16_t>{4}));
}

}  // namespace
}  // namespace kt
