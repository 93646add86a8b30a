/*
 * Pins down the lookup that turns a statistic id into a small record of attributes, and the choice
 * of words for a title. One test compares sample rows in full, one sweeps the table by category
 * and demands zeros in the gaps between the runs, and one asks for ids on either side of the
 * table. An id without a statistic is ordinary input here and is answered with zeros. The tests
 * share no state, so they can run in any order.
 */
#include "framework/stats/field_attributes.h"

#include <gtest/gtest.h>

#include <vector>

namespace kt {
namespace {

// Rows are filled by position, so the member order has to match the tables below. The attributes
// are plain ints so that a row can hold enumerators or bare zeros.
struct AttributeCase {
  int id;
  const char* caption;
  int category, group, words, boards, companion, order;
};

// The caption is not compared; it labels the row in a failure message. The row for id 52, for
// example, expects category 4, companion 51 and descending companion order.
TEST(FieldAttributes, SampleOfTheTable) {
  const std::vector<AttributeCase> cases = {
      {1, "G", 1, sgBatting, twMostFewest, lbPlayersAndTeams, 17, coSame},
      {2, "GS", 1, sgBatting, twMostFewest, lbPlayers, 17, coSame},
      {16, "1B", 1, sgBatting, twMostFewest, lbPlayersAndTeams, 17, coOpposite},
      {17, "PA", 1, sgBatting, twMostFewest, lbPlayersAndTeams, 1, coOpposite},
      {21, "RC", 1, sgBatting, twMostFewest, lbNeither, 17, coOpposite},
      {26, "AVG", 2, sgBatting, twMostFewest, lbPlayersAndTeams, 17, coOpposite},
      {36, "Pw-Sp", 2, sgBatting, twMostFewest, lbPlayersAndTeams, 0, coOpposite},
      {52, "SBP", 4, sgBaseRunning, twHighestLowest, lbPlayersAndTeams, 51, coDescending},
      {67, "G", 5, sgFielding, twMostFewest, lbPlayers, 66, coSame},
      {85, "DER", 5, sgTeam, twMostFewest, lbTeams, 0, coOpposite},
      {99, "W - L", 7, sgPitching, twBestWorst, lbNeither, 138, coSame},
      {124, "ERA", 9, sgPitching, twHighestLowest, lbPlayersAndTeams, 101, coDescending},
      {125, "ERPT", 9, sgPitching, twMostLeast, lbNeither, 101, coOpposite},
      {152, "SOP", 7, sgPitching, twMostFewest, lbPlayersAndTeams, 214, coOpposite},
      {155, "GFP", 19, sgPitching, twHighestLowest, lbPlayersAndTeams, 147, coDescending},
      {163, "W - L", 11, sgStarting, twBestWorst, lbNeither, 202, coSame},
      {190, "ERP-s", 13, sgStarting, twHighestLowest, lbPlayersAndTeams, 107, coDescending},
      {191, "UERP-s", 13, sgStarting, twHighestLowest, lbPlayersAndTeams, 123, coDescending},
      {201, "DECP-s", 12, sgStarting, twHighestLowest, lbPlayersAndTeams, 186, coDescending},
      {211, "W - L", 14, sgRelief, twBestWorst, lbNeither, 250, coSame},
      {238, "ERP-r", 16, sgRelief, twHighestLowest, lbPlayersAndTeams, 107, coDescending},
      {239, "UERP-r", 16, sgRelief, twHighestLowest, lbPlayersAndTeams, 123, coDescending},
      {240, "BF/9-r", 16, sgRelief, twMostFewest, lbPlayersAndTeams, 213, coDescending},
      {250, "PCT-r", 15, sgRelief, twHighestLowest, lbPlayersAndTeams, 234, coDescending},
      {258, "OSBA", 0, sgTeam, twHighestLowest, lbTeams, 257, coDescending},
      {272, "RRpW", 0, sgTeam, twMostFewest, lbNeither, 257, coOpposite},
      {40, "", 0, 0, 0, 0, 0, 0},   // no statistic
      {160, "", 0, 0, 0, 0, 0, 0},  // no statistic
  };
  for (const auto& c : cases) {
    const TFieldAttributes& a = FieldAttributes(c.id);
    SCOPED_TRACE(testing::Message() << c.id << " " << c.caption);
    EXPECT_EQ(a.category, c.category);
    EXPECT_EQ(a.group, c.group);
    EXPECT_EQ(a.titleWords, c.words);
    EXPECT_EQ(a.boards, c.boards);
    EXPECT_EQ(a.Companion(), c.companion);
    EXPECT_EQ(a.companionOrder, c.order);
  }
}

// The qualification categories by the fields that carry them.
TEST(FieldAttributes, CategoriesCoverTheirFields) {
  // Both ends belong to the run: {26, 36, 2} stands for eleven ids.
  struct Run {
    int first, last, category;
  };
  // The runs are sorted by category, not by id, and do not overlap. Category 0 of the last run
  // still needs its entry: id 258 has category 0 but companion 257, so the zero check below would
  // fail on it if it were not marked as covered.
  const std::vector<Run> runs = {
      {1, 25, 1},    {26, 36, 2},   {49, 51, 3},   {52, 52, 4},   {65, 78, 5},
      {85, 85, 5},   {79, 84, 6},   {97, 123, 7},  {152, 152, 7}, {137, 138, 8},
      {124, 125, 9}, {126, 136, 10}, {139, 142, 11}, {161, 187, 11}, {201, 202, 12},
      {143, 145, 13}, {188, 200, 13}, {146, 151, 14}, {153, 154, 14}, {209, 235, 14},
      {249, 250, 15}, {236, 248, 16}, {157, 157, 17}, {156, 156, 18}, {155, 155, 19},
      {257, 272, 0}};
  // Indexed by the id itself, hence the extra element for the unused 0. A run must not end beyond
  // kAttributedFields, since its ids index this vector directly.
  std::vector<bool> covered(kAttributedFields + 1, false);
  for (const Run& r : runs) {
    for (int id = r.first; id <= r.last; ++id) {
      covered[id] = true;
      EXPECT_EQ(FieldAttributes(id).category, r.category) << id;
    }
  }
  // The ids between the families carry no statistic: all attributes 0.
  for (int id = 1; id <= kAttributedFields; ++id) {
    if (covered[id]) continue;
    const TFieldAttributes& a = FieldAttributes(id);
    // One sum stands for six comparisons. It relies on the attributes not being negative, as
    // values of opposite sign could cancel out.
    EXPECT_EQ(a.category + a.group + a.titleWords + a.boards + a.Companion() + a.companionOrder, 0)
        << id;
  }
}

TEST(FieldAttributes, IdsOutsideTheTableReadZero) {
  // 0 and -1 lie below the first id, 273 directly after the last run above and 463 far beyond it.
  for (int id : {0, -1, 273, 463}) {
    const TFieldAttributes& a = FieldAttributes(id);
    EXPECT_EQ(a.group, 0) << id;
    EXPECT_EQ(a.Companion(), 0) << id;
  }
  // A companion such as 257 does not fit in one byte, and an odd size means that no member needs
  // two-byte alignment.
  EXPECT_EQ(sizeof(TFieldAttributes), 7u);
}

// The flag picks the word of the pair: true the first, false the second. A number that names no
// pair, such as 9, gives an empty word.
TEST(FieldAttributes, TitleWords) {
  EXPECT_EQ(TitleWord(twMostFewest, true), "Most");
  EXPECT_EQ(TitleWord(twMostFewest, false), "Fewest");
  EXPECT_EQ(TitleWord(twMostLeast, false), "Least");
  EXPECT_EQ(TitleWord(twHighestLowest, true), "Highest");
  EXPECT_EQ(TitleWord(twBestWorst, false), "Worst");
  EXPECT_EQ(TitleWord(9, true), "");
}

}  // namespace
}  // namespace kt
