#pragma once
// The Markov run calculation: the expected runs per game of a batting order
// of nine. Each plate appearance, with the events between pitches before it
// (steals, wild pitches, balks), moves the inning between 24 base-out states
// and four end-of-inning states; the chain is followed batter by batter from
// every leadoff man, then inning by inning through nine innings.
//
// States: 3 x base group + outs + 1 (groups 0 none, 1 first, 2 second,
// 3 third, 4 first and second, 5 first and third, 6 second and third,
// 7 loaded); 25 three outs, 26..28 three outs on a play that scored 1..3 runs.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/player_rec.h"
#include "draft/model/calc_progress.h"
#include "draft/model/coefficient_tables.h"

namespace kt {

class TPlayer;

inline constexpr int kMarkovStates = 28;
inline constexpr int kMarkovSteps = 99;  // 9 for base running, 90 for the game

// T[slot 1..9][from 1..28][to 0..28]: column 0 the expected runs of the
// transition, columns 1..28 its probabilities. Lookups are bounds-checked.
class TMarkovMatrices {
 public:
  double& At(int slot, int from, int to);
  double At(int slot, int from, int to) const;
  // The 29 columns of one row; the row is checked.
  const double* Row(int slot, int from) const {
    return &const_cast<TMarkovMatrices*>(this)->At(slot, from, 0);
  }

 private:
  std::array<double, 9 * 28 * 29> t_{};
};

class TMarkovCalc {
 public:
  // nullptr when a coefficient resource cannot be found. `owner` may be
  // nullptr (no progress window, no cancel).
  static std::unique_ptr<TMarkovCalc> Init(TCalcOwner* owner, std::string title);

  // The batters in batting order (at most nine). A player without a
  // statistics record bats as one without plate appearances.
  void Insert(TPlayer* player);
  // The same with a batting record (nullptr: no record).
  void InsertBatting(const TNStatRec* batting);
  int Count() const { return static_cast<int>(batting_.size()); }

  // REQUIRES: nine batters. The whole calculation under the progress window.
  void Run();
  bool Cancelled() const { return cancelled_; }
  double Result() const { return result_; }
  int ProgressCount() const { return progressCount_; }

  // The three stages of Run; false when the user cancelled.
  void BuildBatterMatrices();
  bool AddBaseRunning();
  bool PlayGame();
  const TMarkovMatrices& Transitions() const { return *transitions_; }

  // Model constants.
  static constexpr double kC1 = 0.1181;  // steal attempts per time on first
  static constexpr std::array<double, 3> kAttempt{0.1066941, 0.1191123, 0.1302672};
  static constexpr std::array<double, 3> kStopsAtSecond{0.9177679, 0.9287383, 0.9199237};
  static constexpr int kMinimumSteals = 10;

 private:
  struct Runner {
    int stolenBases = 0, caughtStealing = 0, singles = 0, walks = 0;
  };
  // The steal chances of a runner: attempts by outs and the outcomes.
  struct StealChances {
    std::array<double, 3> attempt{}, caught{}, toSecond{}, toThird{};
  };

  TMarkovCalc(TCalcOwner* owner, std::string title, TMarkovTables tables);
  void BuildSlot(int slot, const std::optional<TNStatRec>& batting);
  StealChances Chances(int slot) const;
  // The event table W (with its no-event column) for the batter of `slot`.
  void StealModel(int slot, std::array<double, 29 * 29>& w) const;
  // One progress step; false when the user confirmed a cancel.
  bool Tick();

  TCalcOwner* owner_;
  std::unique_ptr<TProgressCounter> counter_;
  bool cancelled_ = false;
  std::unique_ptr<TMarkovMatrices> transitions_;
  std::array<Runner, 10> runners_{};
  int progressCount_ = 0;
  std::string title_;
  TMarkovTables tables_;
  double result_ = 0.0;
  std::vector<TPlayer*> players_;
  std::vector<std::optional<TNStatRec>> batting_;
};

}  // namespace kt
