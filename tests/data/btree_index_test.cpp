/*
 * Tests the B-tree index in two ways. Fixed cases pin down the page layout, splits, the answers of
 * find and next, freed pages and the refusal of damaged files, partly by reading or patching raw
 * bytes. A randomized test applies the same operations to the index and to an ordered set and
 * compares each result. Both kinds share the fixture's single index state, which must be closed
 * and freed before another index is created or opened in it. BTreeChecker verifies the structure
 * behind the answers.
 */
#include "data/btree_index.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/binary.h"
#include "tests/data/btree_check.h"
#include "tests/support/temp_dir.h"

namespace kt {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Word(std::uint16_t v) {
  Bytes b(2);
  StoreU16(b.data(), v);
  return b;
}

// Length 0 is enough for number fields, because BTreeCreate forces their length and writes it back
// into the descriptor.
TKeyDescriptor OneField(std::uint8_t type, bool descending = false, std::uint16_t length = 0) {
  TKeyDescriptor d;
  d.fields.push_back({type, static_cast<std::uint8_t>(descending ? 1 : 0), length});
  return d;
}

// Owns one index state and one file path, so each test works on a single index at a time. TearDown
// closes the index before the base fixture does its own clean-up.
class BTreeTest : public test::TempDirTest {
 protected:
  void TearDown() override {
    Drop();
    test::TempDirTest::TearDown();
  }
  // Also runs on an index that is already closed and freed, as when TearDown follows a test that
  // ended with its own Drop().
  void Drop() {
    BTreeClose(x_);
    BTreeFree(x_);
  }

  // Takes the descriptor by value, so a temporary will do. CreateWith() takes a reference for
  // callers that need the forced field lengths back.
  void Create(std::uint16_t e, TKeyDescriptor d, bool dups) { CreateWith(e, d, dups); }
  void CreateWith(std::uint16_t e, TKeyDescriptor& d, bool dups) {
    BTreeCreate(x_, Path(), TRawFile::kReadWrite, false, e, d, dups);
    ASSERT_EQ(x_.file.error, 0);
  }
  std::string Path() const { return (dir() / "T.I00").string(); }
  // Throws the in-memory state away, so whatever a test sees afterwards was read back from the
  // file.
  void Reopen() {
    BTreeClose(x_);
    ASSERT_EQ(x_.file.error, 0);
    BTreeFree(x_);
    BTreeOpen(x_, Path(), TRawFile::kReadWrite, false);
    ASSERT_EQ(x_.file.error, 0);
  }
  std::int32_t Root() const { return LoadI32(x_.header.data() + 5); }
  // Keys of one page as words.
  std::vector<std::uint16_t> PageKeys(std::int32_t n) {
    std::uint16_t size;
    std::uint8_t* p = RecordFileGetPage(x_.file, n, size);
    std::vector<std::uint16_t> keys;
    // Fits indexes with a single word key only: their entries are 8 + 2 = 10 bytes and start at
    // byte 6. The second key, for example, is at 6 + 10 + 8 = 24.
    for (int i = 0; i < LoadU16(p); ++i) keys.push_back(LoadU16(p + 6 + i * 10 + 8));
    return keys;
  }
  // Every entry in order as (word key, record number).
  std::vector<std::pair<std::uint16_t, std::int32_t>> Walk() {
    std::vector<std::pair<std::uint16_t, std::int32_t>> out;
    Bytes key(2);
    std::int32_t rec = 0;
    // With an empty path BTreeNext starts at the first entry, whatever position an earlier find
    // left behind.
    x_.pathDepth = 0;
    while (BTreeNext(x_, key.data(), rec) == btFollowing) out.push_back({LoadU16(key.data()), rec});
    return out;
  }
  std::string CheckTree() { return test::BTreeChecker(x_).Check(); }

  TIndexFileState x_;
};

// Records 0 and 1 are headers, so the first page is record 2. The raw offsets are the key count at
// 0, the leftmost child at 2, and the first entry's record number at 6 and key at 14.
TEST_F(BTreeTest, FirstInsertMakesRecordTwoTheRoot) {
  Create(4, OneField(ktWord), false);
  EXPECT_EQ(Root(), 0);
  EXPECT_TRUE(BTreeInsert(x_, Word(7).data(), 11));
  EXPECT_EQ(Root(), 2);
  std::uint16_t size;
  std::uint8_t* p = RecordFileGetPage(x_.file, 2, size);
  EXPECT_EQ(LoadU16(p), 1);
  EXPECT_EQ(LoadI32(p + 2), 0);
  EXPECT_EQ(LoadI32(p + 6), 11);
  EXPECT_EQ(LoadU16(p + 14), 7);
}

// Four entries fill a page, so key 5 forces the split. The middle key 3 moves up into a new root,
// 1 and 2 stay in page 2, and 4 and 5 go to a new page that hangs on the entry of key 3.
TEST_F(BTreeTest, FullPageSplitsAroundItsMiddleEntry) {
  Create(4, OneField(ktWord), false);
  for (std::uint16_t k = 1; k <= 5; ++k) BTreeInsert(x_, Word(k).data(), k);
  ASSERT_NE(Root(), 2);
  EXPECT_EQ(PageKeys(Root()), std::vector<std::uint16_t>({3}));
  EXPECT_EQ(PageKeys(2), std::vector<std::uint16_t>({1, 2}));
  std::uint16_t size;
  std::uint8_t* root = RecordFileGetPage(x_.file, Root(), size);
  EXPECT_EQ(LoadI32(root + 2), 2);
  EXPECT_EQ(PageKeys(LoadI32(root + 6 + 4)), std::vector<std::uint16_t>({4, 5}));
  EXPECT_EQ(CheckTree(), "");
}

// A find that misses delivers the nearest lower entry and answers btFollowing, so the next step
// reaches the first entry above the probe. Probing 25 delivers 20, then 30.
TEST_F(BTreeTest, FindAnswersExactBelowOrNothingAndNextSteps) {
  Create(4, OneField(ktWord), false);
  // The record number is key + 1, so a record number delivered for the wrong key shows up.
  for (std::uint16_t k : {10, 20, 30, 40, 50, 60}) BTreeInsert(x_, Word(k).data(), k + 1);
  Bytes key(2);
  std::int32_t rec = 0;
  struct Case {
    const char* name;
    std::uint16_t probe;
    std::uint8_t code;
    std::uint16_t found;   // delivered by the find (codes 2, 3)
    std::uint8_t next;     // the following step
    std::uint16_t after;
  };
  const Case cases[] = {
      {"below every key", 5, btBelowAll, 0, btFollowing, 10},
      {"between two keys", 25, btFollowing, 20, btFollowing, 30},
      {"exact", 40, btExact, 40, btFollowing, 50},
      {"above every key", 99, btFollowing, 60, btPastEnd, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    key = Word(0);
    EXPECT_EQ(BTreeFind(x_, Word(c.probe).data(), 0, key.data(), rec), c.code);
    if (c.code != btBelowAll) {
      EXPECT_EQ(LoadU16(key.data()), c.found);
      EXPECT_EQ(rec, c.found + 1);
    }
    EXPECT_EQ(BTreeNext(x_, key.data(), rec), c.next);
    if (c.next == btFollowing) {
      EXPECT_EQ(LoadU16(key.data()), c.after);
    }
  }
  // On an empty index each probe is below everything, and there is no next entry either.
  Drop();
  Create(4, OneField(ktWord), false);
  EXPECT_EQ(BTreeFind(x_, Word(1).data(), 0, key.data(), rec), btBelowAll);
  EXPECT_EQ(BTreeNext(x_, key.data(), rec), btPastEnd);
}

// With duplicates the record number is the last part of the key, so only the same key with the
// same record number is refused.
TEST_F(BTreeTest, DuplicatesAreOrderedByRecordNumber) {
  Create(4, OneField(ktWord), true);
  BTreeInsert(x_, Word(3).data(), 1);
  for (std::int32_t r : {9, 4, 7}) EXPECT_TRUE(BTreeInsert(x_, Word(5).data(), r));
  EXPECT_FALSE(BTreeInsert(x_, Word(5).data(), 4));
  EXPECT_EQ(Walk(), (std::vector<std::pair<std::uint16_t, std::int32_t>>{{3, 1}, {5, 4}, {5, 7}, {5, 9}}));
  Bytes key(2);
  std::int32_t rec = 0;
  // Record number 0 sorts before the real ones: (5, 0) falls between (3, 1) and (5, 4). The find
  // therefore stops at (3, 1), and the next step gives the first entry with key 5.
  EXPECT_EQ(BTreeFind(x_, Word(5).data(), 0, key.data(), rec), btFollowing);
  EXPECT_EQ(BTreeNext(x_, key.data(), rec), btFollowing);
  EXPECT_EQ(rec, 4);
  EXPECT_EQ(BTreeFind(x_, Word(5).data(), 7, key.data(), rec), btExact);
  EXPECT_EQ(rec, 7);
}

// Refusing a present key is an ordinary answer and not a file error; the entry keeps its first
// record number, 1.
TEST_F(BTreeTest, PresentKeyWithoutDuplicatesIsLeftAlone) {
  Create(4, OneField(ktWord), false);
  EXPECT_TRUE(BTreeInsert(x_, Word(5).data(), 1));
  EXPECT_FALSE(BTreeInsert(x_, Word(5).data(), 2));
  EXPECT_EQ(x_.file.error, 0);
  EXPECT_EQ(Walk(), (std::vector<std::pair<std::uint16_t, std::int32_t>>{{5, 1}}));
}

// An emptied root page goes onto the free chain and the root number returns to 0. The reopen shows
// that both changes reached the file.
TEST_F(BTreeTest, DeletingTheLastKeyFreesTheRoot) {
  Create(4, OneField(ktWord), false);
  BTreeInsert(x_, Word(5).data(), 1);
  BTreeDelete(x_, Word(6).data(), 1);  // absent: nothing changes
  EXPECT_EQ(Root(), 2);
  BTreeDelete(x_, Word(5).data(), 1);
  EXPECT_EQ(Root(), 0);
  EXPECT_EQ(x_.file.header.freeHead, 2);
  EXPECT_EQ(x_.file.header.freeCount, 1);
  Reopen();
  EXPECT_EQ(Root(), 0);
  EXPECT_EQ(CheckTree(), "");
}

TEST_F(BTreeTest, DescendingFieldReversesTheOrder) {
  Create(4, OneField(ktWord, true), false);
  for (std::uint16_t k : {2, 9, 4, 7}) BTreeInsert(x_, Word(k).data(), k);
  std::vector<std::uint16_t> keys;
  for (auto [k, r] : Walk()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::uint16_t>{9, 7, 4, 2}));
}

// A page needs 6 + E * (S + 8) bytes for E entries of key size S, so 50 word keys take 6 + 50 * 10
// = 506. E is made even and at least 4.
TEST_F(BTreeTest, GeometryFollowsTheDescriptor) {
  struct Case {
    const char* name;
    TKeyDescriptor d;
    std::uint16_t e;
    std::uint16_t wantE;
    std::uint16_t wantR;
    std::uint16_t wantS;
  };
  TKeyDescriptor many;  // fields of no known type compare equal and keep their length
  // The index header needs 11 bytes plus 4 per field, here 11 + 40 * 4 = 171, far more than 4
  // empty keys take. The record grows to 171, and E rises to 20, since 6 + 20 * 8 = 166 still fits
  // while 22 entries would not.
  for (int i = 0; i < 40; ++i) many.fields.push_back({6, 0, 0});
  const std::vector<Case> cases = {
      {"organization index", OneField(ktWord), 50, 50, 506, 2},
      {"odd page size is raised", OneField(ktLongint), 5, 6, 78, 4},
      {"page size below four", OneField(ktByte), 1, 4, 42, 1},
      {"big descriptor widens pages", many, 4, 20, 171, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKeyDescriptor d = c.d;
    BTreeCreate(x_, Path(), TRawFile::kReadWrite, false, c.e, d, false);
    ASSERT_EQ(x_.file.error, 0);
    EXPECT_EQ(x_.file.header.recordSize, c.wantR);
    EXPECT_EQ(LoadU16(x_.header.data()), c.wantE);
    EXPECT_EQ(BTreeKeySize(x_), c.wantS);
    std::uint16_t sum = 0;
    for (const TKeyField& f : d.fields) sum += f.length;  // forced lengths written back
    EXPECT_EQ(sum, c.wantS);
    BTreeClose(x_);
    BTreeFree(x_);
    // A new index consists of its two header records; the first page is added by the first insert.
    EXPECT_EQ(std::filesystem::file_size(Path()), 2u * c.wantR);
  }
}

TEST_F(BTreeTest, KeysSurviveReopen) {
  Create(6, OneField(ktWord), false);
  // 211 is prime, so the 200 keys are all different, yet they arrive scattered: 0, 37, 74, 111,
  // 148, 185, 11 and so on.
  for (std::uint16_t k = 0; k < 200; ++k) BTreeInsert(x_, Word((k * 37) % 211).data(), k + 1);
  auto before = Walk();
  Reopen();
  EXPECT_EQ(Walk(), before);
  EXPECT_EQ(before.size(), 200u);
  EXPECT_EQ(CheckTree(), "");
}

TEST_F(BTreeTest, DamagedHeaderIsAnIndexError) {
  struct Case {
    const char* name;
    std::size_t offset;  // within record 1
    std::vector<std::uint8_t> bytes;
  };
  // Record 1 holds the entries per page at 0, the key size at 3, the root at 5 and the field count
  // at 9. The 4-byte fields follow from 11, each with type, direction and length, so 9 + 2 + 2 is
  // the length of the first field. Root 99 is out of range because the file has just 3 records.
  const std::vector<Case> cases = {
      {"odd entries per page", 0, {5, 0}},
      {"key size not the sum of fields", 3, {3, 0}},
      {"root beyond the file", 5, {99, 0, 0, 0}},
      {"root in the headers", 5, {1, 0, 0, 0}},
      {"number field of the wrong length", 9 + 2 + 2, {7, 0}},
      {"too many fields", 9, {200, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Create(4, OneField(ktWord), false);
    BTreeInsert(x_, Word(1).data(), 1);
    BTreeClose(x_);
    // Read before BTreeFree releases the state; record 1 starts at this byte offset.
    const std::uint16_t r = x_.file.header.recordSize;
    BTreeFree(x_);
    {
      // Opening for both reading and writing keeps the content; an output-only stream would empty
      // the file.
      std::fstream f(Path(), std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(r + c.offset);
      f.write(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size());
    }
    BTreeOpen(x_, Path(), TRawFile::kReadWrite, false);
    EXPECT_EQ(x_.file.error, btIndexError);
    Bytes key(2);
    std::int32_t rec;
    // After a failed open a find must answer btError and not search a tree built on bad numbers.
    EXPECT_EQ(BTreeFind(x_, Word(1).data(), 0, key.data(), rec), btError);
    BTreeFree(x_);
  }
}

// A record file of 10-byte records: the index header in record 1 ends
// inside its descriptor's field count.
TEST_F(BTreeTest, HeaderRecordTooShortForTheDescriptorIsAnIndexError) {
  // Two records of 10 bytes: record 0 is the file header with the record size at 8, and record 1
  // starts at 10. The 2-byte field count would cover bytes 19 and 20, but the file ends after byte
  // 19.
  Bytes file(20, 0);
  StoreI32(file.data(), -1);  // no free record
  StoreU16(file.data() + 8, 10);
  StoreU16(file.data() + 10, 4);  // entries per page
  StoreU16(file.data() + 13, 2);  // key size
  file[19] = 1;                   // field count, low byte
  {
    std::ofstream f(Path(), std::ios::binary);
    f.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  }
  BTreeOpen(x_, Path(), TRawFile::kRead, false);
  EXPECT_EQ(x_.file.error, btIndexError);
  EXPECT_EQ(BTreeKeySize(x_), 0);
  Bytes key(2);
  std::int32_t rec;
  EXPECT_EQ(BTreeFind(x_, Word(1).data(), 0, key.data(), rec), btError);
}

TEST_F(BTreeTest, PageThatPointsIntoTheHeadersIsAnIndexError) {
  Create(4, OneField(ktWord), false);
  for (std::uint16_t k = 1; k <= 5; ++k) BTreeInsert(x_, Word(k).data(), k);
  // The root's leftmost child becomes record 1, the index header.
  std::uint16_t size;
  std::uint8_t* root = RecordFileGetPage(x_.file, Root(), size);
  // Patches the page buffer directly and the find meets the change there. Key 1 is below the
  // root's key 3, so the search has to go through the leftmost child.
  StoreI32(root + 2, 1);
  Bytes key(2);
  std::int32_t rec;
  EXPECT_EQ(BTreeFind(x_, Word(1).data(), 0, key.data(), rec), btError);
  EXPECT_EQ(x_.file.error, btIndexError);
}

// Randomized model test: the index against an ordered set, with small pages
// so that splits, borrows and merges happen all the time.

using FieldValue = std::variant<std::int64_t, std::string>;

// The name becomes part of the test's name, so it may hold only letters and digits.
struct ModelCase {
  std::string name;
  std::vector<TKeyField> fields;
  std::uint16_t entriesPerPage;
  bool duplicates;
};

// GoogleTest picks this up to print the parameter by name instead of as raw bytes.
void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }

// The reference the index is compared with: a set of entries in the order the index should keep.
// The set's comparator points back to this object, so a Model must stay where it was built and not
// be copied.
class Model {
 public:
  struct Entry {
    std::vector<FieldValue> value;  // normalized for comparison
    std::int32_t rec;
    Bytes bytes;
  };
  struct Less {
    const Model* m;
    bool operator()(const Entry& a, const Entry& b) const { return m->Compare(a, b) < 0; }
  };

  explicit Model(const ModelCase& c) : c_(c), set_(Less{this}) {}

  // Compares field by field and turns the result round for a descending field: there 5 comes
  // before 3. The record number decides only when duplicates are allowed; otherwise equal fields
  // mean the same entry.
  int Compare(const Entry& a, const Entry& b) const {
    for (std::size_t i = 0; i < c_.fields.size(); ++i) {
      int d = a.value[i] < b.value[i] ? -1 : (b.value[i] < a.value[i] ? 1 : 0);
      if (c_.fields[i].descending) d = -d;
      if (d) return d;
    }
    if (c_.duplicates) return a.rec < b.rec ? -1 : (a.rec > b.rec ? 1 : 0);
    return 0;
  }

  // Builds the same key twice, as bytes for the index and as values for the model. The field
  // lengths must be the forced ones, since they determine where each field lies in the bytes.
  Entry Random(std::mt19937_64& rng, std::int32_t rec) const {
    Entry e;
    e.rec = rec;
    // Draws one of the extra values or a number from lo to hi, each equally likely. For {255,
    // 128}, 0, 200 the draw is 0 to 202: 0 and 1 pick the extras, 2 gives 0 and 202 gives 200. The
    // narrow range makes equal keys common, while the extras reach the limits of the type.
    auto pick = [&rng](std::initializer_list<std::int64_t> extra, int lo, int hi) {
      std::vector<std::int64_t> v(extra);
      std::uniform_int_distribution<int> d(0, static_cast<int>(v.size()) + hi - lo);
      int i = d(rng);
      return i < static_cast<int>(v.size()) ? v[i] : lo + (i - static_cast<int>(v.size()));
    };
    for (const TKeyField& f : c_.fields) {
      std::size_t at = e.bytes.size();
      e.bytes.resize(at + f.length, 0);
      std::uint8_t* p = e.bytes.data() + at;
      switch (f.type) {
        case ktByte: {
          std::int64_t v = pick({255, 128}, 0, 200);
          p[0] = static_cast<std::uint8_t>(v);
          e.value.push_back(v);
          break;
        }
        case ktWord: {
          std::int64_t v = pick({32767, 32768, 65535}, 0, 300);
          StoreU16(p, static_cast<std::uint16_t>(v));
          e.value.push_back(v);
          break;
        }
        case ktInteger: {
          std::int64_t v = pick({-32768, 32767}, -150, 150);
          StoreI16(p, static_cast<std::int16_t>(v));
          e.value.push_back(v);
          break;
        }
        case ktLongint: {
          std::int64_t v = pick({INT32_MIN, INT32_MAX, 65536}, -150, 150);
          StoreI32(p, static_cast<std::int32_t>(v));
          e.value.push_back(v);
          break;
        }
        default: {
          // At most length - 1 characters, so at least one zero byte always ends the text; the
          // rest of the field is already zero.
          std::uniform_int_distribution<int> len(0, std::min<int>(f.length - 1, 4));
          std::uniform_int_distribution<int> ch(0, 5);
          std::string s;
          for (int n = len(rng); n > 0; --n) s += "abcdAB"[ch(rng)];
          std::memcpy(p, s.data(), s.size());
          // Only the comparison value is raised to upper case, the bytes keep their case. "ab" and
          // "AB" are then one key, and a unique index must go on delivering the bytes inserted
          // first.
          if (f.type == ktTextNoCase) {
            for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
          }
          e.value.push_back(s);
          break;
        }
      }
    }
    return e;
  }

  std::set<Entry, Less>& Set() { return set_; }

 private:
  ModelCase c_;
  std::set<Entry, Less> set_;
};

class BTreeModelTest : public BTreeTest, public ::testing::WithParamInterface<ModelCase> {
 protected:
  void RunModel(const ModelCase& c, std::uint64_t seed);
};

// The seeds of a run: a fixed set, so that every run checks the same
// sequences; KT_SEED=n runs seed n, KT_SEED=random a new one (printed).
std::vector<std::uint64_t> ModelSeeds() {
  const char* s = std::getenv("KT_SEED");
  if (s == nullptr || *s == '\0') return {1, 2, 3};
  // Text that is not a number gives seed 0.
  std::uint64_t seed = std::string(s) == "random" ? std::random_device{}()
                                                  : std::strtoull(s, nullptr, 10);
  std::cout << "[ seed     ] " << seed << " (KT_SEED=" << seed << " repeats it)\n";
  return {seed};
}

TEST_P(BTreeModelTest, MatchesAnOrderedSet) {
  for (std::uint64_t seed : ModelSeeds()) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RunModel(GetParam(), seed);
    // A failed ASSERT leaves only RunModel, so the test has to stop here itself; otherwise the
    // next seed would run on the broken state.
    if (HasFatalFailure()) return;
    Drop();
  }
}

// Runs 4000 random steps on the index and the model side by side, then empties both. Every random
// choice comes from the seed, so a failing step can be repeated.
void BTreeModelTest::RunModel(const ModelCase& c, std::uint64_t seed) {
  std::mt19937_64 rng(seed);

  TKeyDescriptor d;
  d.fields = c.fields;
  CreateWith(c.entriesPerPage, d, c.duplicates);
  ModelCase forced = c;
  // Byte and number fields are listed with length 0, and the model would build empty keys from
  // those.
  forced.fields = d.fields;  // lengths as the index forced them
  Model model(forced);
  auto& set = model.Set();
  const std::uint16_t s = BTreeKeySize(x_);
  std::int32_t nextRec = 1;
  std::size_t maxSize = 0;
  std::uniform_int_distribution<int> op(0, 99);

  // Compares a full walk with the set in both directions: no entry too many inside the loop, none
  // missing after it.
  auto checkWalk = [&] {
    x_.pathDepth = 0;
    Bytes key(s);
    std::int32_t rec = 0;
    auto it = set.begin();
    std::uint8_t code;
    while ((code = BTreeNext(x_, key.data(), rec)) == btFollowing) {
      ASSERT_NE(it, set.end());
      ASSERT_EQ(key, it->bytes);
      ASSERT_EQ(rec, it->rec);
      ++it;
    }
    ASSERT_EQ(code, btPastEnd);
    ASSERT_EQ(it, set.end());
  };

  for (int step = 0; step < 4000; ++step) {
    int o = op(rng);
    // Out of 100 steps about 50 insert, 35 delete, 12 find and 3 walk the whole index, so the tree
    // tends to grow while deletes keep shrinking its pages.
    if (o < 50) {
      Model::Entry e = model.Random(rng, nextRec++);
      // The set decides whether the key is new, and the index must give the same answer. With
      // duplicates each insert is new, because the record number is never reused.
      bool expectAdded = set.insert(e).second;
      ASSERT_EQ(BTreeInsert(x_, e.bytes.data(), e.rec), expectAdded) << "step " << step;
    } else if (o < 85) {
      Model::Entry e;
      // Draws 50 to 74 delete an entry known to exist; 75 to 84 try a random key that may be
      // absent.
      if (!set.empty() && o < 75) {
        std::uniform_int_distribution<std::size_t> i(0, set.size() - 1);
        e = *std::next(set.begin(), static_cast<long>(i(rng)));
      } else {
        e = model.Random(rng, nextRec / 2 + 1);
      }
      // Without duplicates both sides go by the key alone, so a random entry removes a matching
      // key even if its record number differs.
      set.erase(e);
      BTreeDelete(x_, e.bytes.data(), e.rec);
    } else if (o < 97) {
      std::uniform_int_distribution<std::int32_t> r(0, nextRec);
      // With duplicates, odd draws probe with record number 0, which lies before all entries of
      // the key, as real numbers start at 1.
      Model::Entry probe = model.Random(rng, c.duplicates && o % 2 ? 0 : r(rng));
      Bytes key(s);
      std::int32_t rec = -7;
      std::uint8_t code = BTreeFind(x_, probe.bytes.data(), probe.rec, key.data(), rec);
      // lower_bound gives the first entry not below the probe. An equal one means btExact; with
      // none before it the probe is below all, which also covers an empty set; otherwise the find
      // must deliver the entry just before.
      auto it = set.lower_bound(probe);
      if (it != set.end() && model.Compare(*it, probe) == 0) {
        ASSERT_EQ(code, btExact) << "step " << step;
      } else if (it == set.begin()) {
        ASSERT_EQ(code, btBelowAll) << "step " << step;
        it = set.begin();
      } else {
        ASSERT_EQ(code, btFollowing) << "step " << step;
        --it;
      }
      if (code != btBelowAll) {
        ASSERT_EQ(key, it->bytes);
        ASSERT_EQ(rec, it->rec);
        ++it;
      }
      // From here the iterator stands on the entry the next step should deliver: the one after the
      // found entry, or the first one when the probe was below all.
      std::uint8_t next = BTreeNext(x_, key.data(), rec);
      if (it == set.end()) {
        ASSERT_EQ(next, btPastEnd);
      } else {
        ASSERT_EQ(next, btFollowing);
        ASSERT_EQ(key, it->bytes);
        ASSERT_EQ(rec, it->rec);
      }
    } else {
      checkWalk();
    }
    ASSERT_EQ(x_.file.error, 0) << "step " << step;
    maxSize = std::max(maxSize, set.size());
    // The full structure check runs every 400 steps, and every second time the index is also
    // reopened, so the steps after it work on pages read from the file.
    if (step % 400 == 399) {
      test::BTreeChecker checker(x_);
      ASSERT_EQ(checker.Check(), "") << "step " << step;
      ASSERT_EQ(checker.Entries(), set.size());
      if (step % 800 == 799) Reopen();
    }
  }
  EXPECT_GT(maxSize, 30u);  // deep enough for every rebalancing case
  // Empty it completely: the tree collapses to nothing.
  while (!set.empty()) {
    // The index goes first, because the key bytes passed to it belong to the set entry that is
    // erased next.
    BTreeDelete(x_, set.begin()->bytes.data(), set.begin()->rec);
    set.erase(set.begin());
  }
  EXPECT_EQ(Root(), 0);
  EXPECT_EQ(CheckTree(), "");
  checkWalk();
}

TKeyField F(std::uint8_t type, bool desc = false, std::uint16_t length = 0) {
  return {type, static_cast<std::uint8_t>(desc ? 1 : 0), length};
}

// Crosses 8 key shapes with 2 page sizes and with unique or duplicate keys, 32 cases in all, named
// like WordE4Unique.
std::vector<ModelCase> ModelCases() {
  const std::vector<std::pair<std::string, std::vector<TKeyField>>> keys = {
      {"Byte", {F(ktByte)}},
      {"Word", {F(ktWord)}},
      {"IntegerDescending", {F(ktInteger, true)}},
      {"Longint", {F(ktLongint)}},
      {"Text", {F(ktText, false, 5)}},
      {"TextNoCaseDescending", {F(ktTextNoCase, true, 6)}},
      {"WordWordByte", {F(ktWord), F(ktWord, true), F(ktByte)}},
      {"ByteTextLongint", {F(ktByte), F(ktText, false, 3), F(ktLongint, true)}},
  };
  std::vector<ModelCase> out;
  for (const auto& [name, fields] : keys) {
    // Both sizes are even and at least 4, so the index takes them unchanged. Their smallest
    // non-root pages hold 2 and 3 entries.
    for (std::uint16_t e : {4, 6}) {
      for (bool dups : {false, true}) {
        out.push_back({name + "E" + std::to_string(e) + (dups ? "Duplicates" : "Unique"), fields,
                       e, dups});
      }
    }
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Keys, BTreeModelTest, ::testing::ValuesIn(ModelCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kt
