#pragma once
// A player's real-season statistics (his NSTAT.DAT and PSTAT.DAT records)
// and the figures derived from them for sorting and showing.

#include <cstdint>

#include "data/player_rec.h"

namespace kt {

class TPlayerStats {
 public:
  // A player without a pitching record gets an all-zero `pitching`.
  TPlayerStats(std::uint16_t number, const TNStatRec& batting, const TPStatRec& pitching)
      : number_(number), batting_(batting), pitching_(pitching) {}
  virtual ~TPlayerStats() = default;

  std::uint16_t Number() const { return number_; }
  const TNStatRec& Batting() const { return batting_; }
  const TPStatRec& Pitching() const { return pitching_; }

  // Sums of counters are formed as unsigned 16-bit values, as stored.
  int TotalBases() const;
  double BattingAverage() const;    // 0 without at-bats
  double OnBase() const;            // 0 without plate appearances
  double Slugging() const;          // 0 without at-bats
  double IsolatedPower() const;     // slugging - average
  double RunsCreated() const;       // 0 without AB + BB + HBP + SH
  double RunsCreatedPer27() const;  // 0 when AB - H + SH + CS is 0
  double EarnedRunAverage() const;  // 1000.0 without outs pitched

 private:
  std::uint16_t number_;
  TNStatRec batting_;
  TPStatRec pitching_;
};

}  // namespace kt
