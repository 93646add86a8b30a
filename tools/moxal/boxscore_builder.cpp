/*
 * Condenses a played game's player lines into the two things reported about it, the boxscore and
 * the result record. Both builders take their side totals from SideTotals, so the runs in the two
 * agree by construction. The game is only read, never changed, so a result can be built from it
 * while play is still going on.
 */
#include "tools/moxal/boxscore_builder.h"

#include <algorithm>

namespace kt::moxal {

namespace {

int Hits(const TPlayerLineRec& r) {
  return r.At(TPlayerLineRec::kSingles) + r.At(TPlayerLineRec::kDoubles) +
         r.At(TPlayerLineRec::kTriples) + r.At(TPlayerLineRec::kHomeRuns);
}

int HitsAllowed(const TPlayerLineRec& r) { return r.At(71) + r.At(72) + r.At(73) + r.At(74); }

// Saturates instead of wrapping: 300 becomes 255, where a plain cast would give 44.
std::uint8_t Byte(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

}  // namespace

TResultSide SideTotals(const TBuiltGame& game, int side) {
  const TBuiltSide& s = game.sides[side - 1];
  int runs = 0, hits = 0, errors = 0;
  for (const TBuiltPlayer& p : s.players) {
    runs += p.line.At(TPlayerLineRec::kRuns);
    hits += Hits(p.line);
    errors += p.line.At(TPlayerLineRec::kErrors);
  }
  TResultSide r;
  r.runs = static_cast<std::uint16_t>(runs);
  r.hits = Byte(hits);
  r.errors = Byte(errors);
  r.starter = s.starter;
  for (const TBuiltPlayer& p : s.players) {
    // Starter 0 means that none is named. Testing for it keeps a player numbered 0 from matching,
    // and the starter fields then keep the defaults of TResultSide.
    if (p.ref.number != s.starter || s.starter == 0) continue;
    r.starterOuts = p.line.At(TPlayerLineRec::kOutsPitched);
    r.starterHits = Byte(HitsAllowed(p.line));
    r.starterRuns = p.line.At(TPlayerLineRec::kRunsAllowed);
    r.starterEarnedRuns = p.line.At(TPlayerLineRec::kEarnedRuns);
    r.starterWalks = p.line.At(TPlayerLineRec::kPitchingWalks);
    r.starterStrikeouts = p.line.At(TPlayerLineRec::kPitchingStrikeouts);
  }
  return r;
}

std::unique_ptr<TBoxscore> BuildBoxscore(const TBuiltGame& game) {
  auto box = std::make_unique<TBoxscore>();
  auto rules = std::make_unique<TRules>();
  rules->Block() = game.rules;
  box->SetRules(std::move(rules));
  box->SetLastHalf(game.lastHalf);
  for (const TBuiltInning& in : game.innings) {
    auto line = std::make_unique<TInningLine>();
    for (int side = 1; side <= 2; ++side) {
      line->SetRuns(side, in.runs[side - 1]);
      line->SetLeftOnBase(side, in.leftOnBase[side - 1]);
    }
    box->AddInning(std::move(line));
  }
  for (int side = 1; side <= 2; ++side) {
    const TBuiltSide& s = game.sides[side - 1];
    auto boxSide = std::make_unique<TBoxscoreSide>(s.team);
    int leftOnBase = 0;
    for (const TBuiltInning& in : game.innings) leftOnBase += in.leftOnBase[side - 1];
    for (const TBuiltPlayer& p : s.players) {
      // The status and the line are copied, so the boxscore does not depend on the built game
      // staying alive.
      boxSide->AddPlayer(p.ref, nullptr, std::make_unique<TPlayerGameStatus>(p.status),
                         std::make_unique<TPlayerLine>(p.sequence, p.line));
    }
    const TResultSide totals = SideTotals(game, side);
    int errors = 0;
    for (const TBuiltPlayer& p : s.players) errors += p.line.At(TPlayerLineRec::kErrors);
    // Hits and errors are summed again because SideTotals has already cut them to one byte: 260
    // hits would arrive here as 255, while the team line takes 16 bits.
    int hits = 0;
    for (const TBuiltPlayer& p : s.players) hits += Hits(p.line);
    TBoxscoreTeamLine& team = boxSide->TeamLine();
    team.SetTotals(totals.runs, static_cast<std::uint16_t>(hits), static_cast<std::uint16_t>(errors));
    team.bytes[6] = s.doublePlays;
    team.bytes[7] = s.triplePlays;
    team.bytes[8] = s.outfieldAssists;
    team.bytes[9] = Byte(leftOnBase);
    // Comes after the last AddPlayer, so that the index covers the full list, and before the side
    // is moved into the box.
    boxSide->BuildIndex();
    box->SetSide(side, std::move(boxSide));
  }
  return box;
}

TGameResultRec BuildResult(const TBuiltGame& game, const TResultFacts& facts) {
  TGameResultRec rec;
  rec.SetStatus(facts.status);
  rec.SetKind(facts.kind);
  rec.SetGameOfDay(facts.gameOfDay);
  // The count is capped before the cast, so a game of 256 innings reports 255 and not 0.
  rec.SetInnings(static_cast<std::uint8_t>(std::min<std::size_t>(game.innings.size(), 255)));
  rec.SetState(0);
  rec.SetSide(1, SideTotals(game, 1));
  rec.SetSide(2, SideTotals(game, 2));
  rec.SetPitchers(facts.winner, facts.loser, facts.save);
  rec.SetStart(facts.startDate, facts.startTime);
  rec.SetEnd(facts.endDate, facts.endTime);
  return rec;
}

}  // namespace kt::moxal
