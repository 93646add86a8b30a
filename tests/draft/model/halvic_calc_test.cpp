/*
 * Pins down the lineup rating from raw batting lines to slot marks, mostly against values worked
 * by hand. Compute turns nine batting lines into 18 statistics a batter, standardizes them across
 * the nine and weighs them with a coefficient table into a score for each batter in each slot.
 * MarkSlots and Optimize work from those scores, so their tests write the scores directly or leave
 * them at 0. Batters, slots and statistics count from 1.
 */
#include "draft/model/halvic_calc.h"

#include <gtest/gtest.h>

#include <cmath>

#include "draft/model/coefficient_tables.h"
#include "platform/message_box.h"
#include "tests/draft/model/calc_test_support.h"

namespace kt {
namespace {

using test::MakeBatting;

// Entries 1 to 9 get position 2 rather than 1, so the one in slot 9 is not frozen and Optimize can
// move all nine. The tenth has no position.
std::unique_ptr<THalvicCalc> TenEntries(TCalcOwner* owner = nullptr) {
  auto calc = std::make_unique<THalvicCalc>(owner);
  for (int s = 1; s <= 10; ++s)
    calc->Insert(std::make_unique<THalvicEntry>(nullptr, s == 10 ? 0 : 2, false, s));
  return calc;
}

// Shifts the zero-based lines to batters 1 to 9, with handedness and platoon value 0. Element 0
// stays value-initialized.
std::array<THalvicBatter, 10> Batters(const std::array<TNStatRec, 9>& lines) {
  std::array<THalvicBatter, 10> b{};
  for (int i = 0; i < 9; ++i) b[i + 1] = {true, lines[i], 0, 0};
  return b;
}

TEST(HalvicCoefficients, TablesHoldTheirWeights) {
  auto dh = THalvicCoefficients::Load("HLVCODH");  // names ignore letter case
  auto pit = THalvicCoefficients::Load("hlvcopit");
  ASSERT_TRUE(dh && pit);
  EXPECT_NEAR(dh->At(2, 6), 6.0091, 1e-9);
  EXPECT_NEAR(dh->At(15, 9), -8.4127, 1e-9);
  EXPECT_EQ(dh->At(1, 1), 0.0);
  EXPECT_NEAR(pit->At(4, 1), -16.039, 1e-9);
  EXPECT_NEAR(pit->At(18, 7), 0.56405, 1e-9);
  EXPECT_FALSE(THalvicCoefficients::Load("hlvcoxx"));
}

// The arguments after the null are position, conflict and slot. Freezing needs both position 1 and
// slot 9. A conflict is resolved on construction: the position drops to 0 and the flag is not
// kept.
TEST(HalvicEntry, APitcherBattingNinthIsFrozenAndAConflictLosesItsPosition) {
  EXPECT_TRUE(THalvicEntry(nullptr, 1, false, 9).frozen);
  EXPECT_FALSE(THalvicEntry(nullptr, 1, false, 8).frozen);
  EXPECT_FALSE(THalvicEntry(nullptr, 2, false, 9).frozen);
  THalvicEntry conflicting(nullptr, 6, true, 4);
  EXPECT_EQ(conflicting.position, 0);
  EXPECT_FALSE(conflicting.conflict);
}

TEST(HalvicCalc, InputsOfOneBatterWorkedByHand) {
  // AB 100, H 30 (5 2B, 1 3B, 4 HR), BB 8, HBP 2, SO 20, SB 12, CS 3.
  auto lines = test::TypicalLineup();
  lines[0] = MakeBatting({100, 30, 5, 1, 4, 8, 2, 20, 12, 3});
  auto calc = TenEntries();
  auto table = THalvicCoefficients::Load("hlvcodh");
  calc->Compute(Batters(lines), *table, 0, 0, 0);
  const auto& in = calc->Inputs()[1];
  // 1B 20, TB 30 + 5 + 2 + 12 = 49, OB 10, PA 110.
  EXPECT_DOUBLE_EQ(in[1], 0.30);
  EXPECT_DOUBLE_EQ(in[2], 0.49);
  EXPECT_DOUBLE_EQ(in[3], 0.49 - 0.30);
  EXPECT_DOUBLE_EQ(in[4], 59.0 / 110);
  EXPECT_DOUBLE_EQ(in[5], 40.0 / 110);
  // Times on base 30 + 10 less 3 caught stealing is 37, and bases are 49 + 0.55 x 12 = 55.6. Their
  // product over 110 is about 18.70; the 100 - 30 = 70 outs make 70 / 27 games, which gives about
  // 7.21 runs a game.
  EXPECT_DOUBLE_EQ(in[6], (37.0 * (49 + 0.55 * 12) / 110) / (70.0 / 27));
  EXPECT_DOUBLE_EQ(in[7], 20.0 / 110);
  EXPECT_DOUBLE_EQ(in[10], 10.0 / 110);
  EXPECT_DOUBLE_EQ(in[11], 20.0 / 30);
  EXPECT_DOUBLE_EQ(in[14], 4.0 / 30);
  EXPECT_DOUBLE_EQ(in[15], 80.0 / 110);
  EXPECT_DOUBLE_EQ(in[16], 20.0 / 110);
  // Extra bases 49 - 30 = 19, plus 10 on base and 12 - 3 net steals, make 38 / 100 = 0.38.
  EXPECT_DOUBLE_EQ(in[17], (49.0 - 30 + 10 + 12 - 3) / 100);
  EXPECT_DOUBLE_EQ(in[18], 15.0 / 30);
}

TEST(HalvicCalc, PlatoonReductionOnlyForTheSameHand) {
  auto lines = test::TypicalLineup();
  lines[0] = MakeBatting({100, 30, 5, 1, 4, 8, 2, 20, 9, 3});
  auto table = THalvicCoefficients::Load("hlvcodh");
  struct Case {
    int bats, hand, batting, slugging;
    double avg, doublesPerPa;
  };
  // Platoon value 5: 4 % gives 100 / 4 = 25, H = 30 - 30 x 5 / 25 = 24;
  // 2 % gives 50, 2B = 5 - 5 x 5 / 50 = 4.5.
  const Case cases[] = {
      {0, 0, 4, 2, 0.24, 4.5 / 110}, {1, 1, 4, 0, 0.24, 5.0 / 110}, {0, 1, 4, 2, 0.30, 5.0 / 110},
      {2, 0, 4, 2, 0.30, 5.0 / 110}, {2, 1, 4, 2, 0.30, 5.0 / 110}, {0, 0, 0, 0, 0.30, 5.0 / 110},
  };
  for (const Case& c : cases) {
    auto batters = Batters(lines);
    batters[1].bats = c.bats;
    batters[1].platoonValue = 5;
    auto calc = TenEntries();
    // Compute takes the slugging percentage before the batting one, the reverse of their order in
    // Case.
    calc->Compute(batters, *table, c.hand, c.slugging, c.batting);
    EXPECT_DOUBLE_EQ(calc->Inputs()[1][1], c.avg) << c.bats << " vs " << c.hand;
    // The reduction takes away hits and doubles but not plate appearances, so the divisor stays
    // 110.
    EXPECT_DOUBLE_EQ(calc->Inputs()[1][8], c.doublesPerPa) << c.bats << " vs " << c.hand;
    EXPECT_EQ(calc->Inputs()[1][18], 0.0);  // fewer than 10 stolen bases
  }
}

TEST(HalvicCalc, StandardizedStatisticsAndScores) {
  auto calc = TenEntries();
  auto table = THalvicCoefficients::Load("hlvcopit");
  auto batters = Batters(test::TypicalLineup());
  // The batter still counts in the mean and deviation, which are taken over nine.
  batters[5].hasStats = false;  // counts as zeros
  calc->Compute(batters, *table, 0, 0, 0);
  for (int k = 1; k <= 18; ++k) {
    double sum = 0, sq = 0;
    for (int b = 1; b <= 9; ++b) sum += calc->ZScores()[b][k], sq += calc->ZScores()[b][k] * calc->ZScores()[b][k];
    EXPECT_NEAR(sum, 0.0, 1e-9) << k;
    // Where the nine values are equal the deviation is 0 and the scores are 0 too, so the squares
    // add up to 0 instead of 9.
    if (sq != 0) {
      EXPECT_NEAR(sq, 9.0, 1e-9) << k;  // unit deviation over nine
    }
  }
  EXPECT_EQ(calc->Inputs()[5][1], 0.0);
  double rating = 0;
  // Scores()[b][b] is batter b in his present slot, so the diagonal adds up to the rating of the
  // current order.
  for (int b = 1; b <= 9; ++b) {
    double score = 0;
    for (int k = 1; k <= 18; ++k) score += calc->ZScores()[b][k] * table->At(k, b);
    EXPECT_NEAR(calc->Scores()[b][b], score, 1e-12);
    rating += calc->Scores()[b][b];
  }
  EXPECT_NEAR(calc->CurrentRating(), rating, 1e-9);
}

TEST(HalvicCalc, AStatisticEqualForAllNineHasZeroScores) {
  auto table = THalvicCoefficients::Load("hlvcodh");
  // Each line of the typical lineup batting nine times: the mean of nine
  // equal values need not be that value to the last bit.
  for (const TNStatRec& line : test::TypicalLineup()) {
    std::array<TNStatRec, 9> lines;
    lines.fill(line);
    auto calc = TenEntries();
    calc->Compute(Batters(lines), *table, 0, 0, 0);
    for (int b = 1; b <= 9; ++b) {
      // The comparison is exact on purpose: if the mean were off by a rounding error e, the
      // deviation would also be |e|, and dividing the two would give scores of 1 or -1 instead of
      // 0.
      for (int k = 1; k <= 18; ++k) EXPECT_EQ(calc->ZScores()[b][k], 0.0) << line.atBats << " " << k;
      for (int q = 1; q <= 9; ++q) EXPECT_EQ(calc->Scores()[b][q], 0.0) << line.atBats << " " << q;
    }
  }
}

TEST(HalvicCalc, MarksThreeBestAndThreeWorstSlots) {
  auto calc = TenEntries();
  struct Case {
    std::array<double, 9> scores;
    const char* graphic;  // one character a slot
  };
  // In the second case slots 5 to 9 tie at 0 and the minuses go to 5, 6 and 7, so the lower slot
  // comes first among the worst as well.
  const Case cases[] = {
      {{5, 4, 3, 2, 1, 0, -1, -2, -3}, "+++   ---"},
      // Equal scores: the lower slot ranks first.
      {{1, 1, 1, 1, 0, 0, 0, 0, 0}, "+++ ---  "},
      // Slots 1 to 3 are both among the best and the worst: the plus wins.
      {{1, 1, 1, 1, 1, 1, 1, 1, 1}, "+++      "},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0}, "---      "},  // nothing above 0 earns a plus
      {{50, 45, 41, 42, 44, 43, 60, 70, 80}, "      +++"},  // nothing below 40 earns a minus
  };
  for (const Case& c : cases) {
    for (int q = 1; q <= 9; ++q) calc->Scores()[1][q] = c.scores[q - 1];
    calc->MarkSlots();
    std::string shown;
    for (const std::string& m : calc->At(1).graphicMarks) {
      ASSERT_EQ(m.size(), 4u);
      shown += m[3];
    }
    EXPECT_EQ(shown, c.graphic);
    EXPECT_TRUE(calc->At(10).graphicMarks[0].empty());
  }
  calc->Scores()[1][1] = 2.5;
  calc->Scores()[1][2] = -12.4;
  calc->Scores()[1][3] = 123456;
  calc->MarkSlots();
  // Numbers are rounded and padded to four characters; a longer one keeps its first four, so
  // 123456 shows as 1234.
  EXPECT_EQ(calc->At(1).numericMarks[0], "   3");
  EXPECT_EQ(calc->At(1).numericMarks[1], " -12");
  EXPECT_EQ(calc->At(1).numericMarks[2], "1234");
}

TEST(HalvicCalc, OptimizeUnderProgressAsksBeforeCancelling) {
  struct Case {
    int answer;
    bool cancelled;
    std::int32_t count;
  };
  // Yes ends the search at step 500, where the question comes up. No lets it run through all 9! =
  // 362880 orders without asking again.
  const Case cases[] = {{idYes, true, 500}, {idNo, false, 362880}};
  for (const Case& c : cases) {
    ClearMessageBoxes();
    SetNextAnswer(c.answer);
    test::ScriptedOwner owner({500});
    auto calc = TenEntries(&owner);  // all scores 0: every order evaluated
    calc->Optimize();
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].text, "Exit Halvic Calculation ?");
    EXPECT_EQ(calc->Cancelled(), c.cancelled);
    EXPECT_EQ(calc->StepCount(), c.count);
    EXPECT_EQ(owner.focusTaken, 1);
  }
  ClearMessageBoxes();
}

}  // namespace
}  // namespace kt
