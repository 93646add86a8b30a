#pragma once
// A player's status for one game as it travels to the game program with the
// game authorisation and comes back in the boxscore: state, injury days,
// batting slot, fielding position and the 30-byte condition summary.

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "platform/collection.h"
#include "platform/stream.h"

namespace kt {

inline constexpr std::uint16_t kRegPlayerGameStatus = 1602;

// Player game states.
inline constexpr std::uint8_t psAvailable = 1;
inline constexpr std::uint8_t psInLineup = 2;
inline constexpr std::uint8_t psEjected = 4;
inline constexpr std::uint8_t psInjured = 5;
inline constexpr std::uint8_t psOutOfGame = 6;
inline constexpr std::uint8_t psDisabled = 7;

// Stored form (1602): state (u8), injury days (u16), batting slot (u8),
// position (u8), has-summary flag (u8), then the 30-byte summary only when
// the flag is not 0.
class TPlayerGameStatus : public TObject {
 public:
  static constexpr std::size_t kSummarySize = 30;
  using TSummaryBytes = std::array<std::uint8_t, kSummarySize>;

  TPlayerGameStatus() = default;
  TPlayerGameStatus(const TPlayerGameStatus&) = default;
  TPlayerGameStatus& operator=(const TPlayerGameStatus&) = default;

  static std::unique_ptr<TPlayerGameStatus> Load(TStream& s);
  void Store(TStream& s) const override;
  std::unique_ptr<TPlayerGameStatus> Clone() const {
    return std::make_unique<TPlayerGameStatus>(*this);
  }

  std::uint8_t state = psAvailable;
  std::uint16_t injuryDays = 0;
  std::uint8_t battingSlot = 0;
  std::uint8_t position = 0;
  bool hasSummary = false;
  TSummaryBytes summary{};
};

// Stored form: count (u16), then every item as an object (1602, or 0).
class TPlayerGameStatusList : public TCollection<TPlayerGameStatus> {
 public:
  TPlayerGameStatusList(int limit, int delta) : TCollection(limit, delta, true) {}
  static std::unique_ptr<TPlayerGameStatusList> Load(TStream& s);
  void Store(TStream& s) const override;
  std::unique_ptr<TPlayerGameStatusList> Clone() const;
};

void PlayerGameStatusUnitInit();

// Reads a stored object that must be of registration number `number` (or 0
// for none). Any other number is a get error (stGetError with the number)
// before any loader runs, so that data from outside reaches only the loaders
// it is meant for. REQUIRES: a stream that can seek back (a memory stream).
template <class T>
std::unique_ptr<T> GetObjectOf(TStream& s, std::uint16_t number) {
  const std::int64_t pos = s.GetPos();
  const std::uint16_t found = s.ReadU16();
  if (!s.Ok() || found == 0) return nullptr;
  if (found != number) {
    s.Error(stGetError, found);
    return nullptr;
  }
  s.Seek(pos);
  return s.Get<T>();
}

// A plain collection (number 50, or 0) whose items must be of `itemNumber`.
template <class T>
std::unique_ptr<TCollection<T>> GetCollectionOf(TStream& s, std::uint16_t itemNumber) {
  const std::uint16_t found = s.ReadU16();
  if (!s.Ok() || found == 0) return nullptr;
  if (found != 50) {
    s.Error(stGetError, found);
    return nullptr;
  }
  const int count = s.ReadI16();
  const int limit = s.ReadI16();
  const int delta = s.ReadI16();
  if (!s.Ok()) return nullptr;
  if (count < 0 || limit < 0 || delta < 0) {
    s.Error(stReadError, dosReadFault);
    return nullptr;
  }
  auto c = std::make_unique<TCollection<T>>(std::max(limit, count), delta, true);
  for (int i = 0; i < count && s.Ok(); ++i) {
    std::unique_ptr<T> item = GetObjectOf<T>(s, itemNumber);
    if (s.Ok()) c->Insert(item.release());
  }
  if (!s.Ok()) return nullptr;
  return c;
}

}  // namespace kt
