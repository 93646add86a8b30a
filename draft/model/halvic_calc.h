#pragma once
// The Halvic optimizer's calculation: eighteen batting statistics of each of
// the nine batters (reduced for platoon disadvantage against the opposing
// pitcher's hand), standardised over the nine, weighted by a coefficient
// table per batting slot into a 9 x 9 score matrix; each batter's three best
// and three worst slots marked; the current order rated; and the search for
// the five best orders (draft/halvic_search.h).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/player_rec.h"
#include "draft/model/calc_progress.h"
#include "draft/model/halvic_search.h"
#include "draft/model/lineup_slot.h"

namespace kt {

class THalvicCoefficients;

// One row of the optimizer.
class THalvicEntry : public draft::TLineupSlot {
 public:
  using Marks = std::array<std::string, 9>;
  // Frozen when a pitcher bats ninth; position 0 when `conflict` (the
  // editor's entry was in conflict); the own conflict flag stays clear.
  THalvicEntry(TPlayer* player, int position, bool conflict, int slot, const Marks& graphic = {},
               const Marks& numeric = {});

  bool frozen = false;
  Marks graphicMarks;  // "   +", "   -" or "    " per slot; empty for entry 10
  Marks numericMarks;  // the score as an integer in four characters
};

// What the calculation reads of a batter.
struct THalvicBatter {
  bool hasStats = false;
  TNStatRec batting;
  int bats = 0;  // 0 right, 1 left, 2 both
  int platoonValue = 0;
};

class THalvicCalc {
 public:
  static constexpr int kStatistics = 18;
  using Table = std::array<std::array<double, kStatistics + 1>, 10>;  // [0..9][1..18]

  explicit THalvicCalc(TCalcOwner* owner) : owner_(owner) {}
  // The window whose progress window the search shows (nullptr: none).
  void SetOwner(TCalcOwner* owner) { owner_ = owner; }

  // Takes the entry; ten in batting order (entry 10 the non-batting pitcher).
  void Insert(std::unique_ptr<THalvicEntry> entry);
  int Count() const { return static_cast<int>(entries_.size()); }
  // REQUIRES: 1 <= place <= Count().
  THalvicEntry& At(int place) const;

  // Loads hlvcopit (pitcher bats) or hlvcodh and computes inputs, z-scores,
  // scores, marks and the current rating; false, changing nothing, when the
  // table is missing. `hand`: the opposing pitcher throws 0 right, 1 left.
  bool LoadCoefficients(bool pitcherBats, int hand, int sluggingPercent, int battingPercent);
  // The same steps on given batters and table (no resource).
  void Compute(const std::array<THalvicBatter, 10>& batters, const THalvicCoefficients& table,
               int hand, int sluggingPercent, int battingPercent);

  // The search under the progress window; the five best orders.
  std::array<HalvicOrder, 5> Optimize();

  const Table& Inputs() const { return inputs_; }
  const Table& ZScores() const { return zScores_; }
  HalvicScores& Scores() { return scores_; }
  const HalvicScores& Scores() const { return scores_; }
  const std::array<double, 5>& BestRatings() const { return bestRatings_; }
  const std::array<HalvicOrder, 5>& BestOrders() const { return bestOrders_; }
  double CurrentRating() const { return currentRating_; }
  void SetCurrentRating(double r) { currentRating_ = r; }
  int FrozenCount() const { return frozenCount_; }
  std::int32_t StepCount() const { return count_; }
  bool Cancelled() const { return cancelled_; }

  // From Scores: each entry's marks and the current rating.
  void MarkSlots();

 private:
  void ComputeInputs(const std::array<THalvicBatter, 10>& batters, int hand, int sluggingPercent,
                     int battingPercent);
  void Standardize();
  void BuildScores(const THalvicCoefficients& table);

  TCalcOwner* owner_;
  std::vector<std::unique_ptr<THalvicEntry>> entries_;
  Table inputs_{};
  Table zScores_{};
  std::array<HalvicOrder, 5> bestOrders_{};
  std::array<double, 5> bestRatings_{};
  double currentRating_ = 0.0;
  int frozenCount_ = 0;
  HalvicScores scores_{};
  std::int32_t count_ = 0;
  bool cancelled_ = false;
};

// The nearest integer of `v` right-aligned in four characters, cut to four.
std::string HalvicNumericMark(double v);

}  // namespace kt
