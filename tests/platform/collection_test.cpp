/*
 * Exercises the indexed, sorted and string collections: who frees an item, where a key is found or
 * inserted, and which bytes a collection becomes on a stream. TCounted is the item of most tests;
 * its live count lets the fixture detect a leak or a double free after each test. TKeyList
 * supplies the key and the comparison that the sorted collection searches by. Reading a collection
 * back needs the item type registered, which the fixture does before each test.
 */
#include "platform/collection.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fatal.h"

namespace kt {
namespace {

// Stored little-endian in front of each item: 60010 is 0xEA6A, hence the bytes 6A EA in the
// literals below.
constexpr std::uint16_t kCountedNumber = 60010;

// An item with a key and a tag that counts the live instances.
class TCounted : public TObject {
 public:
  TCounted(int k, int t = 0) : key(k), tag(t) { ++alive; }
  ~TCounted() override { --alive; }
  // Key and tag go out as 16-bit values, so both must fit in that range. With the type number in
  // front, an item takes six bytes on a stream.
  void Store(TStream& s) const override {
    s.WriteI16(static_cast<std::int16_t>(key));
    s.WriteI16(static_cast<std::int16_t>(tag));
  }
  // Must read in the order of Store. The values go into locals first because the order in which
  // function arguments are evaluated is not fixed.
  static std::unique_ptr<TCounted> Load(TStream& s) {
    const int k = s.ReadI16();
    const int t = s.ReadI16();
    return std::make_unique<TCounted>(k, t);
  }
  int key;
  int tag;
  // Shared by all instances and all tests of the program, so SetUp sets it back to 0.
  static inline int alive = 0;
};

// Sorts ascending by key; tags take no part, so items with equal keys and different tags count as
// duplicates. A null item sorts as key 0.
class TKeyList : public TSortedCollection<TCounted, int> {
 public:
  explicit TKeyList(bool duplicates = false, bool owns = true) : TSortedCollection(10, 10, owns) {
    SetDuplicates(duplicates);
  }
  int Compare(const int& a, const int& b) const override { return a < b ? -1 : a > b ? 1 : 0; }
  int KeyOf(const TCounted* item) const override { return item ? item->key : 0; }
};

// Shows a null item as -1, so tests that use it should not give real items that key.
std::vector<int> Keys(const TCollection<TCounted>& c) {
  std::vector<int> keys;
  for (TCounted* item : c) keys.push_back(item ? item->key : -1);
  return keys;
}

// Reads each item without a null check, so the collection must hold no null items.
std::vector<int> Tags(const TCollection<TCounted>& c) {
  std::vector<int> tags;
  for (TCounted* item : c) tags.push_back(item->tag);
  return tags;
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything. The result is
// 0 when nothing is thrown; an exception other than FatalError passes through.
int RunErrorCode(void (*action)()) {
  try {
    action();
  } catch (const FatalError& e) {
    return e.code();
  }
  return 0;
}

class CollectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TCounted::alive = 0;
    RegisterType<TCounted>(kCountedNumber);
  }
  // Runs after the locals of the test body are destroyed, so items still held by a collection
  // there are freed by then. A count above 0 is a leak, one below 0 a double free.
  void TearDown() override { EXPECT_EQ(TCounted::alive, 0) << "items leaked or freed twice"; }
};

TEST_F(CollectionTest, IndexedOperations) {
  TCollection<TCounted> c;
  c.Insert(std::make_unique<TCounted>(1));
  c.Insert(std::make_unique<TCounted>(3));
  c.AtInsert(1, std::make_unique<TCounted>(2));
  // Null is a legal item: it takes up an index and IndexOf(nullptr) finds it.
  c.AtInsert(0, nullptr);
  EXPECT_EQ(Keys(c), (std::vector<int>{-1, 1, 2, 3}));
  TCounted* two = c.At(2);
  EXPECT_EQ(c.IndexOf(two), 2);
  EXPECT_EQ(c.IndexOf(nullptr), 0);
  // The null item has to go before the searches below, whose lambdas read the key unchecked.
  c.AtDelete(0);
  c.Delete(two);  // removed, not freed
  EXPECT_EQ(Keys(c), (std::vector<int>{1, 3}));
  EXPECT_EQ(TCounted::alive, 3);
  delete two;
  EXPECT_EQ(c.FirstThat([](TCounted* i) { return i->key > 0; })->key, 1);
  EXPECT_EQ(c.LastThat([](TCounted* i) { return i->key > 0; })->key, 3);
  EXPECT_EQ(c.FirstThat([](TCounted* i) { return i->key > 5; }), nullptr);
  int sum = 0;
  c.ForEach([&](TCounted* i) { sum += i->key; });
  EXPECT_EQ(sum, 4);
}

TEST_F(CollectionTest, IndexOutOfRangeIsRunTimeError213) {
  // The collections are empty: At and AtDelete accept 0 to Count() - 1, so even 0 is out of range,
  // while AtInsert also accepts Count() itself, so 1 is the first bad index.
  EXPECT_EQ(RunErrorCode([] { TCollection<TCounted>().At(0); }), 213);
  EXPECT_EQ(RunErrorCode([] { TCollection<TCounted>().AtInsert(1, nullptr); }), 213);
  EXPECT_EQ(RunErrorCode([] { TCollection<TCounted>().AtInsert(-1, nullptr); }), 213);
  EXPECT_EQ(RunErrorCode([] { TCollection<TCounted>().AtDelete(0); }), 213);
}

TEST_F(CollectionTest, OwningFreesAndNonOwningOnlyLetsGo) {
  std::vector<std::unique_ptr<TCounted>> held;
  for (int i = 0; i < 5; ++i) held.push_back(std::make_unique<TCounted>(i));
  {
    TCollection<TCounted> borrowed(10, 10, false);
    for (auto& p : held) borrowed.Insert(p.get());
    borrowed.AtFree(0);
    borrowed.Free(held[1].get());
    // Keys 2, 3 and 4 are left here; the replaced item, key 2, must stay alive because the
    // collection does not own it.
    borrowed.AtPut(0, held[0].get());
    borrowed.FreeAll();
    EXPECT_EQ(borrowed.Count(), 0);
    // Filled again so that the destructor, too, runs with borrowed items inside.
    for (auto& p : held) borrowed.Insert(p.get());
  }
  EXPECT_EQ(TCounted::alive, 5);  // nothing of the borrowed items was freed
  held.clear();

  TCollection<TCounted> owning;
  for (int i = 0; i < 5; ++i) owning.Insert(std::make_unique<TCounted>(i));
  owning.AtFree(0);
  owning.Free(owning.At(0));
  // AtFree took key 0 and Free took key 1, which had moved to index 0; keys 2, 3 and 4 remain.
  EXPECT_EQ(TCounted::alive, 3);
  owning.AtPut(0, new TCounted(9));  // replaces and frees key 2
  EXPECT_EQ(TCounted::alive, 3);
  // Detach hands ownership back to the caller, so the FreeAll below frees keys 3 and 4 only and
  // one item stays alive.
  std::unique_ptr<TCounted> taken = owning.Detach(0);
  EXPECT_EQ(taken->key, 9);
  owning.FreeAll();
  EXPECT_EQ(TCounted::alive, 1);
  taken.reset();
  // Index 0 is occupied, so this is not the index error 213: a collection that does not own its
  // items cannot give ownership away.
  EXPECT_EQ(RunErrorCode([] {
              TCollection<TCounted> c(10, 10, false);
              c.Insert(nullptr);
              c.Detach(0);
            }),
            204);
}

TEST_F(CollectionTest, LimitGrowsByDelta) {
  TCollection<TCounted> c(2, 3);
  for (int i = 0; i < 3; ++i) c.Insert(std::make_unique<TCounted>(i));
  // The third item exceeds the limit of 2, which grows once by the delta: 2 + 3 = 5.
  EXPECT_EQ(c.Limit(), 5);
  TCollection<TCounted> fixed(1, 0);
  fixed.Insert(std::make_unique<TCounted>(1));
  fixed.Insert(std::make_unique<TCounted>(2));  // delta 0 still grows, by one
  EXPECT_EQ(fixed.Count(), 2);
  EXPECT_EQ(fixed.Limit(), 2);
}

TEST_F(CollectionTest, SearchFindsTheFirstMatchOrTheInsertionPoint) {
  struct Case {
    const char* name;
    bool duplicates;
    std::vector<int> keys;
    int key;
    bool found;
    int index;
  };
  // On a match, index is the first of the equal items; otherwise it is the place that keeps the
  // order. Key 25 in {10, 20, 20, 30} gives 3, past both 20s and before 30.
  const std::vector<Case> cases = {
      {"empty", false, {}, 5, false, 0},
      {"present", false, {10, 20, 30}, 20, true, 1},
      {"before all", false, {10, 20, 30}, 5, false, 0},
      {"between", false, {10, 20, 30}, 25, false, 2},
      {"after all", false, {10, 20, 30}, 40, false, 3},
      {"first of equals", true, {10, 20, 20, 20, 30}, 20, true, 1},
      {"first of equals at start", true, {20, 20, 20}, 20, true, 0},
      {"insertion point among duplicates", true, {10, 20, 20, 30}, 25, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKeyList list(c.duplicates);
    // AtInsert places items by index without comparing keys, so each case must list its keys in
    // ascending order.
    for (int k : c.keys) list.AtInsert(list.Count(), std::make_unique<TCounted>(k));
    int index = -1;
    EXPECT_EQ(list.Search(c.key, index), c.found);
    EXPECT_EQ(index, c.index);
  }
}

TEST_F(CollectionTest, SortedInsertRefusesAnEqualKeyWithoutDuplicates) {
  TKeyList list;
  EXPECT_TRUE(list.Insert(std::make_unique<TCounted>(30)));
  EXPECT_TRUE(list.Insert(std::make_unique<TCounted>(10)));
  auto again = std::make_unique<TCounted>(10, 7);
  // std::move alone moves nothing: Insert must take the pointer by reference and leave it
  // untouched on refusal, or the item would be gone here.
  EXPECT_FALSE(list.Insert(std::move(again)));
  ASSERT_TRUE(again);  // refused: still the caller's
  EXPECT_EQ(again->tag, 7);
  EXPECT_TRUE(list.Insert(std::make_unique<TCounted>(20)));
  EXPECT_EQ(Keys(list), (std::vector<int>{10, 20, 30}));
}

TEST_F(CollectionTest, DuplicatesGoBeforeTheItemsTheyEqual) {
  TKeyList list(true);
  list.Insert(std::make_unique<TCounted>(20, 1));
  list.Insert(std::make_unique<TCounted>(10, 0));
  list.Insert(std::make_unique<TCounted>(20, 2));
  list.Insert(std::make_unique<TCounted>(30, 0));
  list.Insert(std::make_unique<TCounted>(20, 3));
  EXPECT_EQ(Keys(list), (std::vector<int>{10, 20, 20, 20, 30}));
  // Each new 20 goes in at the first match, so tags 1, 2, 3 end up as 3, 2, 1 between the 10 and
  // the 30.
  EXPECT_EQ(Tags(list), (std::vector<int>{0, 3, 2, 1, 0}));
  // Among equal keys IndexOf must tell items apart by address, not stop at the first match. The
  // stranger below has key 20 too, yet is not found.
  for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.IndexOf(list.At(i)), i);
  TCounted stranger(20);
  EXPECT_EQ(list.IndexOf(&stranger), -1);
}

TEST_F(CollectionTest, PlainCollectionStreamsAs50WithNilItems) {
  TCollection<TObject> c(4, 2);
  c.Insert(std::make_unique<TCounted>(1, 2));
  c.Insert(nullptr);
  TMemoryStream s;
  s.Put(&c);
  ASSERT_TRUE(s.Ok());
  // Type number 50 (0x32), then count 2, limit 4 and delta 2, all 16-bit; then the item with its
  // number, key and tag; a null item is just type number 0.
  EXPECT_EQ(s.Data(), std::string("\x32\x00" "\x02\x00" "\x04\x00" "\x02\x00"
                                  "\x6A\xEA" "\x01\x00" "\x02\x00"
                                  "\x00\x00",
                                  16));
  s.Seek(0);
  auto back = s.Get<TCollection<TObject>>();
  ASSERT_TRUE(back);
  ASSERT_EQ(back->Count(), 2);
  EXPECT_EQ(back->Limit(), 4);
  EXPECT_EQ(back->Delta(), 2);
  auto* item = dynamic_cast<TCounted*>(back->At(0));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->tag, 2);
  EXPECT_EQ(back->At(1), nullptr);
}

TEST_F(CollectionTest, TypedCollectionsUseThePlainForm) {
  TCollection<TCounted> c(2, 1);
  c.Insert(std::make_unique<TCounted>(5));
  c.Insert(std::make_unique<TCounted>(6));
  TMemoryStream s;
  // A null collection can be written as well; it reads back as null without an error, so a caller
  // has to ask the stream's status to tell it from a failed read.
  PutPlainCollection(s, &c);
  PutPlainCollection<TCounted>(s, nullptr);
  s.Seek(0);
  auto back = GetPlainCollection<TCounted>(s);
  ASSERT_TRUE(back);
  EXPECT_EQ(Keys(*back), (std::vector<int>{5, 6}));
  EXPECT_EQ(GetPlainCollection<TCounted>(s), nullptr);
  EXPECT_TRUE(s.Ok());
}

TEST_F(CollectionTest, SortedFormAddsTheDuplicatesByteAndLoadsInStoredOrder) {
  TKeyList list(true);
  list.Insert(std::make_unique<TCounted>(1));
  TMemoryStream s;
  list.Store(s);
  // Store itself writes no type number, so the data starts with count 1, limit 10 and delta 10.
  // The duplicates byte follows the items.
  EXPECT_EQ(s.Data(), std::string("\x01\x00\x0A\x00\x0A\x00" "\x6A\xEA\x01\x00\x00\x00" "\x01", 13));

  // Two items with keys 30 and 10, out of order, and a duplicates byte of 0. Loading does not sort
  // them, and the stored flag replaces the one given to the constructor.
  TMemoryStream stored(std::string("\x02\x00\x02\x00\x00\x00"
                                   "\x6A\xEA\x1E\x00\x00\x00"
                                   "\x6A\xEA\x0A\x00\x00\x00"
                                   "\x00",
                                   19));
  TKeyList loaded(true);
  EXPECT_TRUE(loaded.LoadItems(stored));
  EXPECT_FALSE(loaded.Duplicates());
  EXPECT_EQ(Keys(loaded), (std::vector<int>{30, 10}));
}

TEST_F(CollectionTest, MalformedStoredCollectionsFailCleanly) {
  struct Case {
    const char* name;
    std::string bytes;
    int status;
    int info;
  };
  // A count of FF FF reads as -1, and the second case announces three items but holds one. In the
  // last two, type number 51 (0x33) stands where a TCounted or a 50 is needed, and it comes back
  // as the error info. The item already loaded in the second case must be freed, which TearDown
  // checks.
  const std::vector<Case> cases = {
      {"negative count", std::string("\x32\x00\xFF\xFF\x00\x00\x00\x00", 8), stReadError, dosReadFault},
      {"count beyond the data", std::string("\x32\x00\x03\x00\x03\x00\x00\x00\x6A\xEA\x01\x00\x00\x00", 14),
       stReadError, dosReadFault},
      {"item of another type", std::string("\x32\x00\x01\x00\x01\x00\x00\x00" "\x33\x00\x00\x00\x00\x00\x00\x00\x00", 17),
       stGetError, 51},
      {"another collection number", std::string("\x33\x00\x00\x00\x00\x00\x00\x00\x00", 9), stGetError, 51},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMemoryStream s(c.bytes);
    EXPECT_EQ(GetPlainCollection<TCounted>(s), nullptr);
    EXPECT_EQ(s.Status(), c.status);
    EXPECT_EQ(s.ErrorInfo(), c.info);
  }
}

TEST(StrCollection, SortsByByteValueAndStreamsAs51) {
  TStrCollection c;
  for (const char* text : {"b", "a", "B", "a", "\xe9"}) c.Insert(std::make_unique<std::string>(text));
  std::vector<std::string> texts;
  for (std::string* t : c) texts.push_back(*t);
  // The second "a" is refused as a duplicate. "\xe9" comes last because bytes compare as unsigned;
  // as a signed char it would be negative and come first.
  EXPECT_EQ(texts, (std::vector<std::string>{"B", "a", "b", "\xe9"}));
  int index = -1;
  EXPECT_TRUE(c.Search("b", index));
  EXPECT_EQ(index, 2);

  TMemoryStream s;
  s.Put(&c);
  EXPECT_EQ(s.Data().substr(0, 8), std::string("\x33\x00\x04\x00\x0A\x00\x0A\x00", 8));
  // Each string is a 16-bit length and its characters, three bytes here; with the closing
  // duplicates byte that makes 4 * 3 + 1 = 13.
  EXPECT_EQ(s.Data().substr(8), std::string("\x01\x00" "B" "\x01\x00" "a" "\x01\x00" "b" "\x01\x00" "\xe9" "\x00", 13));
  s.Seek(0);
  auto back = s.Get<TStrCollection>();
  ASSERT_TRUE(back);
  ASSERT_EQ(back->Count(), 4);
  EXPECT_EQ(*back->At(3), "\xe9");
}

}  // namespace
}  // namespace kt
