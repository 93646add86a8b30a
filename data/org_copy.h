#pragma once
// Copying an organization into a new season: a new organization on the same
// data disk with the same leagues, divisions and teams (same ids), the same
// rosters and lineups and, on request, the schedule's settings and unplayed
// games, the rules, the team lineups and managers, and the players'
// readiness and injury statuses moved to the start of the new season.
// Won-lost records, statistics and game results are never copied.
//
// The copy writes no other organization of the disk. When player statuses
// are copied the new organization needs its directory for the status file:
// it is then written, whole, with its schedule and statuses.

#include <cstdint>

namespace kt {

class TGame;
class TGameResult;
class TOrganization;
class TPlayerStatusFile;
struct TPlayerStatusRec;
class TSchedule;

// Player status options.
inline constexpr std::uint8_t kCopyNoStatus = 0;
inline constexpr std::uint8_t kCopyInitialStatus = 1;
inline constexpr std::uint8_t kCopyCurrentStatus = 2;

// The five option bytes of the "Copy Organization" dialog.
struct TOrgCopyOptions {
  bool copySchedule = false;
  bool copyRules = false;
  bool copyLineupsAndManagers = false;  // implies copyRules
  std::uint8_t playerStatus = kCopyNoStatus;
  std::uint8_t newSeasonSegment = 0;  // season-segment code of the schedule
};

// The new organization, in the source's data-disk list and marked modified
// (its name and initials are the source's until the caller renames it);
// nullptr, with nothing left in the list, when it cannot be made.
TOrganization* CopyFrom(TOrganization& source, TOrgCopyOptions options);

// The new organization's schedule, attached to it: the source's settings
// with the new segment (no injury rules without player statuses), every
// team schedule, and the games that lack a result.
TSchedule* CopySchedule(TOrganization& newOrg, bool copyRules, bool copyLineupsAndManagers,
                        std::uint8_t playerStatus, TSchedule& source,
                        std::uint8_t newSeasonSegment);

// Writes every player's status (initial or current, as `playerStatus`
// says) from `sourceFile` into the status file of `schedule`, moved by the
// source's current day; answers that file (its open state tells whether it
// could be made).
TPlayerStatusFile* CopyPlayerStatuses(TSchedule& schedule, std::uint8_t playerStatus,
                                      TPlayerStatusFile& sourceFile);

// Makes `rec` an initial record of the new season: status 1 forgets the last
// game; status 2 moves the last game day and the day available again by
// days + 1, so that the source's current day becomes day -1.
void ShiftStatusDays(std::uint8_t playerStatus, int days, TPlayerStatusRec& rec);

// The first word of the result's 12-byte record, -1 without one.
int GameResultKey(const TGameResult* result);
// True when game 1 (or, for a doubleheader, game 2) has no result keyed 0
// or above.
bool LacksResult(const TGame& game);

}  // namespace kt
