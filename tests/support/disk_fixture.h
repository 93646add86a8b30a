#pragma once
// A small data disk written by the test: an install directory registered in
// KT_BB.INI (COMMON/InstallPath), one "<name>.WDD" directory with its entry
// in "Data Disks", and PLAYERS.DAT, NSTAT.DAT and PSTAT.DAT of a squad.
//
// REQUIRES: KT_WINDIR points at a fresh settings directory (TempDirTest).
// The fixture frees the global data-disk list and registry cache when it is
// made and when it goes, so each test starts from the files.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/player_rec.h"

namespace kt::test {

struct FixturePlayer {
  TPlayerRec rec;
  TNStatRec batting;                  // pitchRecord is set by the writer
  std::optional<TPStatRec> pitching;  // none: pitchRecord 0
};

// A record with names, primary position, hands (0 R, 1 L, 2 B) and fielding
// rating at the primary position; everything else zero.
TPlayerRec MakePlayerRec(std::string lastName, std::string firstName, int position,
                         int bats = 0, int throws = 0, int fielding = 0);

// Ten players, numbered 1..10 in this order:
//  1 Adams Carl    C   bats R          6 Frank Lou    OF  relief grade 4 (no pitcher)
//  2 Baker Al      1B  bats L          7 Gray Sam     SP  start grade 8
//  3 Cole Ed       2B  bats B, 2B 9    8 Hill Bo      SP  start 10 and relief 6
//  4 Diaz Ray      3B                  9 Ives Jim     RP  relief 7, durability 0 stored
//  5 Evans Tom     SS  SS 10          10 Jones Max    OF  no at-bats
// Players 7, 8 and 9 have pitching records (PSTAT records 1, 2, 3).
std::vector<FixturePlayer> SampleSquad();

// `count` players cycling through the positions C, 1B, 2B, 3B, SS, OF and
// P (every seventh a starter with grade 8), bats R, L, B by number mod 3,
// fielding 5; last names "P<nnn>" in number order (first name "Al"), so
// alphabetic order is number order; 100 + n at-bats, n mod 50 hits.
std::vector<FixturePlayer> GeneratedSquad(int count);

class DiskFixture {
 public:
  DiskFixture(std::filesystem::path installDir, std::string dirName = "S87",
              std::uint16_t number = 87, std::string title = "1987 Season",
              std::uint16_t seasonYear = 1987);
  ~DiskFixture();
  DiskFixture(const DiskFixture&) = delete;
  DiskFixture& operator=(const DiskFixture&) = delete;

  const std::filesystem::path& InstallDir() const { return installDir_; }
  // <install dir>/<name>.WDD
  const std::filesystem::path& DiskDir() const { return diskDir_; }
  const std::string& DirName() const { return dirName_; }
  std::uint16_t Number() const { return number_; }

  // Writes the three player files of `players`; pitching records are
  // numbered in order from 1.
  void WritePlayers(const std::vector<FixturePlayer>& players);
  void WriteSampleSquad() { WritePlayers(SampleSquad()); }
  // The "Data Disks" entry of this disk.
  void WriteRegistryEntry();

  // Sets COMMON/InstallPath.
  static void SetInstallPath(const std::filesystem::path& dir);
  static void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

 private:
  std::filesystem::path installDir_;
  std::filesystem::path diskDir_;
  std::string dirName_;
  std::uint16_t number_;
  std::string title_;
  std::uint16_t seasonYear_;
};

}  // namespace kt::test
