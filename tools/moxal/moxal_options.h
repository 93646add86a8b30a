#pragma once
// The game program's command line. The league program starts it with
// "PlayAuto NoIntro NoLogo" (automatic play) or "PlayManual", each followed
// by "Voice" once for every "Voice" of its own command line; the words are
// taken without regard to case. Further options of the stand-in:
//   --seed N                   plays every game from this seed (else the clock's)
//   --unscheduled DISK ORG VISITOR HOME
//                              plays one game outside the schedule between the
//                              two teams (ids) of that organization and sends
//                              its boxscore to topic "UnscheduledGame"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "season/boxscore.h"

namespace kt::moxal {

enum class TPlayMode { automatic, manual, unscheduled };

struct TMoxalOptions {
  TPlayMode mode = TPlayMode::automatic;
  int voices = 0;
  bool noIntro = false;
  bool noLogo = false;
  std::optional<std::uint64_t> seed;
  TBoxscoreTeamRef unscheduledVisitor;
  TBoxscoreTeamRef unscheduledHome;

  // Bounded waits, in milliseconds.
  std::uint32_t connectTimeout = 5000;
  std::uint32_t transactionTimeout = 10000;
  std::uint32_t waitStep = 1000;     // between asks after an empty list
  std::uint32_t waitLimit = 120000;  // longest wait for a game to play
};

// `args` without the program's name. False with a message for an unknown
// word or a missing play mode.
bool ParseCommandLine(const std::vector<std::string>& args, TMoxalOptions& options,
                      std::string& error);

}  // namespace kt::moxal
