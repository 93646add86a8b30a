#pragma once
// A starting pitcher's status record (player 7, readiness 30 of 35) of the
// given kind, for the player status tests.

#include <cstdint>

#include "season/player_status_rec.h"

namespace kt::test {

inline TPlayerStatusRec PitcherRec(std::uint8_t kind) {
  TPlayerStatusRec r;
  r.player = 7;
  r.kind = kind;
  r.role = prStarter;
  r.maxReadiness = 35;
  r.lastReadiness = 30;
  return r;
}

}  // namespace kt::test
