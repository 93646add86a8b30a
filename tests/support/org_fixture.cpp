/*
 * Builds the sample organization through the data model's own calls and gives tests a fixture
 * whose disk can be saved, dropped and read again. SetUp writes the disk's files, Disk() finds the
 * disk in the global list, and the builder fills it. The pointers in a SmallOrganization point
 * into the loaded disk, so they must not be used after Reload().
 */
#include "tests/support/org_fixture.h"

#include <cstdio>
#include <stdexcept>

#include "data/data_disk.h"
#include "data/division.h"
#include "data/league.h"
#include "data/lineup_list.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/team.h"
#include "season/rules.h"
#include "season/schedule.h"

namespace kt::test {

SmallOrganization BuildSmallOrganization(TDataDisk& disk) {
  SmallOrganization s;
  s.org = disk.NewOrganization("Fixture Baseball", "FB");
  if (s.org == nullptr) throw std::runtime_error("no organization");
  s.american = s.org->AddLeague("American League", "", "AL");
  s.national = s.org->AddLeague("National League", "", "NL");
  s.east = s.org->AddDivision(s.american, "East", "", "E");
  s.west = s.org->AddDivision(s.american, "West", "", "W");
  s.boston = s.org->AddTeam(s.east, "Sox", "Boston", "BOS");
  s.newYork = s.org->AddTeam(s.east, "Knights", "New York", "");
  s.oakland = s.org->AddTeam(s.west, "Oaks", "Oakland", "OAK");
  s.chicago = s.org->AddTeam(s.national, "Cubs", "Chicago", "CHI");

  // Player 3 is put on both the Boston and the New York roster, so a player number alone does not
  // identify a team.
  for (std::uint16_t n : {1, 2, 3, 7}) s.boston->AddPlayer(disk.PlayerByNumber(n));
  for (std::uint16_t n : {3, 4, 8}) s.newYork->AddPlayer(disk.PlayerByNumber(n));
  s.oakland->Roster();
  s.chicago->Roster();

  auto regular = std::make_unique<TLineup>("Regular");
  regular->SetSlot(1, 1, 2);
  regular->SetSlot(2, 2, 3);
  regular->SetSlot(3, 3, 4);
  regular->SetSlot(10, 7, 1);
  regular->AddExtra(4);
  regular->SetRating(4.25);
  s.boston->Lineups()->Add(std::move(regular));
  s.boston->Lineups()->Add(std::make_unique<TLineup>("Spare"));

  s.boston->SetWonLost(10, 5);
  s.newYork->SetWonLost(9, 4);
  s.oakland->SetWonLost(8, 8);
  s.chicago->SetWonLost(3, 2);
  return s;
}

void OrgTest::SetUp() {
  // The base class comes first: dir() and the settings directory are needed when DiskFixture
  // writes its files.
  TempDirTest::SetUp();
  DataModelUnitInit();
  OrganizationUnitInit();  // other tests may have put their own hooks in
  RulesUnitInit();
  ScheduleUnitInit();
  diskFixture_ = std::make_unique<DiskFixture>(dir() / "install");
  diskFixture_->WriteSampleSquad();
}

void OrgTest::TearDown() {
  // Reverse order of SetUp: the fixture's destructor frees the loaded disks before the base class
  // takes its directory down.
  diskFixture_.reset();
  TempDirTest::TearDown();
}

TDataDisk& OrgTest::Disk() {
  TDataDisk* disk = DataDisks()->Search(diskFixture_->Number());
  if (disk == nullptr) throw std::runtime_error("fixture disk not listed");
  return *disk;
}

SmallOrganization OrgTest::BuildAndSave() {
  SmallOrganization s = BuildSmallOrganization(Disk());
  Disk().SaveChanges();
  return s;
}

// Only frees; the next Disk() call looks the disk up again, and unsaved changes are lost.
void OrgTest::Reload() { FreeDataDisks(); }

TOrganization* OrgTest::FindOrg(std::uint16_t number) {
  TOrganizationList* orgs = Disk().Organizations();
  return orgs ? orgs->Search(number) : nullptr;
}

std::filesystem::path OrgTest::OrgDir(std::uint16_t number) const {
  char name[16];
  // Number 1 gives "ORG00001". A 16-bit number has at most five digits, so the name is always
  // eight characters and fits the buffer.
  std::snprintf(name, sizeof name, "ORG%05u", static_cast<unsigned>(number));
  return diskFixture_->DiskDir() / name;
}

}  // namespace kt::test
