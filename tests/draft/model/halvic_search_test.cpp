/*
 * Checks the branch-and-bound search for the five best batting orders against two independent
 * models. BruteForce rates every permitted order and fixes which five must win and in what tie
 * order, while Reference repeats the search with a plainly computed bound and also fixes the step
 * count. The remaining tests cover frozen batters, pruning and cancelling through a progress
 * counter. Scores are indexed by batter, then slot, and an order holds the batter of slot q at
 * index q - 1, with 10 in its last element.
 */
#include "draft/model/halvic_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace kt {
namespace {

struct Ranked {
  double rating;
  HalvicOrder order;
};

// Every order that keeps the frozen batters in place, in the order the
// search meets them: the movable batters take the free slots, batter by
// batter (1 to 9, or 1 last when 9 is frozen and 1 is not), each trying the
// slots in ascending order. The five best rated above 0, ties in that order.
std::vector<Ranked> BruteForce(const HalvicScores& scores, const std::array<bool, 10>& frozen) {
  // freeSlots must start in ascending order, because next_permutation runs from the current
  // arrangement to the last one and would miss any earlier ones.
  std::vector<int> movable, freeSlots;
  for (int b = 1; b <= 9; ++b)
    if (!frozen[b]) movable.push_back(b), freeSlots.push_back(b);
  // With batter 9 frozen the search places batter 1 last, so 1, 2, ..., 8 becomes 2, ..., 8, 1.
  // Without this the ties would come out in another order.
  if (frozen[9] && !frozen[1]) std::rotate(movable.begin(), movable.begin() + 1, movable.end());
  std::vector<Ranked> all;
  // Permuting the slots rather than the batters makes the first movable batter change slot
  // slowest, as in the search. With nobody movable the body still runs once and yields the present
  // order.
  do {
    HalvicOrder order{};
    order[9] = 10;
    for (int b = 1; b <= 9; ++b)
      if (frozen[b]) order[b - 1] = static_cast<std::uint8_t>(b);
    for (std::size_t i = 0; i < movable.size(); ++i)
      order[freeSlots[i] - 1] = static_cast<std::uint8_t>(movable[i]);
    double r = 0;
    // Adds from slot 1 to 9, as Reference does; the ratings are compared exactly, and a
    // floating-point sum can depend on the order of its terms.
    for (int q = 1; q <= 9; ++q) r += scores[order[q - 1]][q];
    all.push_back({r, order});
  } while (std::next_permutation(freeSlots.begin(), freeSlots.end()));
  // The sort has to be stable so that equal ratings keep the order in which they were met.
  std::stable_sort(all.begin(), all.end(),
                   [](const Ranked& a, const Ranked& b) { return a.rating > b.rating; });
  std::vector<Ranked> best;
  for (const Ranked& r : all)
    if (r.rating > 0 && best.size() < 5) best.push_back(r);
  return best;
}

// Whole numbers from lo to hi times scale: -2 to 3 with 0.5 gives six values from -1.0 to 1.5, so
// ties are frequent, while -3000 to 3000 makes them rare. Row 0 and column 0 stay 0.
HalvicScores RandomScores(std::uint32_t seed, int lo, int hi, double scale) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> d(lo, hi);
  HalvicScores s{};
  for (int b = 1; b <= 9; ++b)
    for (int q = 1; q <= 9; ++q) s[b][q] = d(rng) * scale;
  return s;
}

std::array<bool, 10> Frozen(std::initializer_list<int> batters) {
  std::array<bool, 10> f{};
  for (int b : batters) f[b] = true;
  return f;
}

TEST(HalvicSearch, FindsTheBruteForceFiveBestInTieOrder) {
  struct Case {
    const char* what;
    HalvicScores scores;
    std::array<bool, 10> frozen;
  };
  // Every order rates 9, so the five kept must be the first five met.
  HalvicScores flat{};
  for (int b = 1; b <= 9; ++b)
    for (int q = 1; q <= 9; ++q) flat[b][q] = 1.0;
  const Case cases[] = {
      {"real-valued scores", RandomScores(1, -3000, 3000, 0.001), Frozen({})},
      {"few distinct scores: many ties", RandomScores(2, -1, 2, 1.0), Frozen({})},
      {"every order rated alike", flat, Frozen({})},
      {"pitcher frozen ninth", RandomScores(3, -2, 3, 0.5), Frozen({9})},
      {"leadoff frozen", RandomScores(4, -2, 3, 0.5), Frozen({1})},
      {"first and last frozen", RandomScores(5, -2, 3, 0.5), Frozen({1, 9})},
      {"three frozen in the middle", RandomScores(6, -3000, 3000, 0.001), Frozen({3, 5, 7})},
      {"mostly negative: fewer than five above zero", RandomScores(7, -40, 1, 0.1), Frozen({})},
  };
  for (const Case& c : cases) {
    THalvicSearch search(c.scores, c.frozen, nullptr);
    search.Run();
    const std::vector<Ranked> want = BruteForce(c.scores, c.frozen);
    for (std::size_t k = 0; k < 5; ++k) {
      if (k < want.size()) {
        EXPECT_EQ(search.BestRatings()[k], want[k].rating) << c.what << " place " << k + 1;
        EXPECT_EQ(search.BestOrders()[k], want[k].order) << c.what << " place " << k + 1;
      } else {
        EXPECT_EQ(search.BestRatings()[k], 0.0) << c.what << " place " << k + 1;
        EXPECT_EQ(search.BestOrders()[k], HalvicOrder{}) << c.what << " place " << k + 1;
      }
    }
    EXPECT_FALSE(search.Cancelled());
  }
}

// The search as first written: the bound computed afresh at every node from
// the batters the order holds. The search must take the same steps, prune
// the same partial orders and keep the same five.
struct Reference {
  const HalvicScores& s;
  // Element 0 is no batter: it is true when batter 1 is placed before the others, which leaves 9
  // for the last free slot, and false when 1 itself comes last.
  std::array<bool, 11> fixed{};
  std::array<HalvicOrder, 5> orders{};
  std::array<double, 5> ratings{};
  // A complete order and a pruned partial order count as one step each.
  std::int32_t count = 0;

  // Gives each empty slot its best unplaced batter, even if one batter serves several slots, so no
  // completion can rate higher. If two slots are left and batters 3 and 4 score 2 and 1 in both,
  // the bound adds 4 although 3 is the most they can reach.
  double Bound(const HalvicOrder& order) const {
    std::array<bool, 10> placed{};
    for (int q = 0; q < 9; ++q) placed[order[q]] = true;
    double bound = 0.0;
    for (int q = 1; q <= 9; ++q) {
      if (order[q - 1] != 0) {
        bound += s[order[q - 1]][q];
        continue;
      }
      double best = -99999.0;
      for (int b = 1; b <= 9; ++b)
        if (!placed[b] && s[b][q] > best) best = s[b][q];
      bound += best;
    }
    return bound;
  }
  // The strict comparison puts a tie behind earlier equals and keeps out ratings of 0 or less.
  // With 9, 7, 7, 5, 0 held, a new 7 takes fourth place and the 5 moves to fifth.
  void Evaluate(const HalvicOrder& order) {
    ++count;
    double r = 0.0;
    for (int q = 1; q <= 9; ++q) r += s[order[q - 1]][q];
    for (int k = 0; k < 5; ++k)
      if (r > ratings[k]) {
        for (int i = 4; i > k; --i) orders[i] = orders[i - 1], ratings[i] = ratings[i - 1];
        orders[k] = order, ratings[k] = r;
        return;
      }
  }
  // Places batter d and passes on to d + 1. The order is taken by value, so branches do not
  // disturb each other. At 9 at most one slot is still empty, and none when both 1 and 9 are
  // frozen.
  void Level(HalvicOrder order, int d) {
    if (d == 9) {
      if (!(fixed[1] && fixed[9]))
        for (int q = 1; q <= 9; ++q)
          if (order[q - 1] == 0) {
            order[q - 1] = fixed[0] ? 9 : 1;
            break;
          }
      Evaluate(order);
      return;
    }
    // Only a bound strictly below the fifth rating prunes; an equal one is still followed and adds
    // to the count. Until five orders are held the fifth rating is 0, so negative bounds are
    // pruned from the start.
    if (ratings[4] > Bound(order)) {
      ++count;
      return;
    }
    if (fixed[d]) {
      order[d - 1] = static_cast<std::uint8_t>(d);
      Level(order, d + 1);
      return;
    }
    for (int q = 1; q <= 9; ++q)
      if (order[q - 1] == 0) {
        HalvicOrder copy = order;
        copy[q - 1] = static_cast<std::uint8_t>(d);
        Level(copy, d + 1);
      }
  }
  void Run(const std::array<bool, 10>& frozen) {
    HalvicOrder order{};
    order[9] = 10;
    for (int b = 1; b <= 9; ++b)
      if ((fixed[b] = frozen[b])) order[b - 1] = static_cast<std::uint8_t>(b);
    if (fixed[1] || fixed[9]) {
      fixed[0] = fixed[1];
      Level(order, 2);
      return;
    }
    // With neither 1 nor 9 frozen, batter 1 goes through the free slots here and 9 is left for the
    // end.
    fixed[0] = true;
    for (int q = 1; q <= 9; ++q)
      if (!fixed[q]) {
        HalvicOrder copy = order;
        copy[q - 1] = 1;
        Level(copy, 2);
      }
  }
};

TEST(HalvicSearch, TakesTheStepsOfTheBoundComputedAtEveryNode) {
  const struct {
    std::uint32_t seed;
    int lo, hi;
    double scale;
    std::array<bool, 10> frozen;
  } cases[] = {
      {11, -3000, 3000, 0.001, Frozen({})},     {12, -2, 3, 0.5, Frozen({})},
      {13, -1, 1, 1.0, Frozen({})},             {14, -3000, 3000, 0.001, Frozen({9})},
      {15, -2, 3, 0.5, Frozen({9})},            {16, -3000, 3000, 0.001, Frozen({1})},
      {17, -2, 3, 0.5, Frozen({1, 9})},         {18, -3000, 3000, 0.001, Frozen({2, 4, 9})},
      {19, -40, 1, 0.1, Frozen({})},            {20, 0, 3000, 0.01, Frozen({5})},
      {21, -3000, 3000, 0.001, Frozen({1, 3, 5, 7, 9})},
  };
  for (const auto& c : cases) {
    const HalvicScores s = RandomScores(c.seed, c.lo, c.hi, c.scale);
    Reference ref{s};
    ref.Run(c.frozen);
    THalvicSearch search(s, c.frozen, nullptr);
    search.Run();
    // Equal counts show that both searches prune equally much, which the five best orders alone
    // would not reveal.
    EXPECT_EQ(search.Count(), ref.count) << c.seed;
    EXPECT_EQ(search.BestOrders(), ref.orders) << c.seed;
    EXPECT_EQ(search.BestRatings(), ref.ratings) << c.seed;
  }
}

TEST(HalvicSearch, ABoundThatNeverPrunesEvaluatesEveryOrder) {
  const HalvicScores zero{};
  struct Case {
    std::array<bool, 10> frozen;
    std::int32_t orders;
    int frozenCount;
  };
  // The bound is 0 and so is the fifth rating, and 0 > 0 never prunes. The steps are therefore 9!,
  // 8! and 7! for nine, eight and seven movable batters.
  const Case cases[] = {{Frozen({}), 362880, 0}, {Frozen({9}), 40320, 1}, {Frozen({1, 9}), 5040, 2}};
  for (const Case& c : cases) {
    THalvicSearch search(zero, c.frozen, nullptr);
    search.Run();
    EXPECT_EQ(search.Count(), c.orders);
    EXPECT_EQ(search.FrozenCount(), c.frozenCount);
    EXPECT_EQ(search.BestRatings()[0], 0.0);  // rated 0: never enters
  }
}

TEST(HalvicSearch, PruningSkipsOrdersButKeepsTheBest) {
  const HalvicScores s = RandomScores(8, -3000, 3000, 0.001);
  THalvicSearch search(s, Frozen({}), nullptr);
  search.Run();
  EXPECT_LT(search.Count(), 362880);
  EXPECT_GT(search.BestRatings()[4], 0.0);
}

TEST(HalvicSearch, AllFrozenConsidersOnlyTheCurrentOrder) {
  HalvicScores s{};
  for (int b = 1; b <= 9; ++b) s[b][b] = 1.0;
  THalvicSearch search(s, Frozen({1, 2, 3, 4, 5, 6, 7, 8, 9}), nullptr);
  search.Run();
  EXPECT_EQ(search.BestRatings()[0], 9.0);
  EXPECT_EQ(search.BestOrders()[0], (HalvicOrder{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(search.BestRatings()[1], 0.0);
  EXPECT_EQ(search.Count(), 1);
}

// A counter that sees only the steps it asks for: after step n it lets the
// next n % 4 pass; a cancel request at step 7.
struct Sparse : TProgressCounter {
  std::vector<std::int32_t> seen;
  bool Update(std::int32_t count) override {
    seen.push_back(count);
    PassOver(count % 4);
    return count == 7;
  }
};

TEST(HalvicSearch, ACounterSeesTheStepsItAsksForAndStopsTheSearch) {
  const HalvicScores zero{};
  Sparse counter;
  int asked = 0;
  THalvicSearch search(zero, Frozen({}), &counter, [&asked] { return ++asked == 1; });
  search.Run();
  // Step 1 passes over one (2), step 3 passes over three (4, 5 and 6), and step 7 asks to cancel.
  // The request counts only once the second callback confirms it.
  EXPECT_EQ(counter.seen, (std::vector<std::int32_t>{1, 3, 7}));
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(search.Cancelled());
  EXPECT_EQ(search.Count(), 7);
}

// Without a confirming callback a true result stops the search at once. The step it stops at is
// included in the count, and the callback is not called again.
TEST(HalvicSearch, StopsAtTheStepItIsCancelledAt) {
  const HalvicScores zero{};
  for (std::int32_t at : {1, 10, 12345}) {
    std::int32_t last = 0;
    THalvicSearch search(zero, Frozen({}), [&](std::int32_t count) {
      last = count;
      return count == at;
    });
    search.Run();
    EXPECT_TRUE(search.Cancelled());
    EXPECT_EQ(search.Count(), at);
    EXPECT_EQ(last, at);
  }
}

}  // namespace
}  // namespace kt
