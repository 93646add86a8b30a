#pragma once
// The records of the five statistics files and the counter blocks inside
// them, with the operations that build them from a boxscore line and add
// them up. Every counter is a signed 32-bit number that is only ever added
// to; the source file gives the byte layouts.

#include <array>
#include <cstdint>

namespace kt {

class TBoxscore;
struct TPlayerLineRec;

// Batting and base running: 34 counters.
struct TOffenseTotals {
  static constexpr int kCount = 34;
  static constexpr std::size_t kSize = kCount * 4;
  enum : int {
    kGames = 0, kGamesStarted = 1, kPinchHitGames = 2, kPinchRunGames = 3, kAtBats = 4,
    kRuns = 5, kRunsBattedIn = 6, kSacrificeHits = 7, kSacrificeFlies = 8, kStolenBases = 9,
    kCaughtStealing = 12, kStrikeouts = 15, kWalks = 16, kIntentionalWalks = 17,
    kHitByPitch = 18, kGroundedIntoDP = 19, kSingles = 20, kDoubles = 21, kTriples = 22,
    kHomeRuns = 23, kFurther = 24, kLeftOnBase = 27, kGrandSlams = 28
  };
  std::array<std::int32_t, kCount> c{};
  friend bool operator==(const TOffenseTotals&, const TOffenseTotals&) = default;
};

// Fielding: 20 counters.
struct TDefenseTotals {
  static constexpr int kCount = 20;
  static constexpr std::size_t kSize = kCount * 4;
  enum : int {
    kGames = 0, kGamesStarted = 1, kOutsPlayed = 2, kPutouts = 3, kAssists = 4, kErrors = 5,
    kDoublePlays = 6, kTriplePlays = 7, kPassedBalls = 8, kStolenBasesAgainst = 9,
    kCaughtStealing = 12
  };
  std::array<std::int32_t, kCount> c{};
  friend bool operator==(const TDefenseTotals&, const TDefenseTotals&) = default;
};

// Pitching roles.
inline constexpr std::uint8_t prAnyRole = 0;
inline constexpr std::uint8_t prStarting = 1;
inline constexpr std::uint8_t prRelieving = 2;
inline constexpr std::uint8_t prNoRole = 3;

// Pitching of one role: the role byte and 42 counters.
struct TPitchingTotals {
  static constexpr int kCount = 42;
  static constexpr std::size_t kSize = 1 + kCount * 4;
  enum : int {
    kGames = 0, kWins = 1, kLosses = 2, kOutsPitched = 3, kRuns = 4, kEarnedRuns = 5,
    kStrikeouts = 6, kWalks = 7, kIntentionalWalks = 8, kSacrificeHits = 9,
    kSacrificeFlies = 10, kWildPitches = 11, kHitBatsmen = 12, kBalks = 13, kSingles = 14,
    kDoubles = 15, kTriples = 16, kHomeRuns = 17, kBattersFaced = 18, kPickoffs = 19,
    kStolenBasesAgainst = 22, kGamesStarted = 25, kCompleteGames = 26, kShutouts = 27,
    kQualityStarts = 28, kOffensiveSupport = 29, kGamesFinished = 30, kSaves = 31,
    kHolds = 32, kBlownSaves = 33, kSaveOpportunities = 34, kInheritedRunners = 35,
    kInheritedScored = 36
  };
  std::uint8_t role = prAnyRole;
  std::array<std::int32_t, kCount> c{};
  friend bool operator==(const TPitchingTotals&, const TPitchingTotals&) = default;
};

// A team's game totals: 49 counters. By-inning arrays have ten cells, the
// tenth for every inning after the ninth.
struct TTeamGameTotals {
  static constexpr int kCount = 49;
  static constexpr std::size_t kSize = kCount * 4;
  enum : int {
    kGames = 0, kDoublePlays = 1, kTriplePlays = 2, kOutfieldAssists = 3, kLeftOnBase = 4,
    kOpponentLeftOnBase = 14, kRunsByInning = 24, kOpponentRunsByInning = 34
  };
  std::array<std::int32_t, kCount> c{};
  friend bool operator==(const TTeamGameTotals&, const TTeamGameTotals&) = default;
};

void ClearOffenseTotals(TOffenseTotals& t);
void AddOffenseTotals(TOffenseTotals& dest, const TOffenseTotals& src);
void ClearDefenseTotals(TDefenseTotals& t);
void AddDefenseTotals(TDefenseTotals& dest, const TDefenseTotals& src);
void ClearPitchingTotals(TPitchingTotals& t, std::uint8_t role);
// REQUIRES: RolesMatch(dest.role, src.role); else run-time error 255.
void AddPitchingTotals(TPitchingTotals& dest, const TPitchingTotals& src);
void ClearTeamGameTotals(TTeamGameTotals& t);
void AddTeamGameTotals(TTeamGameTotals& dest, const TTeamGameTotals& src);
// True when a = 0, b = 0 or a = b.
bool RolesMatch(std::uint8_t a, std::uint8_t b);

// PlyrOff.DAT, 140 bytes.
struct TPlyrOffRec {
  static constexpr std::uint16_t kSize = 140;
  std::uint16_t player = 0;
  std::uint16_t team = 0;
  TOffenseTotals offense;
  void ToBytes(std::uint8_t* p) const;
  static TPlyrOffRec FromBytes(const std::uint8_t* p);
  friend bool operator==(const TPlyrOffRec&, const TPlyrOffRec&) = default;
};

// PlyrDef.DAT, 85 bytes.
struct TPlyrDefRec {
  static constexpr std::uint16_t kSize = 85;
  std::uint16_t player = 0;
  std::uint16_t team = 0;
  std::uint8_t position = 0;
  TDefenseTotals defense;
  void ToBytes(std::uint8_t* p) const;
  static TPlyrDefRec FromBytes(const std::uint8_t* p);
  friend bool operator==(const TPlyrDefRec&, const TPlyrDefRec&) = default;
};

// PlyrPit.DAT, 173 bytes; the role is the pitching block's role byte.
struct TPlyrPitRec {
  static constexpr std::uint16_t kSize = 173;
  std::uint16_t player = 0;
  std::uint16_t team = 0;
  TPitchingTotals pitching;
  void ToBytes(std::uint8_t* p) const;
  static TPlyrPitRec FromBytes(const std::uint8_t* p);
  friend bool operator==(const TPlyrPitRec&, const TPlyrPitRec&) = default;
};

// TeamOfP.DAT, 1010 bytes. Pitching blocks by role 0-3; only 1 and 2 are
// filled.
struct TTeamOfPRec {
  static constexpr std::uint16_t kSize = 1010;
  std::uint16_t team = 0;
  TTeamGameTotals game;
  TOffenseTotals offense;
  std::array<TPitchingTotals, 4> pitching{};
  void ToBytes(std::uint8_t* p) const;
  static TTeamOfPRec FromBytes(const std::uint8_t* p);
  friend bool operator==(const TTeamOfPRec&, const TTeamOfPRec&) = default;
};

// TeamDef.DAT, 83 bytes.
struct TTeamDefRec {
  static constexpr std::uint16_t kSize = 83;
  std::uint16_t team = 0;
  std::uint8_t position = 0;
  TDefenseTotals defense;
  void ToBytes(std::uint8_t* p) const;
  static TTeamDefRec FromBytes(const std::uint8_t* p);
  friend bool operator==(const TTeamDefRec&, const TTeamDefRec&) = default;
};

// Records of one boxscore line (or stint).
TPlyrOffRec MakePlyrOffRec(std::uint16_t player, std::uint16_t team, const TPlayerLineRec& line);
TPlyrDefRec MakePlyrDefRec(std::uint16_t player, std::uint16_t team, const TPlayerLineRec& line);
TPlyrPitRec MakePlyrPitRec(std::uint16_t player, std::uint16_t team, std::uint8_t role,
                           const TPlayerLineRec& line);
// A side's (1 visiting, 2 home) game totals from its team line bytes 6-8 and
// the boxscore's innings.
void MakeTeamOfPRec(TTeamOfPRec& rec, const TBoxscore& boxscore, int side,
                    const std::uint8_t* teamLine, std::uint16_t team);
TTeamDefRec InitTeamDefRec(std::uint16_t team, std::uint8_t position);

// Record adders. REQUIRES: equal keys (else run-time error 255).
void AddPlyrOffRec(TPlyrOffRec& dest, const TPlyrOffRec& src);
void AddPlyrDefRec(TPlyrDefRec& dest, const TPlyrDefRec& src);
void AddPlyrPitRec(TPlyrPitRec& dest, const TPlyrPitRec& src);
void AddTeamOfPRec(TTeamOfPRec& dest, const TTeamOfPRec& src);
void AddTeamDefRec(TTeamDefRec& dest, const TTeamDefRec& src);

}  // namespace kt
