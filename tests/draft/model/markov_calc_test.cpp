#include "draft/model/markov_calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "draft/model/coefficient_tables.h"
#include "platform/message_box.h"
#include "tests/draft/model/calc_test_support.h"

namespace kt {
namespace {

using test::BatterLine;
using test::MakeBatting;

std::unique_ptr<TMarkovCalc> CalcOf(const std::array<TNStatRec, 9>& lineup,
                                    TCalcOwner* owner = nullptr) {
  auto calc = TMarkovCalc::Init(owner, "Test");
  EXPECT_TRUE(calc);
  for (const TNStatRec& r : lineup) calc->InsertBatting(&r);
  return calc;
}

double RunsOf(const std::array<TNStatRec, 9>& lineup) {
  auto calc = CalcOf(lineup);
  calc->Run();
  EXPECT_FALSE(calc->Cancelled());
  return calc->Result();
}

std::array<TNStatRec, 9> Nine(const BatterLine& l) {
  std::array<TNStatRec, 9> r;
  r.fill(MakeBatting(l));
  return r;
}

TEST(MarkovTables, StoredValuesFollowTheirRules) {
  auto t = TMarkovTables::Load();
  ASSERT_TRUE(t);
  // Where an out in play leaves the inning: each row sums to 1 to seven decimals.
  for (int f = 1; f <= 24; ++f) {
    double sum = 0;
    for (int to = 1; to <= 28; ++to) sum += t->OutInPlay(f, to);
    EXPECT_NEAR(sum, 1.0, 2e-7) << "row " << f;
  }
  // Runs: a grand slam scores 4, a walk with the bases loaded 1, the third out none.
  EXPECT_EQ(t->Runs(22, 1), 4);
  EXPECT_EQ(t->Runs(22, 22), 1);
  EXPECT_EQ(t->Runs(1, 2), 0);
  EXPECT_EQ(t->Runs(24, 25), 0);
  EXPECT_EQ(t->Runs(24, 27), 2);
  EXPECT_EQ(t->Runs(3, 1), 0);  // fewer outs: no transition
  EXPECT_NEAR(t->Events(18, 26), 0.00083091, 1e-12);
  EXPECT_EQ(t->Events(4, 0), 0.0);
  EXPECT_NEAR(t->Advance(22, 2), 0.3284, 1e-12);
  EXPECT_NEAR(t->OutInPlay(15, 25), 1.02708007, 1e-12);
}

TEST(MarkovCalc, BattersWhoOnlyStrikeOutScoreNothing) {
  EXPECT_EQ(RunsOf(Nine({100, 0, 0, 0, 0, 0, 0, 100})), 0.0);
}

TEST(MarkovCalc, BattersWhoOnlyHomerScoreTwelveAnInning) {
  // Every batter homers, the inning is cut off after twelve batters: 12 runs
  // an inning, nine innings, times 1.004.
  EXPECT_NEAR(RunsOf(Nine({100, 100, 0, 0, 100})), 9 * 12 * 1.004, 1e-9);
}

TEST(MarkovCalc, HalfHomeRunsHalfStrikeouts) {
  // No runner ever stands on base, so no event between pitches. A batter
  // homers with p and strikes out with q, both one half as the fixed point
  // stores it (4936 / 9871 each, rounded up). Batter k of an inning comes up
  // while fewer than three of the k - 1 before him are out.
  const double p = std::lround(0.5 * 9871) / 9871.0, q = p;
  double inning = 0;
  for (int k = 1; k <= 12; ++k) {
    const int n = k - 1;
    double alive = 0;
    for (int outs = 0; outs <= 2 && outs <= n; ++outs)
      alive += std::tgamma(n + 1) / (std::tgamma(outs + 1) * std::tgamma(n - outs + 1)) *
               std::pow(q, outs) * std::pow(p, n - outs);
    inning += alive * p;
  }
  EXPECT_NEAR(RunsOf(Nine({100, 50, 0, 0, 50, 0, 0, 50})), 9 * inning * 1.004, 1e-6);
}

TEST(MarkovCalc, PlateAppearanceRowsSumToOne) {
  auto lineup = test::TypicalLineup();
  lineup[4] = MakeBatting({0});                                // no plate appearances
  lineup[6] = MakeBatting({300, 120, 60, 20, 30, 0, 0, 0});    // singles share 1 - a1 - a2 < 0 for nobody, many extra bases
  lineup[8] = MakeBatting({200, 20, 0, 0, 0, 100, 10, 150});  // walks and strikeouts
  auto calc = CalcOf(lineup);
  calc->BuildBatterMatrices();
  for (int s = 1; s <= 9; ++s)
    for (int f = 1; f <= 28; ++f) {
      double sum = 0;
      for (int to = 1; to <= 28; ++to) {
        EXPECT_GE(calc->Transitions().At(s, f, to), 0.0) << s << " " << f << " " << to;
        sum += calc->Transitions().At(s, f, to);
      }
      EXPECT_NEAR(sum, 1.0, 1e-9) << "slot " << s << " from " << f;
    }
  // The batter without plate appearances makes an out every time.
  EXPECT_EQ(calc->Transitions().At(5, 1, 2), 1.0);
  EXPECT_EQ(calc->Transitions().At(5, 24, 25), 1.0);
}

TEST(MarkovCalc, RunsAreNeverNegative) {
  std::mt19937 rng(22);
  std::uniform_int_distribution<int> ab(0, 600), pct(0, 100);
  for (int trial = 0; trial < 30; ++trial) {
    std::array<TNStatRec, 9> lineup;
    for (auto& r : lineup) {
      BatterLine l;
      l.ab = ab(rng);
      l.h = l.ab * pct(rng) / 250;
      l.d2 = l.h / 5, l.d3 = l.h / 30, l.hr = l.h * pct(rng) / 400;
      l.so = (l.ab - l.h) * pct(rng) / 100;
      l.bb = pct(rng), l.hbp = pct(rng) / 20, l.sb = pct(rng) / 2, l.cs = pct(rng) / 5;
      r = MakeBatting(l);
    }
    auto calc = CalcOf(lineup);
    calc->Run();
    EXPECT_GE(calc->Result(), 0.0);
    for (int s = 1; s <= 9; ++s)
      for (int f = 1; f <= 28; ++f) EXPECT_GE(calc->Transitions().At(s, f, 0), 0.0);
  }
}

TEST(MarkovCalc, ABetterBatterNeverLowersTheRuns) {
  const auto lineup = test::TypicalLineup();
  const double base = RunsOf(lineup);
  EXPECT_GT(base, 2.0);
  EXPECT_LT(base, 8.0);
  for (int s = 0; s < 9; ++s) {
    struct Better {
      const char* what;
      void (*apply)(TNStatRec&);
    };
    const Better kinds[] = {
        {"strikeouts become home runs", [](TNStatRec& r) { r.strikeouts -= 20, r.hits += 20, r.homeRuns += 20; }},
        {"outs in play become singles", [](TNStatRec& r) { r.hits += 20; }},
        {"strikeouts become walks", [](TNStatRec& r) { r.strikeouts -= 20, r.atBats -= 20, r.walks += 20; }},
    };
    for (const Better& b : kinds) {
      auto better = lineup;
      b.apply(better[s]);
      EXPECT_GE(RunsOf(better), base) << b.what << " in slot " << s + 1;
    }
  }
}

TEST(MarkovCalc, ABatterWithoutARecordBatsAsOneWithoutPlateAppearances) {
  auto lineup = test::TypicalLineup();
  auto withNone = TMarkovCalc::Init(nullptr, "None");
  auto withZero = TMarkovCalc::Init(nullptr, "Zero");
  const TNStatRec zero{};
  for (int s = 0; s < 9; ++s) {
    withNone->InsertBatting(s == 3 ? nullptr : &lineup[s]);
    withZero->InsertBatting(s == 3 ? &zero : &lineup[s]);
  }
  withNone->Run();
  withZero->Run();
  EXPECT_EQ(withNone->Result(), withZero->Result());
  EXPECT_GT(withNone->Result(), 0.0);
  EXPECT_LT(withNone->Result(), RunsOf(lineup));
}

TEST(MarkovCalc, ARunnerStealsFromTenStolenBases) {
  auto lineup = test::TypicalLineup();
  auto with = [&](int sb) {
    auto l = lineup;
    l[0].stolenBases = static_cast<std::uint16_t>(sb);
    l[0].caughtStealing = 4;
    return RunsOf(l);
  };
  EXPECT_EQ(with(9), with(0));
  EXPECT_NE(with(10), with(9));
}

// The expected runs of a few lineups to the last bit, as the calculation
// gave them when its matrix steps were first written: a change of the order
// of any floating-point sum shows here.
TEST(MarkovCalc, KnownLineupsToTheLastBit) {
  auto stealing = test::TypicalLineup();
  for (int i = 0; i < 9; i += 2) {
    stealing[i].stolenBases = static_cast<std::uint16_t>(12 + 9 * i);
    stealing[i].caughtStealing = static_cast<std::uint8_t>(3 + i);
  }
  auto mixed = test::TypicalLineup();
  mixed[4] = MakeBatting({600, 200, 40, 10, 45, 100, 8, 90, 40, 5});
  mixed[7] = MakeBatting({});
  const struct {
    const char* what;
    std::array<TNStatRec, 9> lineup;
    double runs;
  } cases[] = {
      {"typical", test::TypicalLineup(), 0x1.59345b616c272p+2},
      {"base stealers", stealing, 0x1.61e0796076705p+2},
      {"a slugger and a batter without appearances", mixed, 0x1.2cd843d784979p+2},
      {"nine alike", Nine({500, 140, 25, 4, 15, 50, 5, 90, 15, 6}), 0x1.61c2c78d8196ap+2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunsOf(c.lineup), c.runs) << c.what;
  }
}

TEST(MarkovCalc, ProgressCountsNinetyNineSteps) {
  test::ScriptedOwner owner;
  auto calc = CalcOf(test::TypicalLineup(), &owner);
  calc->Run();
  EXPECT_EQ(owner.countersMade, 1);
  EXPECT_EQ(owner.lastTitle, "Test");
  EXPECT_EQ(owner.focusTaken, 1);
  ASSERT_EQ(owner.steps.size(), 99u);
  EXPECT_EQ(owner.steps.back(), 99);
  EXPECT_EQ(calc->ProgressCount(), kMarkovSteps);
  EXPECT_FALSE(calc->Cancelled());
}

TEST(MarkovCalc, CancelAsksAndStopsOnlyOnYes) {
  const double full = RunsOf(test::TypicalLineup());
  struct Case {
    int answer;
    std::int32_t at;
    bool cancelled;
    int steps;
  };
  const Case cases[] = {{idYes, 5, true, 5}, {idYes, 40, true, 40}, {idNo, 40, false, 99}};
  for (const Case& c : cases) {
    ClearMessageBoxes();
    SetNextAnswer(c.answer);
    test::ScriptedOwner owner({c.at});
    auto calc = CalcOf(test::TypicalLineup(), &owner);
    calc->Run();
    ASSERT_EQ(ShownMessages().size(), 1u);
    EXPECT_EQ(ShownMessages()[0].text, "Cancel Markov Calculation ?");
    EXPECT_EQ(ShownMessages()[0].caption, "Confirm");
    EXPECT_EQ(calc->Cancelled(), c.cancelled);
    EXPECT_EQ(calc->ProgressCount(), c.steps);
    EXPECT_EQ(owner.focusTaken, 1);
    if (!c.cancelled) {
      EXPECT_EQ(calc->Result(), full);
    }
  }
  ClearMessageBoxes();
}

}  // namespace
}  // namespace kt
