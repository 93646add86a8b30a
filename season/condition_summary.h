#pragma once
// TConditionSummary, a player's condition for one game as the game program
// receives it. It travels as the summary bytes of his TPlayerGameStatus
// (season/game_player_status.h).

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "season/game_player_status.h"

namespace kt {

// TFatigueCode.
enum TFatigueCode : std::uint8_t {
  fcNone = 0,
  fcRested = 1,
  fcReady = 2,
  fcTired = 3,
  fcWornOut = 4,
  fcItchy = 5,
  fcAvailable = 6,
  fcBushed = 7,
};

// The 30-byte summary. Bytes 22-29 are laid out by role: batters (roles 6-9)
// carry play rating, usage, season factor and remaining value (words);
// everyone else readiness figures (bytes). They are kept as bytes, so a
// summary read back from the game program is written out unchanged.
struct TConditionSummary {
  static constexpr std::size_t kSize = 30;

  std::uint8_t role = 0;
  std::int16_t gamesToDate = 0;
  std::int16_t daysOfRest = 0;  // 32767 never played
  std::uint8_t injuryKind = 0;
  std::int16_t daysUntilAvailable = 0;  // -1 none
  std::uint8_t fatigue = 0;             // TFatigueCode
  std::int8_t catcherThrowChange = 0;
  std::int8_t passedBallChange = 0;
  std::int8_t armChange = 0;
  std::int8_t speedChange = 0;
  std::array<std::int8_t, 7> fieldingChange{};  // positions 1 to 7
  std::uint8_t severity = 0;
  std::uint8_t pitcherClass = 0;
  std::array<std::uint8_t, 8> tail{};  // bytes 22-29

  // Batters.
  std::int16_t PlayRating() const { return TailWord(0); }
  std::int16_t Usage() const { return TailWord(2); }
  std::int16_t SeasonFactor() const { return TailWord(4); }
  std::int16_t Remaining() const { return TailWord(6); }
  void SetPlayRating(std::int16_t v) { SetTailWord(0, v); }
  void SetUsage(std::int16_t v) { SetTailWord(2, v); }
  void SetSeasonFactor(std::int16_t v) { SetTailWord(4, v); }
  void SetRemaining(std::int16_t v) { SetTailWord(6, v); }

  // Everyone else.
  std::int8_t Readiness() const { return static_cast<std::int8_t>(tail[0]); }
  std::int8_t StartingGradeChange() const { return static_cast<std::int8_t>(tail[1]); }
  std::int8_t StartingReadiness() const { return static_cast<std::int8_t>(tail[2]); }
  std::int8_t ReliefGradeChange() const { return static_cast<std::int8_t>(tail[3]); }
  std::int8_t ReliefReadiness() const { return static_cast<std::int8_t>(tail[4]); }
  std::uint8_t MaxReadiness() const { return tail[5]; }
  void SetReadiness(std::int8_t v) { tail[0] = static_cast<std::uint8_t>(v); }
  void SetStartingGradeChange(std::int8_t v) { tail[1] = static_cast<std::uint8_t>(v); }
  void SetStartingReadiness(std::int8_t v) { tail[2] = static_cast<std::uint8_t>(v); }
  void SetReliefGradeChange(std::int8_t v) { tail[3] = static_cast<std::uint8_t>(v); }
  void SetReliefReadiness(std::int8_t v) { tail[4] = static_cast<std::uint8_t>(v); }
  void SetMaxReadiness(std::uint8_t v) { tail[5] = v; }

  // Byte n and the 16-bit word at byte n of the stored form; 0 outside it.
  std::uint8_t Byte(std::size_t n) const;
  std::int16_t Word(std::size_t n) const;

  static TConditionSummary FromBytes(const std::uint8_t* p);
  // The summary a game status carries (zero when it has none).
  static TConditionSummary Of(const TPlayerGameStatus& status);
  // Stores the summary in the status and sets its has-summary flag.
  void StoreIn(TPlayerGameStatus& status) const;
  void ToBytes(std::uint8_t* p) const;
  std::array<std::uint8_t, kSize> ToBytes() const;

  friend bool operator==(const TConditionSummary&, const TConditionSummary&) = default;

 private:
  std::int16_t TailWord(std::size_t at) const {
    return static_cast<std::int16_t>(tail[at] | (tail[at + 1] << 8));
  }
  void SetTailWord(std::size_t at, std::int16_t v) {
    tail[at] = static_cast<std::uint8_t>(v);
    tail[at + 1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8);
  }
};

// Registers TPlayerGameStatus under 1602 and seeds the random generator.
void PlayerConditionUnitInit();

}  // namespace kt
