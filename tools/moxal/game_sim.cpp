#include "tools/moxal/game_sim.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/binary.h"
#include "tools/moxal/sim_lineup.h"
#include "tools/moxal/sim_random.h"

namespace kt::moxal {

namespace {

using R = TPlayerLineRec;

// Line offsets without a name in TPlayerLineRec.
constexpr int kPitchingIntentionalWalks = 65;
constexpr int kSacrificeHitsAllowed = 66;
constexpr int kSacrificeFliesAllowed = 67;
constexpr int kWildPitches = 68;
constexpr int kHitBatsmen = 69;
constexpr int kBalks = 70;
constexpr int kPickoffs = 76;
constexpr int kSinglesAllowed = 71;
constexpr int kDoublesAllowed = 72;
constexpr int kTriplesAllowed = 73;
constexpr int kStolenBasesAgainstFielder = 47;
constexpr int kCaughtByFielder = 50;
constexpr int kStolenBasesAgainstPitcher = 79;

constexpr int kPitcher = 1, kCatcher = 2, kFirstBase = 3, kSecondBase = 4, kThirdBase = 5, kShortstop = 6;
constexpr int kLeftField = 7, kCentreField = 8, kRightField = 9, kDesignatedHitter = 10;

// A game still tied after this many innings is ended by the next batters.
constexpr int kLastUndecidedInning = 40;

enum Event { eWalk, eHitByPitch, eStrikeout, eSingle, eDouble, eTriple, eHomeRun, eInPlay };
constexpr int kEvents = 7;
using TRates = std::array<double, kEvents>;

// Per plate appearance.
constexpr TRates kLeague = {0.085, 0.009, 0.175, 0.150, 0.045, 0.005, 0.028};
constexpr TRates kPitcherBatting = {0.030, 0.003, 0.350, 0.090, 0.018, 0.002, 0.005};
constexpr double kBatterPrior = 150;   // plate appearances of league rates mixed in
constexpr double kPitcherPrior = 250;  // batters faced

void Add(R& r, int offset, int n = 1) {
  r.bytes[offset] = static_cast<std::uint8_t>(std::min(255, r.bytes[offset] + n));
}

TRates BatterRates(const TSimPlayer& p) {
  const TNStatRec& b = p.batting;
  const TRates& prior = p.rec.position == kPitcher ? kPitcherBatting : kLeague;
  const double pa = b.atBats + b.walks + b.hitByPitch + b.sacrificeHits;
  const double singles = std::max(0, b.hits - b.doubles - b.triples - b.homeRuns);
  const std::array<double, kEvents> counts = {double(b.walks),   double(b.hitByPitch),
                                              double(b.strikeouts), singles,
                                              double(b.doubles), double(b.triples),
                                              double(b.homeRuns)};
  TRates r;
  for (int e = 0; e < kEvents; ++e) r[e] = (counts[e] + prior[e] * kBatterPrior) / (pa + kBatterPrior);
  return r;
}

// Summary bytes of a pitcher: +23 starting grade change, +25 relief grade change.
int GradeChange(const TSimPlayer& p, bool starting) {
  if (!p.status || !p.status->hasSummary) return 0;
  return static_cast<std::int8_t>(p.status->summary[starting ? 23 : 25]);
}

TRates PitcherRates(const TSimPlayer& p, bool starting) {
  const TPStatRec& s = p.pitching;
  const double bf = s.outsPitched + s.hitsAllowed + s.walksAllowed + s.hitBatsmen;
  const double hitsInPark = std::max(0, s.hitsAllowed - s.homeRunsAllowed);
  const double inParkShare = kLeague[eSingle] + kLeague[eDouble] + kLeague[eTriple];
  TRates counts = {double(s.walksAllowed), double(s.hitBatsmen), double(s.strikeoutsPitched),
                   hitsInPark * kLeague[eSingle] / inParkShare,
                   hitsInPark * kLeague[eDouble] / inParkShare,
                   hitsInPark * kLeague[eTriple] / inParkShare, double(s.homeRunsAllowed)};
  TRates r;
  for (int e = 0; e < kEvents; ++e) r[e] = (counts[e] + kLeague[e] * kPitcherPrior) / (bf + kPitcherPrior);

  // The grade the game is pitched with, against the usual grade of the role.
  double q = 0;
  if (p.rec.position != kPitcher) {
    q = -0.35;  // a position player on the mound
  } else if (starting || p.rec.reliefGrade <= 0) {
    q = 0.01 * (p.rec.startGrade + GradeChange(p, true) - 11);
  } else {
    q = 0.015 * (p.rec.reliefGrade + GradeChange(p, false) - 6);
  }
  q = std::clamp(q, -0.35, 0.15);
  for (int e = eSingle; e <= eHomeRun; ++e) r[e] *= 1 - q;
  r[eStrikeout] *= 1 + q;
  r[eWalk] *= 1 - q / 2;
  return r;
}

double Log5(double batter, double pitcher, double league) {
  const double x = batter * pitcher / league;
  const double y = (1 - batter) * (1 - pitcher) / (1 - league);
  return x / (x + y);
}

// Batters a pitcher faces before he tires.
int BattersFacedLimit(const TSimPlayer& p, bool starting) {
  int readiness = 0;
  if (p.status && p.status->hasSummary)
    readiness = static_cast<std::int8_t>(p.status->summary[starting ? 24 : 26]);
  if (p.rec.position != kPitcher) return 6;
  if (starting) {
    static constexpr int kByDurability[] = {30, 28, 26, 24, 22};
    const int d = std::clamp<int>(p.rec.startDurability, 0, 4);
    const int tired = readiness < 20 && p.status && p.status->hasSummary ? (20 - readiness) / 2 : 0;
    return std::max(9, kByDurability[d] - tired);
  }
  static constexpr int kByReliefDurability[] = {12, 10, 8, 6};
  const int d = p.rec.reliefGrade > 0 ? std::clamp<int>(p.rec.reliefDurability, 0, 3) : 0;
  return std::max(3, kByReliefDurability[d] + std::min(0, readiness / 3));
}

// A summary byte as a signed change; 0 without a summary.
int SummaryChange(const TSimPlayer& p, int offset) {
  if (!p.status || !p.status->hasSummary) return 0;
  return static_cast<std::int8_t>(p.status->summary[static_cast<std::size_t>(offset)]);
}

// Fit to relieve today: by the served fatigue code and relief readiness, or,
// without a summary, by a draw (the bullpen's arms are not all fresh).
bool FitToRelieve(const TSimPlayer& p, TSimRandom& random) {
  if (!p.status || !p.status->hasSummary) return random.Chance(0.6);
  const std::uint8_t code = p.status->summary[8];
  if (code == 3 || code == 4) return false;  // Tired, Worn Out
  return SummaryChange(p, 26) > 0;
}

// Wild pitches and balks per batter faced, from his real season.
double WildPitchRate(const TSimPlayer& p) {
  const TPStatRec& s = p.pitching;
  const double bf = s.outsPitched + s.hitsAllowed + s.walksAllowed + s.hitBatsmen;
  return (s.wildPitches + 0.009 * kPitcherPrior) / (bf + kPitcherPrior);
}

double BalkRate(const TSimPlayer& p) {
  if (p.rec.pitchMarks & 0x40) return 0;  // never balks
  const TPStatRec& s = p.pitching;
  const double bf = s.outsPitched + s.hitsAllowed + s.walksAllowed + s.hitBatsmen;
  return (s.balks + 0.001 * kPitcherPrior) / (bf + kPitcherPrior);
}

double Ops(const TSimPlayer& p) {
  const TNStatRec& b = p.batting;
  const double pa = b.atBats + b.walks + b.hitByPitch;
  if (b.atBats == 0 || pa == 0) return p.rec.position == kPitcher ? 0.3 : 0.6;
  const double tb = b.hits + b.doubles + 2.0 * b.triples + 3.0 * b.homeRuns;
  return (b.hits + b.walks + b.hitByPitch) / pa + tb / b.atBats;
}

int FieldingRating(const TSimPlayer& p, int position) {
  static constexpr int kDefaults[] = {1, 5, 2, 5, 3, 6, 1};
  const int at = std::clamp(position, 1, 7);
  const int rated = p.rec.FieldingAt(at);
  return rated > 0 ? rated : kDefaults[at - 1];
}

struct TRunner {
  int player = -1;   // index into the batting side's players
  int pitcher = -1;  // the fielding side's pitcher who let him on
  bool earned = true;
};

struct TPlayerState {
  int entryLead = 0;  // his side's lead when he came in to pitch
  int battersFacedLimit = 0;
  bool saveSituation = false;  // came in to protect a lead
  bool blownSave = false;
};

struct TSide {
  const TSimTeam* team = nullptr;
  TBuiltSide* built = nullptr;
  std::vector<TPlayerState> state;
  std::vector<TRates> batting;
  std::array<int, 9> order{};
  std::array<int, 9> field{};  // position 1..9 -> player
  int pitcherSlot = 10;
  std::array<int, 11> slotSequence{};
  int pitcher = -1;
  int starter = -1;
  std::vector<int> bullpen;   // fit relievers, the best last
  std::vector<int> reserves;  // tired relievers, then starters: when no one else is left
  std::vector<int> bench;     // position players who may pinch hit or run
  std::vector<int> pitchers;  // in order of appearance
  int nextBatter = 0;
  int runs = 0;
  int doublePlays = 0;
  int triplePlays = 0;
  int outfieldAssists = 0;
  bool pitcherBattedFor = false;  // a new pitcher takes the mound next
  int starterExtra = 0;           // batters the starter may go past his limit when he is sharp

  R& Line(int player) { return built->players[static_cast<std::size_t>(player)].line; }
  const TSimPlayer& Player(int player) const { return team->players[static_cast<std::size_t>(player)]; }
};

struct TGoAhead {
  int winner = -1;  // the batting side's pitcher of record
  int loser = -1;   // the pitcher charged with the run
};

class TSimulation {
 public:
  TSimulation(const TGameSetup& setup, TBuiltGame& built)
      : setup_(setup), built_(built), random_(setup.seed) {}

  bool Start(std::string& error);
  void Play(const TRunningScore& running);
  TResultFacts Facts() const;

 private:
  TSide& Off() { return sides_[batting_]; }
  TSide& Def() { return sides_[1 - batting_]; }

  bool PlayHalf();
  void MaybeChangePitcher(bool startOfHalf);
  int PickReliever(TSide& def, bool best, bool setup);
  void BringIn(TSide& def, int reliever);
  void Substitute(TSide& off, int slot, int player, std::uint16_t flag);
  void MaybePinchHit();
  void MaybePinchRun();
  void TrySteal();
  void RunnerEvents();
  void Advance(bool earned);
  bool IntentionalWalk(int batter);
  bool Sacrifice(int batter, int pitcher);
  void PlateAppearance();
  Event Draw(int batter, int pitcher);
  void BallInPlay(int batter, int pitcher);
  bool Error(int position, double scale);
  void ReachOnError(int batter, int position);
  void Outs(int n);
  void Score(const TRunner& runner, bool rbi, int batter);
  void Force(const TRunner& batter, int batterIndex);
  void Decide();
  bool WalkOff() const { return batting_ == 1 && inning_ >= 9 && sides_[1].runs > sides_[0].runs; }
  int Lead() { return Def().runs - Off().runs; }  // the fielding side's
  bool Cruising(TSide& def, int p);
  int RunnersOn() const { return !!bases_[0] + !!bases_[1] + !!bases_[2]; }
  int Speed(int player) { return Off().Player(player).rec.speed; }

  const TGameSetup& setup_;
  TBuiltGame& built_;
  TSimRandom random_;
  std::array<TSide, 2> sides_;
  std::array<std::optional<TRunner>, 3> bases_;
  std::array<TGoAhead, 2> goAhead_;
  int batting_ = 0;  // 0 visiting, 1 home
  int inning_ = 1;
  int outs_ = 0;
  int winnerPitcher_ = -1, loserPitcher_ = -1, savePitcher_ = -1;
  int winningSide_ = 0;
};

bool TSimulation::Start(std::string& error) {
  built_.rules = setup_.rules;
  const bool dh = setup_.rules.DesignatedHitter() != 0;
  const TSimTeam* teams[2] = {&setup_.visitor, &setup_.home};
  for (int s = 0; s < 2; ++s) {
    TSide& side = sides_[s];
    side.team = teams[s];
    side.built = &built_.sides[s];
    side.built->team = teams[s]->ref;
    TSimLineup lineup;
    if (!ChooseLineup(*teams[s], dh, lineup, error)) return false;
    for (const TSimPlayer& p : teams[s]->players) {
      TBuiltPlayer b;
      b.ref = {true, teams[s]->ref.diskName, p.number};
      b.status = p.status ? *p.status : TPlayerGameStatus();
      side.built->players.push_back(b);
      side.state.push_back({});
      side.batting.push_back(BatterRates(p));
    }
    side.order = lineup.order;
    side.pitcherSlot = lineup.pitcherSlot;
    side.pitcher = side.starter = lineup.pitcher;
    // Fit relievers come in first; tired ones and starters only when no one else is left.
    std::vector<int> tired, starters;
    for (int p : lineup.bullpen) {
      const TSimPlayer& player = side.Player(p);
      if (player.rec.reliefGrade <= 0 && player.rec.startGrade > 0) starters.push_back(p);
      else if (FitToRelieve(player, random_)) side.bullpen.push_back(p);
      else tired.push_back(p);
    }
    side.reserves = tired;
    side.reserves.insert(side.reserves.end(), starters.begin(), starters.end());
    side.starterExtra = 3 + random_.Below(6);
    std::vector<bool> inLineup(teams[s]->players.size(), false);
    for (int p : lineup.order) inLineup[static_cast<std::size_t>(p)] = true;
    inLineup[static_cast<std::size_t>(lineup.pitcher)] = true;
    for (std::size_t i = 0; i < teams[s]->players.size(); ++i) {
      const TSimPlayer& p = teams[s]->players[i];
      if (!inLineup[i] && p.rec.position != kPitcher && IsAvailable(p)) side.bench.push_back(static_cast<int>(i));
    }
    side.pitchers.push_back(lineup.pitcher);
    side.field.fill(-1);
    side.field[kPitcher - 1] = lineup.pitcher;
    auto take = [&](int player, int slot, int position) {
      TBuiltPlayer& b = side.built->players[static_cast<std::size_t>(player)];
      b.sequence = 0;
      b.line.bytes = R{}.bytes;
      b.line.SetFlags(lfStarted);
      b.line.SetSlot(static_cast<std::int8_t>(slot));
      b.line.SetPosition(static_cast<std::int8_t>(position));
      if (b.status.state == psAvailable) b.status.state = psInLineup;
    };
    for (int slot = 1; slot <= 9; ++slot) {
      const int player = lineup.order[slot - 1];
      const int position = lineup.positions[slot - 1];
      take(player, slot, position);
      if (position <= 9) side.field[position - 1] = player;
    }
    if (lineup.pitcherSlot == 10) take(lineup.pitcher, 10, kPitcher);
    side.slotSequence.fill(0);
    side.state[lineup.pitcher].battersFacedLimit = BattersFacedLimit(side.Player(lineup.pitcher), true);
    side.built->starter = side.Player(lineup.pitcher).number;
  }
  return true;
}

void TSimulation::Play(const TRunningScore& running) {
  for (inning_ = 1;; ++inning_) {
    built_.innings.emplace_back();
    batting_ = 0;
    PlayHalf();
    if (running) running(BuildResult(built_, Facts()));
    if (inning_ >= 9 && sides_[1].runs > sides_[0].runs) {
      built_.lastHalf = 1;
      break;
    }
    batting_ = 1;
    const bool over = PlayHalf();
    built_.lastHalf = 2;
    if (over || (inning_ >= 9 && sides_[1].runs != sides_[0].runs)) break;
    if (running) running(BuildResult(built_, Facts()));
  }
  Decide();
}

bool TSimulation::PlayHalf() {
  outs_ = 0;
  bases_ = {};
  MaybeChangePitcher(true);
  while (outs_ < 3) {
    MaybeChangePitcher(false);
    TrySteal();
    if (outs_ >= 3) break;
    RunnerEvents();
    if (outs_ >= 3 || WalkOff()) break;
    MaybePinchHit();
    PlateAppearance();
    if (WalkOff()) break;
    MaybePinchRun();
  }
  built_.innings.back().leftOnBase[batting_] = static_cast<std::uint8_t>(RunnersOn());
  return WalkOff();
}

// A starter who keeps the other side off the bases may go past his limit.
bool TSimulation::Cruising(TSide& side, int p) {
  if (p != side.starter) return false;
  const R& line = side.Line(p);
  const int bf = line.At(R::kBattersFaced);
  const int onBase = line.At(kSinglesAllowed) + line.At(kDoublesAllowed) + line.At(kTriplesAllowed) +
                     line.At(R::kHomeRunsAllowed) + line.At(R::kPitchingWalks) + line.At(kHitBatsmen);
  return line.At(R::kRunsAllowed) <= 2 && 10 * onBase <= 3 * bf &&
         bf < side.state[static_cast<std::size_t>(p)].battersFacedLimit + side.starterExtra;
}

void TSimulation::MaybeChangePitcher(bool startOfHalf) {
  TSide& def = Def();
  const int p = def.pitcher;
  const R& line = def.Line(p);
  const int lead = Lead();
  const bool cruising = Cruising(def, p);
  const bool tired = line.At(R::kBattersFaced) >= def.state[p].battersFacedLimit && !cruising;
  const bool shelled = line.At(R::kRunsAllowed) >= (p == def.starter ? 6 : 4);
  const bool closeLate = inning_ >= 9 && lead >= 1 && lead <= 3;
  // The closer takes a close ninth from all but a sharp starter.
  const bool closer = startOfHalf && closeLate && !cruising && !def.bullpen.empty() &&
                      def.Player(def.bullpen.back()).rec.reliefGrade > def.Player(p).rec.reliefGrade;
  if (!def.pitcherBattedFor && !tired && !shelled && !closer) return;
  const bool setup = !closeLate && inning_ >= 7 && lead >= 1 && lead <= 3;
  const int reliever = PickReliever(def, closeLate, setup);
  if (reliever >= 0) BringIn(def, reliever);
}

// The best arm for a close game late, the next best to hold a lead, the
// longest arm early, anyone else otherwise; once the fit arms are spent, the
// reserves in turn.
int TSimulation::PickReliever(TSide& def, bool best, bool setup) {
  if (def.bullpen.empty()) {
    if (def.reserves.empty()) return -1;
    const int reserve = def.reserves.front();
    def.reserves.erase(def.reserves.begin());
    return reserve;
  }
  std::vector<int>& pool = def.bullpen;
  const int n = static_cast<int>(pool.size());
  int at = n - 1;
  if (!best && n > 1) {
    if (setup) {
      at = n - 2;
    } else if (inning_ <= 5) {
      at = 0;
      for (int i = 1; i < n - 1; ++i)
        if (BattersFacedLimit(def.Player(pool[i]), false) > BattersFacedLimit(def.Player(pool[at]), false)) at = i;
    } else {
      at = random_.Below(n - 1);
    }
  }
  const int reliever = pool[static_cast<std::size_t>(at)];
  pool.erase(pool.begin() + at);
  return reliever;
}

void TSimulation::BringIn(TSide& def, int reliever) {
  const int leaving = def.pitcher;
  const int lead = def.runs - Off().runs;
  const TPlayerState& was = def.state[static_cast<std::size_t>(leaving)];
  R& leavingLine = def.Line(leaving);
  if (was.saveSituation && !was.blownSave && lead >= 1 && leavingLine.At(R::kOutsPitched) > 0)
    leavingLine.SetFlags(static_cast<std::uint16_t>(leavingLine.Flags() | lfHold));
  def.pitcherBattedFor = false;

  const int slot = def.pitcherSlot;
  TBuiltPlayer& b = def.built->players[static_cast<std::size_t>(reliever)];
  b.sequence = static_cast<std::int16_t>(++def.slotSequence[static_cast<std::size_t>(slot)]);
  b.line.bytes = R{}.bytes;
  b.line.SetFlags(lfEntered);
  b.line.SetSlot(static_cast<std::int8_t>(slot));
  b.line.SetPosition(kPitcher);
  if (b.status.state == psAvailable) b.status.state = psInLineup;
  Add(b.line, R::kInheritedRunners, RunnersOn());
  TPlayerState& state = def.state[static_cast<std::size_t>(reliever)];
  state.entryLead = lead;
  state.saveSituation = lead >= 1 && (lead <= 3 || lead <= RunnersOn() + 2);
  state.battersFacedLimit = BattersFacedLimit(def.Player(reliever), false);
  if (slot <= 9) def.order[slot - 1] = reliever;
  def.field[kPitcher - 1] = reliever;
  def.pitcher = reliever;
  def.pitchers.push_back(reliever);
}

// A bench player takes over the batting slot (pinch hitter or runner).
void TSimulation::Substitute(TSide& off, int slot, int player, std::uint16_t flag) {
  TBuiltPlayer& b = off.built->players[static_cast<std::size_t>(player)];
  b.sequence = static_cast<std::int16_t>(++off.slotSequence[static_cast<std::size_t>(slot)]);
  b.line.bytes = R{}.bytes;
  b.line.SetFlags(static_cast<std::uint16_t>(lfEntered | flag));
  b.line.SetSlot(static_cast<std::int8_t>(slot));
  b.line.SetPosition(0);
  if (b.status.state == psAvailable) b.status.state = psInLineup;
  off.order[static_cast<std::size_t>(slot - 1)] = player;
  off.bench.erase(std::find(off.bench.begin(), off.bench.end(), player));
}

// Late in the game the pitcher, or a designated hitter when behind, is
// batted for by the best bat on the bench.
void TSimulation::MaybePinchHit() {
  TSide& off = Off();
  if (off.bench.empty() || inning_ < 7 || inning_ > kLastUndecidedInning) return;
  const int slot = off.nextBatter + 1;
  const int batter = off.order[static_cast<std::size_t>(off.nextBatter)];
  const int position = off.Line(batter).Position();
  const int lead = off.runs - Def().runs;
  int hitter = off.bench.front();
  for (int p : off.bench)
    if (Ops(off.Player(p)) > Ops(off.Player(hitter))) hitter = p;
  if (position == kPitcher) {
    if (off.bullpen.empty() && off.reserves.empty()) return;
    if (lead > 3 || (lead >= 0 && Cruising(off, batter)) || !random_.Chance(0.8)) return;
    Substitute(off, slot, hitter, lfPinchHitter);
    off.pitcherBattedFor = true;
  } else if (position == kDesignatedHitter) {
    if (lead > 0 || lead < -3 || Ops(off.Player(hitter)) < Ops(off.Player(batter)) + 0.1 || !random_.Chance(0.5))
      return;
    Substitute(off, slot, hitter, lfPinchHitter);
  }
}

// A pinch hitter on base in a close game gives way to a faster runner.
void TSimulation::MaybePinchRun() {
  TSide& off = Off();
  const int lead = off.runs - Def().runs;
  if (off.bench.empty() || outs_ >= 3 || inning_ < 7 || lead < -2 || lead > 1) return;
  for (int base : {1, 0}) {
    if (!bases_[base]) continue;
    const int runner = bases_[base]->player;
    const R& line = off.Line(runner);
    if (!(line.Flags() & lfPinchHitter)) continue;
    int fastest = off.bench.front();
    for (int p : off.bench)
      if (off.Player(p).rec.speed > off.Player(fastest).rec.speed) fastest = p;
    if (off.Player(fastest).rec.speed < off.Player(runner).rec.speed + 4 || !random_.Chance(0.6)) return;
    Substitute(off, line.Slot(), fastest, lfPinchRunner);
    bases_[base]->player = fastest;
    return;
  }
}

void TSimulation::TrySteal() {
  // Second base when it is open, else third.
  int from = -1;
  if (bases_[0] && !bases_[1]) from = 0;
  else if (bases_[1] && !bases_[2]) from = 1;
  if (from < 0) return;
  const TRunner runner = *bases_[from];
  const TPlayerRec& rec = Off().Player(runner.player).rec;
  static constexpr double kAttempt[] = {0.12, 0.09, 0.07, 0.05, 0.035, 0.02, 0.01, 0.005, 0.0};
  const int allowance = std::clamp<int>(rec.stealAllowance, 0, 8);
  if (!random_.Chance(kAttempt[allowance] * (from == 0 ? 1.0 : 0.2))) return;
  TSide& def = Def();
  const int catcher = def.field[kCatcher - 1];
  const int arm = def.Player(catcher).rec.catcherThrow + SummaryChange(def.Player(catcher), 9);
  const double success =
      std::clamp(0.45 + 0.025 * rec.stealSuccess - 0.025 * arm + (from == 1 ? 0.05 : 0.0), 0.25, 0.92);
  bases_[from].reset();
  if (random_.Chance(success)) {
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
  if (RunnersOn() == 0 || inning_ > kLastUndecidedInning) return;
  TSide& def = Def();
  const TSimPlayer& pitcher = def.Player(def.pitcher);
  const int catcher = def.field[kCatcher - 1];
  const int passedBall = std::clamp(def.Player(catcher).rec.passedBall + SummaryChange(def.Player(catcher), 10), 0, 3);
  const double wildPitch = 2.3 * WildPitchRate(pitcher) * (1 + 0.1 * (pitcher.rec.wildPitch - 2));
  const double passed = 0.002 * (1 + passedBall);
  const double balk = 2.3 * BalkRate(pitcher);
  const double pickoff = bases_[0] && !bases_[1] ? 0.003 * (1 + 0.3 * std::max<int>(0, pitcher.rec.moveToFirst)) : 0;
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
  const int next = off.order[static_cast<std::size_t>(off.nextBatter)];
  const double edge = Ops(off.Player(batter)) - Ops(off.Player(next));
  if (edge <= 0.05) return false;
  const bool lateAndClose = inning_ >= 7 && std::abs(Lead()) <= 2;
  return random_.Chance(std::min(0.5, edge) * (lateAndClose ? 1.0 : 0.25) * (outs_ == 2 ? 1.5 : 1.0));
}

// A pitcher bunts the runners along, and so does a weak bat in a close game
// late; true when the bunt was down.
bool TSimulation::Sacrifice(int batter, int pitcher) {
  if (outs_ >= 2 || bases_[2] || (!bases_[0] && !bases_[1]) || inning_ > kLastUndecidedInning) return false;
  TSide& off = Off();
  TSide& def = Def();
  double chance = 0;
  if (off.Line(batter).Position() == kPitcher) chance = outs_ == 0 ? 0.75 : 0.45;
  else if (outs_ == 0 && inning_ >= 7 && std::abs(Lead()) <= 1 && Ops(off.Player(batter)) < 0.65) chance = 0.4;
  if (chance == 0 || !random_.Chance(chance) || !random_.Chance(0.8)) return false;
  static constexpr int kFielders[] = {kPitcher, kCatcher, kThirdBase, kFirstBase};
  static constexpr int kWeights[] = {30, 15, 30, 25};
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

Event TSimulation::Draw(int batter, int pitcher) {
  if (inning_ > kLastUndecidedInning) return batting_ == 0 ? eStrikeout : eHomeRun;
  TSide& def = Def();
  const TRates& b = Off().batting[static_cast<std::size_t>(batter)];
  const bool starting = pitcher == def.starter;
  TRates p = PitcherRates(def.Player(pitcher), starting);
  const int over = def.Line(pitcher).At(R::kBattersFaced) - def.state[pitcher].battersFacedLimit;
  if (over > 0) {
    const double tired = std::min(2.0, 1 + 0.06 * over);
    for (int e : {eWalk, eSingle, eDouble, eTriple, eHomeRun}) p[e] *= tired;
  }
  TRates r;
  double sum = 0;
  for (int e = 0; e < kEvents; ++e) {
    r[e] = Log5(std::clamp(b[e], 0.001, 0.9), std::clamp(p[e], 0.001, 0.9), kLeague[e]);
    sum += r[e];
  }
  const double scale = sum > 0.85 ? 0.85 / sum : 1.0;
  double u = random_.Unit();
  for (int e = 0; e < kEvents; ++e) {
    u -= r[e] * scale;
    if (u < 0) return static_cast<Event>(e);
  }
  return eInPlay;
}

void TSimulation::PlateAppearance() {
  TSide& off = Off();
  TSide& def = Def();
  const int batter = off.order[static_cast<std::size_t>(off.nextBatter)];
  off.nextBatter = (off.nextBatter + 1) % 9;
  const int pitcher = def.pitcher;
  R& bl = off.Line(batter);
  R& pl = def.Line(pitcher);
  Add(pl, R::kBattersFaced);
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
    if (outs_ >= 3 || !random_.Chance(base + 0.012 * thrower.second)) return false;
    Add(def.Line(thrower.first), R::kAssists);
    Add(def.Line(def.field[coveringPosition - 1]), R::kPutouts);
    ++def.outfieldAssists;
    Outs(1);
    return true;
  };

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
  if (outs_ >= 3 && outs_ > outsBefore) Add(bl, R::kLeftOnBase, RunnersOn());
}

bool TSimulation::Error(int position, double scale) {
  const int fielder = Def().field[position - 1];
  const double chance = std::clamp(0.045 - 0.003 * FieldingRating(Def().Player(fielder), position), 0.006, 0.045);
  return random_.Chance(chance * scale);
}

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
      const int pivot = def.field[(position == kShortstop ? kSecondBase : kShortstop) - 1];
      Add(bl, R::kGroundedIntoDP);
      Add(def.Line(fielder), R::kAssists);
      Add(def.Line(pivot), R::kPutouts);
      Add(def.Line(pivot), R::kAssists);
      Add(def.Line(first), R::kPutouts);
      Add(def.Line(fielder), R::kDoublePlays);
      Add(def.Line(pivot), R::kDoublePlays);
      if (first != fielder) Add(def.Line(first), R::kDoublePlays);
      ++def.doublePlays;
      bases_[0].reset();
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

void TSimulation::Outs(int n) {
  TSide& def = Def();
  for (int p : def.field) Add(def.Line(p), R::kOutsPlayed, n);
  Add(def.Line(def.pitcher), R::kOutsPitched, n);
  outs_ += n;
}

void TSimulation::Score(const TRunner& runner, bool rbi, int batter) {
  TSide& off = Off();
  TSide& def = Def();
  Add(off.Line(runner.player), R::kRuns);
  Add(def.Line(runner.pitcher), R::kRunsAllowed);
  if (runner.earned) Add(def.Line(runner.pitcher), R::kEarnedRuns);
  if (runner.pitcher != def.pitcher) Add(def.Line(def.pitcher), R::kInheritedScored);
  if (rbi) Add(off.Line(batter), R::kRunsBattedIn);
  Add(off.Line(off.pitcher), R::kOffensiveSupport);
  if (off.runs == def.runs) goAhead_[static_cast<std::size_t>(batting_)] = {off.pitcher, runner.pitcher};
  ++off.runs;
  TPlayerState& holding = def.state[static_cast<std::size_t>(def.pitcher)];
  if (holding.saveSituation && off.runs >= def.runs) holding.blownSave = true;
  std::uint8_t& inningRuns = built_.innings.back().runs[batting_];
  inningRuns = static_cast<std::uint8_t>(std::min(255, inningRuns + 1));
}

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

void TSimulation::Decide() {
  const int w = sides_[1].runs > sides_[0].runs ? 1 : 0;
  winningSide_ = w;
  TSide& winners = sides_[static_cast<std::size_t>(w)];
  TSide& losers = sides_[static_cast<std::size_t>(1 - w)];
  winnerPitcher_ = goAhead_[static_cast<std::size_t>(w)].winner;
  loserPitcher_ = goAhead_[static_cast<std::size_t>(w)].loser;
  auto flag = [](R& line, std::uint16_t f) { line.SetFlags(static_cast<std::uint16_t>(line.Flags() | f)); };
  flag(winners.Line(winnerPitcher_), lfWin);
  flag(losers.Line(loserPitcher_), lfLoss);

  const int closer = winners.pitcher;
  const TPlayerState& finisher = winners.state[static_cast<std::size_t>(closer)];
  if (closer != winnerPitcher_ && closer != winners.starter && !finisher.blownSave) {
    const int lead = finisher.entryLead;
    const int outs = winners.Line(closer).At(R::kOutsPitched);
    if ((finisher.saveSituation && outs >= 3) || (finisher.saveSituation && lead > 3 && outs >= 1) ||
        (lead >= 1 && outs >= 9)) {
      savePitcher_ = closer;
      flag(winners.Line(closer), lfSave | lfSaveOpportunity);
    }
  }
  for (TSide* side : {&winners, &losers})
    for (int p : side->pitchers)
      if (side->state[static_cast<std::size_t>(p)].blownSave) flag(side->Line(p), lfBlownSave | lfSaveOpportunity);
  for (TSide* side : {&winners, &losers}) {
    const TSide& other = side == &winners ? losers : winners;
    R& starter = side->Line(side->starter);
    if (side->pitchers.size() == 1) {
      flag(starter, lfCompleteGame);
      if (other.runs == 0) flag(starter, lfShutout);
    } else {
      flag(side->Line(side->pitcher), lfGameFinished);
    }
    if (starter.At(R::kOutsPitched) >= 18 && starter.At(R::kEarnedRuns) <= 3) flag(starter, lfQualityStart);
    side->built->doublePlays = static_cast<std::uint8_t>(std::min(255, side->doublePlays));
    side->built->triplePlays = static_cast<std::uint8_t>(std::min(255, side->triplePlays));
    side->built->outfieldAssists = static_cast<std::uint8_t>(std::min(255, side->outfieldAssists));
  }

  // Now and then a player who took part is thrown out of the game.
  for (TSide& side : sides_) {
    if (!random_.Chance(0.02)) continue;
    std::vector<TBuiltPlayer*> played;
    for (TBuiltPlayer& p : side.built->players)
      if (p.sequence >= 0) played.push_back(&p);
    played[static_cast<std::size_t>(random_.Below(static_cast<int>(played.size())))]->status.state = psEjected;
  }
  // Now and then a player who took part is hurt, when the season keeps injuries.
  if (setup_.rules.InjuryRules() >= 2) {
    for (TSide& side : sides_) {
      for (TBuiltPlayer& p : side.built->players) {
        if (p.sequence < 0 || !random_.Chance(0.002)) continue;
        p.status.state = psInjured;
        p.status.injuryDays = static_cast<std::uint16_t>(1 + random_.Below(15));
      }
    }
  }
}

TResultFacts TSimulation::Facts() const {
  TResultFacts f;
  const bool final = winnerPitcher_ >= 0;
  f.status = final ? gsRegulation : gsInProgress;
  f.kind = setup_.kind;
  f.gameOfDay = setup_.gameOfDay;
  f.startDate = f.endDate = setup_.date;
  f.startTime = setup_.startTime;
  // About three hours for nine innings, twenty minutes an extra inning.
  const int minutes = setup_.startTime.hour * 60 + setup_.startTime.minute + 20 * (inning_ - 9) + 180;
  const int end = std::clamp(minutes, setup_.startTime.hour * 60 + setup_.startTime.minute, 23 * 60 + 59);
  f.endTime = TTime{static_cast<std::uint8_t>(end / 60), static_cast<std::uint8_t>(end % 60), 0, 0};
  if (final) {
    const TSide& winners = sides_[static_cast<std::size_t>(winningSide_)];
    const TSide& losers = sides_[static_cast<std::size_t>(1 - winningSide_)];
    f.winner = winners.Player(winnerPitcher_).number;
    f.loser = losers.Player(loserPitcher_).number;
    f.save = savePitcher_ >= 0 ? winners.Player(savePitcher_).number : 0;
  }
  return f;
}

}  // namespace

bool PlayGame(const TGameSetup& setup, TPlayedGame& out, std::string& error,
              const TRunningScore& running) {
  out = TPlayedGame{};
  TSimulation sim(setup, out.built);
  if (!sim.Start(error)) return false;
  sim.Play(running);
  out.result = BuildResult(out.built, sim.Facts());
  out.boxscore = BuildBoxscore(out.built);
  return true;
}

}  // namespace kt::moxal
