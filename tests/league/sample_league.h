#pragma once
// A small generated season for the league tests: one league of four teams
// managed by the computer, installed into a fresh settings directory (the
// manager file in the install directory), and a playable copy of its
// organization remembered in section COMMON. KT_DDE_DIR points into the
// temporary directory too.

#include <cstdint>
#include <filesystem>

#include "tests/support/temp_dir.h"

namespace kt {
class TOrganization;
}

namespace kt::test {

class SampleLeagueTest : public TempDirTest {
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

}  // namespace kt::test
