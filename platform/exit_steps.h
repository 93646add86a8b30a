#pragma once
// The steps a program takes on its way out, in a fixed order whatever order
// the units that add them start in: first what frees resources (data disks
// close their files), then the checks (files still registered as open).
//
// The steps run once, from RunExitSteps: the programs call it while their
// toolkit still exists (the application object's end), and the fatal handler
// before the process ends. Whatever has not run by then runs at exit.

namespace kt {

enum class ExitStage {
  release = 0,  // frees what the program holds
  check = 1,    // reports what is left
};

using ExitStep = void (*)();

// Adds `step` once (a second add of the same step changes nothing).
void AddExitStep(ExitStage stage, ExitStep step);

// Runs every step not yet run, release steps first, each in the order added;
// a call from inside a step does nothing.
void RunExitSteps();

}  // namespace kt
