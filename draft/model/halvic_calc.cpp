/*
 * Turns the batting totals of nine batters into a score for each batter in each slot, and lets the
 * search look for orders with the highest sum. The steps run in a fixed sequence, raw statistics,
 * z-scores, weighted scores, marks, because each reads the table that the step before it filled.
 * In the statistics table row 0 holds the means and rows 1 to 9 the batters, numbered by their
 * place among the entries. Optimize reads the scores and the entries' frozen flags, so it belongs
 * after a calculation. A coefficient table that fails to load ends the work before a result is
 * touched.
 */
#include "draft/model/halvic_calc.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "data/player.h"
#include "data/player_stats.h"
#include "draft/model/coefficient_tables.h"
#include "platform/fatal.h"
#include "platform/message_box.h"

namespace kt {
namespace {

// A deviation at most this share of the mean (or of 1 for a small mean)
// counts as none.
constexpr double kEqualSpread = 1e-12;

}  // namespace

THalvicEntry::THalvicEntry(TPlayer* player, int position, bool conflict, int slot,
                           const Marks& graphic, const Marks& numeric)
    : TLineupSlot(player, conflict ? 0 : position, slot),
      graphicMarks(graphic),
      numericMarks(numeric) {
  // The test reads the position passed in, not the stored one, so a pitcher in slot 9 whose entry
  // was in conflict is frozen too, although his stored position is 0.
  frozen = position == draft::kPitcher && slot == 9;
}

void THalvicCalc::Insert(std::unique_ptr<THalvicEntry> entry) {
  if (Count() >= 10) RunError(213, "optimizer entries");
  entries_.push_back(std::move(entry));
}

THalvicEntry& THalvicCalc::At(int place) const {
  if (place < 1 || place > Count()) RunError(213, "optimizer entries");
  return *entries_[static_cast<std::size_t>(place - 1)];
}

bool THalvicCalc::LoadCoefficients(bool pitcherBats, int hand, int sluggingPercent,
                                   int battingPercent) {
  auto table = THalvicCoefficients::Load(pitcherBats ? "hlvcopit" : "hlvcodh");
  if (!table) return false;
  // Element 0 stays spare so that a batter's index equals his place. A place without a player or
  // statistics keeps hasStats false and later counts as a row of zeros.
  std::array<THalvicBatter, 10> batters{};
  for (int b = 1; b <= 9 && b <= Count(); ++b) {
    TPlayer* p = At(b).player;
    if (!p) continue;
    THalvicBatter& x = batters[static_cast<std::size_t>(b)];
    x.bats = p->Record().bats;
    x.platoonValue = p->Record().platoonValue;
    if (TPlayerStats* s = p->Stats()) {
      x.hasStats = true;
      x.batting = s->Batting();
    }
  }
  Compute(batters, *table, hand, sluggingPercent, battingPercent);
  return true;
}

void THalvicCalc::Compute(const std::array<THalvicBatter, 10>& batters,
                          const THalvicCoefficients& table, int hand, int sluggingPercent,
                          int battingPercent) {
  ComputeInputs(batters, hand, sluggingPercent, battingPercent);
  Standardize();
  BuildScores(table);
  MarkSlots();
}

void THalvicCalc::ComputeInputs(const std::array<THalvicBatter, 10>& batters, int hand,
                                int sluggingPercent, int battingPercent) {
  // A percentage of 0 or less switches its reduction off, which also keeps the divisions below
  // away from zero.
  const bool byHits = battingPercent > 0, byExtra = sluggingPercent > 0;
  const double dH = byHits ? 100.0 / battingPercent : 0.0;
  const double dX = byExtra ? 100.0 / sluggingPercent : 0.0;
  inputs_ = {};
  for (int b = 1; b <= 9; ++b) {
    const THalvicBatter& x = batters[static_cast<std::size_t>(b)];
    if (!x.hasStats) continue;
    const TNStatRec& r = x.batting;
    const int ab = r.atBats, bb = r.walks, hbp = r.hitByPitch, so = r.strikeouts;
    const int sb = r.stolenBases, cs = r.caughtStealing;
    double h = r.hits, d2 = r.doubles, d3 = r.triples, hr = r.homeRuns;
    // Only a batter on the pitcher's own side is reduced; one who bats both ways has the value 2
    // and matches neither hand. With battingPercent 10, dH is 10, so a platoonValue of 1 takes 100
    // hits down to 90.
    if (x.bats == hand && r.hits > 0) {
      const double p = x.platoonValue;
      if (byHits) h -= h * p / dH;
      if (byExtra) {
        d2 -= d2 * p / dX;
        d3 -= d3 * p / dX;
        hr -= hr * p / dX;
      }
    }
    const double ob = bb + hbp;
    const int pa = static_cast<std::int16_t>(ab + bb + hbp);
    // Hits and extra-base hits are reduced by separate percentages, so the extra-base hits can
    // outnumber the hits that remain; the floor keeps singles from going negative.
    const double single = std::max(h - d2 - d3 - hr, 0.0);
    const double tb = h + d2 + 2 * d3 + 3 * hr;
    auto& in = inputs_[static_cast<std::size_t>(b)];
    if (ab > 0) {
      in[1] = h / ab;
      in[2] = tb / ab;
      in[3] = in[2] - in[1];
      in[17] = (tb - h + ob + sb - cs) / ab;
    }
    if (pa > 0) {
      in[4] = (tb + ob) / pa;
      in[5] = (h + ob) / pa;
      // Without outs the value stays 0 instead of dividing by zero. Since h is a double, the outs
      // over 27 keep their fraction.
      if (ab - h > 0) in[6] = ((h + ob - cs) * (tb + 0.55 * sb) / pa) / ((ab - h) / 27);
      in[7] = single / pa;
      in[8] = d2 / pa;
      in[9] = d3 / pa;
      in[10] = ob / pa;
      in[15] = (pa - ob - so) / pa;
      in[16] = double(so) / pa;
    }
    if (h > 0) {
      in[11] = single / h;
      in[12] = d2 / h;
      in[13] = d3 / h;
      in[14] = hr / h;
    }
    // Fewer than 10 steals leave the value at 0. With 20 steals, 5 times caught and 100 singles,
    // walks and hit batsmen together it is 0.25.
    if (sb >= 10 && single + ob > 0) in[18] = (sb + cs) / (single + ob);
  }
  // The divisor is nine even when some batters have no statistics; their zeros pull the mean
  // towards 0.
  for (int k = 1; k <= kStatistics; ++k) {
    double sum = 0.0;
    for (int b = 1; b <= 9; ++b) sum += inputs_[static_cast<std::size_t>(b)][k];
    inputs_[0][k] = sum / 9;
  }
}

// A column in which all nine agree keeps z-scores of 0 and so adds nothing to a score, whatever
// its coefficient.
void THalvicCalc::Standardize() {
  zScores_ = {};
  for (int k = 1; k <= kStatistics; ++k) {
    const double m = inputs_[0][k];
    double sq = 0.0;
    for (int b = 1; b <= 9; ++b) sq += (inputs_[b][k] - m) * (inputs_[b][k] - m);
    const double sd = std::sqrt(sq / 9);
    // Nine equal values leave the mean's rounding error, not a spread.
    if (sd <= kEqualSpread * std::max(1.0, std::fabs(m))) continue;
    for (int b = 1; b <= 9; ++b) zScores_[b][k] = (inputs_[b][k] - m) / sd;
  }
}

void THalvicCalc::BuildScores(const THalvicCoefficients& table) {
  for (int b = 1; b <= 9; ++b)
    for (int q = 1; q <= 9; ++q) {
      double s = 0.0;
      for (int k = 1; k <= kStatistics; ++k) s += zScores_[b][k] * table.At(k, q);
      scores_[b][q] = s;
    }
}

// Halves round away from zero, so -12.5 gives " -13". A longer number loses its last digits: 12345
// reads "1234".
std::string HalvicNumericMark(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%4ld", std::lround(v));
  return std::string(buf).substr(0, 4);
}

void THalvicCalc::MarkSlots() {
  currentRating_ = 0.0;
  for (int b = 1; b <= Count(); ++b) {
    THalvicEntry& e = At(b);
    if (b == 10) {
      e.graphicMarks = {};
      e.numericMarks = {};
      continue;
    }
    // The starting values are also limits: only a score above 0 can count among the best, and only
    // one below 40 among the worst. The strict comparisons leave a tie with the earlier slot.
    std::array<double, 3> bestValue{0.0, 0.0, 0.0}, worstValue{40.0, 40.0, 40.0};
    std::array<int, 3> best{}, worst{};
    auto insert = [](std::array<double, 3>& values, std::array<int, 3>& slots, int i, double v,
                     int q) {
      // Shifts from the back so that no value is overwritten before it has moved, and the third
      // drops out. With 9, 7, 4 as the best, a score of 8 leaves 9, 8, 7.
      for (int j = 2; j > i; --j) {
        values[j] = values[j - 1];
        slots[j] = slots[j - 1];
      }
      values[i] = v;
      slots[i] = q;
    };
    for (int q = 1; q <= 9; ++q) {
      const double v = scores_[b][q];
      for (int i = 0; i < 3; ++i)
        if (v > bestValue[i]) {
          insert(bestValue, best, i, v, q);
          // Without the break the same slot would enter again one place further on, because the
          // value just pushed there is smaller.
          break;
        }
      for (int i = 0; i < 3; ++i)
        if (v < worstValue[i]) {
          insert(worstValue, worst, i, v, q);
          break;
        }
    }
    currentRating_ += scores_[b][b];
    for (int q = 1; q <= 9; ++q) {
      auto has = [q](const std::array<int, 3>& slots) {
        return slots[0] == q || slots[1] == q || slots[2] == q;
      };
      // Plus is tested first and wins when a slot is in both lists: nine equal scores of 5 put
      // slots 1, 2 and 3 in each.
      e.graphicMarks[q - 1] = has(best) ? "   +" : has(worst) ? "   -" : "    ";
      e.numericMarks[q - 1] = HalvicNumericMark(scores_[b][q]);
    }
  }
}

std::array<HalvicOrder, 5> THalvicCalc::Optimize() {
  std::unique_ptr<TProgressCounter> counter = owner_ ? owner_->MakeCounter({}) : nullptr;
  std::array<bool, 10> frozen{};
  for (int b = 1; b <= 9 && b <= Count(); ++b) frozen[b] = At(b).frozen;
  // The search keeps a reference to scores_ and a bare pointer to the counter, so neither may go
  // away or change before Run returns.
  THalvicSearch search(scores_, frozen, counter.get(), [] {
    return MessageBox("Exit Halvic Calculation ?", "Confirm", mbYesNo | mbIconQuestion) == idYes;
  });
  search.Run();
  // After a cancel these are the best orders found up to then; places not filled have the rating
  // 0.
  bestOrders_ = search.BestOrders();
  bestRatings_ = search.BestRatings();
  count_ = search.Count();
  frozenCount_ = search.FrozenCount();
  cancelled_ = search.Cancelled();
  counter.reset();
  if (owner_) owner_->TakeFocusBack();
  return bestOrders_;
}

}  // namespace kt
