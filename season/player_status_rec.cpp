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

#include "platform/binary.h"

namespace kt {

namespace {

template <class Rec, class Io>
void StatusFields(Rec& r, const Io& io) {
  io(0, r.player);
  io(2, r.kind);
  io(3, r.role);
  io(4, r.injuryRating);
  io(6, r.seasonFactor);
  io(8, r.playRating);
  io(10, r.maxReadiness);
  io(12, r.lastGameDay);
  io(14, r.injuryKind);
  io(15, r.injuryLength);
  io(17, r.availableDay);
  io(19, r.gamesToDate);
  io(21, r.gamesInARow);
  io(23, r.daysWithoutGame);
  io(25, r.workload);
  io(29, r.lastPitchingRole);
  io(30, r.lastReadiness);
  io(32, r.fatigue);
  io(40, r.rest);
  io(48, r.reserved);
}

}  // namespace

TPlayerStatusRec TPlayerStatusRec::FromBytes(const std::uint8_t* p) {
  TPlayerStatusRec r;
  StatusFields(r, FieldLoader{p});
  return r;
}

void TPlayerStatusRec::ToBytes(std::uint8_t* p) const { StatusFields(*this, FieldStorer{p}); }

std::array<std::uint8_t, TPlayerStatusRec::kSize> TPlayerStatusRec::ToBytes() const {
  std::array<std::uint8_t, kSize> bytes{};
  ToBytes(bytes.data());
  return bytes;
}

}  // namespace kt
