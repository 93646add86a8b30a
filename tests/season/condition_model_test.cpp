// The condition model before a game: its tables, the pitcher and batter
// fatigue steps and the summary of a player's condition.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/player.h"
#include "season/condition_model.h"
#include "season/random_source.h"

namespace kt {
namespace {

// Lookups -------------------------------------------------------------------

struct TableCase {
  const char* name;
  // The lookup has already run by the time the table is built, so the loop only compares stored
  // results. A lookup that crashed would do so before a case name could be printed.
  int got;
  int want;
};

// An index outside a table is clamped to the nearest edge and not rejected: RecoveryPerDay(1, 9)
// reads column 5 and gives 6, and RecoveryPerDay(200, 0) reads row 3 and gives 7. The role is
// stored in one unsigned byte, so 200 is a value a record can hold. The tier cases sit on the
// boundaries: 10 games are still tier 0 and 11 are tier 1.
TEST(ConditionTables, LookupsAndClampedIndexes) {
  const std::vector<TableCase> cases = {
      {"recovery starter, rating 0", RecoveryPerDay(1, 0), 11},
      {"recovery starter, rating 5", RecoveryPerDay(1, 5), 6},
      {"recovery reliever, rating 3", RecoveryPerDay(2, 3), 4},
      {"recovery row 0", RecoveryPerDay(0, 2), 0},
      {"recovery rating above 5 uses column 5", RecoveryPerDay(1, 9), 6},
      {"recovery negative rating uses column 0", RecoveryPerDay(3, -4), 7},
      {"recovery row above 3 uses row 3", RecoveryPerDay(200, 0), 7},
      {"rest limit starter", RestLimit(prStarter), 12},
      {"rest limit regular", RestLimit(prRegular), 4},
      {"rest limit stored role 200 uses role 9", RestLimit(200), 5},
      {"length row 2 first", InjuryLength(2, 0), 1},
      {"length row 5 last", InjuryLength(5, 19), 125},
      {"length row 7 draw 14", InjuryLength(7, 14), 1},
      {"length row 7 draw 15", InjuryLength(7, 15), 2},
      {"length row 9 last", InjuryLength(9, 19), 40},
      {"length draw past the table", InjuryLength(4, 25), 40},
      {"outcome pitchers tier 4 draw 0", RandomInjuryOutcome(false, 4, 0), 5},
      {"outcome batters tier 4 draw 0", RandomInjuryOutcome(true, 4, 0), 4},
      {"outcome batters tier 1 draw 2", RandomInjuryOutcome(true, 1, 2), 2},
      {"outcome batters tier 1 draw 3", RandomInjuryOutcome(true, 1, 3), 0},
      {"outcome tier past the table", RandomInjuryOutcome(false, 9, 0), 5},
      {"default fielding SS", DefaultFieldingRating(6), 6},
      {"tier 10 games", SeasonTier(10), 0},
      {"tier 11 games", SeasonTier(11), 1},
      {"tier 40 games", SeasonTier(40), 2},
      {"tier 80 games", SeasonTier(80), 3},
      {"tier 81 games", SeasonTier(81), 4},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run reports each wrong entry by its
  // name.
  for (const TableCase& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

// Steps -------------------------------------------------------------------

TPlayerStatusRec Record(int role) {
  // Fields other than the role keep their defaults, so a test sets just what it is about. The role
  // matters because it picks the rest limit: 12 for a starter, 4 for a regular.
  TPlayerStatusRec rec;
  rec.role = static_cast<std::uint8_t>(role);
  return rec;
}

TEST(ConditionSteps, RestedTooLongAndRecentFatigueSkipTheOldestCell) {
  TPlayerStatusRec rec = Record(prRegular);
  // The 9 in cell 0 is a trap: counting it would make 13 and turn the first expectation around.
  rec.rest = {9, 1, 1, 1, 1, 0, 0, 0};  // 4 in the last seven: the limit
  EXPECT_FALSE(RestedTooLong(rec));
  // The sum of cells 1 to 7 is now 5. Only a sum above the limit counts as too long; a sum equal
  // to it does not.
  rec.rest[7] = 1;
  EXPECT_TRUE(RestedTooLong(rec));
  // Cells 1 to 7 add up to 28. With the 50 in the oldest cell the result would be 78.
  rec.fatigue = {50, 1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(RecentFatiguePoints(rec), 28);
}

TEST(ConditionSteps, DaysUntilAvailable) {
  TPlayerStatusRec rec;
  // -1 says that there is no injury, which keeps it apart from 0, an injury with no days left to
  // wait.
  EXPECT_EQ(DaysUntilAvailable(10, rec), -1);
  rec.injuryKind = ikInjured;
  rec.availableDay = 15;
  EXPECT_EQ(DaysUntilAvailable(10, rec), 5);
  // Day 20 lies after day 15, so the difference of -5 is raised to 0 and can't be mistaken for the
  // -1 above.
  EXPECT_EQ(DaysUntilAvailable(20, rec), 0);
  // An injury without a return day also gives 0 and is not used in the subtraction.
  rec.availableDay = kStatusNone;
  EXPECT_EQ(DaysUntilAvailable(10, rec), 0);
}

struct ReadinessCase {
  const char* name;
  int pitcherClass;
  // For a reliever this picks the row of the recovery table: row 1 after a start, row 2 after
  // relief. Without a pitching role his class is the row.
  int lastPitchingRole;
  int injuryRating;
  int lastReadiness;
  int daysRest;
  int want;
};

// Readiness is the last readiness plus days of rest times the daily recovery, capped at the
// record's maximum. A starter at 10 with rating 0 gains 2 x 11 and reaches 32; from 30 three days
// would give 63, which is cut to 39. A reliever at -20 reaches 2 by row 1 but only -6 by row 2.
// Row 0 recovers nothing, so class 0 stays at -127.
TEST(ConditionSteps, PitcherReadinessRecoversByRowAndRating) {
  const std::vector<ReadinessCase> cases = {
      {"never pitched gets the maximum", 1, 0, 0, -127, kNeverRested, 39},
      {"starter two days", 1, 1, 0, 10, 2, 32},
      {"capped at the maximum", 1, 1, 0, 30, 3, 39},
      {"rating 5 recovers slowest", 1, 1, 5, 10, 2, 22},
      {"rating out of range uses column 5", 1, 1, 12, 10, 2, 22},
      {"reliever who last started uses row 1", 2, lpStarted, 0, -20, 2, 2},
      {"reliever who last relieved uses row 2", 2, lpRelieved, 0, -20, 2, -6},
      {"reliever without a pitching role uses his class", 2, lpNone, 0, -20, 2, -6},
      {"class 0 never recovers", 0, 0, 0, -127, 5, -127},
  };
  for (const ReadinessCase& c : cases) {
    TPlayerStatusRec rec;
    rec.maxReadiness = 39;
    rec.lastPitchingRole = static_cast<std::uint8_t>(c.lastPitchingRole);
    rec.injuryRating = static_cast<std::int16_t>(c.injuryRating);
    rec.lastReadiness = static_cast<std::int16_t>(c.lastReadiness);
    // The days of rest are the second argument, before the record, although the case lists them
    // after the record's values.
    EXPECT_EQ(PitcherReadiness(c.pitcherClass, c.daysRest, rec), c.want) << c.name;
  }
}

struct FatigueCase {
  const char* name;
  int pitcherClass;
  int readiness;
  int code;
  // Change to the grade when he starts; reliefChange is the one when he relieves. They differ for
  // relievers, who lose starting grade well before relief grade.
  int startChange;
  int reliefChange;
};

// The bounds depend on the class. A starter is rested from 33, ready from 30, tired from 20 and
// worn out below that; a reliever is rested from 10, ready from 1, tired from -5 and worn out from
// -6 down. The grade changes have bounds of their own: a starter is worn out at both 19 and 9, yet
// loses 15 at the first and 25 at the second.
TEST(ConditionSteps, PitcherFatigueAndGradeChangesAtTheirBoundaries) {
  const std::vector<FatigueCase> cases = {
      {"starter 33", 1, 33, fcRested, 0, 0},
      {"starter 32", 1, 32, fcReady, 0, 0},
      {"starter 30", 1, 30, fcReady, 0, 0},
      {"starter 29", 1, 29, fcTired, -5, -5},
      {"starter 20", 1, 20, fcTired, -5, -5},
      {"starter 19", 1, 19, fcWornOut, -15, -15},
      {"starter 9", 1, 9, fcWornOut, -25, -25},
      {"reliever 10", 2, 10, fcRested, -5, 0},
      {"reliever 9", 2, 9, fcReady, -5, 0},
      {"reliever 1", 2, 1, fcReady, -15, 0},
      {"reliever 0", 2, 0, fcTired, -15, -5},
      {"reliever -5", 2, -5, fcTired, -25, -5},
      {"reliever -6", 2, -6, fcWornOut, -25, -5},
      {"both -11", 3, -11, fcWornOut, -25, -5},
      {"both 10", 3, 10, fcRested, 0, 0},
      {"no pitcher", 0, 50, fcNone, 0, 0},
  };
  // This record has no rest points, so the itchy check can't hide the readiness bounds under test.
  const TPlayerStatusRec rec = Record(prStarter);
  for (const FatigueCase& c : cases) {
    EXPECT_EQ(PitcherFatigueCode(c.pitcherClass, c.readiness, rec), c.code) << c.name;
    // The last argument selects the kind of outing: false asks for the starting change, true for
    // the relief change.
    EXPECT_EQ(PitcherGradeChange(c.pitcherClass, c.readiness, false), c.startChange) << c.name;
    EXPECT_EQ(PitcherGradeChange(c.pitcherClass, c.readiness, true), c.reliefChange) << c.name;
  }
  TPlayerStatusRec rested = Record(prStopper);
  rested.rest = {0, 2, 2, 2, 2, 0, 0, 0};  // 8 > 7
  EXPECT_EQ(PitcherFatigueCode(2, 50, rested), fcItchy);
  // Class 0 gave fcNone at readiness 50 in the table above. Here it gives fcItchy, so the rest
  // check has to come before the check of the class.
  EXPECT_EQ(PitcherFatigueCode(0, 50, rested), fcItchy);
}

struct BatterCase {
  const char* name;
  int teamGames;
  // Usage divided by play rating. Above 1 the batter has played more than his rating allows for.
  double ratio;
  int remaining;
  bool restedTooLong;
  int want;
};

// The team's games pick the tier, and each threshold still belongs to the milder code: in tier 0,
// 1.05 is ready and 1.06 available. Tiers tighten as the season goes on, so 0.99 is already
// available in tier 4. In tier 3 a step from 1.20 to 1.21 goes from tired straight to worn out.
// Too much rest replaces ready and available but not tired, and nothing remaining means worn out
// even at a ratio of 0.5.
TEST(ConditionSteps, BatterFatigueByTierThresholds) {
  const std::vector<BatterCase> cases = {
      {"tier 0 at A", 5, 1.05, 500, false, fcReady},
      {"tier 0 above A", 5, 1.06, 500, false, fcAvailable},
      {"tier 0 at B", 5, 1.20, 500, false, fcAvailable},
      {"tier 0 at C", 5, 1.35, 500, false, fcTired},
      {"tier 0 at D", 5, 1.50, 500, false, fcBushed},
      {"tier 0 above D", 5, 1.51, 500, false, fcWornOut},
      {"tier 3 at D", 60, 1.20, 500, false, fcTired},
      {"tier 3 above D", 60, 1.21, 500, false, fcWornOut},
      {"tier 4 at A", 100, 0.98, 500, false, fcReady},
      {"tier 4 above A", 100, 0.99, 500, false, fcAvailable},
      {"rested too long while ready", 100, 0.5, 500, true, fcItchy},
      {"rested too long while available", 100, 0.99, 500, true, fcItchy},
      {"rested too long does not hide tiredness", 100, 1.04, 500, true, fcTired},
      {"nothing remaining", 100, 0.5, 0, false, fcWornOut},
  };
  for (const BatterCase& c : cases) {
    TPlayerStatusRec rec = Record(prRegular);
    // Five points in cells 1 to 7, one more than the regular's limit of 4.
    if (c.restedTooLong) rec.rest = {0, 1, 1, 1, 1, 1, 0, 0};
    EXPECT_EQ(BatterFatigueCode(c.teamGames, c.ratio, c.remaining, rec), c.want) << c.name;
  }
}

// Summaries -----------------------------------------------------------------

TPlayerRec PitcherRec(int startGrade, int reliefGrade) {
  TPlayerRec r;
  r.position = 1;
  r.startGrade = static_cast<std::int8_t>(startGrade);
  r.reliefGrade = static_cast<std::int8_t>(reliefGrade);
  r.startDurability = 0;   // 39
  r.reliefDurability = 1;  // 18
  r.arm = 30;
  r.speed = 5;
  return r;
}

TPlayerRec FielderRec(int position, int rating) {
  TPlayerRec r;
  r.position = static_cast<std::int8_t>(position);
  // Positions count from 1 and the array from 0, so a shortstop, position 6, is rated in cell 5.
  // The position must be at least 1, or the index wraps to a huge value.
  r.fielding[static_cast<std::size_t>(position - 1)] = static_cast<std::int8_t>(rating);
  r.arm = 40;
  r.speed = 12;
  // The catcher ratings are filled in for other positions too, which lets a test show that a
  // shortstop gets no catcher change from them.
  r.catcherThrow = 2;
  r.passedBall = 1;
  return r;
}

class ConditionSummaryTest : public ::testing::Test {
 protected:
  std::unique_ptr<TPlayer> Player(const TPlayerRec& rec) {
    // The player gets a raw pointer to the fixture's disk. Players are locals of a test body and
    // are destroyed before the fixture's members, so the pointer outlives them.
    return TPlayer::Init(disk_.get(), 1, rec);
  }
  // A pitcher who last pitched yesterday, so his readiness is his last one.
  static TPlayerStatusRec PitcherRecord(int role, int maxReadiness, int readiness) {
    TPlayerStatusRec rec;
    rec.role = static_cast<std::uint8_t>(role);
    rec.maxReadiness = static_cast<std::int16_t>(maxReadiness);
    rec.lastReadiness = static_cast<std::int16_t>(readiness);
    // The game day itself is not a day of rest: 50 - 49 - 1 = 0 days, hence no recovery is added.
    rec.lastGameDay = kDay - 1;
    return rec;
  }
  static constexpr int kDay = 50;

  std::unique_ptr<TDataDisk> disk_ = TDataDisk::Init("TESTDISK");
  // It has no scripted values. The tests that pass it expect the summary to be made without a
  // random draw.
  TScriptedRandom noDraws_;
};

struct PitcherSummaryCase {
  const char* name;
  int startGrade, reliefGrade, role, readiness;
  int code, startChange, reliefChange, startReadiness, reliefReadiness;
};

// Readiness here counts for the pitcher's usual work, and a reliever's starting readiness is
// higher: 5 becomes 19, and -2 becomes 18 for a man with both grades. A change never takes the
// grade below 1: 20 at readiness 9 loses 19 instead of 25, and 3 loses 2 instead of 5. A starter
// without a relief grade gets the same change in relief, while a reliever without a starting grade
// gets a starting change of 0.
TEST_F(ConditionSummaryTest, PitcherReadinessAndGradeChanges) {
  const std::vector<PitcherSummaryCase> cases = {
      {"starter 30 is ready", 20, 0, prStarter, 30, fcReady, 0, 0, 30, 30},
      {"starter 19 is worn out", 20, 0, prStarter, 19, fcWornOut, -15, -15, 19, 19},
      {"starter 9 stays at grade 1", 20, 0, prStarter, 9, fcWornOut, -19, -19, 9, 9},
      {"low grade starter stays at grade 1", 3, 0, prStarter, 25, fcTired, -2, -2, 25, 25},
      {"reliever ready", 0, 7, prStopper, 5, fcReady, 0, 0, 19, 5},
      {"reliever tired", 0, 7, prStopper, 0, fcTired, 0, -5, 14, 0},
      {"both tired", 10, 6, prLongReliever, -2, fcTired, -9, -5, 18, -2},
  };
  for (const PitcherSummaryCase& c : cases) {
    auto player = Player(PitcherRec(c.startGrade, c.reliefGrade));
    TConditionSummary s;
    ConditionSummary(s, *player, kDay, 30, 162, PitcherRecord(c.role, 39, c.readiness), noDraws_);
    EXPECT_EQ(s.fatigue, c.code) << c.name;
    EXPECT_EQ(s.Readiness(), c.readiness) << c.name;
    EXPECT_EQ(s.StartingGradeChange(), c.startChange) << c.name;
    EXPECT_EQ(s.ReliefGradeChange(), c.reliefChange) << c.name;
    EXPECT_EQ(s.StartingReadiness(), c.startReadiness) << c.name;
    EXPECT_EQ(s.ReliefReadiness(), c.reliefReadiness) << c.name;
    // The maximum comes from the record, which says 39, and not from the relief durability in
    // PitcherRec, which stands for 18.
    EXPECT_EQ(s.MaxReadiness(), 39) << c.name;
    EXPECT_EQ(s.daysOfRest, 0) << c.name;
    EXPECT_EQ(s.role, c.role) << c.name;
  }
}

TEST_F(ConditionSummaryTest, PitcherWhoNeverPitchedIsRestedAtHisMaximum) {
  auto player = Player(PitcherRec(12, 0));
  TPlayerStatusRec rec = PitcherRecord(prStarter, 39, -127);
  // Without a last game the rest is kNeverRested, and that leads to the maximum although the last
  // readiness is -127.
  rec.lastGameDay = kStatusNone;
  TConditionSummary s;
  ConditionSummary(s, *player, kDay, 0, 162, rec, noDraws_);
  EXPECT_EQ(s.daysOfRest, kNeverRested);
  EXPECT_EQ(s.Readiness(), 39);
  EXPECT_EQ(s.fatigue, fcRested);
  EXPECT_EQ(s.injuryKind, ikNone);
  EXPECT_EQ(s.daysUntilAvailable, -1);
  EXPECT_EQ(s.pitcherClass, 1);
}

struct InjuryCase {
  const char* name;
  // A last game day after today marks an absence: with no injury in the record, kDay + 3 becomes
  // ikPersonal with 3 days to go.
  int lastGameDay, injuryKind, availableDay;
  int daysOfRest, wantKind, wantDays;
};

// Days of rest are today minus the last game day minus 1, and not below 0: three days ago gives 2,
// today gives 0. An injury whose return day is today is over, so its kind becomes ikNone and the
// days -1, not 0.
TEST_F(ConditionSummaryTest, RestAndInjury) {
  const std::vector<InjuryCase> cases = {
      {"played three days ago", kDay - 3, ikNone, kStatusNone, 2, ikNone, -1},
      {"played today", kDay, ikNone, kStatusNone, 0, ikNone, -1},
      {"away until a later day", kDay + 3, ikNone, kStatusNone, 0, ikPersonal, 3},
      {"injured five more days", kDay - 1, ikInjured, kDay + 5, 0, ikInjured, 5},
      {"injury over today", kDay - 1, ikInjured, kDay, 0, ikNone, -1},
      {"injured and never played", kStatusNone, ikMedical, kDay + 2, kNeverRested, ikMedical, 2},
  };
  auto player = Player(FielderRec(6, 9));
  for (const InjuryCase& c : cases) {
    TPlayerStatusRec rec = Record(prRegular);
    rec.playRating = 1000;
    rec.seasonFactor = 100;
    rec.lastGameDay = static_cast<std::int16_t>(c.lastGameDay);
    rec.injuryKind = static_cast<std::uint8_t>(c.injuryKind);
    rec.availableDay = static_cast<std::int16_t>(c.availableDay);
    TConditionSummary s;
    ConditionSummary(s, *player, kDay, 30, 162, rec, noDraws_);
    EXPECT_EQ(s.daysOfRest, c.daysOfRest) << c.name;
    EXPECT_EQ(s.injuryKind, c.wantKind) << c.name;
    EXPECT_EQ(s.daysUntilAvailable, c.wantDays) << c.name;
  }
}

struct BatterSummaryCase {
  const char* name;
  int teamGames, seasonGames, gamesToDate, workload, playRating, seasonFactor;
  int usage, remaining, code;
};

// Usage is the smaller of two shares, times 1000 and at most 1000. Games count against team games,
// plus one up to 20: 10 / 11 gives 909. Plate appearances count against 4.3 for each team game
// without the extra one: 86 / 129 gives 667. Remaining is what is left of the season games times
// the factor: 25 of 100 x 50% leaves 500. The code then follows from usage over play rating, such
// as 1000 / 800 = 1.25, bushed in tier 2.
TEST_F(ConditionSummaryTest, BatterUsageAndRemainingValue) {
  const std::vector<BatterSummaryCase> cases = {
      {"early season counts one game more", 10, 162, 10, 43, 1000, 100, 909, 938, fcReady},
      // 19 / 21 either side of 20 team games; the ratio 905 / 800 is
      // Available in tier 1 (11-20 games) and Tired in tier 2.
      {"20 team games still count one more", 20, 162, 19, 1000, 800, 100, 905, 883, fcAvailable},
      {"21 team games count as they are", 21, 162, 19, 1000, 800, 100, 905, 883, fcTired},
      {"usage limited by plate appearances", 30, 162, 30, 86, 1000, 100, 667, 815, fcReady},
      {"heavy use", 30, 162, 30, 129, 800, 100, 1000, 815, fcBushed},
      {"usage capped at 1000", 30, 162, 30, 1000, 500, 100, 1000, 815, fcWornOut},
      {"season factor used up", 120, 100, 50, 200, 1000, 50, 388, 0, fcWornOut},
      {"season factor part used", 120, 100, 25, 100, 1000, 50, 194, 500, fcReady},
      {"no team games yet", 0, 162, 0, 0, 1000, 100, 0, 1000, fcReady},
      {"no season games", 5, 0, 3, 10, 1000, 100, 465, 1000, fcReady},
      {"zero season factor", 5, 162, 3, 10, 1000, 0, 465, 0, fcWornOut},
      {"zero play rating counts as 1", 5, 162, 3, 10, 0, 100, 465, 981, fcWornOut},
  };
  auto player = Player(FielderRec(6, 9));
  for (const BatterSummaryCase& c : cases) {
    TPlayerStatusRec rec = Record(prRegular);
    rec.gamesToDate = static_cast<std::int16_t>(c.gamesToDate);
    rec.workload = c.workload;
    rec.playRating = static_cast<std::int16_t>(c.playRating);
    rec.seasonFactor = static_cast<std::int16_t>(c.seasonFactor);
    rec.lastGameDay = kDay - 1;
    TConditionSummary s;
    ConditionSummary(s, *player, kDay, c.teamGames, c.seasonGames, rec, noDraws_);
    EXPECT_EQ(s.Usage(), c.usage) << c.name;
    EXPECT_EQ(s.Remaining(), c.remaining) << c.name;
    EXPECT_EQ(s.fatigue, c.code) << c.name;
    // The play rating is a divisor, so a stored 0 is raised to 1. Usage 465 over 1 is far above
    // the last threshold and gives worn out.
    EXPECT_EQ(s.PlayRating(), std::max(1, c.playRating)) << c.name;
    EXPECT_EQ(s.SeasonFactor(), c.seasonFactor) << c.name;
    EXPECT_EQ(s.gamesToDate, c.gamesToDate) << c.name;
  }
}

TEST_F(ConditionSummaryTest, ItchyCatcherDrawsInOrder) {
  auto player = Player(FielderRec(2, 7));
  TPlayerStatusRec rec = Record(prRegular);
  rec.playRating = 1000;
  rec.seasonFactor = 100;
  rec.lastGameDay = kDay - 1;
  rec.rest = {0, 1, 1, 1, 1, 1, 0, 0};  // rested too long
  // throwing, passed ball, arm, speed, severity
  TScriptedRandom draws({2, 1, 4, 0, 2});
  TConditionSummary s;
  ConditionSummary(s, *player, kDay, 5, 162, rec, draws);
  EXPECT_EQ(s.fatigue, fcItchy);
  EXPECT_EQ(draws.Draws(), 5);
  EXPECT_EQ(s.catcherThrowChange, 1);
  EXPECT_EQ(s.passedBallChange, 1);
  EXPECT_EQ(s.armChange, 2);
  EXPECT_EQ(s.speedChange, -2);
  EXPECT_EQ(s.severity, 2);
}

// The same kind of draws as for the itchy catcher, but with ratings at or near the top. Throwing
// 6, passed ball 3 and speed 20 can't rise, so their changes are 0; arm 98 can gain only 1 of its
// 2 and stops at 99.
TEST_F(ConditionSummaryTest, ChangesKeepRatingsWithinTheirRanges) {
  TPlayerRec r = FielderRec(2, 7);
  r.catcherThrow = 6;
  r.passedBall = 3;
  r.arm = 98;
  r.speed = 20;
  auto player = Player(r);
  TPlayerStatusRec rec = Record(prRegular);
  rec.playRating = 1000;
  rec.seasonFactor = 100;
  rec.lastGameDay = kDay - 1;
  rec.rest = {0, 1, 1, 1, 1, 1, 0, 0};
  TScriptedRandom draws({2, 1, 4, 4, 0});  // every change upwards
  TConditionSummary s;
  ConditionSummary(s, *player, kDay, 5, 162, rec, draws);
  EXPECT_EQ(s.catcherThrowChange, 0);
  EXPECT_EQ(s.passedBallChange, 0);
  EXPECT_EQ(s.armChange, 1);
  EXPECT_EQ(s.speedChange, 0);
}

TEST_F(ConditionSummaryTest, WornOutFielderLosesRatingsWithoutDraws) {
  TPlayerRec r = FielderRec(6, 9);
  r.fielding[3] = 3;  // 2B, below its default 5
  r.arm = 5;
  auto player = Player(r);
  TPlayerStatusRec rec = Record(prRegular);
  rec.playRating = 1000;
  // Half of 100 season games is 50, and he has played 50, so nothing remains. That alone makes him
  // worn out, as no workload is set.
  rec.seasonFactor = 50;
  rec.gamesToDate = 50;
  rec.lastGameDay = kDay - 1;
  TConditionSummary s;
  ConditionSummary(s, *player, kDay, 120, 100, rec, noDraws_);
  EXPECT_EQ(s.fatigue, fcWornOut);
  EXPECT_EQ(noDraws_.Draws(), 0);
  EXPECT_EQ(s.armChange, -5);  // arm 5 stays at least 0
  EXPECT_EQ(s.speedChange, -8);
  EXPECT_EQ(s.fieldingChange[5], -1);  // SS 9 against default 6
  EXPECT_EQ(s.fieldingChange[3], 2);   // 2B 3 against default 5
  EXPECT_EQ(s.fieldingChange[0], 0);   // unrated
  EXPECT_EQ(s.severity, 15);
  EXPECT_EQ(s.catcherThrowChange, 0);  // not a catcher
}

// The 30-byte form -------------------------------------------------------------

TEST(ConditionSummaryBytes, LayoutByRoleAndRoundTrip) {
  // The values differ from each other and some are negative, so a swapped field, a wrong byte
  // order or a lost sign shows up in the bytes.
  TConditionSummary s;
  s.role = prRegular;
  s.gamesToDate = 0x0102;
  s.daysOfRest = kNeverRested;
  s.injuryKind = ikPersonal;
  s.daysUntilAvailable = -1;
  s.fatigue = fcBushed;
  s.catcherThrowChange = -4;
  s.fieldingChange[6] = -1;
  s.severity = 8;
  s.pitcherClass = 0;
  s.SetPlayRating(930);
  s.SetUsage(1000);
  s.SetSeasonFactor(62);
  s.SetRemaining(815);
  const auto b = s.ToBytes();
  // Words are stored low byte first: 0x0102 becomes 02 01 and 32767 becomes FF 7F. From byte 22 a
  // fielder has four words: play rating 930, usage 1000, season factor 62 and remaining 815.
  const std::vector<std::uint8_t> want = {6, 0x02, 0x01, 0xFF, 0x7F, 2, 0xFF, 0xFF, 7, 0xFC,
                                          0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 8, 0,
                                          0xA2, 0x03, 0xE8, 0x03, 62, 0, 0x2F, 0x03};
  EXPECT_EQ(std::vector<std::uint8_t>(b.begin(), b.end()), want);
  EXPECT_EQ(TConditionSummary::FromBytes(b.data()), s);
  EXPECT_EQ(s.Word(24), 1000);
  EXPECT_EQ(s.Byte(8), fcBushed);
  // Index 30 is one past the last byte and reads as 0.
  EXPECT_EQ(s.Byte(30), 0);

  TConditionSummary p;
  p.role = prStarter;
  p.SetReadiness(-3);
  p.SetStartingGradeChange(-15);
  p.SetStartingReadiness(17);
  p.SetReliefGradeChange(-5);
  p.SetReliefReadiness(-3);
  p.SetMaxReadiness(18);
  const auto pb = p.ToBytes();
  // For a pitcher the same bytes from 22 on hold six signed bytes, in the order of the setters
  // above, and two zeros: -3 is FD and -15 is F1. A reader must therefore know the role before it
  // interprets them.
  EXPECT_EQ(std::vector<std::uint8_t>(pb.begin() + 22, pb.end()),
            (std::vector<std::uint8_t>{0xFD, 0xF1, 17, 0xFB, 0xFD, 18, 0, 0}));
}

TEST(ConditionSummaryBytes, TravelsInAGameStatus) {
  TConditionSummary s;
  s.role = prStopper;
  s.fatigue = fcTired;
  s.SetReliefReadiness(-2);
  TPlayerGameStatus status;
  // A status that has never been given a summary yields a default one, so callers need no check of
  // hasSummary first.
  EXPECT_EQ(TConditionSummary::Of(status), TConditionSummary{});
  s.StoreIn(status);
  EXPECT_TRUE(status.hasSummary);
  EXPECT_EQ(TConditionSummary::Of(status), s);
}

}  // namespace
}  // namespace kt
