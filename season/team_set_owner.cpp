/*
 * Finds a team by linear search, so the ids may come in any order, and clones no lineup.
 */
#include "season/team_set_owner.h"

#include <algorithm>

#include "platform/stream.h"

namespace kt {

bool TTeamSetOwner::HasTeam(std::int16_t teamId) const {
  return std::find(teams_.begin(), teams_.end(), teamId) != teams_.end();
}

std::unique_ptr<TObject> TTeamSetOwner::CloneLineup(std::int16_t, std::string_view) const {
  return nullptr;
}

}  // namespace kt
