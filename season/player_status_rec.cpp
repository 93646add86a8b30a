#include "season/player_status_rec.h"

// TPlayerStatusRec, 78 bytes, little-endian, words signed unless said:
//   +0  player number (u16)      +2  kind (u8: 1 initial, 2 current)
//   +3  role (u8)                +4  injury rating
//   +6  season factor            +8  play rating
//   +10 maximum readiness        +12 last game day (-32767 never)
//   +14 injury kind (u8)         +15 injury length
//   +17 available day (-32767)   +19 games to date
//   +21 games in a row           +23 days without a game
//   +25 workload (i32)           +29 last pitching role (u8)
//   +30 last readiness           +32 fatigue history, 8 bytes, oldest first
//   +40 rest history, 8 bytes    +48 30 reserved bytes

#include <algorithm>

#include "platform/binary.h"

namespace kt {

TPlayerStatusRec TPlayerStatusRec::FromBytes(const std::uint8_t* p) {
  TPlayerStatusRec r;
  r.player = LoadU16(p + 0);
  r.kind = p[2];
  r.role = p[3];
  r.injuryRating = LoadI16(p + 4);
  r.seasonFactor = LoadI16(p + 6);
  r.playRating = LoadI16(p + 8);
  r.maxReadiness = LoadI16(p + 10);
  r.lastGameDay = LoadI16(p + 12);
  r.injuryKind = p[14];
  r.injuryLength = LoadI16(p + 15);
  r.availableDay = LoadI16(p + 17);
  r.gamesToDate = LoadI16(p + 19);
  r.gamesInARow = LoadI16(p + 21);
  r.daysWithoutGame = LoadI16(p + 23);
  r.workload = LoadI32(p + 25);
  r.lastPitchingRole = p[29];
  r.lastReadiness = LoadI16(p + 30);
  std::copy_n(p + 32, kHistory, r.fatigue.begin());
  std::copy_n(p + 40, kHistory, r.rest.begin());
  std::copy_n(p + 48, r.reserved.size(), r.reserved.begin());
  return r;
}

void TPlayerStatusRec::ToBytes(std::uint8_t* p) const {
  StoreU16(p + 0, player);
  p[2] = kind;
  p[3] = role;
  StoreI16(p + 4, injuryRating);
  StoreI16(p + 6, seasonFactor);
  StoreI16(p + 8, playRating);
  StoreI16(p + 10, maxReadiness);
  StoreI16(p + 12, lastGameDay);
  p[14] = injuryKind;
  StoreI16(p + 15, injuryLength);
  StoreI16(p + 17, availableDay);
  StoreI16(p + 19, gamesToDate);
  StoreI16(p + 21, gamesInARow);
  StoreI16(p + 23, daysWithoutGame);
  StoreI32(p + 25, workload);
  p[29] = lastPitchingRole;
  StoreI16(p + 30, lastReadiness);
  std::copy(fatigue.begin(), fatigue.end(), p + 32);
  std::copy(rest.begin(), rest.end(), p + 40);
  std::copy(reserved.begin(), reserved.end(), p + 48);
}

std::array<std::uint8_t, TPlayerStatusRec::kSize> TPlayerStatusRec::ToBytes() const {
  std::array<std::uint8_t, kSize> bytes{};
  ToBytes(bytes.data());
  return bytes;
}

}  // namespace kt
