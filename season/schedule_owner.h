#pragma once
// What the season schedule and its boxscores ask of the organization that
// owns them. The organization implements this interface and hands itself to
// TSchedule::Attach; the schedule speaks of teams by their node ids.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kt {

class TDataDisk;
class TObject;

class TScheduleOwner {
 public:
  virtual ~TScheduleOwner() = default;

  // The organization directory ending in '/', empty when there is none.
  virtual std::string DirPath() const = 0;
  // TOrganization::Number, and the data disk its players come from.
  virtual std::uint16_t Number() const = 0;
  virtual TDataDisk* DataDisk() const = 0;

  // The ids of the organization's teams.
  virtual std::vector<std::int16_t> TeamIds() const = 0;
  virtual bool HasTeam(std::int16_t teamId) const = 0;
  // True when the team lies within the league or division of that id.
  virtual bool TeamWithin(std::int16_t teamId, std::int16_t nodeId) const = 0;

  // The organization's name (name style 0) and a team's city and nickname
  // (name style 4), for the texts of a game's rules.
  virtual std::string OrganizationName() const = 0;
  virtual std::string TeamCityAndNickname(std::int16_t teamId) const = 0;

  // Whether the team has a lineup list, and a clone of its lineup of that
  // name (letter case ignored), nullptr when it has none by that name.
  virtual bool HasLineups(std::int16_t teamId) const = 0;
  virtual std::unique_ptr<TObject> CloneLineup(std::int16_t teamId,
                                               std::string_view name) const = 0;

  // TOrganization::MarkModified, SetFlags, ClearFlags (flags word bits).
  virtual void MarkModified() = 0;
  virtual void SetFlags(std::uint16_t bits) = 0;
  virtual void ClearFlags(std::uint16_t bits) = 0;
  // Queues a removal for the organization's next save (kind 0 a file,
  // 1 a wildcard, 2 a directory).
  virtual void AddTempFile(std::uint8_t kind, std::string path) = 0;
  // TDataDisk::SaveChanges of the organization's disk.
  virtual void SaveDataDisk() = 0;
};

// Organization flags the schedule sets and clears.
inline constexpr std::uint16_t kOrgFlagStatistics = 0x04;
inline constexpr std::uint16_t kOrgFlagILStatistics = 0x08;
inline constexpr std::uint16_t kOrgFlagInjuryManagement = 0x10;

}  // namespace kt
