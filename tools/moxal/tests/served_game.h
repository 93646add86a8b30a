#pragma once
// The game as the league program serves it, built in process from an
// installed sample season's schedule with the league program's own game
// preparation. For the season-run tests and benchmark.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "data/data_disk.h"
#include "data/league.h"
#include "data/lineup.h"
#include "data/lineup_list.h"
#include "data/organization.h"
#include "data/team.h"
#include "season/game_preparation.h"
#include "season/rules.h"
#include "season/schedule_game_list.h"
#include "tools/moxal/sim_random.h"
#include "tools/moxal/sim_team.h"
#include "tools/moxal/team_source.h"
#include "tools/sample_season/sample_season.h"

namespace kt::moxal::test {

// The served statuses (parallel to the roster) and lineup of one side.
inline void AttachServed(TSimTeam& side, const TLineup* lineup, const TPlayerGameStatusList* statuses) {
  if (statuses != nullptr && statuses->Count() == static_cast<int>(side.players.size()))
    for (int i = 0; i < statuses->Count(); ++i)
      if (const TPlayerGameStatus* st = statuses->At(i)) side.players[static_cast<std::size_t>(i)].status = *st;
  if (lineup == nullptr) return;
  std::array<TLineupSlot, kLineupSlots> served{};
  for (int s = 1; s <= kLineupSlots; ++s) served[static_cast<std::size_t>(s - 1)] = lineup->Slot(s);
  side.lineup = served;
}

// False with `error` when a team cannot be loaded. The game as the league
// program prepares it (rules, each side's rotation starter in its lineup,
// the players' statuses while the injury and fatigue rules are on). The
// game's seed comes from `runSeed` and the game's teams, day and number.
inline bool ServedGameSetup(TOrganization& org, const TGameListItem& item, std::uint64_t runSeed,
                            TGameSetup& setup, std::string& error) {
  TDataDiskTeamSource source;
  const std::string disk = org.DataDisk()->DirName();
  if (!source.LoadTeam({disk, org.Number(), item.visitorId}, setup.visitor, error) ||
      !source.LoadTeam({disk, org.Number(), item.homeId}, setup.home, error))
    return false;
  const std::unique_ptr<TRules> defaults = TRules::InitDefault();
  const TGamePackage served =
      PrepareGame(*org.Schedule(), item.homeId, item.day, item.gameOfDay, defaults.get(), true);
  setup.rules = served.rules != nullptr ? served.rules->Block() : defaults->Block();
  AttachServed(setup.home, served.homeLineup.get(), served.homeStatuses.get());
  AttachServed(setup.visitor, served.visitingLineup.get(), served.visitingStatuses.get());
  setup.kind = item.kind;
  setup.gameOfDay = static_cast<std::uint8_t>(item.gameOfDay);
  setup.date = item.date;
  setup.startTime = TTime{19, 5, 0, 0};
  setup.seed = GameSeed(runSeed, item.homeId, item.visitorId, item.day, item.gameOfDay);
  return true;
}

}  // namespace kt::moxal::test
