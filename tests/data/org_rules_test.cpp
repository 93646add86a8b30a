// Rules kept in the records of an organization, its leagues and divisions,
// and the rules a team plays under.

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/division.h"
#include "data/league.h"
#include "data/organization.h"
#include "data/team.h"
#include "season/rules.h"
#include "tests/support/org_fixture.h"

namespace kt {
namespace {

using test::BuildSmallOrganization;
using test::OrgTest;
using test::SmallOrganization;

// Starts from the default rules and changes just the skill level, so the number works as a marker
// showing whose rules a test got back. The caller owns the object. In these tests it dies at the
// end of the SetRules statement, so a node must not depend on that pointer afterwards.
std::unique_ptr<TRules> RulesWithSkill(std::uint16_t skill) {
  auto rules = TRules::InitDefault();
  rules->Block().SetSkillLevel(skill);
  return rules;
}

class OrgRulesTest : public OrgTest {};

TEST_F(OrgRulesTest, RulesAreKeptInTheRecordsAndNamed) {
  SmallOrganization s = BuildAndSave();
  EXPECT_EQ(s.org->Rules(), nullptr);
  s.org->SetRules(RulesWithSkill(kSkillSemiPro).get());
  s.american->SetRules(RulesWithSkill(kSkillProfessional).get());
  s.east->SetRules(RulesWithSkill(12345).get());
  s.boston->SetRules(RulesWithSkill(1).get());  // a team keeps none
  // The number is what carries over Reload; the organization and its nodes are looked up again
  // from it.
  const std::uint16_t number = s.org->Number();
  Disk().SaveChanges();

  Reload();
  TOrganization* org = FindOrg(number);
  ASSERT_NE(org->Rules(), nullptr);
  EXPECT_EQ(org->Rules()->Block().SkillLevel(), kSkillSemiPro);
  EXPECT_EQ(org->Rules()->Name(), "Fixture Baseball");
  EXPECT_EQ(org->Rules()->Title(), std::nullopt);

  TRules* league = org->FindNode(nmLeague, 1)->Rules();
  ASSERT_NE(league, nullptr);
  EXPECT_EQ(league->Block().SkillLevel(), kSkillProfessional);
  EXPECT_EQ(league->Title(), "American League");

  // Each level adds one text: the organization fills Name, a league also Title, and a division
  // under a league also DateText. East therefore reads "Fixture Baseball", "American League",
  // "East".
  TRules* division = org->FindNode(nmDivision, 3)->Rules();
  ASSERT_NE(division, nullptr);
  EXPECT_EQ(division->Block().SkillLevel(), 12345);  // stored unchanged
  EXPECT_EQ(division->Name(), "Fixture Baseball");
  EXPECT_EQ(division->Title(), "American League");
  EXPECT_EQ(division->DateText(), "East");
  EXPECT_EQ(org->TeamById(5)->Rules(), nullptr);

  // A null pointer removes the rules, and the removal counts as a change to be saved.
  org->FindNode(nmDivision, 3)->SetRules(nullptr);
  EXPECT_EQ(org->FindNode(nmDivision, 3)->Rules(), nullptr);
  EXPECT_TRUE(org->IsModified());
}

// With no league above it the division's own name moves up into Title, and DateText stays unset.
TEST_F(OrgRulesTest, DivisionWithoutLeagueNamesItselfSecond) {
  TOrganization* org = Disk().NewOrganization("Loop", "");
  TDivision* division = org->AddDivision(nullptr, "Only", "", "");
  division->SetRules(RulesWithSkill(kSkillAmateur).get());
  ASSERT_NE(division->Rules(), nullptr);
  EXPECT_EQ(division->Rules()->Title(), "Only");
  EXPECT_EQ(division->Rules()->DateText(), std::nullopt);
}

// Skill levels 1, 2 and 3 mark the rules of organization, league and division. With 1 and 2 set
// and no division rules, Boston must get 2.
TEST_F(OrgRulesTest, EffectiveRulesComeFromTheNearestNodeUpTheChain) {
  struct Case {
    const char* name;
    bool orgRules, leagueRules, divisionRules;
    std::uint16_t expected;  // 0: none
  };
  const Case cases[] = {
      {"division's", true, true, true, 3},
      {"league's when the division has none", true, true, false, 2},
      {"organization's when neither has", true, false, false, 1},
      {"none anywhere", false, false, false, 0},
  };
  for (const Case& c : cases) {
    // A new organization for each case keeps rules set by an earlier row out of the next one.
    SmallOrganization s = BuildSmallOrganization(Disk());
    if (c.orgRules) s.org->SetRules(RulesWithSkill(1).get());
    if (c.leagueRules) s.american->SetRules(RulesWithSkill(2).get());
    if (c.divisionRules) s.east->SetRules(RulesWithSkill(3).get());
    TRules* rules = EffectiveRules(s.boston);
    if (c.expected == 0) {
      EXPECT_EQ(rules, nullptr) << c.name;
    } else {
      ASSERT_NE(rules, nullptr) << c.name;
      EXPECT_EQ(rules->Block().SkillLevel(), c.expected) << c.name;
    }
  }
  SmallOrganization s = BuildSmallOrganization(Disk());
  // Chicago has no division, so the search goes straight to its league. Boston is in the other
  // league and must not see these rules.
  s.national->SetRules(RulesWithSkill(7).get());
  ASSERT_NE(EffectiveRules(s.chicago), nullptr);  // a team directly in a league
  EXPECT_EQ(EffectiveRules(s.chicago)->Block().SkillLevel(), 7);
  EXPECT_EQ(EffectiveRules(s.boston), nullptr);
  EXPECT_EQ(EffectiveRules(nullptr), nullptr);
}

}  // namespace
}  // namespace kt
