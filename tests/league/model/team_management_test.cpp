// Team management choices reach what the game program is served: the
// rotation and the lineups against right- and left-handed starters stored
// in the schedule, then prepared for the team's next game as the game
// server's authorize reply sends it. Also which stored lineups are usable
// and the rotation's entries.

#include <string>

#include <gtest/gtest.h>

#include "data/lineup.h"
#include "data/lineup_list.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/team.h"
#include "league/model/team_management.h"
#include "season/game_lineup.h"
#include "season/game_preparation.h"
#include "season/rules.h"
#include "season/schedule.h"
#include "tests/league/model/sample_league.h"
#include "tools/sample_season/sample_season.h"

namespace kt {
namespace {

class TeamManagementTest : public test::SampleLeagueTest {
 protected:
  // The team's game lineup under its own rules, as the main window makes it.
  std::unique_ptr<TGameLineup> GameLineupOf(std::int16_t teamId) {
    TSchedule& schedule = *Org()->Schedule();
    auto game = std::make_unique<TGameLineup>(Org()->TeamById(teamId), nullptr, 0, 0);
    std::unique_ptr<TRules> rules = TeamRules(schedule, teamId, nullptr);
    game->ApplyRules(rules.get());
    return game;
  }
  static const TLineup* AvailableNamed(const TTeamManagement& m, std::string_view name) {
    for (const TLineup* l : m.Available())
      if (l->Name() == name) return l;
    return nullptr;
  }
  static const TPlayer* PitcherThrowing(const TTeamManagement& m, int hand) {
    for (const TPlayer* p : m.Pitchers())
      if (p->Record().throws == hand && p->Record().startGrade > 0) return p;
    return nullptr;
  }
};

TEST_F(TeamManagementTest, ChoicesReachTheNextGamesPreparedLineups) {
  const TGameListItem item = FirstGame();
  TSchedule& schedule = *Org()->Schedule();
  std::unique_ptr<TGameLineup> home = GameLineupOf(item.homeId);
  std::unique_ptr<TGameLineup> visitor = GameLineupOf(item.visitorId);
  const bool dh = home->DesignatedHitterAllowed();
  const char* vsRight = dh ? kLineupVsRightDh : kLineupVsRight;
  const char* vsLeft = dh ? kLineupVsLeftDh : kLineupVsLeft;

  // Both hands of the visiting starter, one after the other.
  for (int hand : {0, 1}) {
    SCOPED_TRACE(hand == 0 ? "right-handed starter" : "left-handed starter");
    TTeamManagement visiting(*visitor, nullptr, nullptr, nullptr);
    const TPlayer* starter = PitcherThrowing(visiting, hand);
    if (starter == nullptr) GTEST_SKIP() << "no starter throwing " << hand;
    EXPECT_EQ(visiting.AddPitcher(*starter, -1), 1);
    visiting.StoreInto(schedule);

    TTeamManagement managed(*home, nullptr, nullptr, nullptr);
    const TPlayer* ownStarter = PitcherThrowing(managed, 0);
    ASSERT_NE(ownStarter, nullptr);
    managed.AddPitcher(*ownStarter, -1);
    const TLineup* right = AvailableNamed(managed, vsRight);
    const TLineup* left = AvailableNamed(managed, vsLeft);
    ASSERT_NE(right, nullptr);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(managed.AddLineup(tlVsRight, *right, -1), 1);
    EXPECT_EQ(managed.AddLineup(tlVsLeft, *left, -1), 1);
    managed.SetManagerChoice(nullptr, false);
    managed.StoreInto(schedule);

    TGamePackage package = PrepareGame(schedule, item.homeId, item.day, item.gameOfDay, nullptr, false);
    ASSERT_NE(package.homeLineup, nullptr);
    ASSERT_NE(package.visitingLineup, nullptr);
    // The starters are the rotations' pitchers.
    const int homeTenth = dh ? 10 : 9;
    EXPECT_EQ(package.homeLineup->Slot(homeTenth).player, ownStarter->Number());
    EXPECT_EQ(package.homeLineup->Slot(homeTenth).position, 1);
    EXPECT_EQ(package.visitingLineup->Slot(homeTenth).player, starter->Number());
    // The home batting order is the one against the visiting starter's hand.
    const TLineup& expected = hand == 0 ? *right : *left;
    for (int s = 1; s <= 8; ++s) {
      EXPECT_EQ(package.homeLineup->Slot(s).player, expected.Slot(s).player) << "slot " << s;
      EXPECT_EQ(package.homeLineup->Slot(s).position, expected.Slot(s).position) << "slot " << s;
    }
    EXPECT_EQ(schedule.ManagerFor(item.homeId, item.day, item.gameOfDay), nullptr);
  }
}

TEST_F(TeamManagementTest, UsableLineupsAndRotationEntries) {
  const TGameListItem item = FirstGame();
  std::unique_ptr<TGameLineup> game = GameLineupOf(item.homeId);
  const bool dh = game->DesignatedHitterAllowed();
  TTeamManagement m(*game, nullptr, nullptr, nullptr);
  // Lineups of the other designated-hitter rule are not offered.
  EXPECT_EQ(AvailableNamed(m, dh ? kLineupVsRight : kLineupVsRightDh), nullptr);
  ASSERT_NE(AvailableNamed(m, dh ? kLineupVsRightDh : kLineupVsRight), nullptr);

  const TPlayer* pitcher = m.Pitchers().front();
  EXPECT_EQ(m.AddPitcher(*pitcher, -1), 1);
  const TLineup& entry = *m.List(tlRotation).front();
  EXPECT_TRUE(entry.IsTemporary());
  EXPECT_EQ(entry.Slot(dh ? 10 : 9).player, pitcher->Number());
  EXPECT_EQ(entry.Slot(dh ? 10 : 9).position, 1);
  // Inserted at the selection, before the first entry.
  EXPECT_EQ(m.AddPitcher(*m.Pitchers().back(), 0), 1);
  EXPECT_EQ(m.List(tlRotation).size(), 2u);

  // A lineup without a pitcher never joins the rotation.
  TLineup noPitcher("No Pitcher");
  noPitcher.SetSlot(1, m.Lineup().RosterPlayer(0)->Number(), 2);
  EXPECT_EQ(m.AddLineup(tlRotation, noPitcher, -1), -1) << "not an available lineup";
  m.Drop(tlRotation, 0);
  m.Drop(tlRotation, 7);
  EXPECT_EQ(m.List(tlRotation).size(), 1u);

  // The stored lists of the result come back through Reset; an entry of
  // the other rule is left out and counted.
  std::unique_ptr<TCopiedCollection> rotation = m.Result(tlRotation);
  auto vsRight = std::make_unique<TCopiedCollection>();
  const TLineup* wrongRule =
      Org()->TeamById(item.homeId)->Lineups()->LineupOf(dh ? kLineupVsRight : kLineupVsRightDh);
  ASSERT_NE(wrongRule, nullptr);
  vsRight->Insert(wrongRule->Clone().release());
  TTeamManagement again(*game, rotation.get(), vsRight.get(), nullptr);
  EXPECT_EQ(again.Reset(), 1);
  EXPECT_EQ(again.List(tlRotation).size(), 1u);
  EXPECT_TRUE(again.List(tlVsRight).empty());
}

}  // namespace
}  // namespace kt
