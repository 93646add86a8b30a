#pragma once
// Start-up of the lineup windows: the optimizer preferences dialog and the
// windows that the main window makes for the lineup messages.

namespace kt {

void LineupUnitInit();

}  // namespace kt
