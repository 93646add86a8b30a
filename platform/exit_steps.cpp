#include "platform/exit_steps.h"

#include <cstdlib>
#include <vector>

namespace kt {
namespace {

struct Step {
  ExitStage stage;
  ExitStep step;
  bool done;
};

// Never destroyed: the steps run from exit handlers too.
std::vector<Step>& Steps() {
  static auto* steps = new std::vector<Step>;
  return *steps;
}

bool g_running = false;

}  // namespace

void AddExitStep(ExitStage stage, ExitStep step) {
  static bool atExit = false;
  std::vector<Step>& steps = Steps();
  for (const Step& s : steps)
    if (s.step == step) return;
  steps.push_back({stage, step, false});
  if (!atExit) {
    atExit = true;
    std::atexit(&RunExitSteps);
  }
}

void RunExitSteps() {
  if (g_running) return;
  g_running = true;
  for (ExitStage stage : {ExitStage::release, ExitStage::check}) {
    // A step may add steps: look the list up again each time.
    for (std::size_t i = 0; i < Steps().size(); ++i) {
      Step& s = Steps()[i];
      if (s.stage != stage || s.done) continue;
      s.done = true;
      ExitStep step = s.step;
      step();
    }
  }
  g_running = false;
}

}  // namespace kt
