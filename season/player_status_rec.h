#pragma once
// TPlayerStatusRec, a player's readiness and injury record in PLYROXT.DAT,
// and TPlayerStatus, the object that carries one.

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/stream.h"

namespace kt {

// "None" in the 16-bit fields of a status record.
inline constexpr std::int16_t kStatusNone = -32767;
inline constexpr std::int16_t kNeverRested = 32767;  // days without a game in a new record
inline constexpr std::int16_t kReadinessFloor = -127;

// Record kinds.
inline constexpr std::uint8_t skInitial = 1;
inline constexpr std::uint8_t skCurrent = 2;

// TPlayerRole.
enum TPlayerRole : std::uint8_t {
  prNone = 0,
  prStarter = 1,
  prSpotStarter = 2,
  prLongReliever = 3,
  prStopper = 4,
  prShortReliever = 5,
  prRegular = 6,
  prUtility = 7,
  prPlatoon = 8,
  prPartTime = 9,
};
inline constexpr int kRoleCount = 10;
constexpr bool IsPitcherRole(int role) { return role >= prStarter && role <= prShortReliever; }
constexpr bool IsBatterRole(int role) { return role >= prRegular && role <= prPartTime; }

// TInjuryKind.
enum TInjuryKind : std::uint8_t {
  ikNone = 0,
  ikInjured = 1,
  ikPersonal = 2,
  ikMedical = 3,
  ikAccident = 4,
};

// Last pitching role.
inline constexpr std::uint8_t lpNone = 0;
inline constexpr std::uint8_t lpStarted = 1;
inline constexpr std::uint8_t lpRelieved = 2;

struct TPlayerStatusRec {
  static constexpr std::size_t kSize = 78;
  static constexpr int kHistory = 8;

  std::uint16_t player = 0;
  std::uint8_t kind = 0;
  std::uint8_t role = 0;
  std::int16_t injuryRating = 0;
  std::int16_t seasonFactor = 0;
  std::int16_t playRating = 0;
  std::int16_t maxReadiness = kStatusNone;
  std::int16_t lastGameDay = kStatusNone;
  std::uint8_t injuryKind = 0;
  std::int16_t injuryLength = 0;
  std::int16_t availableDay = kStatusNone;
  std::int16_t gamesToDate = 0;
  std::int16_t gamesInARow = 0;
  std::int16_t daysWithoutGame = kNeverRested;
  std::int32_t workload = 0;
  std::uint8_t lastPitchingRole = 0;
  std::int16_t lastReadiness = kReadinessFloor;
  // Oldest first; the newest cell is the last.
  std::array<std::uint8_t, kHistory> fatigue{};
  std::array<std::uint8_t, kHistory> rest{};
  std::array<std::uint8_t, 30> reserved{};

  static TPlayerStatusRec FromBytes(const std::uint8_t* p);
  void ToBytes(std::uint8_t* p) const;
  std::array<std::uint8_t, kSize> ToBytes() const;

  friend bool operator==(const TPlayerStatusRec&, const TPlayerStatusRec&) = default;
};

// One status record as an object; LoadStatus hands these to its callers.
class TPlayerStatus : public TObject {
 public:
  explicit TPlayerStatus(const TPlayerStatusRec& rec) : rec_(rec) {}
  // Copies the 78 bytes at `p`.
  static TPlayerStatus FromBytes(const std::uint8_t* p) {
    return TPlayerStatus(TPlayerStatusRec::FromBytes(p));
  }

  TPlayerStatusRec& Record() { return rec_; }
  const TPlayerStatusRec& Record() const { return rec_; }

 private:
  TPlayerStatusRec rec_;
};

}  // namespace kt
