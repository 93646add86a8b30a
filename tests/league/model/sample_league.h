#pragma once
// The installed sample season for the league program's window and report
// tests: its first organization, and games of its schedule played in
// process by the stand-in game program's simulation and kept as the league
// program keeps them (result, status, boxscore file).

#include <cstdint>
#include <memory>
#include <string>

#include "season/game.h"
#include "season/schedule_game_list.h"
#include "tests/support/temp_dir.h"
#include "tools/moxal/game_sim.h"
#include "tools/sample_season/sample_season.h"

namespace kt {
class TOrganization;
}  // namespace kt

namespace kt::test {

class SampleLeagueTest : public TempDirTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The sample season installed.
  virtual TSampleOptions Options() const { return {}; }

  TOrganization* Org() const;
  // The first unplayed game of the current day.
  const TGameListItem& FirstGame();
  // Plays `item` (seeded), stores its result, status and boxscore file.
  void PlayAndKeep(const TGameListItem& item, std::uint64_t seed, moxal::TPlayedGame& played);

  std::uint16_t diskNumber_ = 0;
  std::unique_ptr<TGameListItem> first_;
};

// The sample season with every team managed by the computer: the day's
// games play automatically.
class ComputerManagedLeagueTest : public SampleLeagueTest {
 protected:
  TSampleOptions Options() const override {
    TSampleOptions options;
    options.computerManagers = true;
    return options;
  }
};

}  // namespace kt::test
