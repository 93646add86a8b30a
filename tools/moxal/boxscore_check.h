#pragma once
// The invariants that applying a game relies on, checked on a boxscore and
// its result as the game program sends them:
// - runs, hits and errors of each side's team line equal the sums of its
//   player lines; the runs equal the sum of its innings and the result's
//   side block; the runs allowed by its pitchers equal the other side's runs;
// - each side's outs pitched equal its putouts;
// - a counted final (status 4, 6, 7) is not tied and has one winning and one
//   losing pitcher (flags and result agree, winner on the side that scored
//   more), at most one save, by a pitcher of the winning side;
// - both sides name the expected teams; every served player has exactly one
//   line and a status, and no one else has.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "season/boxscore.h"
#include "season/game.h"

namespace kt::moxal {

struct TBoxscoreExpectation {
  std::int16_t visitorId = 0;  // 0: not checked
  std::int16_t homeId = 0;
  // The player numbers served per side (visiting, home); empty: not checked.
  std::vector<std::uint16_t> served[2];
};

// Every broken invariant as a sentence; empty when the boxscore is whole.
std::vector<std::string> CheckBoxscore(const TBoxscore& box, const TGameResultRec& result,
                                       const TBoxscoreExpectation& expect = {});
// The same on a boxscore stream (typed object 1600), parsed without an
// organization.
std::vector<std::string> CheckBoxscoreStream(std::string_view data, const TGameResultRec& result,
                                             const TBoxscoreExpectation& expect = {});

}  // namespace kt::moxal
