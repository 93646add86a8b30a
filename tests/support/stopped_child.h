#pragma once
// Crash tests: work run in a forked child that stops at a chosen write point.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "platform/raw_file.h"

namespace kt::test {

// Runs `work` in a forked child whose writes stop at write point `stopAt`
// (the child then ends with TFaultPlan::kStopExitCode). Answers the child's
// exit code: 0 when `work` answered true, 2 when false, 3 when it threw;
// 128 + the signal when a signal ended it, -1 when there is no child.
template <class Work>
int RunStoppedChild(std::int64_t stopAt, Work work) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    int rc = 3;
    try {
      TFaultPlan plan;
      plan.stopAt = stopAt;
      SetFaultPlan(plan);
      rc = work() ? 0 : 2;
    } catch (...) {
    }
    _exit(rc);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace kt::test
