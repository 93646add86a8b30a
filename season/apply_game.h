#pragma once
// Applying a finished scheduled game to the season: won-lost records, the
// statistics files, the players' readiness and injuries, the game's applied
// flag and the organization's statistics flags.
//
// A game is applied whole or not at all, and once: every change is made in
// memory, then the changed files (the five statistics files, the player
// status file, SCHEDULE.ORG with the applied flag, ORG.DAT and ORG.I00 with
// the won-lost records and flags) are written in one group commit. When
// anything fails before that commit has reached the disk, the changes in
// memory are undone and the game stays unapplied, to be applied later.

#include <cstdint>

namespace kt {

class TSchedule;

enum class TApplyOutcome {
  nothing,         // no such game, no boxscore, or no result to apply
  applied,         // applied and written
  alreadyApplied,  // the result was applied before; nothing changed
  refused,         // the boxscore names other teams than the game's
  failed,          // a step or the commit failed; nothing changed
  incomplete,      // applied and durable, but writing it failed: the files are
                   // completed by the recovery of the next open; the schedule
                   // stays modified
};

// Game g (1 or 2) of the home team's game on `day`, once its boxscore
// file exists. The schedule's owner must be a TOrganization.
TApplyOutcome ApplyGameResult(TSchedule& schedule, std::int16_t homeTeamId, int day, int g);

// Name of the folder below the organization directory in which an apply
// builds ORG.DAT and ORG.I00 as scratch files, when their nodes changed,
// before their changed pages go into its commit; left over only by a crash,
// and cleared the next time they are built there.
inline constexpr const char* kApplyStagingFolder = "GAME.NEW";

// Installs ApplyGameResult as the schedule's applyResult hook, keeping the
// other schedule hooks as they are.
void ApplyGameUnitInit();

}  // namespace kt
