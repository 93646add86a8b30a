#pragma once
// Start-up of every unit the league program uses, model first.

namespace kt {

void LeagueUnitsInit();

}  // namespace kt
