// Initial player status: roles, readiness, season factor and play rating
// from a player's ratings and last season's statistics.

#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/player.h"
#include "data/player_stats.h"
#include "season/condition_model.h"

namespace kt {
namespace {

// Last season's pitching numbers. Outs are thirds of an inning, so 600 outs are 200 innings.
struct PitchingLine {
  int games, started, outs, losses, saves;
};

struct PitcherCase {
  const char* name;
  int startGrade, reliefGrade;
  std::optional<PitchingLine> line;  // none: no PSTAT record
  int role;
  // Expected for both the greatest and the last readiness, as a pitcher starts out fully rested.
  int readiness;
};

class InitialStatusTest : public ::testing::Test {
 protected:
  // Runs InitialPlayerStatus for player 12 with the given ratings and statistics. The basis is the
  // number of games the season's rates are measured against, a full 162 unless a case says
  // otherwise.
  TPlayerStatusRec Initial(const TPlayerRec& r, const TNStatRec& batting, const TPStatRec& pitching,
                           int basis = 162) {
    auto player = TPlayer::Init(disk_.get(), 12, r);
    TPlayerStats stats(12, batting, pitching);
    TPlayerStatusRec rec;
    InitialPlayerStatus(*player, &stats, basis, rec);
    return rec;
  }
  std::unique_ptr<TDataDisk> disk_ = TDataDisk::Init("TESTDISK");
};

// The start rate is starts over the basis: 30 / 162 = 0.185 makes a starter, 15 / 162 = 0.093 a
// spot starter. The stopper has (5 + 20) / 60 = 0.42 as close share and 60 / 162 = 0.37 as relief
// rate. The long reliever pitches 240 / 3 / 40 = 2 innings a game, the short reliever 1.
TEST_F(InitialStatusTest, PitcherRoles) {
  const std::vector<PitcherCase> cases = {
      {"starter", 8, 0, PitchingLine{32, 30, 600, 10, 0}, prStarter, 36},
      {"spot starter", 8, 0, PitchingLine{20, 15, 280, 5, 0}, prSpotStarter, 36},
      {"starter with a relief grade relieves long", 10, 6, PitchingLine{32, 30, 600, 10, 0},
       prLongReliever, 14},
      {"long reliever", 0, 7, PitchingLine{40, 0, 240, 3, 1}, prLongReliever, 18},
      {"stopper", 0, 7, PitchingLine{60, 0, 180, 5, 20}, prStopper, 18},
      {"short reliever", 0, 7, PitchingLine{50, 0, 150, 2, 3}, prShortReliever, 18},
      {"reliever with starting grade only spot starts", 8, 0, PitchingLine{50, 0, 150, 2, 3},
       prSpotStarter, 36},
      {"no pitching record, relief grade", 0, 7, std::nullopt, prLongReliever, 18},
      {"no pitching record, starting grade", 8, 0, std::nullopt, prSpotStarter, 36},
  };
  for (const PitcherCase& c : cases) {
    TPlayerRec r;
    r.position = 1;
    r.injury = 3;
    r.startGrade = static_cast<std::int8_t>(c.startGrade);
    r.startDurability = 1;  // 36
    r.reliefGrade = static_cast<std::int8_t>(c.reliefGrade);
    // Pitchers with a starting grade get the other relief durability. The one who has both grades
    // and relieves long must therefore show 14 and not 36, so readiness follows the role and not
    // the starting grade.
    r.reliefDurability = c.startGrade > 0 ? 2 : 1;  // 14 or 18
    TNStatRec batting;
    TPStatRec pitching;
    if (c.line) {
      // Marks the pitching record as present. Without it the role comes from the grades alone:
      // long reliever with a relief grade, spot starter with a starting grade.
      batting.pitchRecord = 1;
      pitching.gamesPitched = static_cast<std::uint8_t>(c.line->games);
      pitching.gamesStarted = static_cast<std::uint8_t>(c.line->started);
      pitching.outsPitched = static_cast<std::uint16_t>(c.line->outs);
      pitching.losses = static_cast<std::uint8_t>(c.line->losses);
      pitching.saves = static_cast<std::uint8_t>(c.line->saves);
    }
    const TPlayerStatusRec rec = Initial(r, batting, pitching);
    EXPECT_EQ(rec.role, c.role) << c.name;
    EXPECT_EQ(rec.maxReadiness, c.readiness) << c.name;
    EXPECT_EQ(rec.lastReadiness, c.readiness) << c.name;
    // Season factor and play rating are worked out for batters, and a pitcher keeps 0 in both.
    EXPECT_EQ(rec.seasonFactor, 0) << c.name;
    EXPECT_EQ(rec.playRating, 0) << c.name;
    EXPECT_EQ(rec.injuryRating, 3) << c.name;
    EXPECT_EQ(rec.kind, skInitial) << c.name;
    EXPECT_EQ(rec.player, 12) << c.name;
  }
}

struct BatterCase {
  const char* name;
  int position;
  bool versatile;  // rated at 2B, 3B and SS
  int platoon;
  int games, atBats, walks, hitByPitch, hits, doubles, homeRuns;
  int basis;
  int role, seasonFactor, playRating;
};

// Plate appearances are at bats, walks and hit by pitch. The regular has 615, so 615 / (4.3 x 162)
// x 1.05 = 0.927. The second has 400 in 100 games: 0.6029 divided by the factor 0.62 gives 972. On
// a basis of 80, 280 / (4.3 x 80) x 1.05 = 0.855, and a basis of 10 gives the same.
TEST_F(InitialStatusTest, BatterRolesAndPlayRating) {
  const std::vector<BatterCase> cases = {
      {"regular", 6, false, 0, 150, 550, 60, 5, 160, 30, 20, 162, prRegular, 100, 927},
      {"regular expected part of the season", 6, false, 0, 100, 340, 55, 5, 100, 20, 10, 162,
       prRegular, 62, 972},
      {"utility", 4, true, 0, 60, 130, 15, 5, 40, 10, 5, 162, prUtility, 100, 258},
      {"platoon", 7, false, 3, 60, 170, 20, 2, 50, 10, 0, 162, prPlatoon, 100, 386},
      {"platoon value without the games", 7, false, 4, 20, 45, 4, 1, 12, 0, 0, 162, prPartTime,
       100, 79},
      {"part time", 7, false, 0, 20, 45, 4, 1, 12, 0, 0, 162, prPartTime, 100, 79},
      {"weak hitter is used at least 0.93", 7, false, 0, 20, 45, 4, 1, 5, 0, 0, 162, prPartTime,
       100, 930},
      {"games basis below 80 counts as 80", 6, false, 0, 70, 240, 35, 5, 70, 10, 5, 10,
       prRegular, 100, 855},
      {"games basis 80", 6, false, 0, 70, 240, 35, 5, 70, 10, 5, 80, prRegular, 100, 855},
  };
  for (const BatterCase& c : cases) {
    TPlayerRec r;
    r.position = static_cast<std::int8_t>(c.position);
    // Fielding is indexed by position less one, so entries 3, 4 and 5 below are second base, third
    // base and shortstop.
    r.fielding[static_cast<std::size_t>(c.position - 1)] = 5;
    if (c.versatile) r.fielding[3] = r.fielding[4] = r.fielding[5] = 4;
    r.platoonValue = static_cast<std::int8_t>(c.platoon);
    TNStatRec b;
    b.gamesPlayed = static_cast<std::uint16_t>(c.games);
    b.atBats = static_cast<std::uint16_t>(c.atBats);
    b.walks = static_cast<std::uint16_t>(c.walks);
    b.hitByPitch = static_cast<std::uint8_t>(c.hitByPitch);
    b.hits = static_cast<std::uint16_t>(c.hits);
    b.doubles = static_cast<std::uint8_t>(c.doubles);
    b.homeRuns = static_cast<std::uint8_t>(c.homeRuns);
    const TPlayerStatusRec rec = Initial(r, b, TPStatRec{}, c.basis);
    EXPECT_EQ(rec.role, c.role) << c.name;
    EXPECT_EQ(rec.seasonFactor, c.seasonFactor) << c.name;
    // The two part-time hitters differ in hits alone. With 12 hits SLG + OBP is 12 / 45 + 17 / 50
    // = 0.607 and the rating stays at 79. With 5 hits it is 0.311, so the usage floor lifts it to
    // 930.
    EXPECT_EQ(rec.playRating, c.playRating) << c.name;
    // Batters have no readiness of their own and keep the empty value and the floor.
    EXPECT_EQ(rec.maxReadiness, kStatusNone) << c.name;
    EXPECT_EQ(rec.lastReadiness, kReadinessFloor) << c.name;
  }
}

// Ratios exactly on a boundary, and one step past it. The expected roles
// follow from the rules: Regular at per game >= 3.1, Platoon at >= 3.1 for a
// third of the games, Starter above a start rate of 0.12, Stopper above a
// close share of 0.38 and a relief rate of 0.2, Long Reliever above 1.5
// relief innings, the starting branch above a start share of 0.5.
TEST_F(InitialStatusTest, RolesAtTheirBoundaries) {
  struct BoundaryCase {
    const char* name;
    bool pitcher;
    int platoon;             // batters
    int games, pa;           // batters: games and plate appearances (all at bats)
    PitchingLine line;       // pitchers
    int startGrade, reliefGrade;
    int basis;
    int role;
  };
  // With a basis of 100 the start and relief rates are simply games in hundredths. Close share is
  // losses plus saves over games: (4 + 15) / 50 = 0.38 stays below the stopper, (5 + 15) / 50 =
  // 0.40 does not. 225 outs in 50 games are exactly 1.5 innings, and one more out passes the
  // limit.
  const std::vector<BoundaryCase> cases = {
      {"310 PA in 100 games is 3.1 a game", false, 0, 100, 310, {}, 0, 0, 162, prRegular},
      {"309 PA in 100 games", false, 0, 100, 309, {}, 0, 0, 162, prPartTime},
      {"platoon at 3.1 in a third of the games", false, 3, 60, 186, {}, 0, 0, 162, prPlatoon},
      {"platoon below 3.1", false, 3, 60, 185, {}, 0, 0, 162, prPartTime},
      {"platoon at 2.0 in half the games", false, 3, 81, 162, {}, 0, 0, 162, prPlatoon},
      {"12 starts on a basis of 100", true, 0, 0, 0, {12, 12, 200, 5, 0}, 8, 0, 100,
       prSpotStarter},
      {"13 starts on a basis of 100", true, 0, 0, 0, {13, 13, 200, 5, 0}, 8, 0, 100, prStarter},
      {"half his games started", true, 0, 0, 0, {20, 10, 180, 0, 0}, 10, 6, 100,
       prShortReliever},
      {"more than half started", true, 0, 0, 0, {21, 11, 180, 0, 0}, 10, 6, 100, prLongReliever},
      {"close share 0.38", true, 0, 0, 0, {50, 0, 150, 4, 15}, 0, 7, 100, prShortReliever},
      {"close share 0.40", true, 0, 0, 0, {50, 0, 150, 5, 15}, 0, 7, 100, prStopper},
      {"relief rate 0.2", true, 0, 0, 0, {20, 0, 60, 5, 5}, 0, 7, 100, prShortReliever},
      {"relief rate 0.21", true, 0, 0, 0, {21, 0, 63, 5, 6}, 0, 7, 100, prStopper},
      {"1.5 relief innings", true, 0, 0, 0, {50, 0, 225, 0, 0}, 0, 7, 100, prShortReliever},
      {"more than 1.5 relief innings", true, 0, 0, 0, {50, 0, 226, 0, 0}, 0, 7, 100,
       prLongReliever},
  };
  for (const BoundaryCase& c : cases) {
    TPlayerRec r;
    TNStatRec batting;
    TPStatRec pitching;
    if (c.pitcher) {
      r.position = 1;
      r.startGrade = static_cast<std::int8_t>(c.startGrade);
      r.reliefGrade = static_cast<std::int8_t>(c.reliefGrade);
      // Both durabilities are the same, since these cases check the role and not the readiness.
      r.startDurability = r.reliefDurability = 1;
      batting.pitchRecord = 1;
      pitching.gamesPitched = static_cast<std::uint8_t>(c.line.games);
      pitching.gamesStarted = static_cast<std::uint8_t>(c.line.started);
      pitching.outsPitched = static_cast<std::uint16_t>(c.line.outs);
      pitching.losses = static_cast<std::uint8_t>(c.line.losses);
      pitching.saves = static_cast<std::uint8_t>(c.line.saves);
    } else {
      r.position = 7;
      r.fielding[6] = 5;
      r.platoonValue = static_cast<std::int8_t>(c.platoon);
      batting.gamesPlayed = static_cast<std::uint16_t>(c.games);
      batting.atBats = static_cast<std::uint16_t>(c.pa);
      batting.hits = static_cast<std::uint16_t>(c.pa / 4);
    }
    EXPECT_EQ(Initial(r, batting, pitching, c.basis).role, c.role) << c.name;
  }
}

// The season factor starts at 3.4 a game; the usage floor of 0.93 applies
// below an SLG + OBP of 0.6.
TEST_F(InitialStatusTest, SeasonFactorAndUsageFloorAtTheirBoundaries) {
  struct Case {
    const char* name;
    int games, atBats, hits;
    int seasonFactor, playRating;
  };
  // 100 of 162 games: factor nearest(61.73) = 62; usage 340 / (4.3 x 162)
  // x 1.05 = 0.5125, play rating nearest(512.5 / 0.62) = 827; with 339 PA
  // usage 0.5110 and factor 100: 511. 20 games, 100 at bats, 30 hits (SLG
  // and OBP .300): usage 20 / 162 x 1.1 = 0.1358, 136; 29 hits: 930.
  const Case cases[] = {
      {"340 PA in 100 games is 3.4 a game", 100, 340, 110, 62, 827},
      {"339 PA in 100 games", 100, 339, 110, 100, 511},
      {"SLG + OBP of 0.6 is not floored", 20, 100, 30, 100, 136},
      {"SLG + OBP below 0.6 is floored", 20, 100, 29, 100, 930},
  };
  for (const Case& c : cases) {
    TPlayerRec r;
    r.position = 7;
    r.fielding[6] = 5;
    TNStatRec b;
    b.gamesPlayed = static_cast<std::uint16_t>(c.games);
    b.atBats = static_cast<std::uint16_t>(c.atBats);
    // With no walks and no extra base hits, SLG and OBP both equal hits over at bats, so 30 in 100
    // lands exactly on the sum of 0.6.
    b.hits = static_cast<std::uint16_t>(c.hits);
    const TPlayerStatusRec rec = Initial(r, b, TPStatRec{});
    EXPECT_EQ(rec.seasonFactor, c.seasonFactor) << c.name;
    EXPECT_EQ(rec.playRating, c.playRating) << c.name;
  }
}

// A null statistics pointer is not the same as statistics without a pitching record. Despite the
// starting grade of 9 this pitcher gets no role, where the latter would make him a spot starter.
TEST_F(InitialStatusTest, NewRecordWithoutStatistics) {
  TPlayerRec r;
  r.position = 1;
  r.startGrade = 9;
  r.injury = -2;
  auto player = TPlayer::Init(disk_.get(), 33, r);
  TPlayerStatusRec rec;
  // Leftovers in a reused record. The comparison with a fresh record below fails if the function
  // sets its own fields and leaves the rest, reserved bytes included, as they were.
  rec.workload = 99;
  rec.reserved[3] = 1;
  InitialPlayerStatus(*player, nullptr, 162, rec);
  TPlayerStatusRec want;
  want.player = 33;
  want.kind = skInitial;
  want.injuryRating = -2;
  EXPECT_EQ(rec, want);
  // The comparison above would hold whatever a default record contains, so these lines pin the
  // default values themselves.
  EXPECT_EQ(rec.role, prNone);
  EXPECT_EQ(rec.maxReadiness, kStatusNone);
  EXPECT_EQ(rec.lastGameDay, kStatusNone);
  EXPECT_EQ(rec.availableDay, kStatusNone);
  EXPECT_EQ(rec.daysWithoutGame, kNeverRested);
  EXPECT_EQ(rec.lastReadiness, kReadinessFloor);
}

}  // namespace
}  // namespace kt
