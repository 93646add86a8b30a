// What happens on the field in a simulated game: steals, wild pitches,
// passed balls, balks and pickoffs, plate appearances with intentional walks
// and sacrifices, balls in play with errors, outs, runs and force plays.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/binary.h"
#include "tools/moxal/game_sim_state.h"
#include "tools/moxal/sim_random.h"

namespace kt::moxal::sim {

// Tries at most one steal, by the lead runner whose next base is open. With first and second both
// taken and third open, only the man on second may go. Outs can rise here, and a caught runner is
// already off the bases when they do.
void TSimulation::TrySteal() {
  // Second base when it is open, else third.
  int from = -1;
  if (bases_[0] && !bases_[1]) from = 0;
  else if (bases_[1] && !bases_[2]) from = 1;
  if (from < 0) return;
  const TRunner runner = *bases_[from];
  const TPlayerRec& rec = Off().Player(runner.player).rec;
  // A higher allowance means fewer tries, and 8 means none. Going for third cuts the odds to a
  // fifth: allowance 0 gives 0.12 for second but 0.024 for third.
  static constexpr double kAttempt[] = {0.12, 0.09, 0.07, 0.05, 0.035, 0.02, 0.01, 0.005, 0.0};
  const int allowance = std::clamp<int>(rec.stealAllowance, 0, 8);
  if (!random_.Chance(kAttempt[allowance] * (from == 0 ? 1.0 : 0.2))) return;
  TSide& def = Def();
  const int catcher = def.field[kCatcher - 1];
  const int arm = def.Player(catcher).rec.catcherThrow + SummaryChange(def.Player(catcher), 9);
  // Runner and arm weigh the same per point. For a steal of second with a success rating of 8 and
  // an arm of 4, that is 0.45 + 0.20 - 0.10 = 0.55, before the limits of 0.25 and 0.92.
  const double success =
      std::clamp(0.45 + 0.025 * rec.stealSuccess - 0.025 * arm + (from == 1 ? 0.05 : 0.0), 0.25, 0.92);
  bases_[from].reset();
  if (random_.Chance(success)) {
    // The base stolen from (0 or 1) is added to the field's index, so the counters for second and
    // third must lie next to each other in that order. The same holds for the caught-stealing
    // counters below.
    Add(Off().Line(runner.player), R::kStolenBases + from);
    Add(def.Line(catcher), kStolenBasesAgainstFielder + from);
    Add(def.Line(def.pitcher), kStolenBasesAgainstPitcher + from);
    bases_[from + 1] = runner;
    return;
  }
  Add(Off().Line(runner.player), R::kCaughtStealing + from);
  Add(def.Line(catcher), kCaughtByFielder + from);
  Add(def.Line(catcher), R::kAssists);
  const int base = from == 0 ? (random_.Chance(0.5) ? kShortstop : kSecondBase) : kThirdBase;
  Add(def.Line(def.field[base - 1]), R::kPutouts);
  Outs(1);
}

// With men on, before the pitch: a wild pitch, a passed ball, a balk or a pickoff.
void TSimulation::RunnerEvents() {
  // Past the last undecided inning Draw settles every plate appearance by rule, so chance events
  // on the bases are kept out as well.
  if (RunnersOn() == 0 || inning_ > kLastUndecidedInning) return;
  TSide& def = Def();
  const TSimPlayer& pitcher = def.Player(def.pitcher);
  const int catcher = def.field[kCatcher - 1];
  const int passedBall = std::clamp(def.Player(catcher).rec.passedBall + SummaryChange(def.Player(catcher), 10), 0, 3);
  const double wildPitch = 2.3 * WildPitchRate(pitcher) * (1 + 0.1 * (pitcher.rec.wildPitch - 2));
  const double passed = 0.002 * (1 + passedBall);
  const double balk = 2.3 * BalkRate(pitcher);
  const double pickoff = bases_[0] && !bases_[1] ? 0.003 * (1 + 0.3 * std::max<int>(0, pitcher.rec.moveToFirst)) : 0;
  // One draw is spent on all four events: each rate is taken off in turn, and the first to bring
  // the number below zero happens. At most one event comes per call, and usually none, since what
  // is left over means nothing happened.
  double u = random_.Unit();
  if ((u -= wildPitch) < 0) {
    Add(def.Line(def.pitcher), kWildPitches);
    Advance(true);
  } else if ((u -= passed) < 0) {
    Add(def.Line(catcher), R::kPassedBalls);
    Advance(false);
  } else if ((u -= balk) < 0) {
    Add(def.Line(def.pitcher), kBalks);
    Advance(true);
  } else if ((u -= pickoff) < 0) {
    Add(def.Line(def.pitcher), kPickoffs);
    Add(def.Line(def.pitcher), R::kAssists);
    Add(def.Line(def.field[kFirstBase - 1]), R::kPutouts);
    bases_[0].reset();
    Outs(1);
  }
}

// Every runner moves up one base; a run scored so is unearned when the
// defence is to blame.
void TSimulation::Advance(bool earned) {
  // The runner on third is dealt with first, then the others shift from the top down; the other
  // order would overwrite a runner before he had moved. No run is batted in, so the batter index
  // passed to Score is a dummy -1 that goes unread.
  if (bases_[2]) {
    TRunner r = *bases_[2];
    if (!earned) r.earned = false;
    bases_[2].reset();
    Score(r, false, -1);
  }
  bases_[2] = bases_[1];
  bases_[1] = bases_[0];
  bases_[0].reset();
}

// With first base open and a runner in scoring position a batter is put on
// to face a weaker one, the more so late in a close game.
bool TSimulation::IntentionalWalk(int batter) {
  if (bases_[0] || (!bases_[1] && !bases_[2]) || inning_ > kLastUndecidedInning) return false;
  TSide& off = Off();
  // PlateAppearance has already moved nextBatter on, so this is the man on deck, not the one at
  // the plate.
  const int next = off.order[static_cast<std::size_t>(off.nextBatter)];
  const double edge = Ops(off.Player(batter)) - Ops(off.Player(next));
  if (edge <= 0.05) return false;
  const bool lateAndClose = inning_ >= 7 && std::abs(Lead()) <= 2;
  // For an edge of 0.2 the chance is 0.05 early with fewer than two outs, and 0.2 * 1.0 * 1.5 =
  // 0.3 late in a close game with two outs.
  return random_.Chance(std::min(0.5, edge) * (lateAndClose ? 1.0 : 0.25) * (outs_ == 2 ? 1.5 : 1.0));
}

// A pitcher bunts the runners along, and so does a weak bat in a close game
// late; true when the bunt was down.
bool TSimulation::Sacrifice(int batter, int pitcher) {
  // Third base must be empty because the shift below overwrites it, and with fewer than two outs
  // the bunt cannot end the inning. That is why PlateAppearance may return straight after it
  // without counting runners left on base.
  if (outs_ >= 2 || bases_[2] || (!bases_[0] && !bases_[1]) || inning_ > kLastUndecidedInning) return false;
  TSide& off = Off();
  TSide& def = Def();
  double chance = 0;
  if (off.Line(batter).Position() == kPitcher) chance = outs_ == 0 ? 0.75 : 0.45;
  else if (outs_ == 0 && inning_ >= 7 && std::abs(Lead()) <= 1 && Ops(off.Player(batter)) < 0.65) chance = 0.4;
  // Deciding to bunt and getting it down are separate draws: a pitcher with nobody out succeeds
  // 0.75 * 0.8 = 0.6 of the time. After a failed draw he bats normally in the same plate
  // appearance.
  if (chance == 0 || !random_.Chance(chance) || !random_.Chance(0.8)) return false;
  static constexpr int kFielders[] = {kPitcher, kCatcher, kThirdBase, kFirstBase};
  static constexpr int kWeights[] = {30, 15, 30, 25};
  // Picks a fielder by weight: 50 less 30 less 15 leaves 5, which is below 30, so the third
  // baseman fields it. The weights must add up to 100, or the loop could run past the table.
  int u = random_.Below(100), pick = 0;
  while (u >= kWeights[pick]) u -= kWeights[pick++];
  const int fielder = def.field[kFielders[pick] - 1];
  const int first = def.field[kFirstBase - 1];
  if (fielder != first) Add(def.Line(fielder), R::kAssists);
  Add(def.Line(first), R::kPutouts);
  Add(off.Line(batter), R::kSacrificeHits);
  Add(def.Line(pitcher), kSacrificeHitsAllowed);
  Outs(1);
  bases_[2] = bases_[1];
  bases_[1] = bases_[0];
  bases_[0].reset();
  return true;
}

// Draws the outcome from the batter's and the pitcher's rates joined by Log5. Past the last
// undecided inning the side batting first strikes out and the other homers, which ends the game
// without chance.
Event TSimulation::Draw(int batter, int pitcher) {
  if (inning_ > kLastUndecidedInning) return batting_ == 0 ? eStrikeout : eHomeRun;
  TSide& def = Def();
  const TRates& b = Off().batting[static_cast<std::size_t>(batter)];
  const bool starting = pitcher == def.starter;
  TRates p = PitcherRates(def.Player(pitcher), starting);
  // The current batter is already counted as faced, so with a limit of 24 the 25th batter is the
  // first to meet a tired pitcher. Each batter over adds 6 percent to walks and hits, up to double
  // at 17 over; strikeouts and hit batsmen stay as they are.
  const int over = def.Line(pitcher).At(R::kBattersFaced) - def.state[pitcher].battersFacedLimit;
  if (over > 0) {
    const double tired = std::min(2.0, 1 + 0.06 * over);
    for (int e : {eWalk, eSingle, eDouble, eTriple, eHomeRun}) p[e] *= tired;
  }
  TRates r;
  double sum = 0;
  for (int e = 0; e < kEvents; ++e) {
    // The limits keep both rates away from 0 and 1, where Log5 could divide zero by zero.
    r[e] = Log5(std::clamp(b[e], 0.001, 0.9), std::clamp(p[e], 0.001, 0.9), kLeague[e]);
    sum += r[e];
  }
  // Keeps at least 15 percent of plate appearances for balls in play: rates adding up to 1.0 are
  // all scaled by 0.85.
  const double scale = sum > 0.85 ? 0.85 / sum : 1.0;
  double u = random_.Unit();
  for (int e = 0; e < kEvents; ++e) {
    u -= r[e] * scale;
    if (u < 0) return static_cast<Event>(e);
  }
  return eInPlay;
}

// Plays one batter to his end: intentional walk, then bunt, then the drawn outcome. The batting
// order moves on first, since IntentionalWalk looks at the next man, and the batter faced is
// counted before Draw reads it for tiredness. Every random draw comes in a fixed order, so moving
// one changes the rest of a seeded game.
void TSimulation::PlateAppearance() {
  TSide& off = Off();
  TSide& def = Def();
  const int batter = off.order[static_cast<std::size_t>(off.nextBatter)];
  off.nextBatter = (off.nextBatter + 1) % 9;
  const int pitcher = def.pitcher;
  R& bl = off.Line(batter);
  R& pl = def.Line(pitcher);
  Add(pl, R::kBattersFaced);
  // The runner carries the pitcher he reached against, so a later run is charged to that man even
  // after a relief change.
  const TRunner self{batter, pitcher, true};
  const int outsBefore = outs_;

  if (IntentionalWalk(batter)) {
    Add(bl, R::kWalks);
    Add(bl, R::kIntentionalWalks);
    Add(pl, R::kPitchingWalks);
    Add(pl, kPitchingIntentionalWalks);
    Force(self, batter);
    return;
  }
  if (Sacrifice(batter, pitcher)) return;

  // The outfielder who fields a hit, and the strength of his throw.
  auto outfielder = [&]() {
    static constexpr int kPositions[] = {kLeftField, kCentreField, kRightField};
    const int fielder = def.field[kPositions[random_.Below(3)] - 1];
    const TSimPlayer& p = def.Player(fielder);
    return std::make_pair(fielder, std::clamp(p.rec.arm + SummaryChange(p, 11), 0, 9));
  };
  // A runner sent for an extra base, thrown out now and then.
  auto thrownOut = [&](std::pair<int, int> thrower, double base, int coveringPosition) {
    // Once the third out is made no further throw is tried. An arm of 9 with a base of 0.07 gives
    // 0.07 + 0.108 = 0.178.
    if (outs_ >= 3 || !random_.Chance(base + 0.012 * thrower.second)) return false;
    Add(def.Line(thrower.first), R::kAssists);
    Add(def.Line(def.field[coveringPosition - 1]), R::kPutouts);
    ++def.outfieldAssists;
    Outs(1);
    return true;
  };

  // Lead runners go first, so each base is vacant before the man behind takes it. A single throw
  // is drawn for the whole play, so both runners test the same arm.
  auto single = [&](int extraBaseChance) {
    // Runners from second score, and from first reach third, by their speed.
    const auto thrower = outfielder();
    if (bases_[2]) Score(*bases_[2], true, batter);
    bases_[2].reset();
    if (bases_[1]) {
      if (random_.Chance(0.55 + 0.015 * (Speed(bases_[1]->player) - 10))) {
        if (!thrownOut(thrower, 0.07, kCatcher)) Score(*bases_[1], true, batter);
      } else {
        bases_[2] = bases_[1];
      }
      bases_[1].reset();
    }
    if (bases_[0]) {
      // The man on first can try for third only if the runner from second did not stop there. At
      // speed 10 the chance is 0.25, at speed 20 it is 0.35.
      if (!bases_[2] && random_.Chance(0.25 + 0.01 * (Speed(bases_[0]->player) - 10) + extraBaseChance)) {
        if (!thrownOut(thrower, 0.04, kThirdBase)) bases_[2] = bases_[0];
      } else {
        bases_[1] = bases_[0];
      }
      bases_[0].reset();
    }
    bases_[0] = self;
  };

  switch (Draw(batter, pitcher)) {
    case eWalk:
      Add(bl, R::kWalks);
      Add(pl, R::kPitchingWalks);
      Force(self, batter);
      break;
    case eHitByPitch:
      Add(bl, R::kHitByPitch);
      Add(pl, kHitBatsmen);
      Force(self, batter);
      break;
    case eStrikeout:
      Add(bl, R::kAtBats);
      Add(bl, R::kStrikeouts);
      Add(pl, R::kPitchingStrikeouts);
      Add(def.Line(def.field[kCatcher - 1]), R::kPutouts);
      Outs(1);
      break;
    case eSingle:
      Add(bl, R::kAtBats);
      Add(bl, R::kSingles);
      Add(pl, kSinglesAllowed);
      single(0);
      break;
    case eDouble:
      Add(bl, R::kAtBats);
      Add(bl, R::kDoubles);
      Add(pl, kDoublesAllowed);
      for (int b : {2, 1}) {
        if (bases_[b]) Score(*bases_[b], true, batter);
        bases_[b].reset();
      }
      if (bases_[0]) {
        if (random_.Chance(0.40 + 0.015 * (Speed(bases_[0]->player) - 10))) {
          if (!thrownOut(outfielder(), 0.05, kCatcher)) Score(*bases_[0], true, batter);
        } else {
          bases_[2] = bases_[0];
        }
        bases_[0].reset();
      }
      bases_[1] = self;
      break;
    case eTriple:
      Add(bl, R::kAtBats);
      Add(bl, R::kTriples);
      Add(pl, kTriplesAllowed);
      for (int b : {2, 1, 0}) {
        if (bases_[b]) Score(*bases_[b], true, batter);
        bases_[b].reset();
      }
      bases_[2] = self;
      break;
    case eHomeRun: {
      Add(bl, R::kAtBats);
      Add(bl, R::kHomeRuns);
      Add(pl, R::kHomeRunsAllowed);
      // Has to be counted before the loop below clears the bases.
      if (RunnersOn() == 3) Add(bl, R::kGrandSlams);
      for (int b : {2, 1, 0}) {
        if (bases_[b]) Score(*bases_[b], true, batter);
        bases_[b].reset();
      }
      Score(self, true, batter);
      break;
    }
    case eInPlay:
      BallInPlay(batter, pitcher);
      break;
  }
  // Charges the batter with the men still on when the third out fell during his turn. A strikeout
  // with first and second taken adds 2.
  if (outs_ >= 3 && outs_ > outsBefore) Add(bl, R::kLeftOnBase, RunnersOn());
}

// Chance of an error falls by 0.003 per rating point: a rating of 5 gives 0.03, and from 13 on it
// stays at 0.006. The scale lets fly balls be misplayed half as often as grounders.
bool TSimulation::Error(int position, double scale) {
  const int fielder = Def().field[position - 1];
  const double chance = std::clamp(0.045 - 0.003 * FieldingRating(Def().Player(fielder), position), 0.006, 0.045);
  return random_.Chance(chance * scale);
}

// Charges an at bat and an error but no out, and gives no run batted in. The batter is put on as
// an unearned runner, so his run stays unearned however he comes home later; the men already on
// keep their own mark unless they score on this play.
void TSimulation::ReachOnError(int batter, int position) {
  TSide& def = Def();
  Add(Off().Line(batter), R::kAtBats);
  Add(def.Line(def.field[position - 1]), R::kErrors);
  // Every runner moves up one base; what scores is unearned.
  for (int b : {2, 1, 0}) {
    if (!bases_[b]) continue;
    TRunner r = *bases_[b];
    bases_[b].reset();
    if (b == 2) {
      r.earned = false;
      Score(r, false, batter);
    } else {
      bases_[b + 1] = r;
    }
  }
  bases_[0] = TRunner{batter, def.pitcher, false};
}

// Splits balls in play into 55 percent grounders and the rest flies, draws a fielder by weight,
// then tests for an error before any out is credited. Each path books the at bat itself, because a
// sacrifice fly must not count as one.
void TSimulation::BallInPlay(int batter, int pitcher) {
  TSide& def = Def();
  R& bl = Off().Line(batter);
  if (random_.Chance(0.55)) {
    // A ground ball.
    static constexpr int kFielders[] = {kPitcher, kFirstBase, kSecondBase, 5, kShortstop};
    static constexpr int kWeights[] = {6, 14, 28, 22, 30};
    int u = random_.Below(100), pick = 0;
    while (u >= kWeights[pick]) u -= kWeights[pick++];
    const int position = kFielders[pick];
    if (Error(position, 1.0)) {
      ReachOnError(batter, position);
      return;
    }
    const int fielder = def.field[position - 1];
    const int first = def.field[kFirstBase - 1];
    Add(bl, R::kAtBats);
    // Needs nobody out, as all three outs are booked at once. A runner on third stays there and is
    // counted as left on base.
    if (position == 5 && bases_[0] && bases_[1] && outs_ == 0 && random_.Chance(0.03)) {
      // Around the horn: third, second, first.
      const int second = def.field[kSecondBase - 1];
      for (int p : {fielder, second, first}) {
        Add(def.Line(p), R::kPutouts);
        Add(def.Line(p), R::kTriplePlays);
      }
      Add(def.Line(fielder), R::kAssists);
      Add(def.Line(second), R::kAssists);
      ++def.triplePlays;
      bases_[0].reset();
      bases_[1].reset();
      Outs(3);
      return;
    }
    const double dpChance = 0.40 - 0.01 * (Speed(batter) - 10);
    if (bases_[0] && outs_ < 2 && random_.Chance(dpChance)) {
      // The middle infielder who did not field the ball takes the throw at second; for any other
      // fielder it is the shortstop.
      const int pivot = def.field[(position == kShortstop ? kSecondBase : kShortstop) - 1];
      Add(bl, R::kGroundedIntoDP);
      Add(def.Line(fielder), R::kAssists);
      Add(def.Line(pivot), R::kPutouts);
      Add(def.Line(pivot), R::kAssists);
      Add(def.Line(first), R::kPutouts);
      Add(def.Line(fielder), R::kDoublePlays);
      Add(def.Line(pivot), R::kDoublePlays);
      // When the first baseman starts the play he is also its last man, and this keeps him from
      // being credited with the double play twice.
      if (first != fielder) Add(def.Line(first), R::kDoublePlays);
      ++def.doublePlays;
      bases_[0].reset();
      // Outs are booked before runners move, so a double play that ends the inning scores nobody.
      // Otherwise the man on third scores without a run batted in.
      Outs(2);
      if (outs_ < 3) {
        if (bases_[2]) Score(*bases_[2], false, batter);
        bases_[2] = bases_[1];
        bases_[1].reset();
      }
      return;
    }
    if (fielder == first && random_.Chance(0.3)) {
      // The pitcher covers first.
      Add(def.Line(first), R::kAssists);
      Add(def.Line(def.field[kPitcher - 1]), R::kPutouts);
    } else {
      if (fielder != first) Add(def.Line(fielder), R::kAssists);
      Add(def.Line(first), R::kPutouts);
    }
    Outs(1);
    if (outs_ < 3) {
      if (bases_[2]) Score(*bases_[2], true, batter);
      bases_[2] = bases_[1];
      bases_[1] = bases_[0];
      bases_[0].reset();
    }
    return;
  }
  // A fly ball or a pop-up.
  static constexpr int kFielders[] = {7, 8, 9, kSecondBase, 5, kShortstop, kCatcher, kPitcher};
  static constexpr int kWeights[] = {29, 33, 28, 3, 3, 2, 1, 1};
  int u = random_.Below(100), pick = 0;
  while (u >= kWeights[pick]) u -= kWeights[pick++];
  const int position = kFielders[pick];
  if (Error(position, 0.5)) {
    ReachOnError(batter, position);
    return;
  }
  Add(def.Line(def.field[position - 1]), R::kPutouts);
  // Settled before the out is added, because it depends on the outs before the catch. Only
  // outfield flies count, and only the runner on third moves up.
  const bool tagUp = bases_[2] && outs_ < 2 && position >= 7 &&
                     random_.Chance(0.55 + 0.02 * (Speed(bases_[2]->player) - 10));
  Outs(1);
  if (tagUp) {
    Add(bl, R::kSacrificeFlies);
    Add(def.Line(pitcher), kSacrificeFliesAllowed);
    Score(*bases_[2], true, batter);
    bases_[2].reset();
  } else {
    Add(bl, R::kAtBats);
  }
}

// Credits the outs to all nine fielders' playing time and to the pitcher, so it must run while the
// men who made the play are still in the field. Callers test outs_ afterwards to see whether
// runners may still advance.
void TSimulation::Outs(int n) {
  TSide& def = Def();
  for (int p : def.field) Add(def.Line(p), R::kOutsPlayed, n);
  Add(def.Line(def.pitcher), R::kOutsPitched, n);
  outs_ += n;
}

// Books one run everywhere it counts, but leaves the bases to the caller. The run goes to the
// pitcher who let the runner on, while the man now pitching gets an inherited runner scored if
// they differ. An inning must already be open in built_.innings.
void TSimulation::Score(const TRunner& runner, bool rbi, int batter) {
  TSide& off = Off();
  TSide& def = Def();
  Add(off.Line(runner.player), R::kRuns);
  Add(def.Line(runner.pitcher), R::kRunsAllowed);
  if (runner.earned) Add(def.Line(runner.pitcher), R::kEarnedRuns);
  if (runner.pitcher != def.pitcher) Add(def.Line(def.pitcher), R::kInheritedScored);
  if (rbi) Add(off.Line(batter), R::kRunsBattedIn);
  Add(off.Line(off.pitcher), R::kOffensiveSupport);
  // Must come before the run is added: a tie at 3-3 means this run takes the lead, so the batting
  // side's current pitcher and the pitcher charged with the runner are noted, replacing any
  // earlier pair for that side.
  if (off.runs == def.runs) goAhead_[static_cast<std::size_t>(batting_)] = {off.pitcher, runner.pitcher};
  ++off.runs;
  TPlayerState& holding = def.state[static_cast<std::size_t>(def.pitcher)];
  // Checked after the run is added, so tying the game is enough to blow the save.
  if (holding.saveSituation && off.runs >= def.runs) holding.blownSave = true;
  std::uint8_t& inningRuns = built_.innings.back().runs[batting_];
  inningRuns = static_cast<std::uint8_t>(std::min(255, inningRuns + 1));
}

// Moves only runners who are pushed: with first and third taken, the man on third stays and the
// man on first goes to second. A run comes in only with the bases full, and the batter is credited
// with batting it in.
void TSimulation::Force(const TRunner& batter, int batterIndex) {
  if (bases_[0]) {
    if (bases_[1]) {
      if (bases_[2]) Score(*bases_[2], true, batterIndex);
      bases_[2] = bases_[1];
    }
    bases_[1] = bases_[0];
  }
  bases_[0] = batter;
}

}  // namespace kt::moxal::sim
