#pragma once
// The game as the league program serves it, built in process from an
// installed sample season's schedule: both teams with their rosters, the home
// league's rules and each team's installed lineup against right-handed
// starters. For the season-run test and benchmark.

#include <array>
#include <cstdint>
#include <string>

#include "data/data_disk.h"
#include "data/league.h"
#include "data/lineup.h"
#include "data/lineup_list.h"
#include "data/organization.h"
#include "data/team.h"
#include "season/rules.h"
#include "season/schedule_game_list.h"
#include "tools/moxal/sim_random.h"
#include "tools/moxal/sim_team.h"
#include "tools/moxal/team_source.h"
#include "tools/sample_season/sample_season.h"

namespace kt::moxal::test {

// False with `error` when a team cannot be loaded. The game's seed comes
// from `runSeed` and the game's teams, day and number.
inline bool ServedGameSetup(TOrganization& org, const TGameListItem& item, std::uint64_t runSeed,
                            TGameSetup& setup, std::string& error) {
  TDataDiskTeamSource source;
  const std::string disk = org.DataDisk()->DirName();
  if (!source.LoadTeam({disk, org.Number(), item.visitorId}, setup.visitor, error) ||
      !source.LoadTeam({disk, org.Number(), item.homeId}, setup.home, error))
    return false;
  TTeam* home = org.TeamById(item.homeId);
  TRules* rules = home->League() != nullptr ? home->League()->Rules() : nullptr;
  setup.rules = rules != nullptr ? rules->Block() : TRules::InitDefault()->Block();
  const bool dh = setup.rules.DesignatedHitter() != 0;
  for (TSimTeam* side : {&setup.visitor, &setup.home}) {
    const TLineup* lineup =
        org.TeamById(side->ref.teamId)->Lineups()->LineupOf(dh ? kLineupVsRightDh : kLineupVsRight);
    if (lineup == nullptr) continue;
    std::array<TLineupSlot, kLineupSlots> served{};
    for (int s = 1; s <= kLineupSlots; ++s) served[static_cast<std::size_t>(s - 1)] = lineup->Slot(s);
    side->lineup = served;
  }
  setup.kind = item.kind;
  setup.gameOfDay = static_cast<std::uint8_t>(item.gameOfDay);
  setup.date = item.date;
  setup.startTime = TTime{19, 5, 0, 0};
  setup.seed = GameSeed(runSeed, item.homeId, item.visitorId, item.day, item.gameOfDay);
  return true;
}

}  // namespace kt::moxal::test
