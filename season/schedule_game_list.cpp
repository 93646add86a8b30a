// TGameListItem (1241): home id, visitor id, day (i16 each), date (4), kind
//   (u8), game of the day, visitor's game number, home's game number (i16
//   each), status (u8).
// TGameList (1240): count, limit, delta (i16 each), items as objects, then
//   the data disk's directory name (u16 length, bytes) and the organization
//   number (u16).

#include "season/schedule_game_list.h"

#include "data/data_disk.h"
#include "season/schedule_owner.h"

namespace kt {

std::unique_ptr<TGameListItem> TGameListItem::Load(TStream& s) {
  auto item = std::make_unique<TGameListItem>();
  item->homeId = s.ReadI16();
  item->visitorId = s.ReadI16();
  item->day = s.ReadI16();
  std::uint8_t date[4];
  s.Read(date, sizeof date);
  item->date = TDate::FromBytes(date);
  item->kind = s.ReadU8();
  item->gameOfDay = s.ReadI16();
  item->visitorGameNumber = s.ReadI16();
  item->homeGameNumber = s.ReadI16();
  item->status = s.ReadU8();
  if (!s.Ok()) return nullptr;
  return item;
}

void TGameListItem::Store(TStream& s) const {
  s.WriteI16(homeId);
  s.WriteI16(visitorId);
  s.WriteI16(day);
  std::uint8_t bytes[4];
  date.ToBytes(bytes);
  s.Write(bytes, sizeof bytes);
  s.WriteU8(kind);
  s.WriteI16(gameOfDay);
  s.WriteI16(visitorGameNumber);
  s.WriteI16(homeGameNumber);
  s.WriteU8(status);
}

void StoreOrganizationForm(TStream& s, const TScheduleOwner* owner) {
  TDataDisk* disk = owner ? owner->DataDisk() : nullptr;
  if (disk != nullptr)
    disk->Store(s);
  else
    s.WriteText({});
  s.WriteU16(owner ? owner->Number() : 0);
}

std::unique_ptr<TGameList> TGameList::Load(TStream& s) {
  auto list = std::make_unique<TGameList>(nullptr);
  if (!list->LoadItems(s)) return nullptr;
  list->diskName_ = s.ReadText();
  list->orgNumber_ = s.ReadU16();
  if (!s.Ok()) return nullptr;
  return list;
}

void TGameList::Store(TStream& s) const {
  StoreItems(s);
  if (owner_ != nullptr) {
    StoreOrganizationForm(s, owner_);
  } else {
    s.WriteText(diskName_);
    s.WriteU16(orgNumber_);
  }
}

}  // namespace kt
