#pragma once
// Start-up of the game program's units: the stream types it reads and
// writes and the organization unit that finds the served teams.

namespace kt::moxal {

void MoxalUnitInit();

}  // namespace kt::moxal
