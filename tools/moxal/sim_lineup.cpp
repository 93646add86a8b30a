/*
 * Picks the nine batters, the starting pitcher and the bullpen of one side. ChooseLineup first
 * tries the served lineup through ServedLineup, which checks it and then replaces worn-out batters
 * and a tired starter. If that lineup is missing or does not hold up, one is built from the
 * available players by fielding, OPS and readiness. Players are indexes into the team's roster
 * throughout, and a `used` set or flag list keeps anyone from filling two places.
 */
#include "tools/moxal/sim_lineup.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <utility>

#include "platform/binary.h"

namespace kt::moxal {

namespace {

constexpr int kPitcher = 1;
constexpr int kDesignatedHitter = 10;

bool IsPitcher(const TSimPlayer& p) { return p.rec.position == kPitcher; }

// Summary bytes: +5 injury kind, +6 days until available, +8 fatigue code,
// +24 starting readiness.
int StartingReadiness(const TSimPlayer& p) {
  if (!p.status || !p.status->hasSummary) return 0;
  // The byte is signed: 0xF6 reads as -10. Players without a summary count as 0, between the ready
  // and the unready.
  return static_cast<std::int8_t>(p.status->summary[24]);
}

bool TooTiredToStart(const TSimPlayer& p) {
  if (!p.status || !p.status->hasSummary) return false;
  const std::uint8_t code = p.status->summary[8];
  // Code 7 is not in this test, although Fresh turns it down for a substitute batter.
  return code == 3 || code == 4;  // Tired, Worn Out
}

// On-base plus slugging. Hits count every hit once, so doubles add 1 more base, triples 2 and home
// runs 3. With 100 at-bats, 30 hits, 5 doubles, 1 triple, 4 home runs and 10 walks it is 40/110 +
// 49/100, about 0.854. Without at-bats a fixed value stands in, lower for pitchers.
double Ops(const TSimPlayer& p) {
  const TNStatRec& b = p.batting;
  const double pa = b.atBats + b.walks + b.hitByPitch;
  if (b.atBats == 0 || pa == 0) return IsPitcher(p) ? 0.3 : 0.6;
  const double tb = b.hits + b.doubles + 2.0 * b.triples + 3.0 * b.homeRuns;
  return (b.hits + b.walks + b.hitByPitch) / pa + tb / b.atBats;
}

int FieldingAt(const TSimPlayer& p, int position) {
  static constexpr int kDefaults[] = {1, 5, 2, 5, 3, 6, 1};
  // Positions 7 to 9 share the seventh rating.
  const int at = std::min(position, 7);
  const int rated = p.rec.FieldingAt(at);
  // The defaults less 10 run from -9 to -4, so any real rating beats them, while unrated players
  // can still be ranked among themselves.
  return rated > 0 ? rated : kDefaults[at - 1] - 10;  // unrated players come last
}

// Fatigue codes 3 Tired, 4 Worn Out, 7 Bushed.
bool WornOut(const TSimPlayer& p) { return p.status && p.status->hasSummary && p.status->summary[8] == 4; }

bool Fresh(const TSimPlayer& p) {
  if (!p.status || !p.status->hasSummary) return true;
  const std::uint8_t code = p.status->summary[8];
  return code != 3 && code != 4 && code != 7;
}

// A worn-out batter of the served lineup sits for a fresh one from the bench
// who can play his position.
void RestWornOutBatters(const TSimTeam& team, std::set<int>& used, TSimLineup& l) {
  for (std::size_t s = 0; s < l.order.size(); ++s) {
    const int position = l.positions[s];
    // The pitcher's place is left to RestTiredStarter, which must change l.pitcher as well.
    if (position == kPitcher || !WornOut(team.players[static_cast<std::size_t>(l.order[s])])) continue;
    int best = -1;
    auto key = [&](int i) {
      const TSimPlayer& p = team.players[static_cast<std::size_t>(i)];
      // For the designated hitter the fielding part is the same for everyone, so OPS alone
      // decides.
      return std::make_pair(position == kDesignatedHitter ? 0 : FieldingAt(p, position), Ops(p));
    };
    for (std::size_t i = 0; i < team.players.size(); ++i) {
      const TSimPlayer& p = team.players[i];
      const int idx = static_cast<int>(i);
      if (used.count(idx) || IsPitcher(p) || !IsAvailable(p) || !Fresh(p)) continue;
      if (position != kDesignatedHitter && FieldingAt(p, position) <= 0) continue;
      if (best < 0 || key(idx) > key(best)) best = idx;
    }
    if (best < 0) continue;
    // The rested man leaves the set but cannot return in a later slot, since he is not Fresh.
    used.erase(l.order[s]);
    used.insert(best);
    l.order[s] = best;
  }
}

// A served starter who is too tired gives way to the readiest rested
// starter who is not in the lineup.
void RestTiredStarter(const TSimTeam& team, const std::set<int>& used, TSimLineup& l) {
  const TSimPlayer& served = team.players[static_cast<std::size_t>(l.pitcher)];
  if (!TooTiredToStart(served)) return;
  int best = -1;
  for (std::size_t i = 0; i < team.players.size(); ++i) {
    const TSimPlayer& p = team.players[i];
    const int idx = static_cast<int>(i);
    // A missing summary passes the other tests as rested and available, so it is ruled out here: a
    // replacement needs a known readiness.
    if (used.count(idx) || !IsPitcher(p) || p.rec.startGrade <= 0 || !IsAvailable(p) || TooTiredToStart(p) ||
        !p.status || !p.status->hasSummary)
      continue;
    if (best < 0 || StartingReadiness(p) > StartingReadiness(team.players[static_cast<std::size_t>(best)]))
      best = idx;
  }
  if (best < 0) return;
  // A slot of 1 to 9 means the pitcher bats, so the batting order has to name the new man too.
  // Slot 10 means he does not bat.
  if (l.pitcherSlot >= 1 && l.pitcherSlot <= 9) l.order[static_cast<std::size_t>(l.pitcherSlot - 1)] = best;
  l.pitcher = best;
}

// Answers false for a lineup it cannot use and leaves `out` untouched, so ChooseLineup can build
// its own.
bool ServedLineup(const TSimTeam& team, bool designatedHitter, TSimLineup& out) {
  if (!team.lineup) return false;
  const auto& slots = *team.lineup;
  auto indexOf = [&](std::uint16_t number) {
    for (std::size_t i = 0; i < team.players.size(); ++i)
      if (team.players[i].number == number) return static_cast<int>(i);
    return -1;
  };
  std::set<int> used;
  std::set<int> positions;
  TSimLineup l;
  int dhSlot = 0;
  for (int s = 0; s < 9; ++s) {
    const int idx = slots[s].player ? indexOf(slots[s].player) : -1;
    const int pos = slots[s].position;
    // The inserts double as the duplicate test: a player or position seen before makes insert fail
    // and rejects the lineup.
    if (idx < 0 || pos < 1 || pos > 10 || !used.insert(idx).second || !positions.insert(pos).second)
      return false;
    l.order[s] = idx;
    l.positions[s] = pos;
    if (pos == kPitcher) {
      l.pitcher = idx;
      l.pitcherSlot = s + 1;
    }
    if (pos == kDesignatedHitter) dhSlot = s + 1;
  }
  // With a designated hitter the pitcher comes from the tenth slot, so a pitcher already among the
  // nine batters makes the lineup invalid.
  if (dhSlot != 0) {
    const int idx = slots[9].player ? indexOf(slots[9].player) : -1;
    if (idx < 0 || l.pitcher >= 0 || !used.insert(idx).second) return false;
    l.pitcher = idx;
    l.pitcherSlot = 10;
    if (!designatedHitter) {
      // Without the rule the pitcher bats in the designated hitter's place.
      used.erase(l.order[dhSlot - 1]);
      l.order[dhSlot - 1] = idx;
      l.positions[dhSlot - 1] = kPitcher;
      l.pitcherSlot = dhSlot;
    }
  }
  if (l.pitcher < 0) return false;
  for (int p = 2; p <= 9; ++p)
    if (!positions.count(p)) return false;
  RestWornOutBatters(team, used, l);
  RestTiredStarter(team, used, l);
  // A replacement starter is not yet in the set and would otherwise also land in the bullpen. The
  // tired starter he replaced is still in it, so he is not used in relief either.
  used.insert(l.pitcher);
  for (std::size_t i = 0; i < team.players.size(); ++i)
    if (!used.count(static_cast<int>(i)) && IsPitcher(team.players[i]) && IsAvailable(team.players[i]))
      l.bullpen.push_back(static_cast<int>(i));
  out = l;
  return true;
}

}  // namespace

bool IsAvailable(const TSimPlayer& p) {
  if (!p.status || !p.status->hasSummary) return true;
  const std::uint8_t kind = p.status->summary[5];
  const std::int16_t days = LoadI16(&p.status->summary[6]);
  // An injured player counts as available again once his remaining days reach zero.
  return kind == 0 || days <= 0;
}

bool ChooseLineup(const TSimTeam& team, bool designatedHitter, TSimLineup& out,
                  std::string& error) {
  if (ServedLineup(team, designatedHitter, out)) {
    // Relievers by relief grade, the best last.
    std::stable_sort(out.bullpen.begin(), out.bullpen.end(), [&](int a, int b) {
      return team.players[a].rec.reliefGrade < team.players[b].rec.reliefGrade;
    });
    return true;
  }
  const int n = static_cast<int>(team.players.size());
  std::vector<int> available;
  for (int i = 0; i < n; ++i)
    if (IsAvailable(team.players[i])) available.push_back(i);
  if (available.size() < 9) {
    error = team.name + " has " + std::to_string(available.size()) +
            " players able to play; a game needs nine";
    return false;
  }
  std::vector<bool> used(n, false);

  // The starter: a rested starting pitcher, the readiest, then the best grade.
  int starter = -1;
  auto starterKey = [&](int i) {
    const TSimPlayer& p = team.players[i];
    const int kind = IsPitcher(p) ? (p.rec.startGrade > 0 ? 2 : 1) : 0;
    // Tuples compare from left to right, so the kind outweighs everything: a tired pitcher with a
    // starting grade still goes ahead of a rested one without. A position player starts only if no
    // pitcher is available.
    return std::make_tuple(kind, !TooTiredToStart(p), StartingReadiness(p), static_cast<int>(p.rec.startGrade));
  };
  for (int i : available)
    if (starter < 0 || starterKey(i) > starterKey(starter)) starter = i;
  used[starter] = true;

  // Fielders, the scarcest positions first; pitchers only when nobody else is left.
  TSimLineup l;
  std::array<int, 10> atPosition{};
  atPosition.fill(-1);
  atPosition[0] = starter;
  // Nine available players are assured above, so after the starter there is somebody left for each
  // of these eight positions.
  for (int pos : {2, 6, 4, 8, 5, 9, 7, 3}) {
    int best = -1;
    auto key = [&](int i) {
      const TSimPlayer& p = team.players[i];
      return std::make_tuple(!IsPitcher(p), FieldingAt(p, pos), Ops(p));
    };
    for (int i : available)
      if (!used[i] && (best < 0 || key(i) > key(best))) best = i;
    used[best] = true;
    atPosition[pos - 1] = best;
  }
  // If the rule applies but no position player is left over, this stays -1 and the pitcher bats.
  int dh = -1;
  if (designatedHitter) {
    for (int i : available)
      if (!used[i] && !IsPitcher(team.players[i]) && (dh < 0 || Ops(team.players[i]) > Ops(team.players[dh])))
        dh = i;
    if (dh >= 0) used[dh] = true;
  }

  // Batting order by OPS, the pitcher last when he bats.
  std::vector<std::pair<int, int>> batters;  // player, position
  for (int pos = 2; pos <= 9; ++pos) batters.emplace_back(atPosition[pos - 1], pos);
  if (dh >= 0) batters.emplace_back(dh, kDesignatedHitter);
  // The sort is stable, so batters with equal OPS keep the order of their positions.
  std::stable_sort(batters.begin(), batters.end(), [&](const auto& a, const auto& b) {
    return Ops(team.players[a.first]) > Ops(team.players[b.first]);
  });
  if (dh < 0) batters.emplace_back(starter, kPitcher);
  for (int s = 0; s < 9; ++s) {
    l.order[s] = batters[s].first;
    l.positions[s] = batters[s].second;
  }
  l.pitcher = starter;
  l.pitcherSlot = dh >= 0 ? 10 : 9;
  // Pitchers who had to fill a fielding position are marked used and do not appear in the bullpen.
  for (int i : available)
    if (!used[i] && IsPitcher(team.players[i])) l.bullpen.push_back(i);
  std::stable_sort(l.bullpen.begin(), l.bullpen.end(), [&](int a, int b) {
    return team.players[a].rec.reliefGrade < team.players[b].rec.reliefGrade;
  });
  out = l;
  return true;
}

}  // namespace kt::moxal
