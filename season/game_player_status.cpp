// TPlayerGameStatus (1602): state (u8), injury days (u16), batting slot
//   (u8), position (u8), has-summary (u8), [summary, 30 bytes].
// Status list: count (u16), then count objects (1602 or 0).

#include "season/game_player_status.h"

namespace kt {

// Fields are read in the order Store writes them. The stream is tested once after the last read,
// so a short record gives nullptr and never a half-filled status.
std::unique_ptr<TPlayerGameStatus> TPlayerGameStatus::Load(TStream& s) {
  auto status = std::make_unique<TPlayerGameStatus>();
  status->state = s.ReadU8();
  status->injuryDays = s.ReadU16();
  status->battingSlot = s.ReadU8();
  status->position = s.ReadU8();
  status->hasSummary = s.ReadU8() != 0;
  // Without the flag no summary bytes follow and the array keeps its zeros. A record is therefore
  // 6 bytes long, or 36 with the summary.
  if (status->hasSummary) s.Read(status->summary.data(), kSummarySize);
  if (!s.Ok()) return nullptr;
  return status;
}

void TPlayerGameStatus::Store(TStream& s) const {
  s.WriteU8(state);
  s.WriteU16(injuryDays);
  s.WriteU8(battingSlot);
  s.WriteU8(position);
  s.WriteU8(hasSummary ? 1 : 0);
  if (hasSummary) s.Write(summary.data(), kSummarySize);
}

std::unique_ptr<TPlayerGameStatusList> TPlayerGameStatusList::Load(TStream& s) {
  const std::uint16_t count = s.ReadU16();
  if (!s.Ok()) return nullptr;
  auto list = std::make_unique<TPlayerGameStatusList>(count, 10);
  for (int i = 0; i < count && s.Ok(); ++i) {
    // A null item on a good stream is a stored 0 and is inserted as an empty entry, so later items
    // keep their index. A null item on a failed stream ends the loop instead.
    std::unique_ptr<TPlayerGameStatus> item = GetObjectOf<TPlayerGameStatus>(s, kRegPlayerGameStatus);
    if (!s.Ok()) break;
    list->Insert(item.release());
  }
  if (!s.Ok()) return nullptr;
  return list;
}

void TPlayerGameStatusList::Store(TStream& s) const {
  s.WriteU16(static_cast<std::uint16_t>(Count()));
  for (const TPlayerGameStatus* item : *this) s.Put(item);
}

std::unique_ptr<TPlayerGameStatusList> TPlayerGameStatusList::Clone() const {
  auto copy = std::make_unique<TPlayerGameStatusList>(Limit(), Delta());
  // Empty entries are copied as empty ones, so entry i of the copy still matches entry i here.
  for (const TPlayerGameStatus* item : *this)
    copy->Insert(item ? item->Clone().release() : static_cast<TPlayerGameStatus*>(nullptr));
  return copy;
}

void PlayerGameStatusUnitInit() { RegisterType<TPlayerGameStatus>(kRegPlayerGameStatus); }

}  // namespace kt
