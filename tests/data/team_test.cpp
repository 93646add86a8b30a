// Teams: names, file names, rosters with their limit, players leaving the
// lineups, and copying a team's contents into another organization.

#include "data/team.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/data_disk.h"
#include "data/division.h"
#include "data/league.h"
#include "data/lineup_list.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/player_collection.h"
#include "data/player_list.h"
#include "platform/fatal.h"
#include "tests/support/org_fixture.h"

namespace kt {
namespace {

namespace fs = std::filesystem;
using test::BuildSmallOrganization;
using test::OrgTest;
using test::SmallOrganization;

class TeamTest : public OrgTest {};

// Styles 3 and 4 repeat 0 and 1. Style 6 adds a group in parentheses only when the nickname is
// empty: league and division abbreviations for a team in a division, the league alone for a team
// directly under one, and just the city for a team with neither. The maximum cuts the finished
// text, so "Boston Sox" at 8 is "Boston S".
TEST_F(TeamTest, NameStyles) {
  SmallOrganization s = BuildSmallOrganization(Disk());
  TTeam* noName = s.org->AddTeam(s.east, "", "Hartford", "hfd");
  TTeam* noNameNoDivision = s.org->AddTeam(s.national, "", "Denver", "");
  TTeam* loose = s.org->AddTeam(nullptr, "", "Nowhere", "");
  struct Case {
    const char* name;
    TTeam* team;
    int style;
    std::size_t max;
    const char* text;
  };
  const Case cases[] = {
      {"nickname", s.boston, 0, 99, "Sox"},
      {"city and nickname", s.boston, 1, 99, "Boston Sox"},
      {"city", s.boston, 2, 99, "Boston"},
      {"nickname again", s.boston, 3, 99, "Sox"},
      {"city and nickname again", s.boston, 4, 99, "Boston Sox"},
      {"with abbreviation", s.boston, 5, 99, "Boston Sox(BOS)"},
      {"abbreviation in capitals", noName, 5, 99, "Hartford(HFD)"},
      {"with nickname: no group", s.boston, 6, 99, "Boston Sox"},
      {"no nickname: the division", noName, 6, 99, "Hartford (AL E)"},
      {"no nickname: the league", noNameNoDivision, 6, 99, "Denver (NL)"},
      {"no nickname, no group", loose, 6, 99, "Nowhere"},
      {"cut at max", s.boston, 1, 8, "Boston S"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.team->NameString(c.style, c.max), c.text) << c.name;
  EXPECT_EQ(noName->Record().Abbreviation(), "hfd");  // style 5 leaves it
  std::string dest = "kept";
  // A style outside the known ones leaves the destination as it was.
  s.boston->NameText(dest, 99, 7);
  EXPECT_EQ(dest, "kept");
}

// The short name is T, the id padded to five digits, and two characters of the suffix, so "LUX" is
// cut to "LU". The full form adds the organization's directory and the ORG extension, and is empty
// for a copy made with InitCopy.
TEST_F(TeamTest, FileNamesCarryTheIdInFiveDigits) {
  SmallOrganization s = BuildSmallOrganization(Disk());
  TTeam* seven = s.oakland;
  // The expected names below contain this id, so the test stops here if the fixture numbers its
  // teams differently.
  ASSERT_EQ(seven->Id(), 7);
  EXPECT_EQ(seven->FileName("RS", false), "T00007RS");
  EXPECT_EQ(seven->FileName("LUX", false), "T00007LU");
  EXPECT_EQ(fs::path(seven->FileName("RS", true)), OrgDir(s.org->Number()) / "T00007RS.ORG");
  EXPECT_EQ(fs::path(seven->FileName("LU", true)), OrgDir(s.org->Number()) / "T00007LU.ORG");
  EXPECT_EQ(TTeam::InitCopy(*seven)->FileName("RS", true), "");
}

TEST_F(TeamTest, RosterHoldsAtMostAHundredPlayers) {
  std::vector<test::FixturePlayer> players;
  // One player more than a roster holds, so that the last one can be refused.
  for (int i = 1; i <= 101; ++i)
    players.push_back({test::MakePlayerRec("P" + std::to_string(i), "F", 3), {}, std::nullopt});
  diskFixture_->WritePlayers(players);
  TOrganization* org = Disk().NewOrganization("Big", "");
  TTeam* team = org->AddTeam(nullptr, "Crowd", "Town", "");
  for (std::uint16_t n = 1; n <= 100; ++n) team->AddPlayer(Disk().PlayerByNumber(n));
  EXPECT_TRUE(team->RosterFull());
  EXPECT_EQ(team->RosterIndex(100), 99);
  // Cleared so that the flag shows whether the refused player changed anything; a full roster
  // ignores the addition without an error.
  team->ClearModified();
  team->AddPlayer(Disk().PlayerByNumber(101));
  EXPECT_EQ(team->Roster()->Count(), 100);
  EXPECT_EQ(team->RosterIndex(101), -1);
  EXPECT_FALSE(team->IsModified());

  // Starts as true, so reading false afterwards proves that RemovePlayer wrote it.
  bool inLineup = true;
  team->RemovePlayer(Disk().PlayerByNumber(50), inLineup);
  EXPECT_FALSE(inLineup);
  team->ClearModified();
  // With player 50 gone there is room again, so this addition is refused as a duplicate and not
  // because the roster is full.
  team->AddPlayer(Disk().PlayerByNumber(1));  // already on it
  EXPECT_FALSE(team->IsModified());
  team->AddPlayer(nullptr);
  EXPECT_FALSE(team->IsModified());
  team->AddPlayer(Disk().PlayerByNumber(101));
  EXPECT_TRUE(team->RosterFull());
  EXPECT_TRUE(team->IsModified());
}

// Leaving the roster empties the player's batting slots in lineups that are not installed. Extras
// lists and installed lineups keep the number, so code reading them can meet a player who is no
// longer on the roster. The flag reports only that a batting slot was cleared.
TEST_F(TeamTest, PlayerWhoLeavesIsClearedFromBattingSlots) {
  SmallOrganization s = BuildSmallOrganization(Disk());
  TLineupList* lineups = s.boston->Lineups();
  TLineup* regular = lineups->LineupOf("Regular");
  TLineup* spare = lineups->LineupOf("Spare");
  // Makes player 3 an extra as well, to show that the removal leaves extras alone.
  spare->AddExtra(3);
  auto installed = std::make_unique<TLineup>("Opening Day");
  installed->SetSlot(4, 3, 4);
  installed->SetInstalled(true);
  // Taken before the move below empties the unique_ptr; the lineup itself keeps its address.
  TLineup* opening = installed.get();
  lineups->Add(std::move(installed));

  s.boston->ClearModified();
  bool inLineup = false;
  s.boston->RemovePlayer(Disk().PlayerByNumber(3), inLineup);
  EXPECT_TRUE(inLineup);
  EXPECT_TRUE(s.boston->IsModified());
  EXPECT_EQ(s.boston->RosterIndex(3), -1);
  EXPECT_EQ(regular->Slot(3), TLineupSlot{});
  EXPECT_EQ(regular->Slot(1), (TLineupSlot{1, 2}));
  EXPECT_EQ(spare->Extras(), std::vector<std::uint16_t>{3});
  EXPECT_EQ(opening->Slot(4), (TLineupSlot{3, 4}));  // installed: kept

  // The flag is still true from player 3, so false here shows that the call sets it anew.
  s.boston->RemovePlayer(Disk().PlayerByNumber(4), inLineup);  // only an extra
  EXPECT_FALSE(inLineup);
  EXPECT_EQ(regular->Extras(), std::vector<std::uint16_t>{4});
  s.boston->RemovePlayer(Disk().PlayerByNumber(9), inLineup);  // not on the roster
  EXPECT_FALSE(inLineup);
}

// RosterPlayer takes a position in the roster, not a player number: Boston has four players, so 0
// to 3 are valid, and -1 and 4 give null.
TEST_F(TeamTest, RosterPlayersAndFilters) {
  SmallOrganization s = BuildSmallOrganization(Disk());
  EXPECT_EQ(s.boston->RosterPlayer(0), Disk().PlayerByNumber(1));
  EXPECT_EQ(s.boston->RosterPlayer(3), Disk().PlayerByNumber(7));
  EXPECT_EQ(s.boston->RosterPlayer(4), nullptr);
  EXPECT_EQ(s.boston->RosterPlayer(-1), nullptr);
  EXPECT_TRUE(s.oakland->RosterEmpty());

  TPlayerCollection pitchersAndCatchers(10, false);
  // The mask has one bit for each position number. Bits 1 and 2 let two of the four players
  // through, and they arrive in roster order.
  s.boston->FilterRoster((1u << 1) | (1u << 2), pitchersAndCatchers);
  ASSERT_EQ(pitchersAndCatchers.Count(), 2);
  EXPECT_EQ(pitchersAndCatchers.At(0)->Number(), 1);
  EXPECT_EQ(pitchersAndCatchers.At(1)->Number(), 7);

  // These are separate player objects with their statistics, not the ones the disk hands out, so a
  // change to them does not touch the disk's own.
  auto fresh = s.newYork->RosterPlayers();
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(fresh->Count(), 3);
  EXPECT_NE(fresh->At(0), Disk().PlayerByNumber(3));
  EXPECT_EQ(fresh->At(0)->Record().lastName, "Cole");
  EXPECT_NE(fresh->At(2)->Stats(), nullptr);
}

TEST_F(TeamTest, DamagedRosterFileEndsTheProgram) {
  const std::uint16_t number = BuildAndSave().org->Number();
  // The explicit length matters because the bytes contain zeros; built from the literal alone, the
  // string would end after its first byte.
  test::DiskFixture::WriteBytes(OrgDir(number) / "T00006RS.ORG", std::string("\x01\x00\x09\x00", 4));
  // Reloading drops the teams in memory, so the roster has to come from the overwritten file.
  Reload();
  try {
    FindOrg(number)->TeamById(6)->Roster();
    // Reached only when no exception was thrown, which is a failure here.
    ADD_FAILURE();
  } catch (const FatalError& e) {
    EXPECT_EQ(e.code(), 9);  // the tag as the error information
  }
}

// Unlike a damaged roster, which is fatal, an unreadable lineup file gives an empty list, and that
// list still has the team as its owner.
TEST_F(TeamTest, MissingOrDamagedLineupFileGivesNoLineups) {
  const std::uint16_t number = BuildAndSave().org->Number();
  test::DiskFixture::WriteBytes(OrgDir(number) / "T00005LU.ORG", std::string("\xE8\x03\x05", 3));
  Reload();
  TOrganization* org = FindOrg(number);
  EXPECT_EQ(org->TeamById(5)->Lineups()->Count(), 0);
  EXPECT_EQ(org->TeamById(5)->Lineups()->Owner(), org->TeamById(5));
  EXPECT_EQ(org->TeamById(7)->Lineups()->Count(), 0);
  EXPECT_TRUE(org->TeamById(7)->RosterEmpty());
}

// The team stores its own copy with itself as owner, so the source team's list stays separate.
// Passing true writes the file at once, which is why its size grows without a save and the team
// does not count as modified. A null list is written like an empty one.
TEST_F(TeamTest, SetLineupsKeepsAClone) {
  SmallOrganization s = BuildAndSave();
  const fs::path file = OrgDir(s.org->Number()) / "T00007LU.ORG";
  const auto emptySize = fs::file_size(file);
  s.oakland->SetLineups(nullptr, true);
  EXPECT_EQ(fs::file_size(file), emptySize);
  s.oakland->SetLineups(s.boston->Lineups(), true);
  EXPECT_GT(fs::file_size(file), emptySize);
  EXPECT_FALSE(s.oakland->IsModified());
  EXPECT_NE(s.oakland->Lineups(), s.boston->Lineups());
  EXPECT_EQ(s.oakland->Lineups()->Count(), 2);
  EXPECT_EQ(s.oakland->Lineups()->Owner(), s.oakland);
}

// Both organizations are built alike, so the target team is found by the same id, 5. The installed
// mark is not carried over: the copied lineup is free while the source keeps its mark.
TEST_F(TeamTest, CopyContentsReplacesTheOtherTeamsRosterAndLineups) {
  SmallOrganization from = BuildSmallOrganization(Disk());
  SmallOrganization to = BuildSmallOrganization(Disk());
  from.boston->Lineups()->At(0)->SetInstalled(true);
  // An extra player on the target shows that the roster is replaced and not merged.
  to.boston->AddPlayer(Disk().PlayerByNumber(10));
  to.boston->ClearModified();
  from.boston->CopyContentsTo(*to.org);
  EXPECT_TRUE(to.boston->IsModified());
  EXPECT_EQ(to.boston->RosterIndex(10), -1);
  EXPECT_EQ(to.boston->Roster()->Count(), 4);
  EXPECT_NE(to.boston->Roster(), from.boston->Roster());
  ASSERT_EQ(to.boston->Lineups()->Count(), 2);
  EXPECT_EQ(to.boston->Lineups()->Owner(), to.boston);
  EXPECT_FALSE(to.boston->Lineups()->At(0)->IsInstalled());
  EXPECT_TRUE(from.boston->Lineups()->At(0)->IsInstalled());

  TOrganization* empty = Disk().NewOrganization("Empty", "");
  from.boston->CopyContentsTo(*empty);  // no team 5 there: nothing
  EXPECT_EQ(empty->CountOf(ntTeam), 0);
}

TEST_F(TeamTest, CountersAndDeepClone) {
  SmallOrganization s = BuildAndSave();
  // Counters are numbered from 0, so number 3 is the one that Counter4 reads.
  s.boston->Record().SetCounter(2, 1);
  s.boston->Record().SetCounter(3, 4);
  EXPECT_EQ(s.boston->GamesTotal(), 20);
  EXPECT_EQ(s.boston->Counter4(), 4);
  auto clone = s.boston->CloneDeep();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->Compare(*s.boston), 0);
  EXPECT_NE(clone->Organization(), s.org);
  EXPECT_EQ(clone->Roster()->Count(), 4);
  // The clone compares equal but does not belong to the organization, and marking it as modified
  // is a fatal error.
  EXPECT_THROW(clone->MarkModified(), FatalError);
}

}  // namespace
}  // namespace kt
