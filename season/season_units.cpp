/*
 * Runs the start-up functions of the model units in one fixed sequence, at most once however often
 * it is called.
 */
#include "season/season_units.h"

#include "data/lineup_list.h"
#include "data/open_files.h"
#include "season/apply_game.h"
#include "season/boxscore.h"
#include "season/condition_summary.h"
#include "season/game.h"
#include "season/game_player_status.h"
#include "season/manager_file.h"
#include "season/player_status_schedule.h"
#include "season/rules.h"
#include "season/schedule.h"
#include "season/stat_files.h"

namespace kt {

void ModelUnitsInit() {
  static bool done = false;
  if (done) return;
  // Set before the calls, so that a nested call from one of them returns at once instead of
  // starting over.
  done = true;
  FileErrorsUnitInit();
  DataModelUnitInit();
  RulesUnitInit();
  GameUnitInit();
  ManagerUnitInit();
  ScheduleUnitInit();
  PlayerGameStatusUnitInit();
  BoxscoreUnitInit();
  BoxscoreLinesUnitInit();
  PlayerConditionUnitInit();
  PlayerStatusUnitInit();
  StatFilesUnitInit();
  ApplyGameUnitInit();
}

}  // namespace kt
