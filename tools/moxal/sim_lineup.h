#pragma once
// The lineup a side plays a game with: the served lineup when it is whole
// and made of served players (a starter whose served fatigue says he is
// tired resting for the readiest rested one, a worn-out batter for a fresh
// one who can play his position), else one chosen from the roster by
// ratings, statistics and readiness.

#include <array>
#include <string>
#include <vector>

#include "tools/moxal/sim_team.h"

namespace kt::moxal {

struct TSimLineup {
  std::array<int, 9> order{};      // batting slot 1..9 -> index into the team's players
  std::array<int, 9> positions{};  // batting slot 1..9 -> position 1..10 (10 DH)
  int pitcher = -1;                // the starting pitcher
  int pitcherSlot = 10;            // his batting slot, 10 when a designated hitter bats
  std::vector<int> bullpen;        // pitchers who may come in, the best last
};

// Not injured according to his served condition.
bool IsAvailable(const TSimPlayer& player);

// False with a message when the team cannot field nine players.
bool ChooseLineup(const TSimTeam& team, bool designatedHitter, TSimLineup& out,
                  std::string& error);

}  // namespace kt::moxal
