// The condition model after a game: games and workload, readiness, the two
// histories, game injuries and random injuries drawn from the tables.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/player.h"
#include "season/condition_model.h"
#include "season/random_source.h"

namespace kt {
namespace {

constexpr int kDay = 40;

class UpdateAfterGameTest : public ::testing::Test {
 protected:
  std::unique_ptr<TPlayer> Pitcher(int startGrade, int reliefGrade) {
    TPlayerRec r;
    r.position = 1;
    r.startGrade = static_cast<std::int8_t>(startGrade);
    r.reliefGrade = static_cast<std::int8_t>(reliefGrade);
    // Only the relief durability is set; the readiness used by these tests comes from the summary
    // they pass in.
    r.reliefDurability = 1;
    return TPlayer::Init(disk_.get(), 7, r);
  }
  std::unique_ptr<TPlayer> Batter() {
    TPlayerRec r;
    r.position = 6;
    return TPlayer::Init(disk_.get(), 3, r);
  }
  // The counts are narrowed to one byte, so arguments must lie between 0 and 255. Starting
  // position 1 is what marks the outing as a start.
  static TGameAppearance Start(int battersFaced, int outs, int runs) {
    TGameAppearance a;
    a.pitched = true;
    a.startingPosition = 1;
    a.battersFaced = static_cast<std::uint8_t>(battersFaced);
    a.outsPitched = static_cast<std::uint8_t>(outs);
    a.runsAllowed = static_cast<std::uint8_t>(runs);
    return a;
  }
  static TGameAppearance Relief(int battersFaced, int outs, int runs) {
    TGameAppearance a = Start(battersFaced, outs, runs);
    // He still has pitched set from Start; position 0 says he was not in the lineup at the
    // beginning.
    a.startingPosition = 0;
    return a;
  }
  // The injury kind stays at its default, which the update takes as unhurt, so tests that need an
  // injury set it afterwards.
  static TConditionSummary Summary(int fatigue) {
    TConditionSummary s;
    s.fatigue = static_cast<std::uint8_t>(fatigue);
    return s;
  }

  std::unique_ptr<TDataDisk> disk_ = TDataDisk::Init("TESTDISK");
  TScriptedRandom noDraws_;
};

// A null appearance means he did not play. Both histories move one cell towards the oldest,
// dropping it, and the newest cell takes today's value: no fatigue, and rest points by his
// condition. Rested or itchy men gain 2, ready or available ones 1, tired ones 0. The run of games
// ends, and the last game day is left alone.
TEST_F(UpdateAfterGameTest, GameNotPlayedShiftsHistoriesAndAddsRest) {
  struct Case {
    const char* name;
    int fatigue;
    int restPoints;
  };
  const std::vector<Case> cases = {
      {"rested", fcRested, 2}, {"itchy", fcItchy, 2},   {"ready", fcReady, 1},
      {"available", fcAvailable, 1}, {"tired", fcTired, 0}, {"none", fcNone, 0},
  };
  auto batter = Batter();
  for (const Case& c : cases) {
    TPlayerStatusRec rec;
    rec.role = prRegular;
    rec.fatigue = {1, 2, 3, 4, 5, 6, 7, 8};
    rec.rest = {9, 1, 1, 1, 1, 1, 1, 1};
    rec.gamesInARow = 5;
    rec.daysWithoutGame = 3;
    UpdateAfterGame(0, *batter, Summary(c.fatigue), nullptr, kDay, irAllInjuries, 1, 0, rec,
                    noDraws_);
    EXPECT_EQ(rec.fatigue, (std::array<std::uint8_t, 8>{2, 3, 4, 5, 6, 7, 8, 0})) << c.name;
    EXPECT_EQ(rec.rest[6], 1) << c.name;
    EXPECT_EQ(rec.rest[7], c.restPoints) << c.name;
    EXPECT_EQ(rec.gamesInARow, 0) << c.name;
    EXPECT_EQ(rec.daysWithoutGame, 4) << c.name;
    EXPECT_EQ(rec.lastGameDay, kStatusNone) << c.name;
  }
  EXPECT_EQ(noDraws_.Draws(), 0);

  // A new record's 32767 days without a game stays 32767.
  TPlayerStatusRec fresh;
  fresh.role = prRegular;
  UpdateAfterGame(0, *batter, Summary(fcReady), nullptr, kDay, 0, 1, 0, fresh, noDraws_);
  // One day more would not fit a signed 16-bit value, so the count stops at its top.
  EXPECT_EQ(fresh.daysWithoutGame, kNeverRested);

  // A line with a negative sequence number is no appearance.
  TGameAppearance line;
  // The at bats below would show up in the workload if the line were counted.
  line.sequence = -1;
  line.atBats = 4;
  TPlayerStatusRec rec;
  rec.role = prRegular;
  UpdateAfterGame(0, *batter, Summary(fcReady), &line, kDay, 0, 1, 0, rec, noDraws_);
  EXPECT_EQ(rec.gamesToDate, 0);
  EXPECT_EQ(rec.workload, 0);
}

// Playing adds fatigue by the condition he began the game with, from 0 when ready to 10 when worn
// out. The workload grows by at bats, walks and hit by pitch: 80 + 4 + 1 + 1 = 86.
TEST_F(UpdateAfterGameTest, BatterAppearanceCountsGameWorkloadAndFatigue) {
  struct Case {
    const char* name;
    int fatigue;
    int points;
  };
  const std::vector<Case> cases = {
      {"itchy", fcItchy, 2}, {"available", fcAvailable, 1}, {"tired", fcTired, 4},
      {"bushed", fcBushed, 7}, {"worn out", fcWornOut, 10}, {"ready", fcReady, 0},
  };
  auto batter = Batter();
  for (const Case& c : cases) {
    TPlayerStatusRec rec;
    rec.role = prRegular;
    rec.gamesToDate = 20;
    rec.gamesInARow = 2;
    rec.daysWithoutGame = 6;
    rec.workload = 80;
    rec.rest = {1, 1, 1, 1, 1, 1, 1, 1};
    TGameAppearance line;
    line.atBats = 4;
    line.walks = 1;
    line.hitByPitch = 1;
    UpdateAfterGame(0, *batter, Summary(c.fatigue), &line, kDay, irFatigueOnly, 2, 0, rec,
                    noDraws_);
    EXPECT_EQ(rec.fatigue[7], c.points) << c.name;
    // One game clears the whole rest history, not just the newest cell, so he can't still count as
    // rested too long.
    EXPECT_EQ(rec.rest, (std::array<std::uint8_t, 8>{})) << c.name;
    EXPECT_EQ(rec.lastGameDay, kDay) << c.name;
    EXPECT_EQ(rec.gamesToDate, 21) << c.name;
    EXPECT_EQ(rec.gamesInARow, 3) << c.name;
    EXPECT_EQ(rec.daysWithoutGame, 0) << c.name;
    EXPECT_EQ(rec.workload, 86) << c.name;
  }
}

struct PitchingCase {
  const char* name;
  int startGrade, reliefGrade;
  bool started;
  int fatigue, readiness, startReadiness, reliefReadiness;
  int battersFaced, outs, runs;
  int lastReadiness, points;
};

// Batters faced are taken from the readiness for the role he had in this game: a starter in relief
// ends at 30 - 10 = 20, not at 35 - 10. A reliever who starts and faces 22 ends at 5 - 22 = -17,
// but 25 batters leave him at -26, six below 5 - 25. The floor is -127. A tired starter gets 5
// points plus 14 for 8 runs and 36 outs, while a ready one with 7 runs in 33 outs gets 1.
TEST_F(UpdateAfterGameTest, PitchingLowersReadinessAndAddsFatigue) {
  const std::vector<PitchingCase> cases = {
      {"starter tired, routed, long", 8, 0, true, fcTired, 35, 35, 35, 28, 36, 8, 7, 19},
      {"starter ready, 33 outs, 7 runs", 8, 0, true, fcReady, 35, 35, 35, 30, 33, 7, 5, 1},
      {"starter worn out", 8, 0, true, fcWornOut, 15, 15, 15, 27, 27, 3, -12, 20},
      {"starter in relief", 8, 0, false, fcReady, 35, 35, 30, 10, 6, 6, 20, 11},
      {"reliever", 0, 7, false, fcReady, 5, 19, 5, 8, 6, 0, -3, 1},
      {"reliever starting, tiring early", 0, 7, true, fcRested, 5, 19, 5, 25, 18, 2, -26, 0},
      {"reliever starting, 3 over", 0, 7, true, fcRested, 5, 19, 5, 22, 18, 2, -17, 0},
      {"readiness never below -127", 0, 7, false, fcWornOut, -120, -106, -120, 30, 3, 0, -127, 20},
  };
  for (const PitchingCase& c : cases) {
    auto pitcher = Pitcher(c.startGrade, c.reliefGrade);
    TConditionSummary s = Summary(c.fatigue);
    s.SetReadiness(static_cast<std::int8_t>(c.readiness));
    s.SetStartingReadiness(static_cast<std::int8_t>(c.startReadiness));
    s.SetReliefReadiness(static_cast<std::int8_t>(c.reliefReadiness));
    TPlayerStatusRec rec;
    rec.role = c.startGrade > 0 ? prStarter : prStopper;
    // This value must not matter: the update starts from the summary's readiness. Taken from the
    // record, the first case would end at 71 instead of 7.
    rec.lastReadiness = 99;
    const TGameAppearance line =
        c.started ? Start(c.battersFaced, c.outs, c.runs) : Relief(c.battersFaced, c.outs, c.runs);
    UpdateAfterGame(0, *pitcher, s, &line, kDay, irFatigueOnly, 2, 0, rec, noDraws_);
    EXPECT_EQ(rec.lastPitchingRole, c.started ? lpStarted : lpRelieved) << c.name;
    EXPECT_EQ(rec.lastReadiness, c.lastReadiness) << c.name;
    EXPECT_EQ(rec.fatigue[7], c.points) << c.name;
  }
}

TEST_F(UpdateAfterGameTest, PitcherWhoOnlyBattedKeepsHisReadiness) {
  auto pitcher = Pitcher(8, 0);
  TPlayerStatusRec rec;
  rec.role = prStarter;
  rec.lastReadiness = 12;
  rec.lastPitchingRole = lpStarted;
  TGameAppearance line;
  // No pitched flag is set, so the line counts as a game but leaves readiness and pitching role
  // alone. It adds no fatigue points either, although he was tired.
  line.atBats = 1;
  UpdateAfterGame(0, *pitcher, Summary(fcTired), &line, kDay, 0, 2, 0, rec, noDraws_);
  EXPECT_EQ(rec.lastReadiness, 12);
  EXPECT_EQ(rec.fatigue[7], 0);
  EXPECT_EQ(rec.gamesToDate, 1);
}

struct InjuryCase {
  const char* name;
  int rules;
  int summaryInjury;
  int state;
  int injuryDays;
  int wantKind, wantLength, wantAvailable;
};

// The day after the injury is the first one missed, so 10 days lead to a return on kDay + 11. A
// new injury needs rules that allow it, the injured state and a positive number of days. If the
// summary still shows an injury, the old length and return day stay and the new 10 days are
// ignored.
TEST_F(UpdateAfterGameTest, GameInjuriesAndInjuriesRunningOut) {
  const std::vector<InjuryCase> cases = {
      {"injured in the game", irGameInjuries, ikNone, psInjured, 10, ikInjured, 10, kDay + 11},
      {"all injuries", irAllInjuries, ikNone, psInjured, 3, ikInjured, 3, kDay + 4},
      {"fatigue only", irFatigueOnly, ikNone, psInjured, 10, ikNone, 0, kStatusNone},
      {"no days", irGameInjuries, ikNone, psInjured, 0, ikNone, 0, kStatusNone},
      {"ejected", irGameInjuries, ikNone, psEjected, 10, ikNone, 0, kStatusNone},
      {"still injured before the game", irGameInjuries, ikInjured, psInjured, 10, ikInjured, 30,
       kDay + 5},
  };
  auto batter = Batter();
  for (const InjuryCase& c : cases) {
    TPlayerStatusRec rec;
    rec.role = prRegular;
    // With no injury in the summary the old one is wiped first: kind, length and return day are
    // all reset before a new one may be set.
    rec.injuryKind = ikInjured;  // runs out unless the summary still shows it
    rec.injuryLength = 30;
    rec.availableDay = kDay + 5;
    TConditionSummary s = Summary(fcReady);
    s.injuryKind = static_cast<std::uint8_t>(c.summaryInjury);
    TGameAppearance line;
    UpdateAfterGame(0, *batter, s, &line, kDay, c.rules, c.state, c.injuryDays, rec, noDraws_);
    EXPECT_EQ(rec.injuryKind, c.wantKind) << c.name;
    EXPECT_EQ(rec.injuryLength, c.wantLength) << c.name;
    EXPECT_EQ(rec.availableDay, c.wantAvailable) << c.name;
  }
}

struct RandomInjuryCase {
  const char* name;
  int segment;
  int fatigue;
  int priorPoints;  // in the newest cell before the game
  std::vector<int> draws;
  int wantDraws;
  int wantKind, wantLength;
  int wantReadiness;
};

// The first draw picks the outcome for the fatigue tier, and the second, used only for a real
// injury, picks the length. Worn out pitchers reach tier 4 by their 20 points, where draw 0 is
// outcome 5; draw 19 then gives 125 days in the regular season but 40 in preseason. Outcome 1 is
// no injury but takes 22 off the readiness. A ready pitcher draws nothing, even with 50 earlier
// points.
TEST_F(UpdateAfterGameTest, RandomInjuriesFromTheTables) {
  // A starting pitcher: his own start adds 20 points when worn out, 5 when tired.
  const std::vector<RandomInjuryCase> cases = {
      {"regular season outcome 5", 0, fcWornOut, 0, {0, 19}, 2, ikInjured, 125, 0},
      {"preseason outcome 5", 1, fcWornOut, 0, {0, 19}, 2, ikInjured, 40, 0},
      {"playoffs outcome 3", 3, fcWornOut, 0, {3, 15}, 2, ikInjured, 2, 0},
      {"regular outcome 3", 0, fcWornOut, 0, {3, 0}, 2, ikInjured, 5, 0},
      {"outcome 1 costs readiness", 0, fcTired, 0, {0}, 1, ikNone, 0, -22},
      {"tier 0 draws but nothing happens", 0, fcBushed, 0, {0}, 1, ikNone, 0, 0},
      {"tier from recent points", 0, fcBushed, 10, {1}, 1, ikNone, 0, -22},
      {"ready pitchers draw nothing", 0, fcReady, 50, {0, 19}, 0, ikNone, 0, 0},
  };
  auto pitcher = Pitcher(8, 0);
  for (const RandomInjuryCase& c : cases) {
    TPlayerStatusRec rec;
    rec.role = prStarter;
    // The shift moves this to cell 6, where it still counts as recent. That is how 10 earlier
    // points lift a bushed pitcher out of tier 0.
    rec.fatigue[7] = static_cast<std::uint8_t>(c.priorPoints);
    TConditionSummary s = Summary(c.fatigue);
    s.SetStartingReadiness(20);
    TGameAppearance line = Start(20, 18, 2);  // last readiness 20 - 20 = 0
    TScriptedRandom draws(c.draws);
    UpdateAfterGame(c.segment, *pitcher, s, &line, kDay, irAllInjuries, 2, 0, rec, draws);
    EXPECT_EQ(draws.Draws(), c.wantDraws) << c.name;
    EXPECT_EQ(rec.injuryKind, c.wantKind) << c.name;
    EXPECT_EQ(rec.injuryLength, c.wantLength) << c.name;
    if (c.wantKind != ikNone) {
      EXPECT_EQ(rec.availableDay, kDay + c.wantLength + 1) << c.name;
    }
    EXPECT_EQ(rec.lastReadiness, c.wantReadiness) << c.name;
  }
}

TEST_F(UpdateAfterGameTest, RandomInjuriesNeedAllRulesAnAppearanceAndNoInjury) {
  auto batter = Batter();
  TConditionSummary tired = Summary(fcWornOut);
  TGameAppearance line;
  struct Case {
    const char* name;
    int rules;
    bool played;
    int summaryInjury;
  };
  const std::vector<Case> cases = {
      {"game injuries only", irGameInjuries, true, ikNone},
      {"did not play", irAllInjuries, false, ikNone},
      {"already injured", irAllInjuries, true, ikInjured},
  };
  for (const Case& c : cases) {
    TPlayerStatusRec rec;
    rec.role = prRegular;
    rec.fatigue = {0, 10, 10, 10, 0, 0, 0, 0};
    rec.injuryKind = ikInjured;
    rec.availableDay = kDay + 2;
    TConditionSummary s = tired;
    s.injuryKind = static_cast<std::uint8_t>(c.summaryInjury);
    // Values are on hand, so a draw made by mistake would be counted here.
    TScriptedRandom draws({0, 19});
    UpdateAfterGame(0, *batter, s, c.played ? &line : nullptr, kDay, c.rules, 2, 0, rec, draws);
    EXPECT_EQ(draws.Draws(), 0) << c.name;
  }
  // A batter drawing outcome 4 on tier 4.
  TPlayerStatusRec rec;
  rec.role = prRegular;
  // The shift keeps all four fives within the counted cells, so the total is 30 and the tier 4.
  // Draw 0 is outcome 4 for batters, and the second 0 gives 11 days.
  rec.fatigue = {0, 0, 0, 5, 5, 5, 5, 0};  // 20 before this game's 10
  TScriptedRandom draws({0, 0});
  UpdateAfterGame(0, *batter, tired, &line, kDay, irAllInjuries, 2, 0, rec, draws);
  EXPECT_EQ(rec.injuryKind, ikInjured);
  EXPECT_EQ(rec.injuryLength, 11);
}

// A player injured in this game under all injury rules draws no random
// injury: the game injury comes first and the record is no longer unhurt.
TEST_F(UpdateAfterGameTest, InjuryInTheGameBlocksTheRandomInjury) {
  auto batter = Batter();
  TPlayerStatusRec rec;
  rec.role = prRegular;
  rec.fatigue = {0, 0, 0, 5, 5, 5, 5, 0};  // tier 4 with this game's points
  TGameAppearance line;
  // The same draws gave 11 days in the test before, so the length of 7 shows that the game injury
  // was kept.
  TScriptedRandom draws({0, 0});
  UpdateAfterGame(0, *batter, Summary(fcWornOut), &line, kDay, irAllInjuries, psInjured, 7, rec,
                  draws);
  EXPECT_EQ(draws.Draws(), 0);
  EXPECT_EQ(rec.injuryKind, ikInjured);
  EXPECT_EQ(rec.injuryLength, 7);
  EXPECT_EQ(rec.availableDay, kDay + 8);
}

}  // namespace
}  // namespace kt
