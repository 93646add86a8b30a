#pragma once
// Makes the players of the sample season: a PLAYERS.DAT record with ratings
// that fit the player's position and role, and a real-season line (NSTAT, and
// PSTAT for pitchers) drawn from the same underlying ability, so that the
// ratings, the statistics and the roles the condition model derives agree.

#include <vector>

#include "data/player_rec.h"
#include "tools/sample_season/name_maker.h"
#include "tools/sample_season/sample_random.h"

namespace kt {

struct TSamplePlayer {
  TPlayerRec rec;
  TNStatRec batting;  // pitchRecord is set when the season is put together
  bool hasPitching = false;
  TPStatRec pitching;
};

enum class TPitcherRole { starter, swingman, shortReliever, longReliever, closer };

class TPlayerMaker {
 public:
  TPlayerMaker(TSampleRandom& random, TNameMaker& names) : random_(random), names_(names) {}

  // A position player with primary position 2..7 (C..OF), rated also at the
  // `otherPositions` (2..7). A regular plays most of the season; a
  // designated hitter bats and rarely fields.
  TSamplePlayer MakeBatter(int position, bool regular, const std::vector<int>& otherPositions,
                           bool designatedHitter = false);
  // A pitcher (primary position 1); `pitchersBat` when his league has no
  // designated hitter.
  TSamplePlayer MakePitcher(TPitcherRole role, bool pitchersBat);

 private:
  void CommonRatings(TPlayerRec& rec);
  std::int8_t FieldingFor(int position, bool primary);

  TSampleRandom& random_;
  TNameMaker& names_;
};

}  // namespace kt
