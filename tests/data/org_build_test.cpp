// Building and pruning an organization tree: adoption by new leagues and
// divisions, deletion of nodes with what they hold, the team-player index.

#include <gtest/gtest.h>

#include <filesystem>

#include "data/data_disk.h"
#include "data/division.h"
#include "data/league.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/team.h"
#include "tests/support/org_fixture.h"

namespace kt {
namespace {

namespace fs = std::filesystem;
using test::BuildSmallOrganization;
using test::OrgTest;
using test::SmallOrganization;

// Reads the stored parent ids in the order of the organization's list for that type, so an
// expected vector pins the order of the nodes too. A parent of -1 means directly under the
// organization.
std::vector<std::int16_t> ParentIds(TOrganization& org, int type) {
  std::vector<std::int16_t> ids;
  for (TOrgNode* node : *org.ChildrenOf(type)) ids.push_back(node->Record().ParentId());
  return ids;
}

class OrgBuildTest : public OrgTest {
 protected:
  TOrganization* NewOrg() { return Disk().NewOrganization("Builder", ""); }
};

TEST_F(OrgBuildTest, FirstLeagueAdoptsEverythingSecondNothing) {
  TOrganization* org = NewOrg();
  TDivision* d1 = org->AddDivision(nullptr, "North", "", "");
  TDivision* d2 = org->AddDivision(nullptr, "South", "", "");
  org->AddTeam(nullptr, "A", "Acity", "");
  org->AddTeam(nullptr, "B", "Bcity", "");
  org->AddTeam(d1, "C", "Ccity", "");
  ASSERT_EQ(ParentIds(*org, ntTeam), (std::vector<std::int16_t>{-1, -1, d1->Id()}));

  TLeague* first = org->AddLeague("First", "", "");
  EXPECT_EQ(ParentIds(*org, ntDivision), (std::vector<std::int16_t>{first->Id(), first->Id()}));
  EXPECT_EQ(ParentIds(*org, ntTeam),
            (std::vector<std::int16_t>{first->Id(), first->Id(), d1->Id()}));
  // A and B now hang under the league itself and C is reached through d1, which makes 3. Adoption
  // changed only parents of -1, so C kept its division.
  EXPECT_EQ(first->CountOf(ntTeam), 3);
  EXPECT_EQ(d2->League(), first);

  TLeague* second = org->AddLeague("Second", "", "");
  EXPECT_EQ(second->Ordinal(), 2);
  EXPECT_EQ(second->CountOf(ntDivision), 0);
  EXPECT_EQ(second->CountOf(ntTeam), 0);
  // A missing name, unlike an empty second name or abbreviation, means that no league is made.
  EXPECT_EQ(org->AddLeague(std::nullopt, "", ""), nullptr);
}

TEST_F(OrgBuildTest, NewDivisionAdoptsTeamsWithoutDivisionOfItsParent) {
  struct Case {
    const char* name;
    int league;  // 0 none, 1 or 2
    std::vector<std::int16_t> adopted;
  };
  const std::vector<Case> cases = {
      {"under league 1: its loose teams", 1, {10, 11}},
      {"under league 2: its loose team", 2, {12}},
      {"under no league: the teams under the organization", 0, {13}},
  };
  for (const Case& c : cases) {
    TOrganization* org = NewOrg();
    TLeague* l1 = org->AddLeague("One", "", "");      // id 1
    TLeague* l2 = org->AddLeague("Two", "", "");      // id 2
    TDivision* d = org->AddDivision(l1, "D", "", "");  // id 3
    // The padding uses up ids 4 to 9 so that the teams start at 10, as the table expects. It has
    // to come before the teams: a new division takes the loose teams of its parent, and one added
    // under l2 later would take t12.
    for (int id = 4; id < 10; ++id) org->AddDivision(l2, "pad", "", "");  // ids 4..9
    org->AddTeam(l1, "t10", "c", "");                 // 10
    org->AddTeam(l1, "t11", "c", "");                 // 11
    org->AddTeam(l2, "t12", "c", "");                 // 12
    // A team directly under the organization, as a stored file may hold.
    TTeam* loose = org->AddTeam(l1, "t13", "c", "");  // 13
    // With -1 as its parent t13 belongs to neither league, so only the case without a league may
    // pick it up.
    loose->Record().SetParentId(-1);
    TTeam* inDivision = org->AddTeam(d, "t14", "c", "");  // 14
    TLeague* parent = c.league == 1 ? l1 : (c.league == 2 ? l2 : nullptr);
    TDivision* added = org->AddDivision(parent, "New", "", "");
    std::vector<std::int16_t> adopted;
    for (TOrgNode* team : *org->ChildrenOf(ntTeam))
      if (team->Record().ParentId() == added->Id()) adopted.push_back(team->Id());
    EXPECT_EQ(adopted, c.adopted) << c.name;
    // t14 already has a division and must stay there in each case, including the one that adds a
    // division to the same league.
    EXPECT_EQ(inDivision->Record().ParentId(), d->Id()) << c.name;
  }
}

TEST_F(OrgBuildTest, NewNodesTakeTheNextOrdinalOfTheirType) {
  SmallOrganization s = BuildSmallOrganization(Disk());
  EXPECT_EQ(s.american->Ordinal(), 1);
  EXPECT_EQ(s.national->Ordinal(), 2);
  EXPECT_EQ(s.west->Ordinal(), 2);
  EXPECT_EQ(s.chicago->Ordinal(), 4);
  TTeam* loose = s.org->AddTeam(nullptr, "Loners", "Nowhere", "");
  EXPECT_EQ(loose->Record().ParentId(), -1);
  // Ids run across all node types, ordinals within one type. Two leagues, two divisions and four
  // teams hold ids 1 to 8, so the new team gets id 9 but ordinal 5.
  EXPECT_EQ(loose->Id(), 9);
  EXPECT_EQ(loose->Ordinal(), 5);
  EXPECT_TRUE(loose->IsModified());
  EXPECT_TRUE(s.org->IsModified());
}

TEST_F(OrgBuildTest, DeletingALeagueTakesItsTeamsAndDivisions) {
  SmallOrganization s = BuildAndSave();
  s.american->Delete();
  EXPECT_EQ(s.org->CountOf(ntLeague), 1);
  EXPECT_EQ(s.org->CountOf(ntDivision), 0);
  ASSERT_EQ(s.org->CountOf(ntTeam), 1);
  EXPECT_EQ(s.org->ChildrenOf(ntTeam)->At(0), s.chicago);
  EXPECT_TRUE(s.org->IsModified());
  // Deleting a node only queues its stored files. Teams 5, 6 and 7 went with the league and leave
  // an LU and an RS file each, which stay on disk until the changes are saved.
  std::vector<std::string> queued;
  for (const auto& entry : s.org->TempFiles())
    queued.push_back(fs::path(entry->Path()).filename().string());
  EXPECT_EQ(queued, (std::vector<std::string>{"T00005LU.ORG", "T00005RS.ORG", "T00006LU.ORG",
                                              "T00006RS.ORG", "T00007LU.ORG", "T00007RS.ORG"}));
  const fs::path dir = OrgDir(s.org->Number());
  EXPECT_TRUE(fs::exists(dir / "T00005RS.ORG"));

  // Saving removes the queued files and empties the queue. Team 8 belongs to the other league, so
  // its files remain.
  Disk().SaveChanges();
  EXPECT_FALSE(fs::exists(dir / "T00005RS.ORG"));
  EXPECT_FALSE(fs::exists(dir / "T00006LU.ORG"));
  EXPECT_TRUE(fs::exists(dir / "T00008RS.ORG"));
  EXPECT_TRUE(s.org->TempFiles().empty());
}

TEST_F(OrgBuildTest, DeletingADivisionTakesOnlyItsTeams) {
  SmallOrganization s = BuildSmallOrganization(Disk());
  s.east->Delete();
  EXPECT_EQ(s.org->CountOf(ntDivision), 1);
  EXPECT_EQ(s.org->CountOf(ntTeam), 2);
  EXPECT_EQ(s.american->CountOf(ntTeam), 1);
  EXPECT_EQ(s.org->FindNode(nmTeam, 5), nullptr);
  // The division held teams 5 and 6; two files for each make the 4 entries.
  EXPECT_EQ(s.org->TempFiles().size(), 4u);
}

TEST_F(OrgBuildTest, TeamsOfPlayerFollowRosterChanges) {
  SmallOrganization s = BuildAndSave();
  // Asks for the teams anew on each call, so the ids reflect the rosters at that moment.
  auto teamIds = [&](std::uint16_t player) {
    std::vector<std::int16_t> ids;
    auto teams = s.org->TeamsOfPlayer(Disk().PlayerByNumber(player));
    for (TOrgNode* team : *teams) ids.push_back(team->Id());
    return ids;
  };
  EXPECT_EQ(teamIds(3), (std::vector<std::int16_t>{5, 6}));
  EXPECT_EQ(teamIds(10), std::vector<std::int16_t>{});
  // A null player gives an empty list rather than null, so the answer can be used without a check.
  EXPECT_EQ(s.org->TeamsOfPlayer(nullptr)->Count(), 0);

  // Player 3 joins team 8 and leaves team 5, which turns {5, 6} into {6, 8}. Deleting team 6 then
  // leaves {8}, so the answer follows roster edits and node deletion alike, without a save in
  // between.
  s.chicago->AddPlayer(Disk().PlayerByNumber(3));
  bool inLineup = false;
  s.boston->RemovePlayer(Disk().PlayerByNumber(3), inLineup);
  EXPECT_EQ(teamIds(3), (std::vector<std::int16_t>{6, 8}));
  s.newYork->Delete();
  EXPECT_EQ(teamIds(3), std::vector<std::int16_t>{8});
}

}  // namespace
}  // namespace kt
