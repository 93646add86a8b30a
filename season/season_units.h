#pragma once
// Start-up of the model units, in the order they depend on one another: the
// stream registration numbers of every stored type, the organization's hooks
// for its season files, the schedule's hooks for the status file and for
// applying a game, and the seeding of the condition model's generator.
// Every program and tool calls this once before it reads any file.

namespace kt {

void ModelUnitsInit();

}  // namespace kt
