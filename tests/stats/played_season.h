#pragma once
// The sample season installed and its first games played by the stand-in
// game program's simulation and applied as the league program does. The
// season is played once per test program into a template folder; each test
// gets its own copy, with what the boxscores add up to for every team.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "tests/support/temp_dir.h"

namespace kt {
class TOrganization;
}

namespace kt::test {

// Sums worked from the boxscores of one team's games.
struct TBoxTally {
  int games = 0, wins = 0, losses = 0;
  int atBats = 0, runs = 0, hits = 0, homeRuns = 0, walks = 0;
  int outsPitched = 0, runsAllowed = 0, earnedRuns = 0;
};

struct TPlayedSeason {
  std::filesystem::path root;  // template folder: windows/, install/
  std::uint16_t diskNumber = 0;
  int gamesPlayed = 0;
  std::map<std::int16_t, TBoxTally> teams;
};

// The season as played once (games: the number of games played).
const TPlayedSeason& PlayedSeason(int games);

// Plays the next `games` games of the organization's schedule and applies
// them as the league program does.
void PlayGames(TOrganization& org, int games);

class PlayedSeasonTest : public TempDirTest {
 protected:
  static constexpr int kGames = 120;
  // The number of games played in the copied season.
  virtual int Games() const { return kGames; }
  void SetUp() override;
  void TearDown() override;
  // The copied season's organization.
  TOrganization* Org() const;
  const TPlayedSeason& Season() const { return *season_; }
  // Every file below the organization's folder and the data disk's, by path.
  std::map<std::string, std::string> SeasonFiles() const;

  const TPlayedSeason* season_ = nullptr;
};

}  // namespace kt::test
