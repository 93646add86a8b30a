#pragma once
// What the simulation plays a game with: per side the team as the boxscore
// names it, the served players (the roster, in the order the league program
// sent their statuses) with their ratings, real-season statistics and game
// status, and the lineup the league program chose, if any.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/lineup.h"
#include "data/player_rec.h"
#include "season/boxscore.h"
#include "season/date_time.h"
#include "season/game_player_status.h"
#include "season/rules.h"

namespace kt::moxal {

struct TSimPlayer {
  std::uint16_t number = 0;
  TPlayerRec rec;
  TNStatRec batting;
  TPStatRec pitching;  // all zero without a pitching record
  std::optional<TPlayerGameStatus> status;  // as served; none: a fresh one
};

struct TSimTeam {
  TBoxscoreTeamRef ref;  // the data disk of its players too
  std::string name;      // for messages
  std::vector<TSimPlayer> players;
  // Slots 1..10 of the served lineup (player 0: empty); none: chosen here.
  std::optional<std::array<TLineupSlot, kLineupSlots>> lineup;
};

struct TGameSetup {
  TSimTeam visitor;
  TSimTeam home;
  TRuleBlock rules;
  std::uint8_t kind = 2;       // TGameKind
  std::uint8_t gameOfDay = 1;  // 1 or 2
  TDate date;                  // the day's date (a zero date is kept)
  TTime startTime;
  std::uint64_t seed = 1;
};

}  // namespace kt::moxal
