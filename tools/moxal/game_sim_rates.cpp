// The rates and limits of the players a game is played with: a batter's
// and a pitcher's rates per plate appearance, how long a pitcher lasts, who
// is fit to relieve, and the ratings the fielders and runners bring.

#include <algorithm>
#include <array>
#include <cstdint>

#include "tools/moxal/game_sim_state.h"

namespace kt::moxal::sim {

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

}  // namespace kt::moxal::sim
