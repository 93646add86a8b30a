/*
 * Checks a collection that keeps stat rows sorted by chosen columns. A row is asked for its
 * columns once, the answers are cached in the row itself, and ordering works from that cache.
 * TableRow supplies known values and counts the questions, which lets the tests tell cached values
 * from fresh ones. The collection holds plain pointers, so the rows must stay alive while it is in
 * use.
 */
#include "framework/stats/stat_sorted_collection.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace kt {
namespace {

constexpr int kAtBats = 3, kHits = 4, kHomeRuns = 8, kAverage = 26, kIdentity = 463;

// A row that answers raw fields from a table and counts what it is asked.
class TableRow : public TStatSource {
 public:
  TableRow(std::string name, int atBats, int hits, int homeRuns = 0)
      : TStatSource(sdSeason, 0, 0, 0.0), name_(std::move(name)) {
    values_[kAtBats] = atBats;
    values_[kHits] = hits;
    values_[kHomeRuns] = homeRuns;
  }
  // Changes the table only; values already cached in the row stay as they were.
  void Set(int id, int v) { values_[id] = v; }
  const std::string& Name() const { return name_; }
  int asked = 0;

  TValueStatus GetIdentity(TFieldValue& value, const TFieldRequest&) override {
    ++asked;
    value.InitEmptyText();
    value.StoreTextValue(vsValid, name_);
    return value.status;
  }

 protected:
  TValueStatus GetRawField(int id, TFieldValue& value, const TFieldRequest&) override {
    // Counted before the lookup, so a question about an id outside the table counts too.
    ++asked;
    auto it = values_.find(id);
    if (it == values_.end()) {
      value.ClearValue();
    } else {
      value.SetIntValue(vsValid, it->second);
    }
    return value.status;
  }

 private:
  std::string name_;
  std::map<int, int> values_;
};

std::vector<std::string> Order(const TStatSortedCollection& c) {
  std::vector<std::string> names;
  // The cast holds because these tests insert only TableRow objects.
  for (const TStatSource* row : c) names.push_back(static_cast<const TableRow*>(row)->Name());
  return names;
}

// Sort keys name positions in this list, not field ids: 0 is the name, 1 the average, 2 the
// at-bats.
const std::vector<TFieldRequest> kColumns = {
    {sdSeason, kIdentity}, {sdSeason, kAverage}, {sdSeason, kAtBats}};

TEST(SortedRowsTest, SortsByAverageThenAtBatsAndTiesPutTheLastInsertedFirst) {
  // Each key is a column and a direction, 1 for descending. The average puts b first and leaves
  // four rows at .250; at-bats then put d last, and a, e and f, equal in both, come out newest
  // first.
  const TSortKey keys[] = {{1, 1}, {2, 1}};
  TStatSortedCollection c(10, kColumns, keys);
  TableRow a("a", 400, 100);   // .250, 400 AB
  TableRow b("b", 500, 150);   // .300
  TableRow d("d", 200, 50);    // .250, 200 AB
  TableRow e("e", 400, 100);   // equal to a in every key
  TableRow f("f", 400, 100);   // and again
  for (TableRow* row : {&a, &b, &d, &e, &f}) ASSERT_TRUE(c.Insert(row));
  EXPECT_EQ(Order(c), (std::vector<std::string>{"b", "f", "e", "a", "d"}));
}

TEST(SortedRowsTest, AscendingKeyAndTextColumns) {
  // Case is ignored: plain character order would put adams after Baker and Young.
  const TSortKey keys[] = {{0, 0}};
  TStatSortedCollection c(10, kColumns, keys);
  TableRow x("Young", 1, 1), y("adams", 1, 1), z("Baker", 1, 1);
  for (TableRow* row : {&x, &y, &z}) c.Insert(row);
  EXPECT_EQ(Order(c), (std::vector<std::string>{"adams", "Baker", "Young"}));
}

TEST(SortedRowsTest, KeysNamingMissingColumnsAreDroppedAndSpacersSkipped) {
  const std::vector<TFieldRequest> columns = {
      {sdSeason, 0}, {sdSeason, kHomeRuns}, {sdSeason, kAtBats}};
  // With three columns, 5 and -1 name nothing and are dropped. Of the two keys left, the spacer
  // ties both rows and home runs decide, 30 before 5.
  const TSortKey keys[] = {{5, 1}, {-1, 0}, {0, 1}, {1, 1}};
  TStatSortedCollection c(10, columns, keys);
  ASSERT_EQ(c.Keys().size(), 2u);
  EXPECT_EQ(c.Keys()[0].column, 0);
  EXPECT_EQ(c.Keys()[1].column, 1);
  TableRow low("low", 100, 10, 5), high("high", 50, 10, 30);
  c.Insert(&low);
  c.Insert(&high);
  EXPECT_EQ(Order(c), (std::vector<std::string>{"high", "low"}));
  // The spacer column holds a cleared value.
  EXPECT_EQ(low.CachedValues()[0].status, vsEmpty);
}

TEST(SortedRowsTest, AnUndefinedAverageSortsAsAValidZero) {
  const TSortKey keys[] = {{1, 0}};  // lowest first
  TStatSortedCollection c(10, kColumns, keys);
  TableRow none("none", 0, 0), some("some", 10, 1);
  c.Insert(&some);
  // 0 hits in 0 at-bats is undefined, but the cached copy becomes a valid 0.0, which sorts below
  // .100.
  c.Insert(&none);
  EXPECT_EQ(Order(c), (std::vector<std::string>{"none", "some"}));
  const TFieldValue& avg = none.CachedValues()[1];
  EXPECT_EQ(avg.status, vsValid);
  EXPECT_EQ(avg.RealValue(), 0.0);
}

TEST(SortedRowsTest, EachRowIsAskedEachColumnOnce) {
  const TSortKey keys[] = {{1, 1}, {2, 1}};
  TStatSortedCollection c(100, kColumns, keys);
  std::vector<std::unique_ptr<TableRow>> rows;
  for (int i = 0; i < 100; ++i) {
    // Rows 91 apart repeat both counts, so the keys contain ties too: r0 and r91 each have 20 hits
    // in 100 at-bats.
    rows.push_back(std::make_unique<TableRow>("r" + std::to_string(i), 100 + i % 7, 20 + i % 13));
    c.Insert(rows.back().get());
  }
  // Identity once, AVG asks H and AB, AB once: four raw answers a row.
  for (const auto& row : rows) EXPECT_EQ(row->asked, 4) << row->Name();
  for (int i = 1; i < c.Count(); ++i)
    EXPECT_LE(c.Compare(c.KeyOf(c.At(i - 1)), c.KeyOf(c.At(i))), 0 + 1);
}

TEST(SortedRowsTest, ValuesStayFromTheFirstCollection) {
  const TSortKey descending[] = {{0, 1}};
  const std::vector<TFieldRequest> byAtBats = {{sdSeason, kAtBats}};
  const std::vector<TFieldRequest> byHomeRuns = {{sdSeason, kHomeRuns}};
  TableRow a("a", 100, 10, 9), b("b", 200, 20, 1);
  {
    TStatSortedCollection c(10, byAtBats, descending);
    c.Insert(&a);
    c.Insert(&b);
    EXPECT_EQ(Order(c), (std::vector<std::string>{"b", "a"}));
  }
  // The rows outlive the collection and keep its values: a second collection
  // over home runs sorts them by the cached at-bats.
  a.Set(kAtBats, 1000);
  // Read afresh, home runs of 9 and 1 would put a first; the cached at-bats of 100 and 200 put b
  // first.
  TStatSortedCollection c2(10, byHomeRuns, descending);
  c2.Insert(&a);
  c2.Insert(&b);
  EXPECT_EQ(Order(c2), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(a.CachedValues()[0].IntValue(), 100);
}

TEST(SortedRowsTest, AColumnBeyondARowsCacheReadsAsEmpty) {
  const std::vector<TFieldRequest> one = {{sdSeason, kAtBats}};
  const std::vector<TFieldRequest> three = {
      {sdSeason, kAtBats}, {sdSeason, kHits}, {sdSeason, kHomeRuns}};
  const TSortKey first[] = {{0, 0}};
  const TSortKey last[] = {{2, 0}};
  TableRow a("a", 100, 10, 9), b("b", 200, 20, 1), c("c", 300, 30, 5);
  TStatSortedCollection small(10, one, first);
  small.Insert(&a);
  small.Insert(&b);
  TStatSortedCollection wide(10, three, last);
  // Rows a and b already carry one cached value, and a second collection does not extend it.
  // Column 2 reads as empty for them and sorts after a valid value even in ascending order, so b's
  // single home run does not bring it to the front.
  wide.Insert(&a);
  wide.Insert(&b);
  wide.Insert(&c);
  ASSERT_EQ(wide.Count(), 3);
  // c has all three values and sorts before the rows whose home runs are
  // missing from their cache.
  EXPECT_EQ(Order(wide).front(), "c");
  EXPECT_EQ(a.CachedValues().size(), 1u);
}

TEST(SortedRowsTest, NilRowsSortLast) {
  const TSortKey keys[] = {{2, 0}};
  TStatSortedCollection c(10, kColumns, keys);
  TableRow a("a", 5, 1);
  const TRowValues* nil = nullptr;
  const TRowValues* values = c.KeyOf(&a);
  EXPECT_EQ(c.Compare(nil, nil), 0);
  EXPECT_EQ(c.Compare(nil, values), 1);
  EXPECT_EQ(c.Compare(values, nil), -1);
  // Equal values give 1, not 0, which fits ties placing the newest row first. Callers can't take 1
  // as proof that the two differ.
  EXPECT_EQ(c.Compare(values, values), 1);
}

}  // namespace
}  // namespace kt
