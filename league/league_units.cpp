/*
 * Chains three start-up calls in a fixed order and keeps no state of its own.
 */
#include "league/league_units.h"

#include "framework/colors.h"
#include "framework/data_disk_installer.h"
#include "season/season_units.h"

namespace kt {

void LeagueUnitsInit() {
  ModelUnitsInit();
  ColorsUnitInit();
  UseDataDiskInstaller();
}

}  // namespace kt
