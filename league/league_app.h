#pragma once
// CORVA's application object: it refuses to start beside a program of its
// exclusion list (section PENNWICK, key ExcludeList), makes the main window
// and offers keys to the calendar's current accelerator table first.
//
// Command line: "Voice" (any case) is passed on to the game program;
// "--play-days N" plays N days without a user and closes; "--play-manual"
// plays one manual game so and closes (see TAutoPlay). Their boxes then go
// to the error output.

#include <optional>

#include "framework/guarded_application.h"

namespace kt {

class TLeagueApp : public TGuardedApplication {
 public:
  TLeagueApp(int& argc, char** argv);
  // On the toolkit's application object that already exists (tests).
  TLeagueApp();

  void InitMainWindow() override;
  bool ProcessAppMsg(TMessage& msg) override;
  std::optional<TExcludeList> GetExcludeList() override;

  int playDays = 0;
  bool playManual = false;
};

// "--play-days N" of the program's arguments; 0 when absent or not a number.
int PlayDaysArgument(int argc, char** argv);
// "--play-manual" among the program's arguments.
bool PlayManualArgument(int argc, char** argv);

}  // namespace kt
