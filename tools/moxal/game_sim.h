#pragma once
// The stand-in game program's game: a plate-appearance simulation driven by
// the players' ratings and real-season statistics. Each plate appearance is
// drawn from the batter's rates met with the pitcher's (walks, hit batsmen,
// strikeouts, singles, doubles, triples and home runs; the rest are balls in
// play, fielded by the fielders' ratings, with double and triple plays,
// sacrifice flies and errors); dangerous batters are walked on purpose and
// weak ones bunt the runners along; outfielders throw out runners sent for
// an extra base; runners steal second and third by their ratings against
// the catcher's arm; with men on come wild pitches, passed balls, balks and
// pickoffs. Pitchers tire by their durability and served readiness: a tired
// starter rests for a rested one, a sharp starter may go the distance, and
// relievers fit to pitch come in by the game's state (the best arm to close
// a close game), tired ones only when no one else is left. Late in the game
// the pitcher, or a designated hitter when behind, is batted for. Runs are
// charged to the pitcher who let the runner on. The game goes to extra
// innings until it is decided.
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
