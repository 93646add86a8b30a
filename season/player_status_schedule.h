#pragma once
// The schedule's player status file: made on first use while the season's
// injury and fatigue rules are in use, kept by the schedule.

namespace kt {

class TPlayerStatusFile;
class TSchedule;

// The schedule's status file, created when missing while its injury and
// fatigue rules are not 0; nullptr otherwise.
TPlayerStatusFile* StatusFile(TSchedule& schedule);

// Installs the schedule's status-file hooks (flush, reset, open, delete),
// keeping the other hooks as they are.
void PlayerStatusUnitInit();

}  // namespace kt
