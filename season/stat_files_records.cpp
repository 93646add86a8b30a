// Statistics file records (little-endian; counters i32; player number and
// team id u16; position and role u8):
//   TOffenseTotals   136 bytes: 34 counters
//   TDefenseTotals    80 bytes: 20 counters
//   TPitchingTotals  169 bytes: role (u8), 42 counters
//   TTeamGameTotals  196 bytes: 49 counters
//   TPlyrOffRec  140: +0 player, +2 team, +4 offense
//   TPlyrDefRec   85: +0 player, +2 team, +4 position, +5 defense
//   TPlyrPitRec  173: +0 player, +2 team, +4 pitching (role at +4)
//   TTeamOfPRec 1010: +0 team, +2 game totals, +198 offense, +334 pitching
//                     role 0, +503 role 1, +672 role 2, +841 role 3
//   TTeamDefRec   83: +0 team, +2 position, +3 defense

#include "season/stat_files_records.h"

#include <algorithm>

#include "platform/binary.h"
#include "platform/fatal.h"
#include "season/boxscore.h"

namespace kt {

namespace {

// Converts statistics records to and from their fixed byte layouts, builds records from boxscore
// data, and adds records of equal key together. The builders that read a player or team line set
// the games counter to 1 and copy line bytes and flags into counters, so summing such records
// yields totals. The record adders check keys first and then hand each counter block to its block
// adder. ToBytes and FromBytes of a type must use the same offsets, and both expect a buffer of at
// least kSize bytes because no length is passed.
template <std::size_t N>
void PutCounters(std::uint8_t* p, const std::array<std::int32_t, N>& c) {
  for (std::size_t i = 0; i < N; ++i) StoreI32(p + 4 * i, c[i]);
}

template <std::size_t N>
void GetCounters(const std::uint8_t* p, std::array<std::int32_t, N>& c) {
  for (std::size_t i = 0; i < N; ++i) c[i] = LoadI32(p + 4 * i);
}

template <std::size_t N>
void AddCounters(std::array<std::int32_t, N>& dest, const std::array<std::int32_t, N>& src) {
  // The sum is formed in unsigned arithmetic because signed overflow would be undefined. It wraps
  // instead: 2147483647 + 1 becomes -2147483648.
  for (std::size_t i = 0; i < N; ++i)
    dest[i] = static_cast<std::int32_t>(static_cast<std::uint32_t>(dest[i]) +
                                        static_cast<std::uint32_t>(src[i]));
}

void PutPitching(std::uint8_t* p, const TPitchingTotals& t) {
  p[0] = t.role;
  // Counters follow the one-byte role, so they start at an odd distance from p and must go through
  // the byte-wise helpers, not a cast pointer. The last one, counter 41, fills bytes 165 to 168.
  PutCounters(p + 1, t.c);
}

TPitchingTotals GetPitching(const std::uint8_t* p) {
  TPitchingTotals t;
  t.role = p[0];
  GetCounters(p + 1, t.c);
  return t;
}

// Line bytes [first, first + n) into counters [at, at + n).
template <std::size_t N>
void Take(std::array<std::int32_t, N>& c, int at, const TPlayerLineRec& line, int first,
          int n = 1) {
  // Each value replaces the counter and is not added to it. Take(c, 4, line, 9, 5) sets counters 4
  // to 8 from line bytes 9 to 13.
  for (int i = 0; i < n; ++i) c[static_cast<std::size_t>(at + i)] = line.At(static_cast<std::size_t>(first + i));
}

bool Bit(const TPlayerLineRec& line, int byte, std::uint8_t mask) {
  return (line.At(static_cast<std::size_t>(byte)) & mask) != 0;
}

// Each record adder calls this before it touches a counter, so that totals of different players,
// teams or positions are not mixed.
void MustMatch(bool same) {
  if (!same) RunError(255, "statistics record keys differ");
}

}  // namespace

void ClearOffenseTotals(TOffenseTotals& t) { t.c.fill(0); }
void AddOffenseTotals(TOffenseTotals& dest, const TOffenseTotals& src) { AddCounters(dest.c, src.c); }
void ClearDefenseTotals(TDefenseTotals& t) { t.c.fill(0); }
void AddDefenseTotals(TDefenseTotals& dest, const TDefenseTotals& src) { AddCounters(dest.c, src.c); }

void ClearPitchingTotals(TPitchingTotals& t, std::uint8_t role) {
  t.c.fill(0);
  t.role = role;
}

void AddPitchingTotals(TPitchingTotals& dest, const TPitchingTotals& src) {
  // Role 0 on either side is accepted, and dest keeps its own role: adding a role 2 block to a
  // role 0 block leaves role 0.
  if (!RolesMatch(dest.role, src.role)) RunError(255, "pitching roles differ");
  AddCounters(dest.c, src.c);
}

void ClearTeamGameTotals(TTeamGameTotals& t) { t.c.fill(0); }
void AddTeamGameTotals(TTeamGameTotals& dest, const TTeamGameTotals& src) { AddCounters(dest.c, src.c); }

// Matching is not transitive: 1 matches 0 and 0 matches 2, but 1 does not match 2. It therefore
// cannot serve as a key comparison.
bool RolesMatch(std::uint8_t a, std::uint8_t b) { return a == 0 || b == 0 || a == b; }

// ---- byte forms ----

void TPlyrOffRec::ToBytes(std::uint8_t* p) const {
  StoreU16(p, player);
  StoreU16(p + 2, team);
  PutCounters(p + 4, offense.c);
}

TPlyrOffRec TPlyrOffRec::FromBytes(const std::uint8_t* p) {
  TPlyrOffRec r;
  r.player = LoadU16(p);
  r.team = LoadU16(p + 2);
  GetCounters(p + 4, r.offense.c);
  return r;
}

void TPlyrDefRec::ToBytes(std::uint8_t* p) const {
  StoreU16(p, player);
  StoreU16(p + 2, team);
  p[4] = position;
  // 5 + 20 * 4 = 85, which must stay equal to kSize.
  PutCounters(p + 5, defense.c);
}

TPlyrDefRec TPlyrDefRec::FromBytes(const std::uint8_t* p) {
  TPlyrDefRec r;
  r.player = LoadU16(p);
  r.team = LoadU16(p + 2);
  r.position = p[4];
  GetCounters(p + 5, r.defense.c);
  return r;
}

void TPlyrPitRec::ToBytes(std::uint8_t* p) const {
  StoreU16(p, player);
  StoreU16(p + 2, team);
  PutPitching(p + 4, pitching);
}

TPlyrPitRec TPlyrPitRec::FromBytes(const std::uint8_t* p) {
  TPlyrPitRec r;
  r.player = LoadU16(p);
  r.team = LoadU16(p + 2);
  r.pitching = GetPitching(p + 4);
  return r;
}

void TTeamOfPRec::ToBytes(std::uint8_t* p) const {
  StoreU16(p, team);
  PutCounters(p + 2, game.c);
  // 198 is 2 + 49 * 4, and the pitching blocks start at 198 + 34 * 4 = 334. A change in either
  // counter count moves everything behind it.
  PutCounters(p + 198, offense.c);
  // All four blocks are written, even those for roles 0 and 3, so the record always ends at 334 +
  // 4 * 169 = 1010.
  for (std::size_t r = 0; r < pitching.size(); ++r)
    PutPitching(p + 334 + r * TPitchingTotals::kSize, pitching[r]);
}

TTeamOfPRec TTeamOfPRec::FromBytes(const std::uint8_t* p) {
  TTeamOfPRec r;
  r.team = LoadU16(p);
  GetCounters(p + 2, r.game.c);
  GetCounters(p + 198, r.offense.c);
  // Each block takes its role from its stored byte, not from its index, and AddTeamOfPRec later
  // compares those bytes.
  for (std::size_t i = 0; i < r.pitching.size(); ++i)
    r.pitching[i] = GetPitching(p + 334 + i * TPitchingTotals::kSize);
  return r;
}

void TTeamDefRec::ToBytes(std::uint8_t* p) const {
  StoreU16(p, team);
  p[2] = position;
  PutCounters(p + 3, defense.c);
}

TTeamDefRec TTeamDefRec::FromBytes(const std::uint8_t* p) {
  TTeamDefRec r;
  r.team = LoadU16(p);
  r.position = p[2];
  GetCounters(p + 3, r.defense.c);
  return r;
}

// ---- builders ----

TPlyrOffRec MakePlyrOffRec(std::uint16_t player, std::uint16_t team, const TPlayerLineRec& line) {
  TPlyrOffRec r;
  r.player = player;
  r.team = team;
  auto& c = r.offense.c;
  c[TOffenseTotals::kGames] = 1;
  // A set start flag does not count as a start when byte 6 is 10. The fielding builder applies the
  // same exclusion to byte 39.
  c[TOffenseTotals::kGamesStarted] = Bit(line, 4, 0x01) && line.At(6) != 10 ? 1 : 0;
  c[TOffenseTotals::kPinchHitGames] = Bit(line, 4, 0x02) ? 1 : 0;
  c[TOffenseTotals::kPinchRunGames] = Bit(line, 4, 0x04) ? 1 : 0;
  Take(c, TOffenseTotals::kAtBats, line, 9, 5);           // AB R RBI SH SF
  Take(c, TOffenseTotals::kStolenBases, line, 14, 3);
  Take(c, TOffenseTotals::kCaughtStealing, line, 17, 3);
  Take(c, TOffenseTotals::kStrikeouts, line, 20, 5);      // SO BB IBB HBP GDP
  Take(c, TOffenseTotals::kSingles, line, 25, 4);         // 1B 2B 3B HR
  Take(c, TOffenseTotals::kFurther, line, 29, 3);
  Take(c, TOffenseTotals::kLeftOnBase, line, 32);
  // Counters 29 to 33 have no source in the line and stay at their initial zero.
  Take(c, TOffenseTotals::kGrandSlams, line, 33);
  return r;
}

TPlyrDefRec MakePlyrDefRec(std::uint16_t player, std::uint16_t team, const TPlayerLineRec& line) {
  TPlyrDefRec r;
  r.player = player;
  r.team = team;
  // The fielding position is part of the record's key and comes from byte 39, not from byte 6 as
  // used for batting.
  r.position = line.At(39);
  auto& c = r.defense.c;
  c[TDefenseTotals::kGames] = 1;
  c[TDefenseTotals::kGamesStarted] = Bit(line, 4, 0x01) && r.position != 10 ? 1 : 0;
  // Bytes 40 to 46 land in counters 2 to 8, so the order of the enum must follow the order of the
  // line.
  Take(c, TDefenseTotals::kOutsPlayed, line, 40, 7);  // outs PO A E DP TP PB
  Take(c, TDefenseTotals::kStolenBasesAgainst, line, 47, 3);
  Take(c, TDefenseTotals::kCaughtStealing, line, 50, 3);
  return r;
}

TPlyrPitRec MakePlyrPitRec(std::uint16_t player, std::uint16_t team, std::uint8_t role,
                           const TPlayerLineRec& line) {
  TPlyrPitRec r;
  r.player = player;
  r.team = team;
  // The caller decides the role. The games-started counter below is read from the line's flag and
  // does not depend on it.
  r.pitching.role = role;
  auto& c = r.pitching.c;
  using P = TPitchingTotals;
  c[P::kGames] = 1;
  // The flags are spread over bytes 4 and 5, and a mask means something different in each: 0x10 is
  // a win in byte 4 but a shutout in byte 5.
  c[P::kWins] = Bit(line, 4, 0x10) ? 1 : 0;
  c[P::kLosses] = Bit(line, 4, 0x20) ? 1 : 0;
  // Bytes 60 to 70 fill counters 3 to 13, and the next four Take calls carry on without a gap up
  // to byte 81 and counter 24.
  Take(c, P::kOutsPitched, line, 60, 11);  // outs R ER SO BB IBB SH SF WP HB BK
  Take(c, P::kSingles, line, 71, 4);
  Take(c, P::kBattersFaced, line, 75);
  Take(c, P::kPickoffs, line, 76, 3);
  Take(c, P::kStolenBasesAgainst, line, 79, 3);
  Take(c, P::kOffensiveSupport, line, 82);
  c[P::kGamesStarted] = Bit(line, 4, 0x01) ? 1 : 0;
  c[P::kCompleteGames] = Bit(line, 5, 0x04) ? 1 : 0;
  c[P::kShutouts] = Bit(line, 5, 0x10) ? 1 : 0;
  c[P::kQualityStarts] = Bit(line, 5, 0x20) ? 1 : 0;
  c[P::kGamesFinished] = Bit(line, 5, 0x08) ? 1 : 0;
  c[P::kSaves] = Bit(line, 4, 0x40) ? 1 : 0;
  c[P::kHolds] = Bit(line, 4, 0x80) ? 1 : 0;
  c[P::kBlownSaves] = Bit(line, 5, 0x01) ? 1 : 0;
  c[P::kSaveOpportunities] = Bit(line, 5, 0x02) ? 1 : 0;
  Take(c, P::kInheritedRunners, line, 58);
  Take(c, P::kInheritedScored, line, 59);
  return r;
}

void MakeTeamOfPRec(TTeamOfPRec& rec, const TBoxscore& boxscore, int side,
                    const std::uint8_t* teamLine, std::uint16_t team) {
  // Whatever the record held is discarded. Only the game block is filled here; the offense and
  // pitching counters are left at zero for the caller to add to.
  rec = TTeamOfPRec{};
  // Setting the roles makes AddPitchingTotals reject a block of the other role. With the default
  // role 0 it would accept either.
  ClearPitchingTotals(rec.pitching[prStarting], prStarting);
  ClearPitchingTotals(rec.pitching[prRelieving], prRelieving);
  rec.team = team;
  auto& c = rec.game.c;
  c[TTeamGameTotals::kGames] = 1;
  c[TTeamGameTotals::kDoublePlays] = teamLine[6];
  c[TTeamGameTotals::kTriplePlays] = teamLine[7];
  c[TTeamGameTotals::kOutfieldAssists] = teamLine[8];
  const TCollection<TInningLine>* innings = boxscore.Innings();
  // Without innings the record is still usable: the games count and the three team line counters
  // are set, and the by-inning cells stay zero.
  if (innings == nullptr) return;
  const int other = side == 1 ? 2 : 1;
  for (int i = 0; i < innings->Count(); ++i) {
    const TInningLine* inning = innings->At(i);
    if (inning == nullptr) continue;
    // Index 0 gives cell 0 and index 8 gives cell 8, while index 9 and index 11 both give cell 9.
    // Because later innings share that cell, the lines below add instead of assigning.
    const int cell = std::min(10, i + 1) - 1;
    c[static_cast<std::size_t>(TTeamGameTotals::kLeftOnBase + cell)] += inning->LeftOnBase(side);
    c[static_cast<std::size_t>(TTeamGameTotals::kOpponentLeftOnBase + cell)] += inning->LeftOnBase(other);
    c[static_cast<std::size_t>(TTeamGameTotals::kRunsByInning + cell)] += inning->Runs(side);
    c[static_cast<std::size_t>(TTeamGameTotals::kOpponentRunsByInning + cell)] += inning->Runs(other);
  }
}

// Gives an all-zero record, games included, as a starting point for AddTeamDefRec.
TTeamDefRec InitTeamDefRec(std::uint16_t team, std::uint8_t position) {
  TTeamDefRec r;
  r.team = team;
  r.position = position;
  return r;
}

// ---- adders ----

void AddPlyrOffRec(TPlyrOffRec& dest, const TPlyrOffRec& src) {
  MustMatch(dest.player == src.player && dest.team == src.team);
  AddOffenseTotals(dest.offense, src.offense);
}

void AddPlyrDefRec(TPlyrDefRec& dest, const TPlyrDefRec& src) {
  MustMatch(dest.player == src.player && dest.team == src.team && dest.position == src.position);
  AddDefenseTotals(dest.defense, src.defense);
}

void AddPlyrPitRec(TPlyrPitRec& dest, const TPlyrPitRec& src) {
  // Roles must be equal here, which is stricter than RolesMatch: role 0 and role 1 are different
  // keys even though their blocks could be added.
  MustMatch(dest.player == src.player && dest.team == src.team &&
            dest.pitching.role == src.pitching.role);
  AddPitchingTotals(dest.pitching, src.pitching);
}

void AddTeamOfPRec(TTeamOfPRec& dest, const TTeamOfPRec& src) {
  MustMatch(dest.team == src.team);
  AddTeamGameTotals(dest.game, src.game);
  AddOffenseTotals(dest.offense, src.offense);
  // Only the starting and relieving blocks are summed; dest's blocks 0 and 3 keep what they had.
  AddPitchingTotals(dest.pitching[prStarting], src.pitching[prStarting]);
  AddPitchingTotals(dest.pitching[prRelieving], src.pitching[prRelieving]);
}

void AddTeamDefRec(TTeamDefRec& dest, const TTeamDefRec& src) {
  MustMatch(dest.team == src.team && dest.position == src.position);
  AddDefenseTotals(dest.defense, src.defense);
}

}  // namespace kt
