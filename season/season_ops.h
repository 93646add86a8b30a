#pragma once
// The organization's season operations of the league program: resetting
// won-lost records, filtering players by position, and the two destructive
// season commands (their callers ask the user first):
//   Initialize Schedule: no schedule, no statistics, no boxscores, no player
//     status; a fresh empty schedule with default settings.
//   Reset Statistics: the schedule stays, every game becomes unplayed.
// Both end with the organization's data disk saved, so the old files are
// gone when they return.

#include <cstdint>

#include "platform/collection.h"

namespace kt {

class TOrganization;
class TPlayer;

// Every team gets 0 wins and 0 losses; nothing when the nodes cannot be read.
void ResetWonLost(TOrganization& org);

// Inserts into `destination` (which does not own them) every player of
// `source` whose position code is below 16 and has its bit set in `mask`,
// in the source's order. Returns the destination.
TCollection<TPlayer>* FilterPlayersByPosition(const TCollection<TPlayer>* source,
                                              std::uint16_t mask,
                                              TCollection<TPlayer>* destination);

void InitializeSchedule(TOrganization& org);
void ResetStatistics(TOrganization& org);

}  // namespace kt
