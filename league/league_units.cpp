#include "league/league_units.h"

#include "framework/colors.h"
#include "season/season_units.h"

namespace kt {

void LeagueUnitsInit() {
  ModelUnitsInit();
  ColorsUnitInit();
}

}  // namespace kt
