#pragma once
// The records of a data disk's three player files: PLAYERS.DAT (ratings),
// NSTAT.DAT (batting and fielding of the real season) and PSTAT.DAT
// (pitching). The files are only read; records keep their reserved bytes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kt {

// One 146-byte PLAYERS.DAT record. Bytes are signed unless said otherwise.
struct TPlayerRec {
  static constexpr std::size_t kSize = 146;
  static constexpr int kCardPositions = 36;
  static constexpr int kFieldingPositions = 7;  // P, C, 1B, 2B, 3B, SS, OF

  std::string lastName;   // at most 15 characters
  std::string firstName;  // at most 15 characters
  std::int8_t injury = 0;
  std::int8_t startGrade = 0;
  std::int8_t startDurability = 0;
  std::int8_t reliefGrade = 0;
  std::int8_t reliefDurability = 0;
  std::uint8_t reserved37 = 0;
  std::uint8_t symbols = 0;     // bits 7..4 W X Y Z; bits 0..3 the home-run letter
  std::uint8_t pitchMarks = 0;  // bit 7 hit batsmen "0", bit 6 balk "0"
  std::int8_t wildPitch = 0;
  std::int8_t moveToFirst = 0;
  std::int8_t throws = 0;  // 0 R, 1 L, 2 B
  std::int8_t arm = 0;
  std::int8_t passedBall = 0;
  std::int8_t catcherThrow = 0;
  std::int8_t position = 0;  // 1 P, 2 C, 3 1B, 4 2B, 5 3B, 6 SS, 7 OF
  std::uint8_t reserved47 = 0;
  std::array<std::int8_t, kFieldingPositions> fielding{};  // index p - 1
  std::uint8_t reserved55 = 0;
  std::int8_t bats = 0;  // 0 R, 1 L, 2 B
  std::int8_t speed = 0;
  std::int8_t platoonType = 0;
  std::int8_t platoonValue = 0;
  std::int8_t stealAllowance = 0;  // 0..8: A B C D E F G R N
  std::int8_t stealSuccess = 0;
  std::array<std::int8_t, kCardPositions> cardResults{};  // index k - 1
  std::array<std::uint8_t, 48> reserved98{};

  // Fielding rating at position p (1..7); 0 outside that range.
  std::int8_t FieldingAt(int p) const {
    return p >= 1 && p <= kFieldingPositions ? fielding[p - 1] : 0;
  }

  static TPlayerRec FromBytes(const std::uint8_t* bytes);
  void ToBytes(std::uint8_t* bytes) const;
  std::array<std::uint8_t, kSize> ToBytes() const;

  friend bool operator==(const TPlayerRec&, const TPlayerRec&) = default;
};

// One 32-byte NSTAT.DAT record; player n's is record n - 1. Counters unsigned.
struct TNStatRec {
  static constexpr std::size_t kSize = 32;

  std::uint16_t pitchRecord = 0;  // PSTAT.DAT record number from 1; 0 none
  std::uint16_t gamesPlayed = 0;
  std::uint16_t atBats = 0;
  std::uint16_t runs = 0;
  std::uint16_t hits = 0;
  std::uint16_t runsBattedIn = 0;
  std::uint16_t walks = 0;
  std::uint16_t strikeouts = 0;
  std::uint16_t stolenBases = 0;
  std::uint8_t doubles = 0;
  std::uint8_t triples = 0;
  std::uint8_t homeRuns = 0;
  std::uint8_t sacrificeHits = 0;
  std::uint8_t hitByPitch = 0;
  std::uint8_t caughtStealing = 0;
  std::uint16_t fieldGames = 0;
  std::uint16_t putOuts = 0;
  std::uint16_t assists = 0;
  std::uint8_t errors = 0;
  std::uint8_t reserved31 = 0;

  static TNStatRec FromBytes(const std::uint8_t* bytes);
  void ToBytes(std::uint8_t* bytes) const;
  std::array<std::uint8_t, kSize> ToBytes() const;

  friend bool operator==(const TNStatRec&, const TNStatRec&) = default;
};

// One 22-byte PSTAT.DAT record, reached through TNStatRec::pitchRecord.
struct TPStatRec {
  static constexpr std::size_t kSize = 22;

  std::uint16_t outsPitched = 0;
  std::uint16_t hitsAllowed = 0;
  std::uint16_t runsAllowed = 0;
  std::uint16_t earnedRuns = 0;
  std::uint16_t walksAllowed = 0;
  std::uint16_t strikeoutsPitched = 0;
  std::uint8_t wins = 0;
  std::uint8_t losses = 0;
  std::uint8_t saves = 0;
  std::uint8_t gamesStarted = 0;
  std::uint8_t gamesPitched = 0;
  std::uint8_t homeRunsAllowed = 0;
  std::uint8_t hitBatsmen = 0;
  std::uint8_t wildPitches = 0;
  std::uint8_t balks = 0;
  std::uint8_t reserved21 = 0;

  static TPStatRec FromBytes(const std::uint8_t* bytes);
  void ToBytes(std::uint8_t* bytes) const;
  std::array<std::uint8_t, kSize> ToBytes() const;

  friend bool operator==(const TPStatRec&, const TPStatRec&) = default;
};

}  // namespace kt
