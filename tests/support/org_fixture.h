#pragma once
// A small organization on the fixture data disk (tests/support/disk_fixture.h):
//
//   "Fixture Baseball" (FB)
//     American League (AL)          id 1
//       East (E)                    id 3: Boston Sox 5, New York Knights 6
//       West (W)                    id 4: Oakland Oaks 7
//     National League (NL)          id 2: Chicago Cubs 8 (no division)
//
// Rosters: Boston 1, 2, 3, 7; New York 3, 4, 8; Oakland, Chicago empty.
// Lineups: Boston "Regular" (player 1 C in slot 1, 2 1B in slot 2,
// 3 2B in slot 3, 7 P in slot 10, player 4 an extra) and "Spare".
// Won-lost: Boston 10-5, New York 9-4, Oakland 8-8, Chicago 3-2.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "tests/support/disk_fixture.h"
#include "tests/support/temp_dir.h"

namespace kt {
class TDataDisk;
class TDivision;
class TLeague;
class TOrganization;
class TTeam;
}  // namespace kt

namespace kt::test {

struct SmallOrganization {
  TOrganization* org = nullptr;
  TLeague* american = nullptr;
  TLeague* national = nullptr;
  TDivision* east = nullptr;
  TDivision* west = nullptr;
  TTeam* boston = nullptr;
  TTeam* newYork = nullptr;
  TTeam* oakland = nullptr;
  TTeam* chicago = nullptr;
};

// Builds the organization above on `disk` (not saved).
SmallOrganization BuildSmallOrganization(TDataDisk& disk);

// A fresh settings directory, the fixture disk with its ten players and the
// organization unit started.
class OrgTest : public TempDirTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The live disk of the fixture (scanned on first use).
  TDataDisk& Disk();
  // Builds the small organization and saves the disk.
  SmallOrganization BuildAndSave();
  // Frees every loaded disk and scans again, as a new program run would.
  void Reload();
  // The organization of that number on the live disk, nullptr when none.
  TOrganization* FindOrg(std::uint16_t number);
  // "<disk dir>/ORGnnnnn".
  std::filesystem::path OrgDir(std::uint16_t number) const;

  std::unique_ptr<DiskFixture> diskFixture_;
};

}  // namespace kt::test
