/*
 * Runs the start-up of each unit the game program uses, in one fixed order, before main opens the
 * conversation.
 */
#include "tools/moxal/moxal_unit.h"

#include "data/lineup_list.h"
#include "data/organization.h"
#include "season/boxscore.h"
#include "season/game_player_status.h"
#include "season/rules.h"
#include "season/schedule.h"

namespace kt::moxal {

void MoxalUnitInit() {
  DataModelUnitInit();
  OrganizationUnitInit();
  RulesUnitInit();
  ScheduleUnitInit();
  PlayerGameStatusUnitInit();
  BoxscoreUnitInit();
  BoxscoreLinesUnitInit();
}

}  // namespace kt::moxal
