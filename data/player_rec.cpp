// Player file records, little-endian, no headers, no padding.
//
// PLAYERS.DAT, 146 bytes per player:
//   0 last name (short string: length byte + 15 characters)
//  16 first name (short string, 16 bytes)
//  32 injury, 33 start grade, 34 start durability, 35 relief grade,
//  36 relief durability, 37 reserved, 38 symbols (u8), 39 pitch marks (u8),
//  40 wild pitch, 41 move to first, 42 throws, 43 arm, 44 passed ball,
//  45 catcher throw, 46 position, 47 reserved,
//  48 fielding at positions 1..7 (7 bytes), 55 reserved,
//  56 bats, 57 speed, 58 platoon type, 59 platoon value,
//  60 steal allowance, 61 steal success,
//  62 card results of positions 1..36 (36 bytes), 98 reserved (48 bytes).
//  All one-byte fields are signed except symbols, pitch marks and reserved.
//
// NSTAT.DAT, 32 bytes (u16 unless noted):
//   0 pitch record, 2 games, 4 at-bats, 6 runs, 8 hits, 10 RBI, 12 walks,
//  14 strikeouts, 16 stolen bases, 18 doubles (u8), 19 triples (u8),
//  20 home runs (u8), 21 sacrifice hits (u8), 22 hit by pitch (u8),
//  23 caught stealing (u8), 24 field games, 26 put-outs, 28 assists,
//  30 errors (u8), 31 reserved (u8).
//
// PSTAT.DAT, 22 bytes:
//   0 outs pitched, 2 hits, 4 runs, 6 earned runs, 8 walks, 10 strikeouts
//  (u16 each), 12 wins, 13 losses, 14 saves, 15 games started,
//  16 games pitched, 17 home runs, 18 hit batsmen, 19 wild pitches,
//  20 balks, 21 reserved (u8 each).

#include "data/player_rec.h"

#include <algorithm>
#include <cstring>

#include "platform/binary.h"

namespace kt {

namespace {

constexpr std::size_t kNameField = 16;  // length byte + 15 characters

// A damaged length byte is cut to the field, never read past it.
std::string GetName(const std::uint8_t* p) {
  std::size_t len = std::min<std::size_t>(p[0], kNameField - 1);
  return std::string(reinterpret_cast<const char*>(p + 1), len);
}

void PutName(std::uint8_t* p, const std::string& name) {
  std::size_t len = std::min(name.size(), kNameField - 1);
  std::memset(p, 0, kNameField);
  p[0] = static_cast<std::uint8_t>(len);
  std::memcpy(p + 1, name.data(), len);
}

// Every field but the two names.
template <class Rec, class Io>
void PlayerFields(Rec& r, const Io& io) {
  io(32, r.injury);
  io(33, r.startGrade);
  io(34, r.startDurability);
  io(35, r.reliefGrade);
  io(36, r.reliefDurability);
  io(37, r.reserved37);
  io(38, r.symbols);
  io(39, r.pitchMarks);
  io(40, r.wildPitch);
  io(41, r.moveToFirst);
  io(42, r.throws);
  io(43, r.arm);
  io(44, r.passedBall);
  io(45, r.catcherThrow);
  io(46, r.position);
  io(47, r.reserved47);
  io(48, r.fielding);
  io(55, r.reserved55);
  io(56, r.bats);
  io(57, r.speed);
  io(58, r.platoonType);
  io(59, r.platoonValue);
  io(60, r.stealAllowance);
  io(61, r.stealSuccess);
  io(62, r.cardResults);
  io(98, r.reserved98);
}

template <class Rec, class Io>
void NStatFields(Rec& r, const Io& io) {
  io(0, r.pitchRecord);
  io(2, r.gamesPlayed);
  io(4, r.atBats);
  io(6, r.runs);
  io(8, r.hits);
  io(10, r.runsBattedIn);
  io(12, r.walks);
  io(14, r.strikeouts);
  io(16, r.stolenBases);
  io(18, r.doubles);
  io(19, r.triples);
  io(20, r.homeRuns);
  io(21, r.sacrificeHits);
  io(22, r.hitByPitch);
  io(23, r.caughtStealing);
  io(24, r.fieldGames);
  io(26, r.putOuts);
  io(28, r.assists);
  io(30, r.errors);
  io(31, r.reserved31);
}

template <class Rec, class Io>
void PStatFields(Rec& r, const Io& io) {
  io(0, r.outsPitched);
  io(2, r.hitsAllowed);
  io(4, r.runsAllowed);
  io(6, r.earnedRuns);
  io(8, r.walksAllowed);
  io(10, r.strikeoutsPitched);
  io(12, r.wins);
  io(13, r.losses);
  io(14, r.saves);
  io(15, r.gamesStarted);
  io(16, r.gamesPitched);
  io(17, r.homeRunsAllowed);
  io(18, r.hitBatsmen);
  io(19, r.wildPitches);
  io(20, r.balks);
  io(21, r.reserved21);
}

template <class Rec>
std::array<std::uint8_t, Rec::kSize> BytesOf(const Rec& r) {
  std::array<std::uint8_t, Rec::kSize> bytes{};
  r.ToBytes(bytes.data());
  return bytes;
}

}  // namespace

TPlayerRec TPlayerRec::FromBytes(const std::uint8_t* b) {
  TPlayerRec r;
  r.lastName = GetName(b + 0);
  r.firstName = GetName(b + 16);
  PlayerFields(r, FieldLoader{b});
  return r;
}

void TPlayerRec::ToBytes(std::uint8_t* b) const {
  PutName(b + 0, lastName);
  PutName(b + 16, firstName);
  PlayerFields(*this, FieldStorer{b});
}

std::array<std::uint8_t, TPlayerRec::kSize> TPlayerRec::ToBytes() const { return BytesOf(*this); }

TNStatRec TNStatRec::FromBytes(const std::uint8_t* b) {
  TNStatRec r;
  NStatFields(r, FieldLoader{b});
  return r;
}

void TNStatRec::ToBytes(std::uint8_t* b) const { NStatFields(*this, FieldStorer{b}); }

std::array<std::uint8_t, TNStatRec::kSize> TNStatRec::ToBytes() const { return BytesOf(*this); }

TPStatRec TPStatRec::FromBytes(const std::uint8_t* b) {
  TPStatRec r;
  PStatFields(r, FieldLoader{b});
  return r;
}

void TPStatRec::ToBytes(std::uint8_t* b) const { PStatFields(*this, FieldStorer{b}); }

std::array<std::uint8_t, TPStatRec::kSize> TPStatRec::ToBytes() const { return BytesOf(*this); }

}  // namespace kt
