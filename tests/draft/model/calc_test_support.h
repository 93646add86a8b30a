/*
 * Supplies the calculation tests with batting records and with a progress window that follows a
 * script. A ScriptedOwner gives each counter it makes a copy of its cancel steps and a pointer to
 * its own list of steps. The counts reported to a counter therefore remain readable after the
 * counter is gone, but the owner must outlive its counters.
 */
#pragma once
// Batting records and a scripted progress window for the calculation tests.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/player_rec.h"
#include "draft/model/calc_progress.h"

namespace kt::test {

struct BatterLine {
  int ab = 0, h = 0, d2 = 0, d3 = 0, hr = 0, bb = 0, hbp = 0, so = 0, sb = 0, cs = 0;
};

// Doubles, triples, home runs, hit by pitch and caught stealing are cast to one byte, so a line
// must keep them at 255 or less; 256 would become 0.
inline TNStatRec MakeBatting(const BatterLine& l) {
  TNStatRec r;
  r.atBats = static_cast<std::uint16_t>(l.ab);
  r.hits = static_cast<std::uint16_t>(l.h);
  r.doubles = static_cast<std::uint8_t>(l.d2);
  r.triples = static_cast<std::uint8_t>(l.d3);
  r.homeRuns = static_cast<std::uint8_t>(l.hr);
  r.walks = static_cast<std::uint16_t>(l.bb);
  r.hitByPitch = static_cast<std::uint8_t>(l.hbp);
  r.strikeouts = static_cast<std::uint16_t>(l.so);
  r.stolenBases = static_cast<std::uint16_t>(l.sb);
  r.caughtStealing = static_cast<std::uint8_t>(l.cs);
  return r;
}

// A plausible batting order: a fast leadoff man, sluggers in the middle,
// weak hitters at the bottom.
inline std::array<TNStatRec, 9> TypicalLineup() {
  // Index 0 bats first. The averages fall from 180/600 = .300 for the leadoff man to 95/420 = .226
  // for the ninth.
  const BatterLine lines[9] = {
      {600, 180, 30, 8, 6, 60, 4, 70, 45, 12}, {580, 170, 35, 4, 12, 55, 3, 80, 15, 6},
      {560, 175, 38, 3, 30, 80, 5, 100, 8, 3}, {570, 160, 32, 2, 40, 90, 6, 130, 4, 2},
      {540, 150, 28, 2, 25, 60, 4, 110, 6, 4}, {500, 135, 25, 3, 15, 45, 2, 90, 12, 5},
      {480, 125, 22, 2, 10, 40, 3, 85, 10, 6}, {450, 110, 20, 1, 8, 35, 2, 80, 3, 2},
      {420, 95, 15, 1, 4, 30, 1, 75, 2, 1},
  };
  std::array<TNStatRec, 9> r;
  for (int i = 0; i < 9; ++i) r[i] = MakeBatting(lines[i]);
  return r;
}

// A progress window that asks to cancel at the given steps.
class ScriptedCounter : public TProgressCounter {
 public:
  ScriptedCounter(std::vector<std::int32_t> cancelAt, std::vector<std::int32_t>* seen)
      : cancelAt_(std::move(cancelAt)), seen_(seen) {}
  // The count is recorded before it is compared, so the cancelling step is in the list too: with
  // cancelAt {3}, counts 1, 2, 3 return false, false, true and all three are seen. Only an exact
  // match cancels; a count that jumps over 3 does not.
  bool Update(std::int32_t count) override {
    if (seen_) seen_->push_back(count);
    for (std::int32_t c : cancelAt_)
      if (c == count) return true;
    return false;
  }

 private:
  std::vector<std::int32_t> cancelAt_;
  // Not owned, and may be null when nobody wants the counts.
  std::vector<std::int32_t>* seen_;
};

class ScriptedOwner : public TCalcOwner {
 public:
  explicit ScriptedOwner(std::vector<std::int32_t> cancelAt = {}) : cancelAt_(std::move(cancelAt)) {}
  std::unique_ptr<TProgressCounter> MakeCounter(std::string_view title) override {
    ++countersMade;
    lastTitle = std::string(title);
    // Steps of successive counters run together in one list, as it is not cleared here.
    return std::make_unique<ScriptedCounter>(cancelAt_, &steps);
  }
  void TakeFocusBack() override { ++focusTaken; }

  std::vector<std::int32_t> steps;
  std::string lastTitle;
  int countersMade = 0;
  int focusTaken = 0;

 private:
  std::vector<std::int32_t> cancelAt_;
};

}  // namespace kt::test
