/*
 * Checks the rule that decides whether a player has done enough to rank among the leaders in a
 * field. A table drives one parameterised test: each case fills fresh season totals, wraps them in
 * a stat row and compares Qualifies with the expected answer. Several cases come in pairs one
 * count apart, which fixes the exact limit of a category. Two separate tests cover a row without
 * season totals and the innings notation.
 */
#include "framework/stats/leader_qualification.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/stats/field_attributes.h"
#include "framework/stats/player_stat_row.h"
#include "season/player_totals.h"

namespace kt {
namespace {

using O = TOffenseTotals;
using D = TDefenseTotals;
using P = TPitchingTotals;

struct QualificationCase {
  const char* name;
  int fieldId;
  int category;  // the field's category, checked first
  // Runs on newly built totals, so a case sets only the counts it needs and an empty one records
  // nothing.
  std::function<void(TPlayerTotals&)> fill;
  // With 0 here, even 503 plate appearances or 1800 catcher outs do not qualify.
  std::int32_t teamGames;
  // Matters to the fielding rates: 0 stands for all positions, 1 for pitcher, 2 for catcher and 10
  // for designated hitter.
  int position;
  bool qualifies;
};

// The other four counts add up to 4 + 3 + 2 + 1 = 10 and at-bats take the rest, 493 for a pa of
// 503. A pa below 10 would make at-bats negative.
void PlateAppearances(TPlayerTotals& t, int pa) {
  t.batting.c[O::kAtBats] = pa - 10;
  t.batting.c[O::kWalks] = 4;
  t.batting.c[O::kHitByPitch] = 3;
  t.batting.c[O::kSacrificeHits] = 2;
  t.batting.c[O::kSacrificeFlies] = 1;
}

void Pitched(TPlayerTotals& t, int games, int outs) {
  t.pitching.c[P::kGames] = games;
  t.pitching.c[P::kOutsPitched] = outs;
}

// Ordered by category from 1 to 19, then 0 for a field without one. Over 162 team games, 503 plate
// appearances pass and 502 do not; 21 steal attempts pass and 20 do not.
const std::vector<QualificationCase> kCases = {
    {"CountWithPlateAppearances", 3, 1, [](auto& t) { PlateAppearances(t, 11); }, 0, 0, true},
    {"CountWithoutPlateAppearances", 3, 1, [](auto&) {}, 162, 0, false},
    {"AverageOver503PA", 26, 2, [](auto& t) { PlateAppearances(t, 503); }, 162, 0, true},
    {"AverageOver502PA", 26, 2, [](auto& t) { PlateAppearances(t, 502); }, 162, 0, false},
    {"AverageNoTeamGames", 26, 2, [](auto& t) { PlateAppearances(t, 503); }, 0, 0, false},
    {"StealsWithAnAttempt", 49, 3, [](auto& t) { t.batting.c[O::kCaughtStealing + 2] = 1; }, 0, 0,
     true},
    {"SBPEnoughAttempts", 52, 4, [](auto& t) { t.batting.c[O::kStolenBases] = 21; }, 162, 0,
     true},
    {"SBPTooFewAttempts", 52, 4, [](auto& t) { t.batting.c[O::kStolenBases] = 20; }, 162, 0,
     false},
    {"FieldingCountWithOuts", 69, 5, [](auto& t) { t.fielding.c[D::kOutsPlayed] = 1; }, 0, 0,
     true},
    {"FieldingRateAllPositions", 81, 6, [](auto&) {}, 0, 0, true},
    {"FieldingRateAsDH", 81, 6, [](auto&) {}, 162, 10, true},
    {"FieldingRateCatcher1800Outs", 81, 6, [](auto& t) { t.fielding.c[D::kOutsPlayed] = 1800; },
     162, 2, true},
    {"FieldingRateCatcher1799Outs", 81, 6, [](auto& t) { t.fielding.c[D::kOutsPlayed] = 1799; },
     162, 2, false},
    {"FieldingRateNoTeamGames", 81, 6, [](auto& t) { t.fielding.c[D::kOutsPlayed] = 1800; }, 0,
     2, false},
    {"FieldingRatePitcherChances", 81, 6,
     [](auto& t) {
       // 12 + 20 = 32 chances over 160 team games, or 0.2 a game; the next case has 31 and falls
       // short.
       t.fielding.c[D::kPutouts] = 12;
       t.fielding.c[D::kAssists] = 20;
     },
     160, 1, true},
    {"FieldingRatePitcherFewChances", 81, 6, [](auto& t) { t.fielding.c[D::kPutouts] = 31; }, 160,
     1, false},
    {"PitchingCount", 97, 7, [](auto& t) { Pitched(t, 1, 0); }, 0, 0, true},
    {"PitchingCountNoGames", 97, 7, [](auto&) {}, 0, 0, false},
    {"PctEnoughDecisions", 138, 8,
     [](auto& t) {
       t.pitching.c[P::kWins] = 10;
       t.pitching.c[P::kLosses] = 8;
     },
     162, 0, true},
    {"PctTooFewDecisions", 138, 8, [](auto& t) { t.pitching.c[P::kWins] = 17; }, 162, 0, false},
    {"Era486Outs", 124, 9, [](auto& t) { Pitched(t, 30, 486); }, 162, 0, true},
    {"Era485Outs", 124, 9, [](auto& t) { Pitched(t, 30, 485); }, 162, 0, false},
    {"PerNine14Outs", 126, 10, [](auto& t) { Pitched(t, 3, 14); }, 16, 0, true},
    {"PerNine15Outs", 126, 10, [](auto& t) { Pitched(t, 3, 15); }, 16, 0, false},
    {"StartingCountStarter", 139, 11, [](auto& t) { Pitched(t, 2, 0); }, 0, 0, true},
    {"StartingCountRelieverOnly", 139, 11,
     [](auto& t) {
       // Both games were in relief, so 2 - 2 leaves none as a starter.
       Pitched(t, 2, 0);
       t.relief.c[P::kGames] = 2;
     },
     0, 0, false},
    {"StartingPct", 201, 12,
     [](auto& t) {
       t.pitching.c[P::kWins] = 20;
       t.relief.c[P::kWins] = 2;
     },
     162, 0, true},
    {"StartingPctReliefDecisionsDoNotCount", 201, 12,
     [](auto& t) {
       // 20 - 3 = 17 decisions as a starter, one short, although 20 would pass the all-roles rule.
       t.pitching.c[P::kWins] = 20;
       t.relief.c[P::kWins] = 3;
     },
     162, 0, false},
    {"StartingEra", 188, 13,
     [](auto& t) {
       Pitched(t, 30, 500);
       t.relief.c[P::kOutsPitched] = 14;  // 166.2 - 4.2 = 162.0
     },
     162, 0, true},
    {"StartingEraShort", 188, 13,
     [](auto& t) {
       Pitched(t, 30, 500);
       // 500 - 15 = 485 outs, or 161.2 innings, one out short of 162.
       t.relief.c[P::kOutsPitched] = 15;
     },
     162, 0, false},
    {"ReliefCount", 146, 14, [](auto& t) { t.relief.c[P::kGames] = 1; }, 0, 0, true},
    {"ReliefPct", 249, 15, [](auto& t) { t.relief.c[P::kLosses] = 6; }, 162, 0, true},
    {"ReliefPctShort", 249, 15, [](auto& t) { t.relief.c[P::kLosses] = 5; }, 162, 0, false},
    {"ReliefEra", 236, 16,
     [](auto& t) {
       t.relief.c[P::kGames] = 5;
       t.relief.c[P::kOutsPitched] = 14;
     },
     16, 0, true},
    {"SaveOpportunityPct", 157, 17, [](auto& t) { t.pitching.c[P::kSaveOpportunities] = 2; }, 16,
     0, true},
    {"SaveOpportunityPctShort", 157, 17, [](auto& t) { t.pitching.c[P::kSaveOpportunities] = 1; },
     16, 0, false},
    {"InheritedRunnersPct", 156, 18, [](auto& t) { t.pitching.c[P::kInheritedRunners] = 25; }, 162,
     0, true},
    {"InheritedRunnersPctShort", 156, 18,
     [](auto& t) { t.pitching.c[P::kInheritedRunners] = 24; }, 162, 0, false},
    {"GamesFinishedPct", 155, 19, [](auto& t) { t.pitching.c[P::kGamesFinished] = 36; }, 162, 0,
     true},
    {"GamesFinishedPctShort", 155, 19, [](auto& t) { t.pitching.c[P::kGamesFinished] = 35; }, 162,
     0, false},
    {"NoCategory", 40, 0, [](auto&) {}, 162, 0, true},
};

class QualificationTest : public ::testing::TestWithParam<QualificationCase> {};

TEST_P(QualificationTest, ByTheFieldsCategory) {
  const QualificationCase& c = GetParam();
  // Stops the case if the field has another category, since the answer below would then come from
  // a different rule.
  ASSERT_EQ(FieldAttributes(c.fieldId).category, c.category);
  TPlayerTotals totals(nullptr, nullptr, true, 0, 0, true, false);
  c.fill(totals);
  TPlayerStatRow row(sdSeason, 0, 0, 0.0, nullptr, nullptr, &totals, nullptr, nullptr);
  EXPECT_EQ(row.Qualifies(c.fieldId, c.teamGames, c.position), c.qualifies);
}

INSTANTIATE_TEST_SUITE_P(Leaders, QualificationTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Field 40 has no category and qualifies in the table above, so its refusal here shows that
// missing totals decide before the category does.
TEST(QualificationRowTest, ARowWithoutSeasonTotalsNeverQualifies) {
  TPlayerStatRow row(sdRatings, 0, 0, 0.0, nullptr, nullptr, nullptr, nullptr, nullptr);
  for (int id : {3, 26, 40, 97})
    EXPECT_FALSE(row.Qualifies(id, 0, 0)) << id;
}

TEST(QualificationRowTest, InningsAreHeldInTheUsualNotation) {
  // 20 outs are 6 innings and 2 outs, written 6.2. The last digit counts outs, yet the order is
  // kept: 485 outs read 161.2, below 162.0.
  EXPECT_NEAR(InningsNotation(20), 6.2, 1e-9);
  EXPECT_EQ(InningsNotation(486), 162.0);
  EXPECT_LT(InningsNotation(485), 162.0);
}

}  // namespace
}  // namespace kt
