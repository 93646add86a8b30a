#pragma once
// Simulation teams from the sample season (tools/sample_season): its
// players, rosters of 26 and installed lineups, without any files.

#include <array>
#include <string>
#include <vector>

#include "season/rules.h"
#include "tools/moxal/sim_team.h"
#include "tools/sample_season/sample_season.h"

namespace kt::moxal::test {

inline const TSampleSeason& SampleSeason() {
  static const TSampleSeason season = MakeSampleSeason(TSampleOptions{});
  return season;
}

// Team `id` (1-based) of the sample season; with `lineupName` its installed
// lineup of that name as the served lineup.
inline TSimTeam SampleTeam(int id, const char* lineupName = nullptr) {
  const TSampleSeason& season = SampleSeason();
  const TSampleTeam& t = season.teams.at(static_cast<std::size_t>(id - 1));
  TSimTeam team;
  team.ref = {season.dirName, 1, static_cast<std::int16_t>(id)};
  team.name = t.source.city + " " + t.source.nickname;
  for (std::uint16_t number : t.source.roster) {
    if (number == 0) continue;
    const TSamplePlayer& p = season.players.at(number - 1u);
    TSimPlayer sp;
    sp.number = number;
    sp.rec = p.rec;
    sp.batting = p.batting;
    if (p.hasPitching) sp.pitching = p.pitching;
    team.players.push_back(sp);
  }
  if (lineupName != nullptr) {
    for (const auto& l : t.source.lineups) {
      if (l.name != lineupName) continue;
      std::array<TLineupSlot, kLineupSlots> served{};
      for (int s = 0; s < kLineupSlots; ++s) {
        const int place = l.slots[s].rosterPlace;
        if (place < 1 || place > 26) continue;
        served[s] = {t.source.roster[place - 1], l.slots[s].position};
      }
      team.lineup = served;
    }
  }
  return team;
}

inline int SampleTeamCount() { return static_cast<int>(SampleSeason().teams.size()); }

inline bool SampleTeamUsesDh(int id) {
  return SampleSeason().teams.at(static_cast<std::size_t>(id - 1)).designatedHitter;
}

// A game of the sample schedule as a setup.
inline TGameSetup SampleGame(const TScheduledGame& g, std::uint64_t seed) {
  TGameSetup setup;
  const bool dh = SampleTeamUsesDh(g.homeId);
  setup.home = SampleTeam(g.homeId, dh ? kLineupVsRightDh : kLineupVsRight);
  setup.visitor = SampleTeam(g.visitorId, dh ? kLineupVsRightDh : kLineupVsRight);
  setup.rules = TRules::InitDefault()->Block();
  setup.rules.SetDesignatedHitter(dh ? 1 : 0);
  setup.kind = g.kind == 3 ? 3 : g.kind;
  setup.gameOfDay = 1;
  setup.date = TDate{1, 4, 1994};
  setup.startTime = TTime{19, 5, 0, 0};
  setup.seed = seed;
  return setup;
}

}  // namespace kt::moxal::test
