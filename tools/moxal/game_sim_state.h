#pragma once
// The simulation of one game (game_sim.h) and what it draws from: the line
// offsets it counts in, the rates of batters and pitchers, the state of each
// side. Internal to the game_sim*.cpp files: game_sim.cpp (the game from
// start to decision, with the managers' changes), game_sim_plays.cpp (what
// happens on the field), game_sim_rates.cpp (the players' rates and limits).

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/moxal/game_sim.h"
#include "tools/moxal/sim_random.h"

namespace kt::moxal::sim {

using R = TPlayerLineRec;

// Line offsets without a name in TPlayerLineRec.
inline constexpr int kPitchingIntentionalWalks = 65;
inline constexpr int kSacrificeHitsAllowed = 66;
inline constexpr int kSacrificeFliesAllowed = 67;
inline constexpr int kWildPitches = 68;
inline constexpr int kHitBatsmen = 69;
inline constexpr int kBalks = 70;
inline constexpr int kPickoffs = 76;
inline constexpr int kSinglesAllowed = 71;
inline constexpr int kDoublesAllowed = 72;
inline constexpr int kTriplesAllowed = 73;
inline constexpr int kStolenBasesAgainstFielder = 47;
inline constexpr int kCaughtByFielder = 50;
inline constexpr int kStolenBasesAgainstPitcher = 79;

inline constexpr int kPitcher = 1, kCatcher = 2, kFirstBase = 3, kSecondBase = 4, kThirdBase = 5, kShortstop = 6;
inline constexpr int kLeftField = 7, kCentreField = 8, kRightField = 9, kDesignatedHitter = 10;

// A game still tied after this many innings is ended by the next batters.
inline constexpr int kLastUndecidedInning = 40;

enum Event { eWalk, eHitByPitch, eStrikeout, eSingle, eDouble, eTriple, eHomeRun, eInPlay };
inline constexpr int kEvents = 7;
using TRates = std::array<double, kEvents>;

// Per plate appearance.
inline constexpr TRates kLeague = {0.085, 0.009, 0.175, 0.150, 0.045, 0.005, 0.028};
inline constexpr TRates kPitcherBatting = {0.030, 0.003, 0.350, 0.090, 0.018, 0.002, 0.005};
inline constexpr double kBatterPrior = 150;   // plate appearances of league rates mixed in
inline constexpr double kPitcherPrior = 250;  // batters faced

inline void Add(R& r, int offset, int n = 1) {
  r.bytes[offset] = static_cast<std::uint8_t>(std::min(255, r.bytes[offset] + n));
}

TRates BatterRates(const TSimPlayer& p);
// Summary bytes of a pitcher: +23 starting grade change, +25 relief grade change.
int GradeChange(const TSimPlayer& p, bool starting);
TRates PitcherRates(const TSimPlayer& p, bool starting);
double Log5(double batter, double pitcher, double league);
// Batters a pitcher faces before he tires.
int BattersFacedLimit(const TSimPlayer& p, bool starting);
// A summary byte as a signed change; 0 without a summary.
int SummaryChange(const TSimPlayer& p, int offset);
// Fit to relieve today: by the served fatigue code and relief readiness, or,
// without a summary, by a draw.
bool FitToRelieve(const TSimPlayer& p, TSimRandom& random);
// Wild pitches and balks per batter faced, from his real season.
double WildPitchRate(const TSimPlayer& p);
double BalkRate(const TSimPlayer& p);
double Ops(const TSimPlayer& p);
int FieldingRating(const TSimPlayer& p, int position);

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

}  // namespace kt::moxal::sim
