#pragma once
// Puts a played game together as the game program reports it: the boxscore
// (rules, innings, per side the team, every served player with his line and
// status, the team line) and the 51-byte result. The team lines and the
// result's runs, hits and errors are summed from the player lines here, so
// that they always agree with them.

#include <cstdint>
#include <memory>
#include <vector>

#include "season/boxscore.h"
#include "season/game.h"
#include "season/rules.h"

namespace kt::moxal {

struct TBuiltPlayer {
  TBoxscorePlayerRef ref;
  TPlayerGameStatus status;
  std::int16_t sequence = -1;  // -1: did not play
  TPlayerLineRec line = TPlayerLineRec::Blank();
};

struct TBuiltSide {
  TBoxscoreTeamRef team;
  std::vector<TBuiltPlayer> players;
  std::uint8_t doublePlays = 0;
  std::uint8_t triplePlays = 0;
  std::uint8_t outfieldAssists = 0;
  std::uint16_t starter = 0;  // player number of the starting pitcher
};

struct TBuiltInning {
  std::uint8_t runs[2] = {0, 0};        // visiting, home
  std::uint8_t leftOnBase[2] = {0, 0};
};

struct TBuiltGame {
  TRuleBlock rules;
  std::uint16_t lastHalf = 2;
  std::vector<TBuiltInning> innings;
  TBuiltSide sides[2];  // visiting, home
};

// The result fields that are not summed from the lines.
struct TResultFacts {
  std::uint8_t status = gsRegulation;
  std::uint8_t kind = gkNight;
  std::uint8_t gameOfDay = 1;
  TDate startDate, endDate;
  TTime startTime, endTime;
  std::uint16_t winner = 0, loser = 0, save = 0;
};

std::unique_ptr<TBoxscore> BuildBoxscore(const TBuiltGame& game);
// Runs, hits and errors of the side's lines (side 1 visiting, 2 home).
TResultSide SideTotals(const TBuiltGame& game, int side);
TGameResultRec BuildResult(const TBuiltGame& game, const TResultFacts& facts);

}  // namespace kt::moxal
