#include "framework/stats/group_stats.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/lineup.h"
#include "data/lineup_list.h"
#include "data/player.h"
#include "data/team.h"
#include "tests/support/org_fixture.h"

// The data-disk and organization fixtures of the data tests, built into this
// test program once, here.

namespace kt {
namespace {

TFieldValue Ask(TStatSource& row, int id, TSourceOfData source, int parameter = 0) {
  TFieldValue v;
  row.GetField(v, TFieldRequest(source, id, parameter));
  return v;
}

// The fixture squad with pitching games, platoon values and arms to sum.
class GroupStatsTest : public test::OrgTest {
 protected:
  void SetUp() override {
    OrgTest::SetUp();
    std::vector<test::FixturePlayer> squad = test::SampleSquad();
    squad[0].rec.platoonValue = 46;  // Adams bats R
    squad[1].rec.platoonValue = 9;   // Baker bats L
    squad[0].rec.arm = 30;
    squad[1].rec.arm = 40;
    squad[6].pitching->gamesStarted = 30;
    squad[6].pitching->gamesPitched = 32;
    squad[7].pitching->gamesStarted = 25;
    squad[7].pitching->gamesPitched = 40;
    diskFixture_->WritePlayers(squad);
    org = test::BuildSmallOrganization(Disk());
  }

  std::unique_ptr<TCollection<TPlayer>> Players(std::vector<int> numbers) {
    auto c = std::make_unique<TCollection<TPlayer>>(10, 10, false);
    for (int n : numbers)
      c->Insert(n == 0 ? nullptr : Disk().PlayerByNumber(static_cast<std::uint16_t>(n)));
    return c;
  }

  test::SmallOrganization org;
};

TEST_F(GroupStatsTest, SumsAveragesAndDerivedStatisticsOfAPlainGroup) {
  auto players = Players({1, 0, 2, 3});
  TGroupStats group(sdDataDisk, 1, players.get(), "Bench");
  TFieldValue hr = Ask(group, 8, sdDataDisk);
  EXPECT_EQ(hr.status, vsValid);
  EXPECT_EQ(hr.IntValue(), 12 + 30 + 5);
  EXPECT_EQ(group.PlayersCounted(), 3);  // the nil entry is skipped

  TFieldValue perPlayer = Ask(group, 8, sdDataDisk, -1);
  EXPECT_EQ(perPlayer.kind, vkReal);
  EXPECT_EQ(perPlayer.decimals, 1);
  EXPECT_DOUBLE_EQ(perPlayer.RealValue(), 47.0 / 3);

  TFieldValue avg = Ask(group, 26, sdDataDisk);
  EXPECT_DOUBLE_EQ(avg.RealValue(), (140.0 + 170 + 165) / (500 + 550 + 600));
  EXPECT_EQ(Ask(group, 288, sdRatings).IntValue(), 1);  // one left-handed batter
  EXPECT_EQ(Ask(group, 290, sdRatings).IntValue(), 1);
  EXPECT_EQ(Ask(group, 463, sdNone).TextValue(), "Bench");
  TFieldValue totals;
  group.GetTotalsCaption(totals, TFieldRequest());
  EXPECT_EQ(totals.TextValue(), "Totals");
  // Texts of a row without a player stay empty.
  EXPECT_EQ(Ask(group, 99, sdDataDisk).status, vsEmpty);
  // A group row holds no season totals: it never answers them.
  EXPECT_EQ(Ask(group, 3, sdSeason).status, vsEmpty);
}

TEST_F(GroupStatsTest, PitchingGamesOfAGroupAreGamesStarted) {
  auto players = Players({7, 8});
  TGroupStats group(sdDataDisk, 1, players.get(), "Top 5");
  EXPECT_EQ(Ask(group, 102, sdDataDisk).IntValue(), 55);
  EXPECT_EQ(Ask(group, 166, sdDataDisk).IntValue(), 55);
  EXPECT_EQ(Ask(group, 97, sdDataDisk).IntValue(), 15 + 18);
}

TEST_F(GroupStatsTest, ACatcherFieldEmptiesTheSumWhenAPlayerHasNoCatcherRating) {
  auto players = Players({1, 2});
  TGroupStats group(sdDataDisk, 1, players.get(), std::nullopt);
  EXPECT_EQ(Ask(group, 76, sdDataDisk).status, vsEmpty);
  auto catcher = Players({1});
  TGroupStats alone(sdDataDisk, 1, catcher.get(), std::nullopt);
  EXPECT_EQ(Ask(alone, 76, sdDataDisk).status, vsHighlighted);
  EXPECT_EQ(Ask(alone, 463, sdNone).status, vsEmpty);
}

TEST_F(GroupStatsTest, WithoutPlayersTheValueIsLeftAsItWas) {
  TGroupStats group(sdDataDisk, 1, nullptr, "Nobody");
  TFieldValue v;
  v.SetIntValue(vsValid, 77);
  group.GetField(v, TFieldRequest(sdDataDisk, 8, 0));
  EXPECT_EQ(v.IntValue(), 77);
  TFieldValue totals;
  group.GetTotalsCaption(totals, TFieldRequest());
  EXPECT_EQ(totals.status, vsEmpty);
}

TEST_F(GroupStatsTest, AveragesOfARatedGroupAreThePlayersAverages) {
  auto noAtBats = Players({10});
  TGroupStats plain(sdDataDisk, 1, noAtBats.get(), "plain");
  TRatedGroupStats rated(sdDataDisk, 1, noAtBats.get(), "rated");
  EXPECT_EQ(Ask(plain, 26, sdDataDisk).status, vsUndefined);
  TFieldValue zero = Ask(rated, 26, sdDataDisk);
  EXPECT_EQ(zero.status, vsValid);
  EXPECT_EQ(zero.RealValue(), 0.0);

  auto players = Players({1, 2});
  TRatedGroupStats two(sdDataDisk, 1, players.get(), "two");
  EXPECT_NEAR(Ask(two, 26, sdDataDisk).RealValue(), (140.0 / 500 + 170.0 / 550) / 2, 1e-12);
}

TEST_F(GroupStatsTest, RatedGroupsGradeTheirQualityFields) {
  auto players = Players({1, 2, 3});
  TRatedGroupStats rated(sdDataDisk, 1, players.get(), "Bench");
  struct Case {
    int id;
    const char* text;
    TValueStatus status;
  } cases[] = {
      {301, "V Fast", vsValid},  // speed 3 + 2 + 15 = 20
      {319, "(8) Poor", vsValid},  // each read as a catcher: 8 + 0 + 0
      {310, "Bad", vsValid},     // no outfielder: an empty sum graded as 0
  };
  for (const Case& c : cases) {
    TFieldValue v = Ask(rated, c.id, sdRatings);
    EXPECT_EQ(v.status, c.status) << c.id;
    EXPECT_EQ(v.TextValue(), c.text) << c.id;
  }
  // The plain group sums the same fields.
  TGroupStats plain(sdDataDisk, 1, players.get(), "Bench");
  EXPECT_EQ(Ask(plain, 309, sdRatings).IntValue(), 70);
  EXPECT_EQ(Ask(plain, 310, sdRatings).status, vsEmpty);
  EXPECT_EQ(Ask(plain, 301, sdRatings).IntValue(), 20);
}

TEST_F(GroupStatsTest, LineupGroupCountsPlayersByTheirPlaceInTheLineup) {
  const TLineup* regular = nullptr;
  for (int i = 0; i < org.boston->Lineups()->Count(); ++i) {
    auto* l = dynamic_cast<const TLineup*>(org.boston->Lineups()->At(i));
    if (l && l->Name() == "Regular") regular = l;
  }
  ASSERT_NE(regular, nullptr);
  TLineupGroupStats group(sdDataDisk, org.boston, regular, 1);
  ASSERT_EQ(group.Players()->Count(), 10);
  EXPECT_EQ(group.Players()->At(9), Disk().PlayerByNumber(7));
  EXPECT_EQ(Ask(group, 463, sdNone).TextValue(), "Regular");

  // The pitcher in slot 10 does not bat but pitches.
  EXPECT_EQ(Ask(group, 8, sdDataDisk).IntValue(), 12 + 30 + 5);
  EXPECT_EQ(group.PlayersCounted(), 3);
  EXPECT_EQ(Ask(group, 102, sdDataDisk).IntValue(), 30);
  EXPECT_EQ(group.PlayersCounted(), 1);
  // Each at his lineup position: C 8, 1B 4, 2B 9, P 1.
  EXPECT_EQ(Ask(group, 319, sdRatings).TextValue(), "(22) Poor");
  // Plat R of Baker's 9 reads Avg; Plat L of Adams' 46 finds no interval.
  EXPECT_EQ(Ask(group, 297, sdRatings).TextValue(), "Avg");
  TFieldValue platL = Ask(group, 298, sdRatings);
  EXPECT_EQ(platL.status, vsInvalid);
  EXPECT_EQ(platL.TextValue(), "");
  // The bench arms: C and 1B are infield positions, none in the outfield.
  EXPECT_EQ(Ask(group, 310, sdRatings).TextValue(), "Bad");
}

TEST_F(GroupStatsTest, LineupGroupLeavesTheDesignatedHitterOutOfTheField) {
  TLineup lineup("DH Day");
  lineup.SetSlot(1, 1, 10);  // Adams the designated hitter
  lineup.SetSlot(2, 2, 3);
  lineup.SetSlot(3, 5, 6);   // Evans is not on Boston's roster
  lineup.SetSlot(10, 7, 1);
  TLineupGroupStats group(sdDataDisk, org.boston, &lineup, 1);
  EXPECT_EQ(group.Players()->At(2), nullptr);
  EXPECT_EQ(Ask(group, 3, sdDataDisk).IntValue(), 500 + 550);  // batting: the DH, not the P
  EXPECT_EQ(group.PlayersCounted(), 2);
  EXPECT_EQ(Ask(group, 67, sdDataDisk).status, vsValid);  // fielding: 1B and P, not the DH
  EXPECT_EQ(group.PlayersCounted(), 2);
  EXPECT_EQ(Ask(group, 97, sdDataDisk).IntValue(), 15);  // pitching: the P alone
  EXPECT_EQ(group.PlayersCounted(), 1);
}

TEST(LineupFilterTest, WhoTakesPartByField) {
  struct Case {
    int id, slot, position;
    bool takesPart;
  } cases[] = {
      {3, 10, 1, false},   {3, 4, 10, true},   {297, 10, 1, false}, {69, 4, 10, false},
      {69, 10, 1, true},   {102, 1, 2, false}, {166, 10, 1, true},  {292, 10, 1, true},
      {308, 4, 10, false}, {309, 1, 6, true},  {309, 1, 7, false},  {321, 2, 9, true},
      {310, 2, 3, false},  {463, 10, 1, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TLineupGroupStats::TakesPart(c.id, c.slot, c.position), c.takesPart)
        << c.id << " slot " << c.slot << " position " << c.position;
}

}  // namespace
}  // namespace kt
