#pragma once
// A small generated season for the league tests: one league of four teams
// managed by the computer, installed into a fresh settings directory (the
// manager files in the install directory), and a playable copy of its
// organization remembered in section COMMON. KT_DDE_DIR points into the
// temporary directory too.

#include <cstdint>
#include <filesystem>

#include "tests/support/temp_dir.h"

#include <string>

namespace kt {
class TOrganization;
class TGameListItem;
}

namespace kt::test {

class PlayableLeagueTest : public TempDirTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The playable copy on the live data disk.
  TOrganization* Org() const;
  // Frees every loaded disk, as a new program run would.
  void Reload();
  std::filesystem::path ddeDir() const { return dir() / "dde"; }

  // One league of this many teams (even, 2 to 14).
  int teams_ = 4;
  std::uint16_t diskNumber_ = 0;
  std::uint16_t orgNumber_ = 0;
};

// The score update of the game played to its end by the simulation, in
// hex for the script client: header and boxscore. With `boxVisitor` the
// boxscore's visiting team is that team instead.
std::string FinalScoreHex(TOrganization& org, const TGameListItem& game, std::int16_t boxVisitor = 0);
// A running score (status 3, third inning) of the game, in hex.
std::string RunningScoreHex(const TGameListItem& game);

// The team gets the sample's manager for manual play, used manually, and
// keeps its lists: its games are manual games. Not saved.
void PlayTeamManually(TOrganization& org, std::int16_t teamId);

// Plays every game of the current day in memory as the game server keeps a
// final (boxscore file, result, apply) without moving the day on, as a
// crash in the save after the day's last final leaves it. Not saved.
void FinishCurrentDay(TOrganization& org);

}  // namespace kt::test
