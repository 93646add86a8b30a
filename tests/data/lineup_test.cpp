/*
 * Checks lineups, the lists that hold them and the collections that copy them, mostly by what they
 * write to a memory stream and what comes back from it. A lineup has ten slots numbered from 1, a
 * list of extra players, an optional rating and an installed flag that locks its slots. Lists keep
 * lineups in name order and give each an id in the order of adding. The last test uses a built
 * organization to show which changes reach the team's and the organization's modified flags.
 */
#include "data/lineup.h"

#include <gtest/gtest.h>

#include <functional>

#include "data/lineup_list.h"
#include "data/organization.h"
#include "data/team.h"
#include "platform/fatal.h"
#include "tests/support/org_fixture.h"

namespace kt {
namespace {

class LineupTest : public ::testing::Test {
 protected:
  void SetUp() override { DataModelUnitInit(); }
};

TEST_F(LineupTest, NewLineupWithoutNameIsTemporary) {
  TLineup lineup;
  EXPECT_EQ(lineup.Name(), "$temp");
  EXPECT_TRUE(lineup.IsTemporary());
  EXPECT_EQ(lineup.Id(), -1);
  // The temporary name is recognized without regard to case.
  EXPECT_TRUE(TLineup("$TEMP").IsTemporary());
  EXPECT_FALSE(TLineup("Regular").IsTemporary());
  for (int slot = 1; slot <= kLineupSlots; ++slot) EXPECT_EQ(lineup.Slot(slot), TLineupSlot{});
  EXPECT_FALSE(lineup.HasRating());
}

TEST_F(LineupTest, StoredFormWithoutExtrasTakesFortyBytesAfterNameAndId) {
  TLineup lineup("AB");
  lineup.SetSlot(1, 0x0102, 7);
  lineup.SetSlot(10, 9, 1);
  TMemoryStream s;
  // Store writes the lineup's own data only; Put, used in the other tests, first writes a type
  // number that Get needs to choose the class.
  lineup.Store(s);
  const std::string& d = s.Data();
  // Name length, name and id take 2 + 2 + 2 bytes. The 40 behind them are the flag (1), ten slots
  // of 3 bytes (30), the count of extras (2), the rating flag (1) and 6 more bytes.
  ASSERT_EQ(d.size(), 2u + 2 + 2 + 40);
  // The literal is split because "\x00AB" would be read as one long hex escape, and the length is
  // given because the text contains a zero byte.
  EXPECT_EQ(d.substr(0, 6), std::string("\x02\x00" "AB\xFF\xFF", 6));
  EXPECT_EQ(d[6], 0);                            // not installed
  // A slot is the player number, low byte first, then one byte for the second value. Slot 10
  // starts at 7 + 9 * 3 = 34.
  EXPECT_EQ(d.substr(7, 3), std::string("\x02\x01\x07", 3));
  EXPECT_EQ(d.substr(34, 3), std::string("\x09\x00\x01", 3));
  EXPECT_EQ(d.substr(37, 2), std::string("\x00\x00", 2));  // no extras
  EXPECT_EQ(d[39], 0);                           // no rating
}

TEST_F(LineupTest, StoredLineupReadsBack) {
  TLineup lineup("Regular");
  lineup.SetSlot(3, 12, 4);
  lineup.AddExtra(20);
  lineup.AddExtra(21);
  // A player already among the extras and the number 0 are both ignored, which leaves 20 and 21.
  lineup.AddExtra(20);
  lineup.AddExtra(0);
  // 3.75 is a sum of powers of two, so even a shorter floating-point format stores it without
  // rounding.
  lineup.SetRating(3.75);
  lineup.SetInstalled(true);
  TMemoryStream out;
  out.Put(&lineup);
  TMemoryStream in(out.Data());
  auto read = in.Get<TLineup>();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Name(), "Regular");
  EXPECT_TRUE(read->IsInstalled());
  EXPECT_EQ(read->Slot(3), (TLineupSlot{12, 4}));
  EXPECT_EQ(read->Extras(), (std::vector<std::uint16_t>{20, 21}));
  EXPECT_DOUBLE_EQ(read->Rating(), 3.75);

  // Cut anywhere, the stored form gives no lineup.
  for (std::size_t n = 0; n + 1 < out.Data().size(); ++n) {
    TMemoryStream cut(out.Data().substr(0, n));
    EXPECT_EQ(cut.Get<TLineup>(), nullptr) << n;
  }
}

TEST_F(LineupTest, InstalledLineupKeepsItsSlotsUntilTheFlagIsCleared) {
  TLineupList list;
  auto lineup = std::make_unique<TLineup>("Opening");
  lineup->SetSlot(2, 5, 3);
  lineup->SetInstalled(true);
  // Taken before the move: the list owns the lineup from then on, and the plain pointer stays good
  // as long as the list keeps it.
  TLineup* opening = lineup.get();
  list.Add(std::move(lineup));
  // Changes to an installed lineup are dropped without an error, so callers get no sign that
  // nothing happened.
  opening->ClearSlot(2);
  opening->SetSlot(3, 6, 4);
  EXPECT_EQ(opening->Slot(2), (TLineupSlot{5, 3}));
  EXPECT_EQ(opening->Slot(3), TLineupSlot{});
  EXPECT_FALSE(list.IsValidItem(opening));
  ClearLineupFlags(list);
  EXPECT_TRUE(list.IsValidItem(opening));
  opening->ClearSlot(2);
  EXPECT_EQ(opening->Slot(2), TLineupSlot{});
  // A slot number outside 1 to 10 is a run-time error, not an ignored call.
  EXPECT_THROW(opening->ClearSlot(11), FatalError);
  EXPECT_THROW(opening->ClearSlot(0), FatalError);
}

TEST_F(LineupTest, SlotOfPlayer) {
  TLineup lineup("L");
  lineup.SetSlot(4, 8, 5);
  lineup.SetSlot(9, 8, 9);
  // Player 8 is in slots 4 and 9, and the lowest slot wins. The answer 0 means no slot, also when
  // asked for player 0 while slots are unfilled.
  EXPECT_EQ(lineup.SlotOfPlayer(8), 4);
  EXPECT_EQ(lineup.SlotOfPlayer(7), 0);
  EXPECT_EQ(lineup.SlotOfPlayer(0), 0);
}

TEST_F(LineupTest, CopiedListHasTheSameLineupsAndNoOwner) {
  TLineupList list;
  list.Add(std::make_unique<TLineup>("Zeta"));
  list.Add(std::make_unique<TLineup>("Alpha"));
  // Position 0 is "Alpha" although it was added second, since the list sorts by name.
  list.At(0)->SetSlot(1, 3, 2);
  auto copy = list.Clone();
  ASSERT_EQ(copy->Count(), 2);
  EXPECT_EQ(copy->At(0)->Name(), "Alpha");
  EXPECT_EQ(copy->At(1)->Name(), "Zeta");
  EXPECT_NE(copy->At(0), list.At(0));
  EXPECT_EQ(copy->At(0)->Slot(1), (TLineupSlot{3, 2}));
  EXPECT_EQ(copy->Owner(), nullptr);
  // A clone numbers its lineups afresh in name order: "Zeta" had id 0 in the source list and has 1
  // in the copy. Ids must not be carried from one to the other.
  EXPECT_EQ(copy->LineupOf("zeta")->Id(), 1);
}

TEST_F(LineupTest, StoredListReadsBackWithItsIds) {
  TLineupList list;
  list.Add(std::make_unique<TLineup>("B"));
  list.Add(std::make_unique<TLineup>("A"));
  TMemoryStream out;
  out.Put(&list);
  EXPECT_EQ(out.Data().substr(0, 2), std::string("\xE8\x03", 2));  // 1000
  TMemoryStream in(out.Data());
  auto read = in.Get<TLineupList>();
  ASSERT_NE(read, nullptr);
  // Unlike a clone, a stored list keeps its ids, so "B" is still 0 though "A" comes before it.
  EXPECT_EQ(read->LineupOf("B")->Id(), 0);
  EXPECT_EQ(read->LineupOf("A")->Id(), 1);
  EXPECT_EQ(read->ItemOf(1), read->LineupOf("A"));

  // A list whose item is no lineup is refused.
  TNamedList plain(10, 10);
  plain.Add(std::make_unique<TNamedObject>("x"));
  TMemoryStream wrongOut;
  // StoreItems writes no type number, so a lineup list's number can be put in front of a plain
  // list's items. The reader then meets an item of the wrong class and marks the stream as failed.
  wrongOut.WriteU16(kRegLineupList);
  plain.StoreItems(wrongOut);
  TMemoryStream wrongIn(wrongOut.Data());
  EXPECT_EQ(wrongIn.Get<TLineupList>(), nullptr);
  EXPECT_FALSE(wrongIn.Ok());
}

TEST_F(LineupTest, CopiedCollectionClonesItsItems) {
  TCopiedCollection rotation(5, 5);
  rotation.Insert(std::make_unique<TLineup>("One"));
  // A null entry is kept as a place of its own, both in the copy and through the stream. The cast
  // picks the overload that takes a plain pointer.
  rotation.Insert(static_cast<TLineup*>(nullptr));
  TCopiedCollection copy(rotation);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_NE(copy.At(0), rotation.At(0));
  EXPECT_EQ(copy.At(0)->Name(), "One");
  EXPECT_EQ(copy.At(1), nullptr);
  EXPECT_EQ(copy.Limit(), 5);
  TMemoryStream out;
  out.Put(&copy);
  TMemoryStream in(out.Data());
  auto read = in.Get<TCopiedCollection>();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Count(), 2);
}

class LineupListOwnerTest : public test::OrgTest {};

TEST_F(LineupListOwnerTest, ChangesThroughTheListMarkTheTeam) {
  test::SmallOrganization s = BuildAndSave();
  TLineupList* list = s.boston->Lineups();
  struct Step {
    const char* name;
    std::function<void()> change;
    bool marks;
  };
  // The steps depend on their order: "New" is added, becomes "Newer" and is then deleted. Only
  // changes that the list itself carries out set the flags; refused ones do not, nor does a slot
  // changed directly in a lineup.
  const Step steps[] = {
      {"add", [&] { list->Add(std::make_unique<TLineup>("New")); }, true},
      {"add a taken name", [&] { EXPECT_LT(list->Add(std::make_unique<TLineup>("regular")), 0); }, false},
      {"rename", [&] { EXPECT_TRUE(list->Rename(list->LineupOf("New"), "Newer", false)); }, true},
      {"rename to a taken name", [&] { EXPECT_FALSE(list->Rename(list->LineupOf("Newer"), "Spare", false)); }, false},
      {"delete", [&] {
         TLineup* gone = list->LineupOf("Newer");
         list->Delete(gone);
         // Delete takes the lineup out of the list without freeing it, so the caller has to.
         delete gone;
       }, true},
      {"a slot of a lineup", [&] { list->LineupOf("Regular")->SetSlot(5, 9, 6); }, false},
  };
  for (const Step& step : steps) {
    // Both flags are cleared before every step, or a mark left by the one before would hide a step
    // that sets none.
    s.boston->ClearModified();
    s.org->ClearModified();
    step.change();
    EXPECT_EQ(s.boston->IsModified(), step.marks) << step.name;
    EXPECT_EQ(s.org->IsModified(), step.marks) << step.name;
  }
}

}  // namespace
}  // namespace kt
