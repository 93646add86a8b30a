/*
 * Builds organizations with known won-lost records and checks the standings list made from them:
 * the order of its entries, the games behind, and the text and indent of a line. The first test
 * adds leagues, divisions and teams from a table, then flattens the list into short strings, so a
 * wrong order shows up as a plain text difference. The second looks up entries by their node and
 * formats them in several styles.
 */
#include "data/standings_list.h"

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/division.h"
#include "data/league.h"
#include "data/organization.h"
#include "data/team.h"
#include "tests/support/org_fixture.h"

namespace kt {
namespace {

// One line per entry: "L name lead", "D name lead", "T name gb" with the
// lead count and flag as "1/1" and games behind in half games.
std::vector<std::string> Lines(const TStandingsList& list) {
  std::vector<std::string> lines;
  for (const TStandingsEntry* e : list) {
    const std::string name = e->Item()->Record().Name();
    switch (StandingsEntryKind(*e)) {
      case ntLeague:
      case ntDivision:
        lines.push_back(std::string(StandingsEntryKind(*e) == ntLeague ? "L " : "D ") + name + " " +
                        std::to_string(e->LeadCount()) + "/" + (e->LeadFlag() ? "1" : "0"));
        break;
      default:
        lines.push_back("T " + name + " " + std::to_string(e->GamesBehind()));
    }
  }
  return lines;
}

struct TeamSpec {
  const char* name;
  const char* group;  // "" for none, else a league or division name
  std::uint16_t wins, losses;
};

struct Case {
  const char* name;
  bool leagues;  // two leagues AL and NL
  bool divisions;  // divisions East and West under AL
  // Added in this order, which decides between teams with equal records.
  std::vector<TeamSpec> teams;
  std::vector<std::string> expected;
};

class StandingsListTest : public test::OrgTest {};

// The margin is wins minus losses, and the half games behind are the leader's margin minus the
// team's own. Nine (9-4) and Ten (10-5) both have margin 5, so Nine leads with fewer losses and
// Ten is 0 behind; Eight (8-8) has margin 0 and is 5 behind. A league or division shows 1/1 when
// teams stand directly under it and 0/0 when none do, so AL stays 0/0 while its teams are all in
// East.
TEST_F(StandingsListTest, OrderAndGamesBehind) {
  const std::vector<Case> cases = {
      {"a division sorted by margin, then losses",
       true, true,
       {{"Ten", "East", 10, 5}, {"Nine", "East", 9, 4}, {"Eight", "East", 8, 8}},
       {"L AL 0/0", "D East 1/1", "T Nine 0", "T Ten 0", "T Eight 5", "D West 0/0", "L NL 0/0"}},
      {"equal records keep the node order",
       true, false,
       {{"B", "NL", 5, 5}, {"A", "NL", 5, 5}},
       {"L AL 0/0", "L NL 1/1", "T B 0", "T A 0"}},
      {"a league without divisions leads its teams",
       true, false,
       {{"Low", "AL", 2, 8}, {"High", "AL", 8, 2}, {"Mid", "AL", 5, 5}},
       {"L AL 1/1", "T High 0", "T Mid 6", "T Low 12", "L NL 0/0"}},
      {"teams in a league with divisions come first, then each division",
       true, true,
       {{"Direct", "AL", 1, 0}, {"E1", "East", 3, 1}, {"W1", "West", 0, 2}, {"W2", "West", 2, 0}},
       {"L AL 1/1", "T Direct 0", "D East 1/1", "T E1 0", "D West 1/1", "T W2 0", "T W1 4",
        "L NL 0/0"}},
      {"teams without league come before every league",
       true, false,
       {{"Loose", "", 0, 0}, {"Member", "NL", 1, 1}},
       {"T Loose 0", "L AL 0/0", "L NL 1/1", "T Member 0"}},
  };
  for (const Case& c : cases) {
    // A new organization for each case keeps the teams of earlier cases out of the list.
    TOrganization* org = Disk().NewOrganization("Standings", "");
    TLeague* al = nullptr;
    if (c.leagues) {
      al = org->AddLeague("AL", "", "");
      org->AddLeague("NL", "", "");
    }
    // Divisions hang under AL, so a case that sets this flag must set leagues too.
    if (c.divisions) {
      org->AddDivision(al, "East", "", "");
      org->AddDivision(al, "West", "", "");
    }
    // Finds a group by name, leagues before divisions, so names must differ between the two. The
    // empty name matches no node and gives null, which adds the team without a league.
    auto groupOf = [&](const char* name) -> TOrgNode* {
      for (int type : {ntLeague, ntDivision})
        for (TOrgNode* node : *org->ChildrenOf(type))
          if (node->Record().Name() == name) return node;
      return nullptr;
    };
    for (const TeamSpec& t : c.teams)
      org->AddTeam(groupOf(t.group), t.name, "City", "")->SetWonLost(t.wins, t.losses);
    auto list = TStandingsList::Init(*org);
    ASSERT_NE(list, nullptr) << c.name;
    EXPECT_EQ(Lines(*list), c.expected) << c.name;
  }
}

TEST_F(StandingsListTest, LineTextsAndIndents) {
  test::SmallOrganization s = test::BuildSmallOrganization(Disk());
  TTeam* loose = s.org->AddTeam(nullptr, "Loners", "Nowhere", "NOW");
  auto list = TStandingsList::Init(*s.org);
  struct Case {
    const char* name;
    const TOrgNode* node;
    int style;
    int indent;
    const char* text;
  };
  const Case cases[] = {
      {"league", s.american, 0, 0, "American League"},
      {"division of a league", s.east, 0, 1, "East"},
      {"team in a division", s.boston, 0, 2, "Sox"},
      {"team in a league only", s.chicago, 1, 1, "Chicago Cubs"},
      {"team without league", loose, 2, 0, "Nowhere"},
      {"abbreviation", s.boston, 3, 2, "BOS"},
      {"unknown style", s.boston, 4, 2, "untouched"},
  };
  for (const Case& c : cases) {
    const TStandingsEntry* entry = nullptr;
    for (const TStandingsEntry* e : *list)
      if (e->Item() == c.node) entry = e;
    ASSERT_NE(entry, nullptr) << c.name;
    // Both start with values no good line would have. The unknown style shows the difference: the
    // indent is still set to 2, but the text stays as it was.
    int indent = -1;
    std::string text = "untouched";
    StandingsEntryText(indent, text, 40, c.style, *entry);
    EXPECT_EQ(indent, c.indent) << c.name;
    EXPECT_EQ(text, c.text) << c.name;
  }
  // The team without a league comes before the leagues, so it is the first entry, with league
  // ordinal 0.
  const TStandingsEntry* first = list->At(0);
  EXPECT_EQ(StandingsEntryTeam(*first), loose);
  EXPECT_EQ(StandingsEntryLeagueOrdinal(*first), 0);
  EXPECT_EQ(StandingsEntryOrganization(*first), s.org);
}

}  // namespace
}  // namespace kt
