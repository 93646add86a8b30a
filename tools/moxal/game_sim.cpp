/*
 * Plays a whole game by chance from two teams and fills the built game that the boxscore and
 * result are made from. Start picks the lineups and sorts the pitchers, Play runs half-innings
 * until one side has won, and Decide then hands out the pitching decisions; they must run in that
 * order. The halves share the outs, the bases and the side at bat, while each side keeps its own
 * order, bullpen, bench and pitcher. Substitutions write both to that state and to the player
 * lines, so the two must change together.
 */
#include "tools/moxal/game_sim.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/binary.h"
#include "tools/moxal/game_sim_state.h"
#include "tools/moxal/sim_lineup.h"
#include "tools/moxal/sim_random.h"

namespace kt::moxal {

namespace sim {

bool TSimulation::Start(std::string& error) {
  built_.rules = setup_.rules;
  const bool dh = setup_.rules.DesignatedHitter() != 0;
  const TSimTeam* teams[2] = {&setup_.visitor, &setup_.home};
  for (int s = 0; s < 2; ++s) {
    TSide& side = sides_[s];
    side.team = teams[s];
    side.built = &built_.sides[s];
    side.built->team = teams[s]->ref;
    TSimLineup lineup;
    if (!ChooseLineup(*teams[s], dh, lineup, error)) return false;
    for (const TSimPlayer& p : teams[s]->players) {
      // The built players, states and batting rates are filled in the order of the team's players,
      // so one index addresses the same man in each list. The pitcher, order, bench and bullpen
      // hold such indexes, not player numbers.
      TBuiltPlayer b;
      b.ref = {true, teams[s]->ref.diskName, p.number};
      b.status = p.status ? *p.status : TPlayerGameStatus();
      side.built->players.push_back(b);
      side.state.push_back({});
      side.batting.push_back(BatterRates(p));
    }
    side.order = lineup.order;
    side.pitcherSlot = lineup.pitcherSlot;
    side.pitcher = side.starter = lineup.pitcher;
    // Fit relievers come in first; tired ones and starters only when no one else is left.
    std::vector<int> tired, starters;
    for (int p : lineup.bullpen) {
      const TSimPlayer& player = side.Player(p);
      if (player.rec.reliefGrade <= 0 && player.rec.startGrade > 0) starters.push_back(p);
      else if (FitToRelieve(player, random_)) side.bullpen.push_back(p);
      else tired.push_back(p);
    }
    // Tired relievers go ahead of the starters because PickReliever takes reserves from the front.
    side.reserves = tired;
    side.reserves.insert(side.reserves.end(), starters.begin(), starters.end());
    // Allowance beyond the normal limit for a starter who is doing well, 3 to 8 batters, drawn
    // once per game and used by Cruising.
    side.starterExtra = 3 + random_.Below(6);
    std::vector<bool> inLineup(teams[s]->players.size(), false);
    for (int p : lineup.order) inLineup[static_cast<std::size_t>(p)] = true;
    // With a designated hitter the pitcher is not in the batting order, so he is marked separately
    // to keep him off the bench.
    inLineup[static_cast<std::size_t>(lineup.pitcher)] = true;
    for (std::size_t i = 0; i < teams[s]->players.size(); ++i) {
      const TSimPlayer& p = teams[s]->players[i];
      if (!inLineup[i] && p.rec.position != kPitcher && IsAvailable(p)) side.bench.push_back(static_cast<int>(i));
    }
    side.pitchers.push_back(lineup.pitcher);
    // -1 marks a position that no one has taken yet.
    side.field.fill(-1);
    side.field[kPitcher - 1] = lineup.pitcher;
    // Marks a player as taking part from the start: sequence 0 replaces the -1 of those who did
    // not play, and a fresh line replaces the blank one. Only an available player's state changes,
    // so any other status is kept.
    auto take = [&](int player, int slot, int position) {
      TBuiltPlayer& b = side.built->players[static_cast<std::size_t>(player)];
      b.sequence = 0;
      b.line.bytes = R{}.bytes;
      b.line.SetFlags(lfStarted);
      b.line.SetSlot(static_cast<std::int8_t>(slot));
      b.line.SetPosition(static_cast<std::int8_t>(position));
      if (b.status.state == psAvailable) b.status.state = psInLineup;
    };
    for (int slot = 1; slot <= 9; ++slot) {
      const int player = lineup.order[slot - 1];
      const int position = lineup.positions[slot - 1];
      take(player, slot, position);
      // Positions above 9, such as the designated hitter, have no place in the field.
      if (position <= 9) side.field[position - 1] = player;
    }
    // Slot 10 is the pitcher's when he does not bat. The loop above covers only slots 1 to 9, so
    // he would otherwise have no line.
    if (lineup.pitcherSlot == 10) take(lineup.pitcher, 10, kPitcher);
    side.slotSequence.fill(0);
    side.state[lineup.pitcher].battersFacedLimit = BattersFacedLimit(side.Player(lineup.pitcher), true);
    side.built->starter = side.Player(lineup.pitcher).number;
  }
  return true;
}

void TSimulation::Play(const TRunningScore& running) {
  for (inning_ = 1;; ++inning_) {
    built_.innings.emplace_back();
    batting_ = 0;
    PlayHalf();
    if (running) running(BuildResult(built_, Facts()));
    // A home side that leads after the top of the ninth or later does not bat again, so the game
    // ends in half 1. At 3 to 2 for the home side the bottom half is never played.
    if (inning_ >= 9 && sides_[1].runs > sides_[0].runs) {
      built_.lastHalf = 1;
      break;
    }
    batting_ = 1;
    const bool over = PlayHalf();
    built_.lastHalf = 2;
    // A tie from the ninth on starts another inning. Before the ninth the score does not matter
    // here.
    if (over || (inning_ >= 9 && sides_[1].runs != sides_[0].runs)) break;
    if (running) running(BuildResult(built_, Facts()));
  }
  // Runs only once the score differs, since it picks the winner by comparing runs and has no case
  // for a tie.
  Decide();
}

bool TSimulation::PlayHalf() {
  outs_ = 0;
  bases_ = {};
  // The call with true is the only one that lets a closer come in on a lead alone; the calls
  // inside the loop react to a pitcher who is tired, hit hard or batted for.
  MaybeChangePitcher(true);
  while (outs_ < 3) {
    MaybeChangePitcher(false);
    TrySteal();
    // A runner caught stealing can make the third out, and then the batter must not come to the
    // plate.
    if (outs_ >= 3) break;
    RunnerEvents();
    // Events on the bases can end the half or bring in the winning run before the batter has his
    // turn.
    if (outs_ >= 3 || WalkOff()) break;
    MaybePinchHit();
    PlateAppearance();
    if (WalkOff()) break;
    MaybePinchRun();
  }
  // Whoever is still on base when the loop ends was left there, also after a winning run.
  built_.innings.back().leftOnBase[batting_] = static_cast<std::uint8_t>(RunnersOn());
  return WalkOff();
}

// A starter who keeps the other side off the bases may go past his limit.
bool TSimulation::Cruising(TSide& side, int p) {
  if (p != side.starter) return false;
  const R& line = side.Line(p);
  const int bf = line.At(R::kBattersFaced);
  const int onBase = line.At(kSinglesAllowed) + line.At(kDoublesAllowed) + line.At(kTriplesAllowed) +
                     line.At(R::kHomeRunsAllowed) + line.At(R::kPitchingWalks) + line.At(kHitBatsmen);
  // At most three of ten batters may have reached base, in whole numbers to avoid division: with
  // 24 faced, 7 on base pass (70 against 72) and 8 do not (80). With a limit of 25 and an extra of
  // 5 he can stay until he has faced 30.
  return line.At(R::kRunsAllowed) <= 2 && 10 * onBase <= 3 * bf &&
         bf < side.state[static_cast<std::size_t>(p)].battersFacedLimit + side.starterExtra;
}

void TSimulation::MaybeChangePitcher(bool startOfHalf) {
  TSide& def = Def();
  const int p = def.pitcher;
  const R& line = def.Line(p);
  const int lead = Lead();
  const bool cruising = Cruising(def, p);
  const bool tired = line.At(R::kBattersFaced) >= def.state[p].battersFacedLimit && !cruising;
  // A starter is allowed 5 runs before he is taken out, a reliever 3.
  const bool shelled = line.At(R::kRunsAllowed) >= (p == def.starter ? 6 : 4);
  const bool closeLate = inning_ >= 9 && lead >= 1 && lead <= 3;
  // The closer takes a close ninth from all but a sharp starter.
  const bool closer = startOfHalf && closeLate && !cruising && !def.bullpen.empty() &&
                      def.Player(def.bullpen.back()).rec.reliefGrade > def.Player(p).rec.reliefGrade;
  // A pitcher who was batted for has lost his place in the game, so that alone forces a change,
  // however well he was pitching.
  if (!def.pitcherBattedFor && !tired && !shelled && !closer) return;
  const bool setup = !closeLate && inning_ >= 7 && lead >= 1 && lead <= 3;
  const int reliever = PickReliever(def, closeLate, setup);
  // With no arm left the present pitcher goes on, even when tired.
  if (reliever >= 0) BringIn(def, reliever);
}

// The best arm for a close game late, the next best to hold a lead, the
// longest arm early, anyone else otherwise; once the fit arms are spent, the
// reserves in turn.
int TSimulation::PickReliever(TSide& def, bool best, bool setup) {
  if (def.bullpen.empty()) {
    if (def.reserves.empty()) return -1;
    const int reserve = def.reserves.front();
    def.reserves.erase(def.reserves.begin());
    return reserve;
  }
  std::vector<int>& pool = def.bullpen;
  const int n = static_cast<int>(pool.size());
  // The last place in the bullpen is treated as the best arm, so the order of the list matters and
  // erasing must keep it.
  int at = n - 1;
  if (!best && n > 1) {
    if (setup) {
      at = n - 2;
    } else if (inning_ <= 5) {
      at = 0;
      // Stops before the last place, to save the best arm for later. With four in the pool, places
      // 0 to 2 are compared, and the random choice below has the same range.
      for (int i = 1; i < n - 1; ++i)
        if (BattersFacedLimit(def.Player(pool[i]), false) > BattersFacedLimit(def.Player(pool[at]), false)) at = i;
    } else {
      at = random_.Below(n - 1);
    }
  }
  const int reliever = pool[static_cast<std::size_t>(at)];
  // Taking him out of the pool keeps a pitcher from entering twice.
  pool.erase(pool.begin() + at);
  return reliever;
}

void TSimulation::BringIn(TSide& def, int reliever) {
  const int leaving = def.pitcher;
  const int lead = def.runs - Off().runs;
  const TPlayerState& was = def.state[static_cast<std::size_t>(leaving)];
  R& leavingLine = def.Line(leaving);
  // The hold is settled before def.pitcher changes. The leaving man must have entered in a save
  // situation, kept the lead and made at least one out.
  if (was.saveSituation && !was.blownSave && lead >= 1 && leavingLine.At(R::kOutsPitched) > 0)
    leavingLine.SetFlags(static_cast<std::uint16_t>(leavingLine.Flags() | lfHold));
  def.pitcherBattedFor = false;

  const int slot = def.pitcherSlot;
  TBuiltPlayer& b = def.built->players[static_cast<std::size_t>(reliever)];
  // The starter in the slot has sequence 0, so the first substitute gets 1, the next 2. Pinch
  // hitters count in the same row, as the counter belongs to the slot.
  b.sequence = static_cast<std::int16_t>(++def.slotSequence[static_cast<std::size_t>(slot)]);
  b.line.bytes = R{}.bytes;
  b.line.SetFlags(lfEntered);
  b.line.SetSlot(static_cast<std::int8_t>(slot));
  b.line.SetPosition(kPitcher);
  if (b.status.state == psAvailable) b.status.state = psInLineup;
  Add(b.line, R::kInheritedRunners, RunnersOn());
  TPlayerState& state = def.state[static_cast<std::size_t>(reliever)];
  state.entryLead = lead;
  // A lead above 3 still counts when enough runners are on: entering 5 ahead with the bases full
  // qualifies (5 against 3 + 2), 4 ahead with one on does not (4 against 1 + 2).
  state.saveSituation = lead >= 1 && (lead <= 3 || lead <= RunnersOn() + 2);
  state.battersFacedLimit = BattersFacedLimit(def.Player(reliever), false);
  // If the pitcher bats, the reliever takes his slot, which may by now hold a pinch hitter. Slot
  // 10 has no entry in the order.
  if (slot <= 9) def.order[slot - 1] = reliever;
  def.field[kPitcher - 1] = reliever;
  def.pitcher = reliever;
  def.pitchers.push_back(reliever);
}

// A bench player takes over the batting slot (pinch hitter or runner).
void TSimulation::Substitute(TSide& off, int slot, int player, std::uint16_t flag) {
  // Handles the line and the batting order only. If the man replaced is on base, the caller has to
  // change the base as well, as MaybePinchRun does.
  TBuiltPlayer& b = off.built->players[static_cast<std::size_t>(player)];
  b.sequence = static_cast<std::int16_t>(++off.slotSequence[static_cast<std::size_t>(slot)]);
  b.line.bytes = R{}.bytes;
  b.line.SetFlags(static_cast<std::uint16_t>(lfEntered | flag));
  b.line.SetSlot(static_cast<std::int8_t>(slot));
  b.line.SetPosition(0);
  if (b.status.state == psAvailable) b.status.state = psInLineup;
  off.order[static_cast<std::size_t>(slot - 1)] = player;
  // The player must be on the bench, because erase needs a valid position. Once removed he cannot
  // be chosen again.
  off.bench.erase(std::find(off.bench.begin(), off.bench.end(), player));
}

// Late in the game the pitcher, or a designated hitter when behind, is
// batted for by the best bat on the bench.
void TSimulation::MaybePinchHit() {
  TSide& off = Off();
  if (off.bench.empty() || inning_ < 7 || inning_ > kLastUndecidedInning) return;
  // nextBatter counts from 0, slots count from 1.
  const int slot = off.nextBatter + 1;
  const int batter = off.order[static_cast<std::size_t>(off.nextBatter)];
  const int position = off.Line(batter).Position();
  const int lead = off.runs - Def().runs;
  int hitter = off.bench.front();
  for (int p : off.bench)
    if (Ops(off.Player(p)) > Ops(off.Player(hitter))) hitter = p;
  if (position == kPitcher) {
    // Without a replacement on hand the pitcher has to bat, since batting for him takes him out of
    // the game.
    if (off.bullpen.empty() && off.reserves.empty()) return;
    // He also bats when the side is more than 3 ahead, or when it is not behind and he is still
    // pitching well.
    if (lead > 3 || (lead >= 0 && Cruising(off, batter)) || !random_.Chance(0.8)) return;
    Substitute(off, slot, hitter, lfPinchHitter);
    // Makes MaybeChangePitcher bring in a new arm when this side next takes the field; until then
    // def.pitcher still names the old one.
    off.pitcherBattedFor = true;
  } else if (position == kDesignatedHitter) {
    // Applies from level to 3 behind, and only for a bat at least 0.1 better, so that a small gain
    // does not use up the bench.
    if (lead > 0 || lead < -3 || Ops(off.Player(hitter)) < Ops(off.Player(batter)) + 0.1 || !random_.Chance(0.5))
      return;
    Substitute(off, slot, hitter, lfPinchHitter);
  }
}

// A pinch hitter on base in a close game gives way to a faster runner.
void TSimulation::MaybePinchRun() {
  TSide& off = Off();
  const int lead = off.runs - Def().runs;
  if (off.bench.empty() || outs_ >= 3 || inning_ < 7 || lead < -2 || lead > 1) return;
  // The runner further along is looked at first. Index 2 is left out, so a man on third is never
  // replaced.
  for (int base : {1, 0}) {
    if (!bases_[base]) continue;
    const int runner = bases_[base]->player;
    const R& line = off.Line(runner);
    if (!(line.Flags() & lfPinchHitter)) continue;
    int fastest = off.bench.front();
    for (int p : off.bench)
      if (off.Player(p).rec.speed > off.Player(fastest).rec.speed) fastest = p;
    // Speed must differ by at least 4. Returning here means that the other base is not tried once
    // a pinch hitter has been found.
    if (off.Player(fastest).rec.speed < off.Player(runner).rec.speed + 4 || !random_.Chance(0.6)) return;
    Substitute(off, line.Slot(), fastest, lfPinchRunner);
    // Without this the replaced man would go on running the bases. The rest of the base entry
    // stays as it was.
    bases_[base]->player = fastest;
    return;
  }
}

void TSimulation::Decide() {
  const int w = sides_[1].runs > sides_[0].runs ? 1 : 0;
  winningSide_ = w;
  TSide& winners = sides_[static_cast<std::size_t>(w)];
  TSide& losers = sides_[static_cast<std::size_t>(1 - w)];
  // Both pitchers come from the winning side's entry, which pairs its own pitcher with the
  // opponent who takes the loss.
  winnerPitcher_ = goAhead_[static_cast<std::size_t>(w)].winner;
  loserPitcher_ = goAhead_[static_cast<std::size_t>(w)].loser;
  auto flag = [](R& line, std::uint16_t f) { line.SetFlags(static_cast<std::uint16_t>(line.Flags() | f)); };
  flag(winners.Line(winnerPitcher_), lfWin);
  flag(losers.Line(loserPitcher_), lfLoss);

  const int closer = winners.pitcher;
  const TPlayerState& finisher = winners.state[static_cast<std::size_t>(closer)];
  // Only the man pitching at the end can have the save, and not if he won, started or lost a lead
  // he was to protect.
  if (closer != winnerPitcher_ && closer != winners.starter && !finisher.blownSave) {
    const int lead = finisher.entryLead;
    const int outs = winners.Line(closer).At(R::kOutsPitched);
    // Three ways to a save: a save situation with three outs, one entered more than 3 ahead with a
    // single out, or any lead kept for nine outs. Entering 5 ahead with the bases full needs one
    // out, entering 2 ahead needs three.
    if ((finisher.saveSituation && outs >= 3) || (finisher.saveSituation && lead > 3 && outs >= 1) ||
        (lead >= 1 && outs >= 9)) {
      savePitcher_ = closer;
      flag(winners.Line(closer), lfSave | lfSaveOpportunity);
    }
  }
  for (TSide* side : {&winners, &losers})
    for (int p : side->pitchers)
      if (side->state[static_cast<std::size_t>(p)].blownSave) flag(side->Line(p), lfBlownSave | lfSaveOpportunity);
  for (TSide* side : {&winners, &losers}) {
    const TSide& other = side == &winners ? losers : winners;
    R& starter = side->Line(side->starter);
    // A single entry in pitchers means that the starter was never relieved; otherwise the last man
    // in finished the game.
    if (side->pitchers.size() == 1) {
      flag(starter, lfCompleteGame);
      if (other.runs == 0) flag(starter, lfShutout);
    } else {
      flag(side->Line(side->pitcher), lfGameFinished);
    }
    // 18 outs are six full innings.
    if (starter.At(R::kOutsPitched) >= 18 && starter.At(R::kEarnedRuns) <= 3) flag(starter, lfQualityStart);
    side->built->doublePlays = static_cast<std::uint8_t>(std::min(255, side->doublePlays));
    side->built->triplePlays = static_cast<std::uint8_t>(std::min(255, side->triplePlays));
    side->built->outfieldAssists = static_cast<std::uint8_t>(std::min(255, side->outfieldAssists));
  }

  // Now and then a player who took part is thrown out of the game.
  for (TSide& side : sides_) {
    if (!random_.Chance(0.02)) continue;
    std::vector<TBuiltPlayer*> played;
    for (TBuiltPlayer& p : side.built->players)
      if (p.sequence >= 0) played.push_back(&p);
    // The list cannot be empty, since the players in the starting lineup have sequence 0. The game
    // is already over, so being thrown out changes only the status.
    played[static_cast<std::size_t>(random_.Below(static_cast<int>(played.size())))]->status.state = psEjected;
  }
  // Now and then a player who took part is hurt, when the season keeps injuries.
  if (setup_.rules.InjuryRules() >= 2) {
    for (TSide& side : sides_) {
      for (TBuiltPlayer& p : side.built->players) {
        if (p.sequence < 0 || !random_.Chance(0.002)) continue;
        p.status.state = psInjured;
        // Gives 1 to 15 days, never 0.
        p.status.injuryDays = static_cast<std::uint16_t>(1 + random_.Below(15));
      }
    }
  }
}

TResultFacts TSimulation::Facts() const {
  TResultFacts f;
  // Decide sets the winning pitcher, so this tells a finished game from one in progress, and the
  // running scores sent during play carry no decisions.
  const bool final = winnerPitcher_ >= 0;
  f.status = final ? gsRegulation : gsInProgress;
  f.kind = setup_.kind;
  f.gameOfDay = setup_.gameOfDay;
  f.startDate = f.endDate = setup_.date;
  f.startTime = setup_.startTime;
  // About three hours for nine innings, twenty minutes an extra inning.
  const int minutes = setup_.startTime.hour * 60 + setup_.startTime.minute + 20 * (inning_ - 9) + 180;
  // The end date equals the start date, so the time must not pass midnight: a 19:05 start with 12
  // innings ends at 23:05, while 15 innings would give 24:05 and are cut to 23:59.
  const int end = std::clamp(minutes, setup_.startTime.hour * 60 + setup_.startTime.minute, 23 * 60 + 59);
  f.endTime = TTime{static_cast<std::uint8_t>(end / 60), static_cast<std::uint8_t>(end % 60), 0, 0};
  if (final) {
    const TSide& winners = sides_[static_cast<std::size_t>(winningSide_)];
    const TSide& losers = sides_[static_cast<std::size_t>(1 - winningSide_)];
    f.winner = winners.Player(winnerPitcher_).number;
    f.loser = losers.Player(loserPitcher_).number;
    // Player number 0 reports that no one has a save.
    f.save = savePitcher_ >= 0 ? winners.Player(savePitcher_).number : 0;
  }
  return f;
}

}  // namespace sim

bool PlayGame(const TGameSetup& setup, TPlayedGame& out, std::string& error,
              const TRunningScore& running) {
  // Cleared first because the simulation writes straight into out.built. When Start fails, out may
  // hold a partly filled game and has no boxscore.
  out = TPlayedGame{};
  sim::TSimulation sim(setup, out.built);
  if (!sim.Start(error)) return false;
  sim.Play(running);
  // Facts must be asked after Play, when the decisions exist; earlier it would describe a game in
  // progress.
  out.result = BuildResult(out.built, sim.Facts());
  out.boxscore = BuildBoxscore(out.built);
  return true;
}

}  // namespace kt::moxal
