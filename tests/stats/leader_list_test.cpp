// The leader selection with ties: which rows are listed, the cut-off and
// the count of rows tied at it that are left out.

#include <array>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "stats/model/leader_list.h"
#include "stats/model/stat_report.h"

namespace kt {
namespace {

// A row answering field 4 with a fixed count and 463 with its name.
class TValueRow : public TStatSource {
 public:
  TValueRow(int value, int order) : TStatSource(sdSeason, 0, 0, 0.0), value_(value), order_(order) {}
  int order_value() const { return value_; }

 protected:
  TValueStatus GetRawField(int id, TFieldValue& value, const TFieldRequest&) override {
    if (id == 4)
      value.SetIntValue(vsValid, value_);
    else if (id == 463)
      value.SetIntValue(vsValid, order_);  // names sort as given
    else
      value.ClearValue();
    return value.status;
  }

 private:
  int value_;
  int order_;
};

const std::array<TFieldRequest, 2> kColumns = {TFieldRequest(sdSeason, 4),
                                               TFieldRequest(sdSeason, 463)};
const std::array<TSortKey, 2> kKeys = {TSortKey{0, 1}, TSortKey{1, 0}};

struct TieCase {
  const char* name;
  int top;
  std::vector<int> values;  // offered in this order
  int listed;
  int tied;
  int lastListed;  // value of the last listed row, -1 none
};

class LeaderListTest : public ::testing::TestWithParam<TieCase> {};

TEST_P(LeaderListTest, ListsTheLeadersAndCountsTheTiesAtTheCut) {
  const TieCase& c = GetParam();
  int released = 0;
  std::vector<std::unique_ptr<TValueRow>> rows;
  {
    TLeaderList list(c.top, kColumns, kKeys, 0, [&](TStatSource*) { ++released; });
    for (std::size_t i = 0; i < c.values.size(); ++i) {
      rows.push_back(std::make_unique<TValueRow>(c.values[i], static_cast<int>(i)));
      list.Insert(rows.back().get());
    }
    list.TrimTies();
    EXPECT_EQ(list.Count(), c.listed);
    EXPECT_EQ(list.Tied(), c.tied);
    if (c.lastListed >= 0) {
      ASSERT_GT(list.Count(), 0);
      EXPECT_EQ(list.ValueOf(list.Count() - 1).IntValue(), c.lastListed);
    }
    for (int i = 1; i < list.Count(); ++i)
      EXPECT_GE(list.ValueOf(i - 1).IntValue(), list.ValueOf(i).IntValue());
    EXPECT_EQ(released, static_cast<int>(c.values.size()) - c.listed);
  }
  EXPECT_EQ(released, static_cast<int>(c.values.size()));  // every share goes back
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeaderListTest,
    ::testing::Values(
        TieCase{"ExactlyTen", 10, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}, 10, 0, 1},
        // Ninth to twelfth equal and worse than the eighth.
        TieCase{"FourTiedForNinth", 10, {20, 19, 18, 17, 16, 15, 14, 13, 5, 5, 5, 5}, 8, 4, 13},
        // The ninth better than the tenth, tenth and eleventh equal.
        TieCase{"TwoTiedForTenth", 10, {20, 19, 18, 17, 16, 15, 14, 13, 12, 5, 5}, 9, 2, 12},
        // A tie below the tenth value: no tie line.
        TieCase{"TieBelowTheCut", 10, {20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 3, 3}, 10, 0, 11},
        // The cut moves up as better rows arrive: the count starts again.
        TieCase{"CutMovesUp", 3, {1, 1, 1, 1, 5, 6, 7}, 3, 0, 5},
        TieCase{"AllTied", 3, {4, 4, 4, 4, 4}, 0, 5, -1},
        TieCase{"TiesFitExactly", 3, {9, 4, 4}, 3, 0, 4},
        TieCase{"TopOne", 1, {2, 7, 7}, 0, 2, -1},
        TieCase{"NoRows", 10, {}, 0, 0, -1}),
    [](const ::testing::TestParamInfo<TieCase>& info) { return info.param.name; });

// The line over rows tied at the cut-off names the value as a cell shows it.
TEST(TiedHeading, NamesTheValueAsACellShowsIt) {
  struct Case {
    double x;
    int decimals;
    const char* text;
  };
  for (const Case& c : {Case{-0.0, 1, "3 players tied at  .0"}, Case{-0.04, 1, "3 players tied at  .0"},
                        Case{2.25, 2, "3 players tied at 2.25"}, Case{-1.5, 1, "3 players tied at -1.5"}}) {
    TFieldValue v;
    v.SetRealValue(vsValid, c.decimals, c.x);
    EXPECT_EQ(TiedHeading(3, true, v), c.text) << c.x;
  }
}

}  // namespace
}  // namespace kt
