#pragma once
// A day's games as offered to the game program.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/collection.h"
#include "platform/stream.h"
#include "season/date_time.h"

namespace kt {

class TScheduleOwner;

inline constexpr std::uint16_t kRegGameList = 1240;
inline constexpr std::uint16_t kRegGameListItem = 1241;

// Stored form (1241, 18 bytes): home id (i16), visitor id (i16), day (i16),
// date (4), kind (u8), game of the day (i16), visitor's game number (i16),
// home team's game number (i16), status (u8).
class TGameListItem : public TObject {
 public:
  TGameListItem() = default;
  TGameListItem(std::int16_t homeId, std::int16_t visitorId, std::int16_t day, TDate date,
                std::uint8_t kind, std::int16_t gameOfDay, std::int16_t visitorGameNumber,
                std::int16_t homeGameNumber, std::uint8_t status)
      : homeId(homeId), visitorId(visitorId), day(day), date(date), kind(kind),
        gameOfDay(gameOfDay), visitorGameNumber(visitorGameNumber),
        homeGameNumber(homeGameNumber), status(status) {}

  static std::unique_ptr<TGameListItem> Load(TStream& s);
  void Store(TStream& s) const override;

  std::int16_t homeId = 0;
  std::int16_t visitorId = 0;
  std::int16_t day = 0;
  TDate date;
  std::uint8_t kind = 0;
  std::int16_t gameOfDay = 0;
  std::int16_t visitorGameNumber = 0;
  std::int16_t homeGameNumber = 0;
  std::uint8_t status = 0;
};

// Stored form (1240): the collection of items (count, limit, delta, items
// as objects), then the organization's stored form: the data disk's
// directory name (text) and the organization number (u16).
class TGameList : public TCollection<TGameListItem> {
 public:
  // Items of `owner`'s organization (not owned).
  explicit TGameList(const TScheduleOwner* owner) : TCollection(50, 10, true), owner_(owner) {}

  // A loaded list keeps the organization's stored form, not an organization.
  static std::unique_ptr<TGameList> Load(TStream& s);
  void Store(TStream& s) const override;

  const TScheduleOwner* Owner() const { return owner_; }
  const std::string& DiskName() const { return diskName_; }
  std::uint16_t OrganizationNumber() const { return orgNumber_; }

 private:
  const TScheduleOwner* owner_;
  std::string diskName_;
  std::uint16_t orgNumber_ = 0;
};

// The organization's stored form: the disk's directory name and the number.
void StoreOrganizationForm(TStream& s, const TScheduleOwner* owner);

}  // namespace kt
