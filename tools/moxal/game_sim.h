#pragma once
// The stand-in game program's game: a plate-appearance simulation driven by
// the players' ratings and real-season statistics. Each plate appearance is
// drawn from the batter's rates met with the pitcher's (walks, hit batsmen,
// strikeouts, singles, doubles, triples and home runs; the rest are balls in
// play, fielded by the fielders' ratings, with double plays, sacrifice flies
// and errors); runners steal by their ratings against the catcher's arm;
// pitchers tire by their durability and readiness and give way to the
// bullpen. Runs are charged to the pitcher who let the runner on. The game
// goes to extra innings until it is decided.
//
// The same setup and seed give the same game, byte for byte.

#include <functional>
#include <memory>
#include <string>

#include "season/boxscore.h"
#include "season/game.h"
#include "tools/moxal/boxscore_builder.h"
#include "tools/moxal/sim_team.h"

namespace kt::moxal {

struct TPlayedGame {
  TGameResultRec result;
  TBuiltGame built;
  std::unique_ptr<TBoxscore> boxscore;
};

// Called after every half inning with the running result (status 3).
using TRunningScore = std::function<void(const TGameResultRec&)>;

// False with a message when a side cannot field a team.
bool PlayGame(const TGameSetup& setup, TPlayedGame& out, std::string& error,
              const TRunningScore& running = {});

}  // namespace kt::moxal
