/*
 * Brings the model units up before switching on the data-disk installer.
 */
#include "stats/stats_units.h"

#include "framework/data_disk_installer.h"
#include "season/season_units.h"

namespace kt {

void StatsUnitsInit() {
  ModelUnitsInit();
  UseDataDiskInstaller();
}

}  // namespace kt
