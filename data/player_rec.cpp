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

namespace kt {

namespace {

constexpr std::size_t kNameField = 16;  // length byte + 15 characters

std::uint16_t Get16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

void Put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

std::int8_t GetS8(const std::uint8_t* p) { return static_cast<std::int8_t>(p[0]); }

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

}  // namespace

TPlayerRec TPlayerRec::FromBytes(const std::uint8_t* b) {
  TPlayerRec r;
  r.lastName = GetName(b + 0);
  r.firstName = GetName(b + 16);
  r.injury = GetS8(b + 32);
  r.startGrade = GetS8(b + 33);
  r.startDurability = GetS8(b + 34);
  r.reliefGrade = GetS8(b + 35);
  r.reliefDurability = GetS8(b + 36);
  r.reserved37 = b[37];
  r.symbols = b[38];
  r.pitchMarks = b[39];
  r.wildPitch = GetS8(b + 40);
  r.moveToFirst = GetS8(b + 41);
  r.throws = GetS8(b + 42);
  r.arm = GetS8(b + 43);
  r.passedBall = GetS8(b + 44);
  r.catcherThrow = GetS8(b + 45);
  r.position = GetS8(b + 46);
  r.reserved47 = b[47];
  for (int i = 0; i < kFieldingPositions; ++i) r.fielding[i] = GetS8(b + 48 + i);
  r.reserved55 = b[55];
  r.bats = GetS8(b + 56);
  r.speed = GetS8(b + 57);
  r.platoonType = GetS8(b + 58);
  r.platoonValue = GetS8(b + 59);
  r.stealAllowance = GetS8(b + 60);
  r.stealSuccess = GetS8(b + 61);
  for (int i = 0; i < kCardPositions; ++i) r.cardResults[i] = GetS8(b + 62 + i);
  std::memcpy(r.reserved98.data(), b + 98, r.reserved98.size());
  return r;
}

void TPlayerRec::ToBytes(std::uint8_t* b) const {
  PutName(b + 0, lastName);
  PutName(b + 16, firstName);
  b[32] = static_cast<std::uint8_t>(injury);
  b[33] = static_cast<std::uint8_t>(startGrade);
  b[34] = static_cast<std::uint8_t>(startDurability);
  b[35] = static_cast<std::uint8_t>(reliefGrade);
  b[36] = static_cast<std::uint8_t>(reliefDurability);
  b[37] = reserved37;
  b[38] = symbols;
  b[39] = pitchMarks;
  b[40] = static_cast<std::uint8_t>(wildPitch);
  b[41] = static_cast<std::uint8_t>(moveToFirst);
  b[42] = static_cast<std::uint8_t>(throws);
  b[43] = static_cast<std::uint8_t>(arm);
  b[44] = static_cast<std::uint8_t>(passedBall);
  b[45] = static_cast<std::uint8_t>(catcherThrow);
  b[46] = static_cast<std::uint8_t>(position);
  b[47] = reserved47;
  for (int i = 0; i < kFieldingPositions; ++i) b[48 + i] = static_cast<std::uint8_t>(fielding[i]);
  b[55] = reserved55;
  b[56] = static_cast<std::uint8_t>(bats);
  b[57] = static_cast<std::uint8_t>(speed);
  b[58] = static_cast<std::uint8_t>(platoonType);
  b[59] = static_cast<std::uint8_t>(platoonValue);
  b[60] = static_cast<std::uint8_t>(stealAllowance);
  b[61] = static_cast<std::uint8_t>(stealSuccess);
  for (int i = 0; i < kCardPositions; ++i) b[62 + i] = static_cast<std::uint8_t>(cardResults[i]);
  std::memcpy(b + 98, reserved98.data(), reserved98.size());
}

std::array<std::uint8_t, TPlayerRec::kSize> TPlayerRec::ToBytes() const {
  std::array<std::uint8_t, kSize> bytes{};
  ToBytes(bytes.data());
  return bytes;
}

TNStatRec TNStatRec::FromBytes(const std::uint8_t* b) {
  TNStatRec r;
  r.pitchRecord = Get16(b + 0);
  r.gamesPlayed = Get16(b + 2);
  r.atBats = Get16(b + 4);
  r.runs = Get16(b + 6);
  r.hits = Get16(b + 8);
  r.runsBattedIn = Get16(b + 10);
  r.walks = Get16(b + 12);
  r.strikeouts = Get16(b + 14);
  r.stolenBases = Get16(b + 16);
  r.doubles = b[18];
  r.triples = b[19];
  r.homeRuns = b[20];
  r.sacrificeHits = b[21];
  r.hitByPitch = b[22];
  r.caughtStealing = b[23];
  r.fieldGames = Get16(b + 24);
  r.putOuts = Get16(b + 26);
  r.assists = Get16(b + 28);
  r.errors = b[30];
  r.reserved31 = b[31];
  return r;
}

void TNStatRec::ToBytes(std::uint8_t* b) const {
  Put16(b + 0, pitchRecord);
  Put16(b + 2, gamesPlayed);
  Put16(b + 4, atBats);
  Put16(b + 6, runs);
  Put16(b + 8, hits);
  Put16(b + 10, runsBattedIn);
  Put16(b + 12, walks);
  Put16(b + 14, strikeouts);
  Put16(b + 16, stolenBases);
  b[18] = doubles;
  b[19] = triples;
  b[20] = homeRuns;
  b[21] = sacrificeHits;
  b[22] = hitByPitch;
  b[23] = caughtStealing;
  Put16(b + 24, fieldGames);
  Put16(b + 26, putOuts);
  Put16(b + 28, assists);
  b[30] = errors;
  b[31] = reserved31;
}

std::array<std::uint8_t, TNStatRec::kSize> TNStatRec::ToBytes() const {
  std::array<std::uint8_t, kSize> bytes{};
  ToBytes(bytes.data());
  return bytes;
}

TPStatRec TPStatRec::FromBytes(const std::uint8_t* b) {
  TPStatRec r;
  r.outsPitched = Get16(b + 0);
  r.hitsAllowed = Get16(b + 2);
  r.runsAllowed = Get16(b + 4);
  r.earnedRuns = Get16(b + 6);
  r.walksAllowed = Get16(b + 8);
  r.strikeoutsPitched = Get16(b + 10);
  r.wins = b[12];
  r.losses = b[13];
  r.saves = b[14];
  r.gamesStarted = b[15];
  r.gamesPitched = b[16];
  r.homeRunsAllowed = b[17];
  r.hitBatsmen = b[18];
  r.wildPitches = b[19];
  r.balks = b[20];
  r.reserved21 = b[21];
  return r;
}

void TPStatRec::ToBytes(std::uint8_t* b) const {
  Put16(b + 0, outsPitched);
  Put16(b + 2, hitsAllowed);
  Put16(b + 4, runsAllowed);
  Put16(b + 6, earnedRuns);
  Put16(b + 8, walksAllowed);
  Put16(b + 10, strikeoutsPitched);
  b[12] = wins;
  b[13] = losses;
  b[14] = saves;
  b[15] = gamesStarted;
  b[16] = gamesPitched;
  b[17] = homeRunsAllowed;
  b[18] = hitBatsmen;
  b[19] = wildPitches;
  b[20] = balks;
  b[21] = reserved21;
}

std::array<std::uint8_t, TPStatRec::kSize> TPStatRec::ToBytes() const {
  std::array<std::uint8_t, kSize> bytes{};
  ToBytes(bytes.data());
  return bytes;
}

}  // namespace kt
