#pragma once
// A schedule owner that is only a set of team ids: for reading a stored
// schedule that belongs to no organization yet (a data-disk source's
// schedule file, a generated one). It has no directory, disk, names or
// lineups, and ignores what the schedule asks it to change.

#include <cstdint>
#include <vector>

#include "season/schedule_owner.h"

namespace kt {

class TTeamSetOwner : public TScheduleOwner {
 public:
  explicit TTeamSetOwner(std::vector<std::int16_t> teamIds) : teams_(std::move(teamIds)) {}

  std::string DirPath() const override { return {}; }
  std::uint16_t Number() const override { return 0; }
  TDataDisk* DataDisk() const override { return nullptr; }
  std::vector<std::int16_t> TeamIds() const override { return teams_; }
  bool HasTeam(std::int16_t teamId) const override;
  bool TeamWithin(std::int16_t, std::int16_t) const override { return false; }
  std::string OrganizationName() const override { return {}; }
  std::string TeamCityAndNickname(std::int16_t) const override { return {}; }
  bool HasLineups(std::int16_t) const override { return false; }
  std::unique_ptr<TObject> CloneLineup(std::int16_t, std::string_view) const override;
  void MarkModified() override {}
  void SetFlags(std::uint16_t) override {}
  void ClearFlags(std::uint16_t) override {}
  void AddTempFile(std::uint8_t, std::string) override {}
  void SaveDataDisk() override {}

 private:
  std::vector<std::int16_t> teams_;
};

}  // namespace kt
