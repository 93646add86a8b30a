#pragma once
// The installation engine behind the Install Data Disk dialog.

namespace kt {

// Makes the dialog install through the data-disk installation engine.
// Called once at start-up by each program.
void UseDataDiskInstaller();

}  // namespace kt
