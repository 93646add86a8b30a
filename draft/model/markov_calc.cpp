/*
 * Estimates the runs a batting order scores in nine innings with a Markov chain. States 1..24
 * combine the bases occupied with the outs, and 25..28 are the end of the inning. After nine
 * batters are inserted, Run() builds a transition matrix per batting slot, works steals and other
 * running events into it, and plays innings from each possible leadoff slot. The stages share
 * `transitions_` and depend on their order: the second rewrites the matrices in place and fills
 * column 0 with expected runs, which the third reads.
 */
#include "draft/model/markov_calc.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/player.h"
#include "data/player_stats.h"
#include "platform/fatal.h"
#include "platform/message_box.h"

namespace kt {
namespace {

// A chance p is held as p times 9871, rounded: 0.25 becomes 2468.
constexpr int kScale = 9871;  // fixed point of the event chain
constexpr int kN = kMarkovStates;

// Groups run 0..7 and outs 0..2. A runner on first (group 1) with one out is 3 * 1 + 1 + 1 = 5,
// and the two functions below take 5 apart into 1 and 1 again.
int State(int group, int outs) { return 3 * group + outs + 1; }
int GroupOf(int state) { return (state - 1) / 3; }
int OutsOf(int state) { return (state - 1) % 3; }
// The state after a strikeout from f: one more out, or the end of the inning.
int StrikeoutTarget(int f) { return OutsOf(f) == 2 ? 25 : f + 1; }

// Square 28 x 28 fixed-point matrices over the states 1..28 (index state - 1).
using FixedMatrix = std::array<std::int32_t, kN * kN>;

// C = (I + A) x B, each element the sum of the products divided by the scale.
// Integer sums: the order of the terms does not matter, so only the nonzero
// elements of B's rows are visited.
void AddIdentityAndMultiply(const FixedMatrix& a, const FixedMatrix& b, FixedMatrix& c) {
  // Left uninitialised on purpose of speed being irrelevant to its readers: only the first
  // nonzero[k] places of row k are written, and only those are read.
  std::array<std::uint8_t, kN * kN> columns;
  std::array<int, kN> nonzero{};
  for (int k = 0; k < kN; ++k)
    for (int j = 0; j < kN; ++j)
      if (b[k * kN + j] != 0) columns[k * kN + nonzero[k]++] = static_cast<std::uint8_t>(j);
  for (int i = 0; i < kN; ++i) {
    // 64 bits are needed: two elements near the scale multiply to about 97 million, and 28 such
    // products exceed the 32-bit range.
    std::array<std::int64_t, kN> row{};
    for (int k = 0; k < kN; ++k) {
      // Adding the scale on the diagonal adds the identity matrix, as kScale stands for 1.
      std::int64_t aik = a[i * kN + k] + (i == k ? kScale : 0);
      if (aik == 0) continue;
      const std::int32_t* bk = &b[k * kN];
      const std::uint8_t* cols = &columns[k * kN];
      for (int n = 0; n < nonzero[k]; ++n) row[cols[n]] += aik * bk[cols[n]];
    }
    // Dividing once, after the sum, loses less than one unit per element; dividing each product
    // would lose up to that much every time.
    for (int j = 0; j < kN; ++j) c[i * kN + j] = static_cast<std::int32_t>(row[j] / kScale);
  }
}

}  // namespace

// Each from-state has 29 values: column 0 for the expected runs and 1..28 for the target states.
// Slot 1, from 2, to 3 is element (0 * 28 + 1) * 29 + 3 = 32.
double& TMarkovMatrices::At(int slot, int from, int to) {
  if (slot < 1 || slot > 9 || from < 1 || from > kN || to < 0 || to > kN)
    RunError(201, "Markov transition index");
  return t_[static_cast<std::size_t>(((slot - 1) * kN + from - 1) * 29 + to)];
}

double TMarkovMatrices::At(int slot, int from, int to) const {
  return const_cast<TMarkovMatrices*>(this)->At(slot, from, to);
}

// Answers nullptr when the tables cannot be loaded, so a calculation object always has its tables.
std::unique_ptr<TMarkovCalc> TMarkovCalc::Init(TCalcOwner* owner, std::string title) {
  auto tables = TMarkovTables::Load();
  if (!tables) return nullptr;
  return std::unique_ptr<TMarkovCalc>(new TMarkovCalc(owner, std::move(title), *tables));
}

TMarkovCalc::TMarkovCalc(TCalcOwner* owner, std::string title, TMarkovTables tables)
    : owner_(owner),
      transitions_(std::make_unique<TMarkovMatrices>()),
      title_(std::move(title)),
      tables_(tables) {}

// InsertBatting() appends a null player together with the record, and the player is filled in
// afterwards; this keeps the two lists the same length. A player without statistics is accepted
// and gets no record.
void TMarkovCalc::Insert(TPlayer* player) {
  TPlayerStats* stats = player ? player->Stats() : nullptr;
  InsertBatting(stats ? &stats->Batting() : nullptr);
  players_.back() = player;
}

// The record is copied, so later changes to the statistics do not reach this calculation.
void TMarkovCalc::InsertBatting(const TNStatRec* batting) {
  if (Count() >= 9) RunError(213, "Markov batting order");
  players_.push_back(nullptr);
  batting_.push_back(batting ? std::optional<TNStatRec>(*batting) : std::nullopt);
}

void TMarkovCalc::Run() {
  if (Count() != 9) RunError(213, "Markov batting order");
  cancelled_ = false;
  if (owner_) counter_ = owner_->MakeCounter(title_);
  BuildBatterMatrices();
  // A cancel in AddBaseRunning() skips PlayGame(), which would otherwise read matrices that are
  // only partly converted.
  bool done = AddBaseRunning() && PlayGame();
  cancelled_ = !done;
  counter_.reset();
  if (owner_) owner_->TakeFocusBack();
}

// Answers true to go on. The question appears only when the counter's Update() answers true, so a
// run without a counter cannot be cancelled.
bool TMarkovCalc::Tick() {
  ++progressCount_;
  if (!counter_ || !counter_->Update(progressCount_)) return true;
  return MessageBox("Cancel Markov Calculation ?", "Confirm", mbYesNo | mbIconQuestion) != idYes;
}

void TMarkovCalc::BuildBatterMatrices() {
  for (int s = 1; s <= 9; ++s) BuildSlot(s, s <= Count() ? batting_[s - 1] : std::nullopt);
}

// A batter without a record bats as one without plate appearances: every
// appearance an out, so no inning loses its probability at his slot.
void TMarkovCalc::BuildSlot(int s, const std::optional<TNStatRec>& batting) {
  TNStatRec r = batting.value_or(TNStatRec{});
  // For 500 at bats, 50 walks and 140 hits with 25 doubles, 5 triples and 20 home runs, this gives
  // 550 appearances and 90 singles. With 100 strikeouts, 260 outs in play remain, and the seven
  // chances below add up to 1.
  const int pa = r.atBats + r.walks + r.hitByPitch;
  const int singles = r.hits - r.doubles - r.triples - r.homeRuns;
  const int outsInPlay = r.atBats - r.hits - r.strikeouts;
  runners_[s] = {r.stolenBases, r.caughtStealing, singles, r.walks + r.hitByPitch};

  double p1 = 0, p2 = 0, p3 = 0, pH = 0, pW = 0, pK = 0, pO = 0;
  if (pa > 0) {
    p1 = double(singles) / pa;
    p2 = double(r.doubles) / pa;
    p3 = double(r.triples) / pa;
    pH = double(r.homeRuns) / pa;
    pW = double(r.walks + r.hitByPitch) / pa;
    pK = double(r.strikeouts) / pa;
    pO = double(outsInPlay) / pa;
  }
  TMarkovMatrices& t = *transitions_;
  for (int to = 0; to <= kN; ++to)
    for (int f = 1; f <= kN; ++f) t.At(s, f, to) = 0.0;

  // Targets by base group: walk; single (a1 / a2 / rest); double (a3 / rest).
  struct Row {
    int walk;
    int singleA1, singleA2, singleRest;  // -1: no such share
    int doubleA3, doubleRest;
  };
  static constexpr std::array<Row, 8> kRows{{
      {1, -1, -1, 1, -1, 2},  // none
      {4, 4, -1, 5, 6, 2},    // first
      {4, 5, -1, 1, -1, 2},   // second
      {5, -1, -1, 1, -1, 2},  // third
      {7, 7, 4, 5, 6, 2},     // first and second
      {7, 4, -1, 5, 6, 2},    // first and third
      {7, 5, -1, 1, -1, 2},   // second and third
      {7, 7, 4, 5, 6, 2},     // loaded
  }};
  // From state 5, a runner on first with one out, a walk leads to State(4, 1) = 14. A single leads
  // to 14 with the share a1 and otherwise to State(5, 1) = 17, the runner having reached third.
  for (int f = 1; f <= 24; ++f) {
    const int outs = OutsOf(f);
    const Row& row = kRows[static_cast<std::size_t>(GroupOf(f))];
    const double a1 = tables_.Advance(f, 1), a2 = tables_.Advance(f, 2), a3 = tables_.Advance(f, 3);
    auto add = [&](int group, double p) { t.At(s, f, State(group, outs)) += p; };
    add(row.walk, pW);
    if (row.singleA1 < 0) {
      add(row.singleRest, p1);
    } else if (row.singleA2 < 0) {
      add(row.singleA1, p1 * a1);
      add(row.singleRest, p1 * (1 - a1));
    } else {
      add(row.singleA1, p1 * a1);
      add(row.singleA2, p1 * a2);
      add(row.singleRest, p1 * (1 - a1 - a2));
    }
    if (row.doubleA3 < 0) {
      add(row.doubleRest, p2);
    } else {
      add(row.doubleA3, p2 * a3);
      add(row.doubleRest, p2 * (1 - a3));
    }
    add(3, p3);
    // Group 0 means empty bases here, not column 0 of the matrix, which stays 0 until
    // AddBaseRunning().
    add(0, pH);
    t.At(s, f, StrikeoutTarget(f)) += pK;
    for (int to = 1; to <= kN; ++to) t.At(s, f, to) += pO * tables_.OutInPlay(f, to);

    double sum = 0.0;
    for (int to = 1; to <= kN; ++to) {
      double& v = t.At(s, f, to);
      // Shares such as 1 - a1 - a2 can fall below 0, and a chance must not.
      if (v < 0) v = 0;
      sum += v;
    }
    // Whatever is missing from 1 goes to the strikeout target. For a batter without appearances
    // that is the whole 1.0, which makes each of his turns an out.
    if (sum != 1.0) t.At(s, f, StrikeoutTarget(f)) += 1.0 - sum;
  }
  // An inning that has ended stays ended, whichever of the four end states it reached.
  for (int f = 25; f <= kN; ++f) t.At(s, f, 25) = 1.0;
}

// Index n is the number of outs with the runner on first. An attempt q splits into caught, second
// and third, which add up to q: with 20 steals and 5 caught, 0.2 q is caught and 0.8 q is shared
// between the two bases.
TMarkovCalc::StealChances TMarkovCalc::Chances(int slot) const {
  StealChances c;
  const Runner& r = runners_[static_cast<std::size_t>(slot)];
  if (r.stolenBases < kMinimumSteals) return c;
  const int onFirst = r.singles + r.walks;
  double att = onFirst != 0 ? (double(r.stolenBases + r.caughtStealing) / onFirst) / kC1 : 0.0;
  att = std::min(att, 5.0);
  const double ok = double(r.stolenBases) / (r.stolenBases + r.caughtStealing);
  for (int n = 0; n < 3; ++n) {
    const double q = att * kAttempt[n];
    c.attempt[n] = q;
    c.caught[n] = q * (1 - ok);
    c.toSecond[n] = q * ok * kStopsAtSecond[n];
    c.toThird[n] = q * ok * (1 - kStopsAtSecond[n]);
  }
  return c;
}

void TMarkovCalc::StealModel(int s, std::array<double, 29 * 29>& w) const {
  // The batter k places earlier, wrapping round the order: for slot 2 these are 1, 9 and 8.
  auto before = [s](int k) { return (s - k + 8) % 9 + 1; };
  const int r1 = before(1), r2 = before(2), r3 = before(3);
  const StealChances c1 = Chances(r1), c2 = Chances(r2), c3 = Chances(r3);
  const TMarkovMatrices& t = *transitions_;
  auto W = [&w](int f, int to) -> double& { return w[static_cast<std::size_t>(f * 29 + to)]; };
  // Weighted average of one outcome over the runners who may be on first.
  auto average = [](const double* weights, const double* values, int n) {
    double sw = 0, sv = 0;
    for (int i = 0; i < n; ++i) {
      sw += weights[i];
      sv += weights[i] * values[i];
    }
    return sw != 0 ? sv / sw : 0.0;
  };

  // With nobody out the runner on first is taken to be the previous batter. Caught leads to state
  // 2, empty bases and one out; a steal leads to 7 or 10, a runner on second or third.
  W(4, 2) += c1.caught[0];
  W(4, 7) += c1.toSecond[0];
  W(4, 10) += c1.toThird[0];

  // With one out, either the previous batter reached first after an out, or the one before him did
  // and stayed there while the previous batter made the out. The last factor leaves out the cases
  // where he had already tried to steal.
  const double one[2] = {t.At(r1, 2, 5), t.At(r2, 1, 4) * t.At(r1, 4, 5) * (1 - c2.attempt[0])};
  double v[3];
  v[0] = c1.caught[1], v[1] = c2.caught[1];
  W(5, 3) += average(one, v, 2);
  v[0] = c1.toSecond[1], v[1] = c2.toSecond[1];
  W(5, 8) += average(one, v, 2);
  v[0] = c1.toThird[1], v[1] = c2.toThird[1];
  W(5, 11) += average(one, v, 2);

  // The same with two outs and three candidates; the earliest must have stayed on first through
  // both outs without an attempt.
  const double two[3] = {t.At(r1, 3, 6), t.At(r2, 2, 5) * t.At(r1, 5, 6) * (1 - c2.attempt[1]),
                         t.At(r3, 1, 4) * t.At(r2, 4, 5) * (1 - c3.attempt[0]) * t.At(r1, 5, 6) *
                             (1 - c3.attempt[1])};
  v[0] = c1.caught[2], v[1] = c2.caught[2], v[2] = c3.caught[2];
  // Caught with two outs ends the inning, hence state 25 instead of one more out.
  W(6, 25) += average(two, v, 3);
  v[0] = c1.toSecond[2], v[1] = c2.toSecond[2], v[2] = c3.toSecond[2];
  W(6, 9) += average(two, v, 3);
  v[0] = c1.toThird[2], v[1] = c2.toThird[2], v[2] = c3.toThird[2];
  W(6, 12) += average(two, v, 3);
}

bool TMarkovCalc::AddBaseRunning() {
  TMarkovMatrices& t = *transitions_;
  for (int s = 1; s <= 9; ++s) {
    std::array<double, 29 * 29> w{};
    for (int f = 1; f <= kN; ++f)
      for (int to = 1; to <= kN; ++to) w[static_cast<std::size_t>(f * 29 + to)] = tables_.Events(f, to);
    StealModel(s, w);

    FixedMatrix events{}, batter{};
    for (int f = 1; f <= kN; ++f) {
      // What the running events leave over is the chance that the batter's turn simply happens, so
      // his row is scaled by it.
      double none = 1.0;
      for (int to = 1; to <= kN; ++to) none -= w[static_cast<std::size_t>(f * 29 + to)];
      for (int to = 1; to <= kN; ++to) {
        double& v = t.At(s, f, to);
        v *= none;
        const int i = (f - 1) * kN + to - 1;
        events[i] = static_cast<std::int32_t>(std::lround(w[static_cast<std::size_t>(f * 29 + to)] * kScale));
        batter[i] = static_cast<std::int32_t>(std::lround(v * kScale));
      }
    }
    // (I + W + ... + W^6) x T, six fixed-point steps.
    FixedMatrix chain = events, next{};
    // Each step replaces the chain by (I + chain) x W: from W it becomes W + W^2, and after five
    // steps the sum up to W^6. The final product with the batter's matrix adds the I.
    for (int step = 0; step < 5; ++step) {
      AddIdentityAndMultiply(chain, events, next);
      std::swap(chain, next);
      // One tick per slot; a full run has 9 here and 90 in PlayGame().
      if (step == 0 && !Tick()) return false;
    }
    AddIdentityAndMultiply(chain, batter, next);

    for (int f = 1; f <= kN; ++f) {
      double runs = 0.0;
      for (int to = 1; to <= kN; ++to) {
        double v = double(next[(f - 1) * kN + to - 1]) / kScale;
        t.At(s, f, to) = v;
        // Runs count only from states of a live inning; their weighted sum becomes column 0.
        if (f <= 24) runs += v * tables_.Runs(f, to);
      }
      t.At(s, f, 0) = runs;
    }
  }
  return true;
}

bool TMarkovCalc::PlayGame() {
  const TMarkovMatrices& t = *transitions_;
  std::array<double, 10> innings{};                  // E[p]
  std::array<std::array<double, 10>, 10> leadoff{};  // L[p][n]
  for (int p = 1; p <= 9; ++p) {
    // The inning from state 1: d the chances of the states after each batter.
    std::array<double, kN + 1> d{};
    const double* first = t.Row(p, 1);
    for (int to = 1; to <= kN; ++to) d[to] = first[to];
    double runs = first[0];
    double ended = 0.0;
    for (int k = 2; k <= 12; ++k) {
      // The k-th batter of the inning, with 9 in place of a remainder of 0: from leadoff 8 the
      // second batter is 9 and the third is 1.
      const int b = (p + k - 1) % 9 == 0 ? 9 : (p + k - 1) % 9;
      if (k > 2 && !Tick()) return false;
      // Uses the distribution before this batter, so it has to come ahead of the step that
      // replaces `d`.
      for (int f = 1; f <= 24; ++f) runs += d[f] * t.Row(b, f)[0];
      // An inning is followed for twelve batters at most. At the twelfth all remaining chance
      // counts as ended, so the leadoff chances for the next inning add up to 1.
      double now = 1.0;
      if (k < 12) {
        std::array<double, kN + 1> next{};
        for (int f = 1; f <= kN; ++f) {
          if (d[f] == 0.0) continue;
          const double* row = t.Row(b, f);
          for (int to = 1; to <= kN; ++to) next[to] += d[f] * row[to];
        }
        d = next;
        now = d[25] + d[26] + d[27] + d[28];
      }
      // `now - ended` is the chance that the inning ends with batter b, which makes the slot after
      // him lead off the next one. It is added because twelve batters pass some slots twice.
      leadoff[p][b % 9 + 1] += now - ended;
      ended = now;
    }
    innings[p] = runs;
  }
  // Innings 1..9 from the first batter leading off the first.
  std::array<double, 10> lead{};
  lead[1] = 1.0;
  double total = 0.0;
  for (int inning = 1; inning <= 9; ++inning) {
    std::array<double, 10> next{};
    for (int e = 1; e <= 9; ++e) {
      // `lead` holds the chance of each slot leading off this inning; it weights that slot's
      // expected runs and then, through `leadoff`, yields the chances for the next inning.
      total += lead[e] * innings[e];
      for (int n = 1; n <= 9; ++n) next[n] += lead[e] * leadoff[e][n];
    }
    lead = next;
  }
  // Reached only when no tick was cancelled, so a cancelled game does not touch `result_`.
  result_ = total * 1.004;
  return true;
}

}  // namespace kt
