/*
 * Derives batting and pitching figures from a player's stored counters, afresh at every call. Each
 * division is preceded by a zero test with a fixed answer, and figures build on one another: total
 * bases feed slugging and runs created.
 */
#include "data/player_stats.h"

namespace kt {

namespace {

std::uint16_t Sum16(unsigned a, unsigned b = 0, unsigned c = 0, unsigned d = 0) {
  // The sum wraps at 65536, so 65530 + 10 gives 4.
  return static_cast<std::uint16_t>(a + b + c + d);
}

}  // namespace

int TPlayerStats::TotalBases() const {
  const TNStatRec& s = batting_;
  // Each hit already counts one base, so extra-base hits add only the rest: 10 hits with 2
  // doubles, 1 triple and 1 home run give 10 + 2 + 2 + 3 = 17.
  return Sum16(s.hits, s.doubles, 2u * s.triples, 3u * s.homeRuns);
}

double TPlayerStats::BattingAverage() const {
  if (batting_.atBats == 0) return 0.0;
  return static_cast<double>(batting_.hits) / batting_.atBats;
}

double TPlayerStats::OnBase() const {
  const TNStatRec& s = batting_;
  std::uint16_t denominator = Sum16(s.atBats, s.walks, s.hitByPitch);
  if (denominator == 0) return 0.0;
  return static_cast<double>(Sum16(s.hits, s.walks, s.hitByPitch)) / denominator;
}

double TPlayerStats::Slugging() const {
  if (batting_.atBats == 0) return 0.0;
  return static_cast<double>(TotalBases()) / batting_.atBats;
}

double TPlayerStats::IsolatedPower() const { return Slugging() - BattingAverage(); }

double TPlayerStats::RunsCreated() const {
  const TNStatRec& s = batting_;
  std::uint16_t opportunities = Sum16(s.atBats, s.walks, s.hitByPitch, s.sacrificeHits);
  if (opportunities == 0) return 0.0;
  // Signed: caught stealing may exceed the times on base.
  int onBase = static_cast<int>(Sum16(s.hits, s.walks, s.hitByPitch)) - s.caughtStealing;
  double advance = TotalBases() + 0.26 * Sum16(s.walks, s.hitByPitch) +
                   0.52 * Sum16(s.sacrificeHits, s.stolenBases);
  return onBase * advance / opportunities;
}

double TPlayerStats::RunsCreatedPer27() const {
  const TNStatRec& s = batting_;
  auto outs = static_cast<std::uint16_t>(s.atBats - s.hits + s.sacrificeHits + s.caughtStealing);
  if (outs == 0) return 0.0;
  return RunsCreated() * 27.0 / outs;
}

double TPlayerStats::EarnedRunAverage() const {
  if (pitching_.outsPitched == 0) return 1000.0;
  // 27 outs are nine innings: 10 earned runs in 90 outs give 3.0.
  return pitching_.earnedRuns * 27.0 / pitching_.outsPitched;
}

}  // namespace kt
