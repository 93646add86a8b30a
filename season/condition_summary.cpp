#include "season/condition_summary.h"

// TConditionSummary, 30 bytes (signed bytes where a change is meant):
//   +0 role (u8)  +1 games to date (i16)  +3 days of rest (i16, 32767 never)
//   +5 injury kind (u8)  +6 days until available (i16, -1 none)
//   +8 fatigue code (u8)  +9 catcher throwing change  +10 passed-ball change
//   +11 arm change  +12 speed change  +13..19 fielding change, positions 1-7
//   +20 severity (u8)  +21 pitcher class (u8)
//   +22..29 batters: play rating, usage, season factor, remaining (i16 each);
//           others: readiness, starting grade change, starting readiness,
//           relief grade change, relief readiness (i8), max readiness (u8), 0, 0

#include <algorithm>

#include "platform/binary.h"
#include "season/random_source.h"

namespace kt {

std::uint8_t TConditionSummary::Byte(std::size_t n) const {
  return n < kSize ? ToBytes()[n] : 0;
}

std::int16_t TConditionSummary::Word(std::size_t n) const {
  if (n + 1 >= kSize) return 0;
  return LoadI16(ToBytes().data() + n);
}

TConditionSummary TConditionSummary::FromBytes(const std::uint8_t* p) {
  TConditionSummary s;
  s.role = p[0];
  s.gamesToDate = LoadI16(p + 1);
  s.daysOfRest = LoadI16(p + 3);
  s.injuryKind = p[5];
  s.daysUntilAvailable = LoadI16(p + 6);
  s.fatigue = p[8];
  s.catcherThrowChange = static_cast<std::int8_t>(p[9]);
  s.passedBallChange = static_cast<std::int8_t>(p[10]);
  s.armChange = static_cast<std::int8_t>(p[11]);
  s.speedChange = static_cast<std::int8_t>(p[12]);
  for (std::size_t i = 0; i < s.fieldingChange.size(); ++i)
    s.fieldingChange[i] = static_cast<std::int8_t>(p[13 + i]);
  s.severity = p[20];
  s.pitcherClass = p[21];
  std::copy_n(p + 22, s.tail.size(), s.tail.begin());
  return s;
}

void TConditionSummary::ToBytes(std::uint8_t* p) const {
  p[0] = role;
  StoreI16(p + 1, gamesToDate);
  StoreI16(p + 3, daysOfRest);
  p[5] = injuryKind;
  StoreI16(p + 6, daysUntilAvailable);
  p[8] = fatigue;
  p[9] = static_cast<std::uint8_t>(catcherThrowChange);
  p[10] = static_cast<std::uint8_t>(passedBallChange);
  p[11] = static_cast<std::uint8_t>(armChange);
  p[12] = static_cast<std::uint8_t>(speedChange);
  for (std::size_t i = 0; i < fieldingChange.size(); ++i)
    p[13 + i] = static_cast<std::uint8_t>(fieldingChange[i]);
  p[20] = severity;
  p[21] = pitcherClass;
  std::copy(tail.begin(), tail.end(), p + 22);
}

std::array<std::uint8_t, TConditionSummary::kSize> TConditionSummary::ToBytes() const {
  std::array<std::uint8_t, kSize> bytes{};
  ToBytes(bytes.data());
  return bytes;
}

TConditionSummary TConditionSummary::Of(const TPlayerGameStatus& status) {
  return status.hasSummary ? FromBytes(status.summary.data()) : TConditionSummary{};
}

void TConditionSummary::StoreIn(TPlayerGameStatus& status) const {
  ToBytes(status.summary.data());
  status.hasSummary = true;
}

void PlayerConditionUnitInit() {
  PlayerGameStatusUnitInit();
  Randomize();
}

}  // namespace kt
