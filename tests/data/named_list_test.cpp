/*
 * Checks a list of named objects that keeps two orders at once: items sit in name order, while
 * each also has an id given when it was added. Names are unique without regard to case, and an id
 * stays with its item through renames and storing. A refused call leaves its reason in LastError
 * and the position of the item in the way in ErrorInfo. Derived lists can veto a rename or be told
 * of it. The last tests read the stored bytes and load a hand-made stream with bad ids.
 */
#include "data/named_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/stream.h"

namespace kt {
namespace {

class NamedListTest : public ::testing::Test {
 protected:
  void SetUp() override { NamedListUnitInit(); }

  // Adds a new item; answers its id.
  std::int16_t AddName(const char* name) { return list_.Add(std::make_unique<TNamedObject>(name)); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const TNamedObject* item : list_) names.push_back(item ? item->Name() : "<nil>");
    return names;
  }

  TNamedList list_{10, 5};
};

TEST_F(NamedListTest, NamesAreUniqueWithoutRegardToCase) {
  EXPECT_EQ(AddName("Primary"), 0);
  EXPECT_EQ(AddName("bench"), 1);
  auto again = std::make_unique<TNamedObject>("PRIMARY");
  // Passed as a plain pointer, so after the refusal the object still belongs to the unique_ptr,
  // which frees it.
  EXPECT_EQ(list_.Add(again.get()), -1);
  EXPECT_EQ(list_.LastError(), kNameTaken);
  EXPECT_EQ(list_.ErrorInfo(), 1);  // "Primary" sorts after "bench"
  EXPECT_EQ(again->Id(), -1);       // still the caller's
  EXPECT_EQ(list_.Count(), 2);
  EXPECT_EQ(Names(), (std::vector<std::string>{"bench", "Primary"}));
  EXPECT_EQ(list_.ItemOf("PRIMARY"), list_.At(1));
  EXPECT_EQ(list_.IndexOfName("Bench"), 0);
  EXPECT_EQ(list_.IndexOfName("none"), -1);
  EXPECT_EQ(list_.ItemOf("none"), nullptr);
  // Add has overloads for plain and owning pointers; the cast chooses one of them. A null item is
  // refused with -1.
  EXPECT_EQ(list_.Add(static_cast<TNamedObject*>(nullptr)), -1);
}

TEST_F(NamedListTest, IdsAreNeverGivenOutTwice) {
  AddName("A");
  AddName("B");
  AddName("C");
  TNamedObject* b = list_.ItemOf(1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Name(), "B");
  list_.Delete(b);
  std::unique_ptr<TNamedObject> owned(b);  // Delete does not free
  EXPECT_EQ(list_.ItemOf(1), nullptr);
  EXPECT_EQ(list_.ItemOf("B"), nullptr);
  // The new id is 3, not the freed 1 and not the count of 2, so an old id cannot come to mean
  // another item. The default name below is built from the id that is next, 4.
  EXPECT_EQ(AddName("D"), 3);
  EXPECT_EQ(list_.DefaultName(), "$$4");
  // A number passed to IndexOfName is an id and the answer is a position: id 3 is at position 2.
  EXPECT_EQ(list_.IndexOfName(3), 2);  // D after A and C
  EXPECT_EQ(list_.IndexOfName(0), 0);
  EXPECT_EQ(list_.ItemOf(99), nullptr);
  EXPECT_EQ(list_.ItemOf(-1), nullptr);
}

TEST_F(NamedListTest, Renames) {
  AddName("Alpha");
  AddName("Beta");
  AddName("Gamma");
  TNamedObject* beta = list_.ItemOf("Beta");

  // Own name in other letter case: place and id kept.
  EXPECT_TRUE(list_.Rename(beta, "BETA", false));
  EXPECT_EQ(beta->Name(), "BETA");
  EXPECT_EQ(list_.IndexOfName("beta"), 1);
  EXPECT_EQ(beta->Id(), 1);

  // Another item's name.
  EXPECT_FALSE(list_.Rename(beta, "gamma", false));
  EXPECT_EQ(list_.LastError(), kNameTaken);
  // The position of "Gamma", the item that has the name already.
  EXPECT_EQ(list_.ErrorInfo(), 2);
  EXPECT_EQ(beta->Name(), "BETA");

  // An empty name: true, the name kept, error 201.
  EXPECT_TRUE(list_.Rename(beta, "", false));
  EXPECT_EQ(beta->Name(), "BETA");
  EXPECT_EQ(list_.LastError(), kNameEmpty);

  // A new name moves the item to its place in name order.
  EXPECT_TRUE(list_.Rename(beta, "Zeta", false));
  EXPECT_EQ(Names(), (std::vector<std::string>{"Alpha", "Gamma", "Zeta"}));
  // The position changed from 1 to 2 but the id still leads to the same object.
  EXPECT_EQ(list_.ItemOf(1), beta);

  // An item the list does not hold.
  TNamedObject stranger("Stranger");
  EXPECT_FALSE(list_.Rename(&stranger, "Other", false));
}

// A list whose items can veto a rename and see it announced.
class WatchingList : public TNamedList {
 public:
  WatchingList() : TNamedList(10, 10) {}
  // Called for the items of the list in turn, with the item being asked as other; a single refusal
  // stops the rename.
  bool ItemAllowsRename(const TNamedObject*, std::string_view, const TNamedObject* other) const override {
    return other->Name() != veto;
  }
  void NotifyRename(TNamedObject*, std::string_view newName, TNamedObject* other) override {
    // Puts down the asked item's name as it is at that moment, which shows whether the new name is
    // already in place.
    told.push_back(other->Name() + ">" + std::string(newName));
  }
  std::string veto;
  std::vector<std::string> told;
};

TEST_F(NamedListTest, RenameAsksEveryItemAndTellsThemWhenAsked) {
  WatchingList list;
  list.Add(std::make_unique<TNamedObject>("one"));
  list.Add(std::make_unique<TNamedObject>("two"));
  TNamedObject* one = list.ItemOf("one");

  EXPECT_TRUE(list.Rename(one, "uno", false));
  EXPECT_TRUE(list.told.empty());
  EXPECT_TRUE(list.Rename(one, "eins", true));
  // Items are told in name order, the renamed one included. It still reports "uno", so the notices
  // go out before the name changes.
  EXPECT_EQ(list.told, (std::vector<std::string>{"two>eins", "uno>eins"}));

  list.veto = "two";
  // The veto comes from "two", not from the item being renamed.
  EXPECT_FALSE(list.Rename(one, "un", true));
  EXPECT_EQ(one->Name(), "eins");
}

TEST(NamedObjectTest, NamesAndCopies) {
  TNamedObject obj("Lineup");
  // Both start at 7 so that the checks can see SetName write them, on success as well as on
  // failure.
  std::int16_t error = 7, info = 7;
  EXPECT_FALSE(obj.SetName("", error, info));
  EXPECT_EQ(error, kNameEmpty);
  EXPECT_EQ(info, 0);
  EXPECT_EQ(obj.Name(), "Lineup");
  EXPECT_TRUE(obj.SetName("Other", error, info));
  EXPECT_EQ(error, 0);
  EXPECT_EQ(obj.GetName(3), "Oth");
  EXPECT_FALSE(TNamedObject("").HasName());

  TNamedList list(10, 10);
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) list.Add(std::make_unique<TNamedObject>(name));
  TNamedObject* f = list.ItemOf(5);
  ASSERT_EQ(f->Id(), 5);
  TNamedObject copy(*f);
  EXPECT_EQ(copy.Name(), "f");
  // A copy takes the name but not the id, since ids are given by a list and the copy is in none.
  EXPECT_EQ(copy.Id(), -1);
}

TEST_F(NamedListTest, StoredListKeepsIdsAndLeavesGaps) {
  AddName("first");
  AddName("second");
  AddName("third");
  TNamedObject* second = list_.ItemOf(1);
  list_.Delete(second);
  delete second;

  TMemoryStream s;
  s.Put(&list_);
  ASSERT_TRUE(s.Ok());
  // 210, count 2, limit, delta, then item 200 "first" id 0 ...
  const std::string& bytes = s.Data();
  // The type number, count, limit and delta take two bytes each, so the first item's own type
  // number starts at byte 8.
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[0]), 210);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[2]), 2);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes[8]), 200);
  EXPECT_EQ(static_cast<std::uint8_t>(bytes.back()), 0);  // duplicates flag

  s.Seek(0);
  auto loaded = s.Get<TNamedList>();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Count(), 2);
  // The number of ids given out, not of items: id 1 stays an empty gap, and the next Add answers 3
  // instead of filling it.
  EXPECT_EQ(loaded->IdCount(), 3);
  EXPECT_EQ(loaded->ItemOf(0)->Name(), "first");
  EXPECT_EQ(loaded->ItemOf(1), nullptr);
  EXPECT_EQ(loaded->ItemOf(2)->Name(), "third");
  EXPECT_EQ(loaded->Add(std::make_unique<TNamedObject>("fourth")), 3);
}

TEST_F(NamedListTest, LoadSkipsNegativeAndRepeatedIds) {
  // Hand-made stream: three items with ids -1, 2 and 2.
  TMemoryStream s;
  s.WriteU16(210);
  s.WriteI16(3);
  s.WriteI16(10);
  s.WriteI16(5);
  const std::pair<const char*, std::int16_t> items[] = {{"a", -1}, {"b", 2}, {"c", 2}};
  // Each item is stored as its type number, its name and its id, the layout that Put gives above.
  for (auto [name, id] : items) {
    s.WriteU16(200);
    s.WriteText(name);
    s.WriteI16(id);
  }
  s.WriteU8(0);
  s.Seek(0);
  auto loaded = s.Get<TNamedList>();
  ASSERT_NE(loaded, nullptr);
  // All three items stay in the list; only their ids are sorted out. The first holder of 2 keeps
  // it, and the highest id, 2, makes the id count 3.
  EXPECT_EQ(loaded->Count(), 3);
  EXPECT_EQ(loaded->IdCount(), 3);
  EXPECT_EQ(loaded->ItemOf(2)->Name(), "b");
  EXPECT_EQ(loaded->ItemOf(0), nullptr);
}

}  // namespace
}  // namespace kt
