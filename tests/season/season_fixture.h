#pragma once
// A stand-in organization for the schedule tests: teams in leagues, names,
// lineups by team, and a record of what the schedule asked it to do.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/named_list.h"
#include "season/boxscore.h"
#include "data/lineup_list.h"
#include "season/game_player_status.h"
#include "season/manager_file.h"
#include "season/rules.h"
#include "season/schedule.h"
#include "season/schedule_owner.h"
#include "tests/support/temp_dir.h"

namespace kt::test {

// SetUp calls this before each test, so in one test process the calls below are repeated.
inline void RegisterSeasonTypes() {
  NamedListUnitInit();
  RegisterLineupTypes();
  RulesUnitInit();
  ManagerUnitInit();
  ScheduleUnitInit();
  PlayerGameStatusUnitInit();
  BoxscoreUnitInit();
  BoxscoreLinesUnitInit();
}

class FakeOrganization : public TScheduleOwner {
 public:
  // With no directory given nothing is created, and DirPath answers an empty string.
  explicit FakeOrganization(std::filesystem::path dir = {}) : dir_(std::move(dir)) {
    if (!dir_.empty()) std::filesystem::create_directories(dir_);
  }

  // A team of league `league` (a node id; 0 for none).
  void AddTeam(std::int16_t id, std::string city, std::int16_t league = 0) {
    teams_[id] = {std::move(city), league};
  }
  void RemoveTeam(std::int16_t id) { teams_.erase(id); }
  // Kept apart from teams_: RemoveTeam leaves the lineups, so HasLineups can be true for an id
  // that HasTeam denies.
  void SetLineups(std::int16_t id, std::vector<std::string> names) { lineups_[id] = std::move(names); }
  void SetDisk(TDataDisk* disk) { disk_ = disk; }

  // The closing slash lets a file name be appended directly. An empty directory stays empty, since
  // a lone "/" would mean the root.
  std::string DirPath() const override {
    return dir_.empty() ? std::string() : dir_.string() + "/";
  }
  std::uint16_t Number() const override { return 1; }
  TDataDisk* DataDisk() const override { return disk_; }
  std::vector<std::int16_t> TeamIds() const override {
    std::vector<std::int16_t> ids;
    for (const auto& [id, team] : teams_) ids.push_back(id);
    return ids;
  }
  bool HasTeam(std::int16_t id) const override { return teams_.count(id) > 0; }
  // Matches just the node stored with the team. A team added without a league is within node 0,
  // but an unknown id is within nothing.
  bool TeamWithin(std::int16_t id, std::int16_t node) const override {
    auto it = teams_.find(id);
    return it != teams_.end() && it->second.second == node;
  }
  std::string OrganizationName() const override { return "Test League"; }
  std::string TeamCityAndNickname(std::int16_t id) const override {
    auto it = teams_.find(id);
    return it == teams_.end() ? std::string() : it->second.first;
  }
  bool HasLineups(std::int16_t id) const override { return lineups_.count(id) > 0; }
  std::unique_ptr<TObject> CloneLineup(std::int16_t id, std::string_view name) const override {
    // Counted before the lookup, so requests that end in null count too.
    ++lineupClones;
    auto it = lineups_.find(id);
    if (it == lineups_.end()) return nullptr;
    for (const std::string& n : it->second)
      if (n == name) return std::make_unique<TLineup>(n);
    return nullptr;
  }
  void MarkModified() override { ++modifiedCount; }
  void SetFlags(std::uint16_t bits) override { flags |= bits; }
  // The complement is computed as an int and cut back to 16 bits: flags 5 with bits 4 cleared
  // leaves 1.
  void ClearFlags(std::uint16_t bits) override { flags &= static_cast<std::uint16_t>(~bits); }
  void AddTempFile(std::uint8_t kind, std::string path) override {
    tempFiles.emplace_back(kind, std::move(path));
  }
  void SaveDataDisk() override { ++diskSaves; }

  std::uint16_t flags = 0;
  int modifiedCount = 0;
  int diskSaves = 0;
  mutable int lineupClones = 0;
  std::vector<std::pair<std::uint8_t, std::string>> tempFiles;

 private:
  std::filesystem::path dir_;
  std::map<std::int16_t, std::pair<std::string, std::int16_t>> teams_;
  std::map<std::int16_t, std::vector<std::string>> lineups_;
  // Not owned; whoever calls SetDisk keeps the disk alive.
  TDataDisk* disk_ = nullptr;
};

// A fresh settings directory, the season's stream types and an
// organization directory with teams 1 to 6 (1-3 in league -2, 4-6 in -3).
class SeasonTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    RegisterSeasonTypes();
    org = std::make_unique<FakeOrganization>(dir() / "ORG00001");
    for (std::int16_t id = 1; id <= 6; ++id)
      org->AddTeam(id, "City" + std::to_string(id), id <= 3 ? -2 : -3);
    schedule = std::make_unique<TSchedule>(org.get());
  }
  // The schedule was given a raw pointer to org, so it goes first, and the directory goes last.
  void TearDown() override {
    schedule.reset();
    org.reset();
    TempDirTest::TearDown();
  }

  std::unique_ptr<FakeOrganization> org;
  std::unique_ptr<TSchedule> schedule;
};

}  // namespace kt::test
