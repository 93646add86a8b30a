// The rule choices as the rules dialog shows them, and the texts naming
// whose rules they are.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "data/division.h"
#include "data/league.h"
#include "data/organization.h"
#include "league/model/rules_edit.h"
#include "season/rules.h"
#include "tests/league/model/league_org_fixture.h"

namespace kt {
namespace {

TEST(RuleChoices, SkillLevelsAndFlagsReadAndWrittenAsTheDialogShowsThem) {
  TRules rules;
  struct Case { std::uint16_t ms; int skill; };
  // 12000 comes last on purpose: it reads as skill 2 just as 10000 does, and it is the value the
  // block still holds when the choices are applied below.
  for (Case c : {Case{20000, 0}, Case{15000, 1}, Case{10000, 2}, Case{12000, 2}}) {
    rules.Block().SetSkillLevel(c.ms);
    EXPECT_EQ(ChoicesOf(rules).skill, c.skill) << c.ms;
  }
  rules.Block().SetSeasonSegment(3);
  // Skill 2 is written as its own level, so the 12000 held until now becomes 10000. The segment
  // was set just before to show that applying choices leaves it alone.
  ApplyChoices(rules, {2, {true, false, true, false}});
  EXPECT_EQ(rules.Block().SkillLevel(), 10000) << "12000 is stored as 10000";
  EXPECT_EQ(rules.Block().DesignatedHitter(), 1);
  EXPECT_EQ(rules.Block().IntentionalWalkBasesFull(), 0);
  EXPECT_EQ(rules.Block().SacrificeWithTwoOuts(), 1);
  EXPECT_EQ(rules.Block().SeasonSegment(), 3) << "season bytes stay";
  EXPECT_EQ(SegmentText(0), "Regular Season");
  EXPECT_EQ(SegmentText(4), "Finals");
  // Injury rules 0 give no text even with a schedule length; rules 2 give one that carries the
  // length, here 81.
  EXPECT_EQ(InjuryRulesText(0, 162), "");
  EXPECT_EQ(InjuryRulesText(2, 81), "QZA Game Injuries for 81 Game Schedule");
}

class RulesEditTest : public test::LeagueOrgTest {};

TEST_F(RulesEditTest, OwnerTextsNameTheNode) {
  const TRulesTexts league = NodeRulesTexts(*small.american);
  EXPECT_EQ(league.owner[0], small.org->NameString(0));
  EXPECT_EQ(league.owner[1], small.american->NameString(0));
  // The owner entries run from organization to league to division, and those below the node's own
  // level stay empty.
  EXPECT_EQ(league.owner[2], "");
  const TRulesTexts division = NodeRulesTexts(*small.east);
  EXPECT_EQ(division.owner[1], small.american->NameString(0));
  EXPECT_EQ(division.owner[2], small.east->NameString(0));
  const TRulesTexts org = NodeRulesTexts(*small.org);
  EXPECT_EQ(org.owner[1], "");
}

}  // namespace
}  // namespace kt
