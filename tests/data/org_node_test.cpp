/*
 * Checks the nodes of an organization tree from the bytes up: the fixed layout of a node record,
 * sorted lists, comparison, ancestry, names, lookup by type mask, new ids and the queries that the
 * node types answer. The fixture's tests build the small organization of two leagues, two
 * divisions and four teams, and several then overwrite ids or ordinals through Record() to reach
 * states that plain building does not give. Records of the wrong type end in a FatalError whose
 * code depends on the kind of node being made.
 */
#include "data/org_node.h"

#include <gtest/gtest.h>

#include <cstring>

#include "data/division.h"
#include "data/league.h"
#include "data/organization.h"
#include "data/team.h"
#include "platform/fatal.h"
#include "tests/support/org_fixture.h"

namespace kt {
namespace {

using test::OrgTest;
using test::SmallOrganization;
using test::BuildSmallOrganization;

// Pins the stored form, in which 16-bit values have the low byte first: id -2 is FE FF at the
// start and counter 0, 0x0102, is 02 01 at 74. Counters follow in steps of two bytes, so counter 3
// sits at 74 + 6 = 80.
TEST(OrgNodeRecTest, FieldsSitAtTheirOffsets) {
  TOrgNodeRec rec;
  rec.SetId(-2);
  rec.SetParentId(-1);
  rec.SetOrdinal(3);
  rec.SetName("American League");
  rec.SetSecondName("City");
  rec.SetAbbreviation("AL");
  rec.SetNodeType(ntTeam);
  rec.SetCounter(0, 0x0102);
  rec.SetCounter(3, 7);
  const std::uint8_t* b = rec.Bytes();
  EXPECT_EQ(b[0], 0xFE);
  EXPECT_EQ(b[1], 0xFF);
  EXPECT_EQ(b[2], 0xFF);
  EXPECT_EQ(b[4], 3);
  // The lengths compared include the terminating zero: 15 characters and one more make 16.
  EXPECT_EQ(std::memcmp(b + 6, "American League", 16), 0);
  EXPECT_EQ(std::memcmp(b + 42, "City", 5), 0);
  EXPECT_EQ(std::memcmp(b + 68, "AL", 3), 0);
  EXPECT_EQ(b[73], ntTeam);
  EXPECT_EQ(b[74], 0x02);
  EXPECT_EQ(b[75], 0x01);
  EXPECT_EQ(b[80], 7);
  for (std::size_t i = 82; i < TOrgNodeRec::kSize; ++i) EXPECT_EQ(b[i], 0) << i;
}

// A text field keeps its last byte for the terminator. The name has 36 bytes from offset 6, so 35
// characters fit and byte 41 is zero; the second name has 26 from offset 42, so 25 fit and byte 67
// is zero.
TEST(OrgNodeRecTest, TextsAreCutToTheirFields) {
  TOrgNodeRec rec;
  rec.SetName(std::string(50, 'n'));
  rec.SetSecondName(std::string(50, 's'));
  rec.SetAbbreviation("ABCDEFG");
  EXPECT_EQ(rec.Name(), std::string(35, 'n'));
  EXPECT_EQ(rec.SecondName(), std::string(25, 's'));
  EXPECT_EQ(rec.Abbreviation(), "ABCD");
  EXPECT_EQ(rec.Bytes()[41], 0);  // the name's terminator
  EXPECT_EQ(rec.Bytes()[67], 0);
}

// From byte 74 on the layout depends on the node type. An organization has its flags there, the
// rules mark at 76 and the block at 77; a league has the mark at 74 and the block at 75. The type
// must therefore be set before the rule fields.
TEST(OrgNodeRecTest, RuleFieldsDependOnTheNodeType) {
  std::uint8_t block[kRuleBlockBytes];
  // Neighbouring bytes differ, so a block stored one position off would not compare equal.
  for (std::size_t i = 0; i < kRuleBlockBytes; ++i) block[i] = static_cast<std::uint8_t>(i + 1);
  TOrgNodeRec org;
  org.SetNodeType(ntOrganization);
  org.SetFlagsWord(ofProtected | ofStatistics);
  org.SetRulesPresent(true);
  org.SetRuleBlock(block);
  EXPECT_EQ(org.Bytes()[74], 6);
  EXPECT_EQ(org.Bytes()[76], 1);
  EXPECT_EQ(std::memcmp(org.Bytes() + 77, block, kRuleBlockBytes), 0);

  TOrgNodeRec league;
  league.SetNodeType(ntLeague);
  league.SetRulesPresent(true);
  league.SetRuleBlock(block);
  EXPECT_EQ(league.Bytes()[74], 1);
  EXPECT_EQ(std::memcmp(league.Bytes() + 75, block, kRuleBlockBytes), 0);
}

// A missing data disk is answered with null, whereas a record of the wrong type ends the program.
TEST(OrganizationTest, NeedsADataDisk) {
  TOrgNodeRec rec;
  rec.SetId(-1);
  rec.SetNodeType(ntOrganization);
  EXPECT_EQ(TOrganization::Init(nullptr, 1, rec), nullptr);
  EXPECT_EQ(TOrganization::InitNew(nullptr, 1), nullptr);
}

class OrgNodeTest : public OrgTest {};

TEST_F(OrgNodeTest, NodeListByOrdinalKeepsTheFirstOfEqualOrdinals) {
  SmallOrganization s = BuildSmallOrganization(Disk());
  // Equal ordinals make the two divisions the same key for this list although their ids differ, so
  // the second insertion is refused and answers false.
  s.west->Record().SetOrdinal(s.east->Ordinal());
  TNodeList list(7, false, nkOrdinal);
  EXPECT_TRUE(list.Insert(s.east));
  EXPECT_FALSE(list.Insert(s.west));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.At(0), s.east);
}

TEST_F(OrgNodeTest, NodeListByNameIgnoresLetterCase) {
  SmallOrganization s = BuildSmallOrganization(Disk());
  // Under its new name chicago equals boston once letter case is ignored, so it is refused;
  // oakland still goes in.
  s.chicago->SetNames("sox", std::nullopt, std::nullopt);
  TNodeList list(30, false, nkName);
  EXPECT_TRUE(list.Insert(s.boston));
  EXPECT_FALSE(list.Insert(s.chicago));
  EXPECT_TRUE(list.Insert(s.oakland));
}

TEST_F(OrgNodeTest, CompareTakesIdsAsUnsigned) {
  SmallOrganization s = BuildSmallOrganization(Disk());
  // Taken as unsigned 16-bit values, -2 is 65534 and the organization's -1 is 65535. Negative ids
  // thus come after the positive ones instead of before them.
  s.american->Record().SetId(-2);
  EXPECT_LT(s.boston->Compare(*s.american), 0);  // 5 before 0xFFFE
  EXPECT_GT(s.org->Compare(*s.boston), 0);       // -1 after everything
  EXPECT_EQ(s.boston->Compare(*s.boston), 0);
}

TEST_F(OrgNodeTest, IsWithinFollowsTheParentChain) {
  SmallOrganization s = BuildSmallOrganization(Disk());
  struct Case {
    const char* name;
    const TOrgNode* node;
    const TOrgNode* ancestor;
    bool within;
  };
  // The climb begins at the node's parent, so a node is not within itself. A team reaches its
  // league through a division or directly, and a null node is within nothing.
  const Case cases[] = {
      {"team in its division", s.boston, s.east, true},
      {"team in its league", s.boston, s.american, true},
      {"team in its organization", s.boston, s.org, true},
      {"team not in the other league", s.boston, s.national, false},
      {"team not in the other division", s.boston, s.west, false},
      {"team not within itself", s.boston, s.boston, false},
      {"team directly in a league", s.chicago, s.national, true},
      {"division in its league", s.west, s.american, true},
      {"league not within a division", s.american, s.east, false},
      {"no node", nullptr, s.org, false},
  };
  for (const Case& c : cases) EXPECT_EQ(TOrgNode::IsWithin(c.node, c.ancestor), c.within) << c.name;
}

TEST_F(OrgNodeTest, NodeOfAnotherOrganizationIsNotWithin) {
  SmallOrganization a = BuildSmallOrganization(Disk());
  SmallOrganization b = BuildSmallOrganization(Disk());
  // Both trees use the same ids, so going by parent ids alone would find b's division above a's
  // team. The organization that a node belongs to has to count as well.
  EXPECT_FALSE(TOrgNode::IsWithin(a.boston, b.east));
  EXPECT_FALSE(TOrgNode::IsWithin(a.boston, b.org));
}

TEST_F(OrgNodeTest, SetNamesKeepsOrMakesTheAbbreviation) {
  SmallOrganization s = BuildSmallOrganization(Disk());
  // An empty abbreviation keeps the present one, AL, even though the name changes. Only when none
  // is stored is one made from the name, as JC below; a given one replaces it and is cut to four
  // characters.
  s.american->SetNames("Junior Circuit", std::nullopt, "");
  EXPECT_EQ(s.american->Record().Name(), "Junior Circuit");
  EXPECT_EQ(s.american->Record().Abbreviation(), "AL");

  s.american->Record().SetAbbreviation("");
  s.american->SetNames(std::nullopt, std::nullopt, std::nullopt);
  EXPECT_EQ(s.american->Record().Abbreviation(), "JC");

  s.american->SetNames(std::nullopt, std::nullopt, "ALEAGUE");
  EXPECT_EQ(s.american->Record().Abbreviation(), "ALEA");
}

TEST_F(OrgNodeTest, AbbreviationsOfNewNodesAreMadeFromNameOrCity) {
  SmallOrganization s = BuildSmallOrganization(Disk());
  EXPECT_EQ(s.newYork->Record().Abbreviation(), "NY");  // from the city
  // The empty abbreviation asks for one to be made. A single word gives its first three letters in
  // capitals, FED.
  TLeague* league = s.org->AddLeague("Federal", "", "");
  EXPECT_EQ(league->Record().Abbreviation(), "FED");
}

TEST_F(OrgNodeTest, FindNodeAnswersOnlyTypesInTheMask) {
  SmallOrganization s = BuildSmallOrganization(Disk());
  EXPECT_EQ(s.org->FindNode(nmTeam, s.american->Id()), nullptr);
  EXPECT_EQ(s.org->FindNode(nmLeague, s.american->Id()), s.american);
  // nmParent covers the types that can hold others, so it finds a division and, by id -1, the
  // organization. The same -1 under nmTeam finds nothing.
  EXPECT_EQ(s.org->FindNode(nmParent, s.east->Id()), s.east);
  EXPECT_EQ(s.org->FindNode(nmParent, -1), s.org);
  EXPECT_EQ(s.org->FindNode(nmTeam, -1), nullptr);
  // This mask lets every type through, so the null answers come from the ids: no node has 0 or 99.
  EXPECT_EQ(s.org->FindNode(0xFF, 0), nullptr);
  EXPECT_EQ(s.org->FindNode(0xFF, 99), nullptr);
}

TEST_F(OrgNodeTest, NextNodeIdSkipsNegativeIds) {
  SmallOrganization s = BuildSmallOrganization(Disk());
  std::int16_t highest = 0;
  // The answer is the next free id over all types, 9 after ids 1 to 8. The first argument receives
  // the highest ordinal of the type asked for, 4 for the teams.
  EXPECT_EQ(s.org->NextNodeId(highest, ntTeam), 9);
  EXPECT_EQ(highest, 4);
  // Installed ids: leagues -2, -3; divisions -17, -18; teams by record.
  s.american->Record().SetId(-2);
  s.national->Record().SetId(-17);
  s.east->Record().SetId(4);
  s.west->Record().SetId(9);
  s.boston->Record().SetId(-3);
  s.newYork->Record().SetId(-4);
  s.oakland->Record().SetId(-5);
  s.chicago->Record().SetId(-6);
  // Only the divisions still have positive ids, 4 and 9. The answer is 10 although leagues were
  // asked for, so the search covers other types too.
  EXPECT_EQ(s.org->NextNodeId(highest, ntLeague), 10);
  for (TTeam* t : {s.boston, s.newYork, s.oakland, s.chicago}) t->Record().SetId(-7);
  s.east->Record().SetId(-8);
  s.west->Record().SetId(-9);
  // With no positive id left, numbering starts again at 1.
  EXPECT_EQ(s.org->NextNodeId(highest, ntLeague), 1);
}

TEST_F(OrgNodeTest, QueriesOfEachNodeType) {
  SmallOrganization s = BuildSmallOrganization(Disk());
  struct Case {
    const char* name;
    TOrgNode* node;
    int type;
    int count;
  };
  // The counts tell two cases apart: 0 means that the node can hold the type but has none, -1 that
  // the type lies above it in the tree. ListOf() answers null for both.
  const Case cases[] = {
      {"organization: itself", s.org, ntOrganization, 1},
      {"organization: leagues", s.org, ntLeague, 2},
      {"organization: divisions", s.org, ntDivision, 2},
      {"organization: teams", s.org, ntTeam, 4},
      {"organization: other type", s.org, 0, 0},
      {"league: no organization", s.american, ntOrganization, -1},
      {"league: itself", s.american, ntLeague, 1},
      {"league: divisions", s.american, ntDivision, 2},
      {"league: teams under its divisions", s.american, ntTeam, 3},
      {"league without divisions: divisions", s.national, ntDivision, 0},
      {"league without divisions: teams", s.national, ntTeam, 1},
      {"division: no league", s.east, ntLeague, -1},
      {"division: itself", s.east, ntDivision, 1},
      {"division: teams", s.east, ntTeam, 2},
      {"team: no division", s.boston, ntDivision, -1},
      {"team: itself", s.boston, ntTeam, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.node->CountOf(c.type), c.count) << c.name;
    auto list = c.node->ListOf(c.type);
    if (c.count > 0) {
      ASSERT_NE(list, nullptr) << c.name;
      EXPECT_EQ(list->Count(), c.count) << c.name;
    } else {
      EXPECT_EQ(list, nullptr) << c.name;
    }
  }
  // For a league an unknown type is fatal, while the organization above answers 0 for type 0.
  EXPECT_THROW(s.american->CountOf(5), FatalError);
}

TEST_F(OrgNodeTest, ContainsTeamByMembership) {
  SmallOrganization s = BuildSmallOrganization(Disk());
  EXPECT_TRUE(s.org->ContainsTeam(s.chicago->Id()));
  EXPECT_TRUE(s.american->ContainsTeam(s.oakland->Id()));
  EXPECT_FALSE(s.american->ContainsTeam(s.chicago->Id()));
  EXPECT_TRUE(s.east->ContainsTeam(s.newYork->Id()));
  EXPECT_FALSE(s.east->ContainsTeam(s.oakland->Id()));
  // The id must be that of a team: the division does not contain its own id, whereas a team
  // contains itself.
  EXPECT_FALSE(s.east->ContainsTeam(s.east->Id()));
  EXPECT_TRUE(s.boston->ContainsTeam(s.boston->Id()));
}

TEST_F(OrgNodeTest, DivisionNamesInStyleOneCarryTheLeague) {
  SmallOrganization s = BuildSmallOrganization(Disk());
  EXPECT_EQ(s.east->NameString(0), "East");
  EXPECT_EQ(s.east->NameString(1), "American League East");
  EXPECT_EQ(s.east->AbbrevString(1), "AL E");
  // The limit applies to the joined text, so the cut falls within the league's name and the
  // division's name is lost.
  EXPECT_EQ(s.east->NameString(1, 10), "American L");
  std::string untouched = "keep";
  // A division has no style 2, and NameText() then leaves the text as it was instead of clearing
  // it.
  s.east->NameText(untouched, 50, 2);
  EXPECT_EQ(untouched, "keep");

  // Without a league above it there is nothing to put in front, so style 1 gives the plain name.
  TDivision* alone = s.org->AddDivision(nullptr, "Central", "", "C");
  EXPECT_EQ(alone->NameString(1), "Central");
  EXPECT_EQ(alone->AbbrevString(1), "C");
}

TEST_F(OrgNodeTest, RecordsOfTheWrongTypeEndTheProgram) {
  SmallOrganization s = BuildSmallOrganization(Disk());
  struct Case {
    const char* name;
    std::uint8_t type;
    std::int16_t parent;
    int code;
  };
  // The third case has the right type but the wrong place: a league must have -1 as its parent,
  // and id 1 is refused with the same code as a wrong type.
  const Case cases[] = {
      {"organization record of a league", ntLeague, 0, 252},
      {"league record of a team", ntTeam, -1, 253},
      {"league under a league", ntLeague, 1, 253},
      {"division record of a league", ntLeague, -1, 254},
      {"team record of a division", ntDivision, -1, 255},
  };
  for (const Case& c : cases) {
    TOrgNodeRec rec;
    rec.SetId(20);
    rec.SetNodeType(c.type);
    rec.SetParentId(c.parent);
    try {
      if (c.code == 252) TOrganization::Init(&Disk(), 9, rec);
      if (c.code == 253) TLeague::Init(s.org, rec);
      if (c.code == 254) TDivision::Init(s.org, rec);
      if (c.code == 255) TTeam::Init(s.org, rec);
      // Reached only if the record was accepted. ADD_FAILURE() notes that and goes on, so the
      // remaining cases still run; FAIL() would leave the test.
      ADD_FAILURE() << c.name;
    } catch (const FatalError& e) {
      EXPECT_EQ(e.code(), c.code) << c.name;
    }
  }
}

}  // namespace
}  // namespace kt
