#pragma once
// Start-up of every unit the statistics program uses, model first, and the
// data-disk installer. The program and its tests start through it.

namespace kt {

void StatsUnitsInit();

}  // namespace kt
