// The day's game lists offered to the game program, and the package it
// plays one game with: rules, lineups and player statuses.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/division.h"
#include "data/league.h"
#include "data/lineup.h"
#include "data/organization.h"
#include "data/team.h"
#include "platform/binary.h"
#include "season/game.h"
#include "season/game_player_status.h"
#include "season/game_preparation.h"
#include "season/manager_file.h"
#include "season/player_status_file.h"
#include "season/player_status_schedule.h"
#include "season/rules.h"
#include "season/schedule.h"
#include "season/schedule_game_list.h"
#include "tests/support/org_fixture.h"

namespace kt {
namespace {

// The small organization saved, its schedule, and computer managers of
// kind 2 (always used by the computer) in the install directory.
class GameScheduleTest : public test::OrgTest {
 protected:
  // The base SetUp comes first, then the organization is built and saved, since the schedule is
  // taken from it. The schedule pointer is borrowed from org.org, so org must not be replaced
  // while a test still uses it.
  void SetUp() override {
    OrgTest::SetUp();
    ManagerUnitInit();
    org = BuildAndSave();
    schedule = org.org->Schedule();
  }
  // Builds a manager file of 16 header bytes and 128 data bytes, then reads it back through Init.
  // The header words are 100 and 128, and the kind sits at byte 72 of the data. The other bytes
  // stay zero. A second call with the same id writes the same file again, as GameListTest does
  // with id 1 for both Boston and New York.
  std::unique_ptr<TManagerFile> ComputerManager(const std::string& id) {
    std::string bytes(16 + 128, '\0');
    auto* p = reinterpret_cast<std::uint8_t*>(bytes.data());
    StoreU16(p, 100);
    StoreU16(p + 2, 128);
    p[16 + 72] = 2;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Init opens it.
    std::ofstream(diskFixture_->InstallDir() / ("MGR" + id + ".DCT"), std::ios::binary) << bytes;
    auto manager = TManagerFile::Init(0, {}, id, 0);
    EXPECT_TRUE(manager);
    EXPECT_EQ(manager->Use(), kManagerUseComputer);
    return manager;
  }

  test::SmallOrganization org;  // Boston 5, New York 6, Oakland 7, Chicago 8
  TSchedule* schedule = nullptr;
};

// Day 2: Boston (5) hosts New York (6), both computer-managed; Oakland (7)
// hosts Chicago (8) in a doubleheader, game 1 being played, game 2 with
// computer managers on both sides. Oakland and Chicago also met on day 0.
class GameListTest : public GameScheduleTest {
 protected:
  // The games are added first, because the overrides and the status name a game by team, day and
  // game of the day. Day 0's game is there to move the season game numbers of Oakland and Chicago.
  void SetUp() override {
    GameScheduleTest::SetUp();
    ASSERT_TRUE(schedule->AddGame(0, 7, 8, gkDay));
    ASSERT_TRUE(schedule->AddGame(2, 5, 6, gkNight));
    ASSERT_TRUE(schedule->AddGame(2, 7, 8, gkDoubleheader));
    schedule->SetTeamLists(5, ComputerManager("1"), nullptr, nullptr, nullptr);
    schedule->SetTeamLists(6, ComputerManager("1"), nullptr, nullptr, nullptr);
    // An override covers one game of one side. Oakland and Chicago have no team managers, so game
    // 2 becomes automatic through these two calls while game 1 stays manual.
    schedule->SetSideOverride(7, 2, 2, ComputerManager("2"), nullptr);
    schedule->SetSideOverride(8, 2, 2, ComputerManager("2"), nullptr);
    // With game 1 in progress, game 2 is waiting rather than unplayed, so a mask for unplayed
    // games finds neither of them.
    schedule->SetGameStatus(7, 2, 1, gsInProgress);
  }
};

// One pair of masks and the games they should let through. In statusMask bit n stands for status
// n, in modeMask bit n for play mode n. A game is listed only if both masks have its bit.
struct ListCase {
  const char* name;
  std::uint16_t statusMask;
  std::uint8_t modeMask;
  std::vector<std::pair<int, int>> games;  // home team, game of the day
};

class GameListFilterTest : public GameListTest, public ::testing::WithParamInterface<ListCase> {};

// The vectors are compared in order, so the sequence of the list is checked along with its
// contents. The separate counting method must agree with the list for the same masks.
TEST_P(GameListFilterTest, ListsTheGamesOfTheMasks) {
  const ListCase& c = GetParam();
  std::unique_ptr<TGameList> list = schedule->GamesOfDay(2, c.statusMask, c.modeMask);
  std::vector<std::pair<int, int>> games;
  for (const TGameListItem* item : *list) games.emplace_back(item->homeId, item->gameOfDay);
  EXPECT_EQ(games, c.games);
  EXPECT_EQ(schedule->CountGamesOfDay(2, c.statusMask, c.modeMask), static_cast<int>(c.games.size()));
}

// The status number is the bit position, so gsInProgress, which is 3, gives 0x0008. The 0xFFFE in
// the cases sets bits 1 to 15 and leaves bit 0 out.
constexpr std::uint16_t Status(int s) { return static_cast<std::uint16_t>(1u << s); }
// Play mode 1 is manual and play mode 2 is automatic, which makes the two masks 2 and 4. Automatic
// needs a computer manager on both sides.
constexpr std::uint8_t kManual = 1 << 1;
constexpr std::uint8_t kAutomatic = 1 << 2;

// The second row is empty for two different reasons: Boston's night game is unplayed but
// automatic, and Oakland's two games are in progress and waiting. The last row shows that an empty
// mode mask lets nothing through even with every status bit from 1 up set.
INSTANTIATE_TEST_SUITE_P(
    Masks, GameListFilterTest,
    ::testing::Values(
        ListCase{"UnplayedAutomatic", Status(gsUnplayed), kAutomatic, {{5, 1}}},
        ListCase{"UnplayedManualListsNeitherGameOfTheDoubleheader", Status(gsUnplayed), kManual, {}},
        ListCase{"InProgressManual", Status(gsInProgress), kManual, {{7, 1}}},
        ListCase{"OverriddenSecondGameIsAutomatic", Status(gsWaiting), kAutomatic, {{7, 2}}},
        ListCase{"EveryStatusAndMode", 0xFFFE, 0xFF, {{5, 1}, {7, 1}, {7, 2}}},
        ListCase{"NoModeSelected", 0xFFFE, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A team's game number counts the games it has before this one, starting from 0. Boston and New
// York have none before day 2 and get 0. Oakland and Chicago met on day 0, so their doubleheader
// games are numbers 1 and 2.
TEST_F(GameListTest, ItemsCarryTheDayAndBothTeamsGameNumbers) {
  std::unique_ptr<TGameList> list = schedule->GamesOfDay(2, 0xFFFE, 0xFF);
  ASSERT_EQ(list->Count(), 3);
  const TGameListItem* night = list->At(0);
  EXPECT_EQ(night->visitorId, 6);
  EXPECT_EQ(night->kind, gkNight);
  EXPECT_EQ(night->homeGameNumber, 0);
  EXPECT_EQ(night->visitorGameNumber, 0);
  EXPECT_EQ(night->date, schedule->DateOfDay(2));
  const TGameListItem* first = list->At(1);
  const TGameListItem* second = list->At(2);
  EXPECT_EQ(first->status, gsInProgress);
  EXPECT_EQ(second->status, gsWaiting);
  EXPECT_EQ(first->kind, gkDoubleheader);
  EXPECT_EQ(first->homeGameNumber, 1) << "after day 0's game";
  EXPECT_EQ(first->visitorGameNumber, 1);
  EXPECT_EQ(second->homeGameNumber, 2);
  EXPECT_EQ(second->visitorGameNumber, 2);
  EXPECT_EQ(list->Owner(), org.org);
}

// Rules ------------------------------------------------------------------------

std::unique_ptr<TRules> RulesOfSkill(std::uint16_t skill) {
  // The skill level serves as a marker: each source of rules gets its own number, and the number
  // found in the result tells which source was chosen.
  auto rules = TRules::InitDefault();
  rules->Block().SetSkillLevel(skill);
  return rules;
}

// The five flags say which places hold rules in a case. The expected number is the marker of the
// nearest one: 1001 game, 1002 division, 1003 league, 1004 organization, 1005 the caller's
// default.
struct RulesCase {
  const char* name;
  bool game, division, league, organization, fallback;
  std::uint16_t expected;  // skill level of the rules handed out, 0 none
};

class GameRulesChoiceTest : public GameScheduleTest,
                            public ::testing::WithParamInterface<RulesCase> {};

// The season's values are applied to the schedule first, then rules are placed where the case
// wants them. The rules handed out must combine the two: the skill level of the nearest source and
// the segment, games per team and pause bits of the schedule.
TEST_P(GameRulesChoiceTest, NearestRulesAsACopyWithTheSeason) {
  const RulesCase& c = GetParam();
  ASSERT_TRUE(schedule->AddGame(0, 5, 6, gkDay));
  TScheduleSettings settings;
  // The settings are read, changed and applied as a whole, so fields that are not touched here
  // keep the schedule's values.
  schedule->GetSettings(settings);
  settings.SetSegment(2);
  settings.SetGamesPerTeam(100);
  settings.SetPauseBits(0x18);
  schedule->ApplySettings(settings);
  // The temporary rules are destroyed at the end of each of these statements, so the receiving
  // object has to keep its own copy and not the pointer.
  if (c.game) schedule->SetGameRules(5, 0, 1, RulesOfSkill(1001).get());
  if (c.division) org.east->SetRules(RulesOfSkill(1002).get());
  if (c.league) org.american->SetRules(RulesOfSkill(1003).get());
  if (c.organization) org.org->SetRules(RulesOfSkill(1004).get());
  std::unique_ptr<TRules> fallback = RulesOfSkill(1005);

  std::unique_ptr<TRules> rules =
      GameRules(*schedule, 5, 0, 1, c.fallback ? fallback.get() : nullptr);
  // The case without any source ends here, as the checks below read through the pointer.
  if (c.expected == 0) {
    EXPECT_EQ(rules, nullptr);
    return;
  }
  ASSERT_TRUE(rules);
  EXPECT_EQ(rules->Block().SkillLevel(), c.expected);
  EXPECT_EQ(rules->Block().SeasonSegment(), 2);
  EXPECT_EQ(rules->Block().GamesPerTeam(), 100);
  EXPECT_EQ(rules->Block().PauseBits(), 0x18);
  // The objects the rules came from keep their own bytes.
  for (const TRules* own : {static_cast<const TRules*>(EffectiveRules(org.boston)),
                            static_cast<const TRules*>(fallback.get())})
    if (own != nullptr) {
      // The segment set above is 2, so a 0 here shows that the season's values went into the copy
      // alone. The null check is needed for cases in which Boston has no rules at any level.
      EXPECT_EQ(own->Block().SeasonSegment(), 0);
    }
  // Only the case with rules on the game itself gets in here. Its stored rules still say 0 games
  // per team while the copy says 100.
  if (const TRules* gameOwn = OwnGameRules(*schedule, 5, 0, 1)) {
    EXPECT_EQ(gameOwn->Block().GamesPerTeam(), 0);
  }
  // The title naming both teams is expected only when the rules come from the game.
  if (c.game) {
    EXPECT_EQ(rules->Title(), "New York Knights at Boston Sox");
  }
}

// Each row takes away the nearest remaining source, so the rows together fix the whole order of
// precedence.
INSTANTIATE_TEST_SUITE_P(
    Choices, GameRulesChoiceTest,
    ::testing::Values(RulesCase{"GameFirst", true, true, true, true, true, 1001},
                      RulesCase{"ThenDivision", false, true, true, true, true, 1002},
                      RulesCase{"ThenLeague", false, false, true, true, true, 1003},
                      RulesCase{"ThenOrganization", false, false, false, true, true, 1004},
                      RulesCase{"ThenTheCallersDefault", false, false, false, false, true, 1005},
                      RulesCase{"OrNone", false, false, false, false, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Rules set on a game are found through its home team only. New York therefore falls back to the
// American League's 1003 in the same game. TeamRules looks at no game at all, so Boston also gets
// 1003 and not the 1001 of its own game.
TEST_F(GameScheduleTest, TheVisitorsUseTheirOwnRulesAndTeamRulesSkipTheGame) {
  ASSERT_TRUE(schedule->AddGame(0, 5, 6, gkDay));
  schedule->SetGameRules(5, 0, 1, RulesOfSkill(1001).get());
  org.american->SetRules(RulesOfSkill(1003).get());
  EXPECT_EQ(OwnGameRules(*schedule, 6, 0, 1), nullptr) << "the game's rules are the home team's";
  EXPECT_EQ(GameRules(*schedule, 6, 0, 1, nullptr)->Block().SkillLevel(), 1003);
  EXPECT_EQ(TeamRules(*schedule, 5, nullptr)->Block().SkillLevel(), 1003);
  EXPECT_EQ(TeamRules(*schedule, 8, nullptr), nullptr) << "the National League has none";
}

// Preparing a game: lineups by the opposing starter's hand ---------------------

// Boston (5) hosts New York (6) on day 0. Boston's rotation starts Gray
// (7, right-handed); its lineups against right-handers lead off with Adams
// (1), against left-handers with Baker (2). New York's lead off with Cole
// (3) and Diaz (4).
class PrepareGameTest : public GameScheduleTest {
 protected:
  void SetUp() override {
    GameScheduleTest::SetUp();
    ASSERT_TRUE(schedule->AddGame(0, 5, 6, gkDay));
  }
  // Makes a collection of one lineup with one slot filled, and the other slots keep player 0. Slot
  // 1 is the lead-off place, while slot 10 is used for the starter of a rotation.
  static std::unique_ptr<TLineupCollection> ListOf(std::uint16_t player, std::uint8_t position,
                                                   int slot = 1) {
    auto list = std::make_unique<TLineupCollection>();
    auto lineup = std::make_unique<TLineup>("$list");
    lineup->SetSlot(slot, player, position);
    list->Insert(std::move(lineup));
    return list;
  }
  // A player number of 0 leaves that list out altogether by passing null. This is how the cases
  // get a team without a rotation or without lineups against left-handers.
  void SetTeam(std::int16_t team, std::uint16_t starter, std::uint16_t vsRight,
               std::uint16_t vsLeft) {
    schedule->SetTeamLists(team, nullptr, starter ? ListOf(starter, 1, 10) : nullptr,
                           vsRight ? ListOf(vsRight, 2) : nullptr,
                           vsLeft ? ListOf(vsLeft, 3) : nullptr);
  }
};

// Boston's expected lead-off man tells which of its lineups was taken: 1 comes from those against
// right-handers, 2 from those against left-handers.
struct HandCase {
  const char* name;
  std::uint16_t visitingStarter;  // 0: New York has no rotation
  bool starterJoinsRoster;
  bool bostonLeftLineups;
  bool withStatuses;
  std::uint16_t bostonLeadOff;
};

class PrepareGameHandTest : public PrepareGameTest,
                            public ::testing::WithParamInterface<HandCase> {};

// The lineup of each side depends on the other side's starter. New York always faces Gray and so
// leads off with Cole, while Boston's choice varies with the case. Each finished lineup merges two
// lists: slot 1 from the chosen lineup and slot 10 from the team's own rotation.
TEST_P(PrepareGameHandTest, EachSideFacesTheOtherStarter) {
  const HandCase& c = GetParam();
  // The hand is looked up among the team's players. Without this step starter 9 is unknown to New
  // York and counts as right-handed.
  if (c.starterJoinsRoster) org.newYork->AddPlayer(Disk().PlayerByNumber(c.visitingStarter));
  // Statuses need injury rules in the schedule as well as the request to PrepareGame, so the
  // setting must be applied before the package is made.
  if (c.withStatuses) {
    TScheduleSettings settings;
    schedule->GetSettings(settings);
    settings.SetInjuryRules(1);
    schedule->ApplySettings(settings);
  }
  SetTeam(5, 7, 1, c.bostonLeftLineups ? 2 : 0);
  SetTeam(6, c.visitingStarter, 3, 4);

  TGamePackage p = PrepareGame(*schedule, 5, 0, 1, nullptr, c.withStatuses);
  ASSERT_TRUE(p.homeLineup);
  ASSERT_TRUE(p.visitingLineup);
  EXPECT_EQ(p.homeLineup->Slot(1).player, c.bostonLeadOff);
  EXPECT_EQ(p.homeLineup->Slot(10), (TLineupSlot{7, 1})) << "the rotation's starter";
  EXPECT_EQ(p.visitingLineup->Slot(1).player, 3) << "Gray throws right";
  EXPECT_EQ(p.visitingLineup->Slot(10).player, c.visitingStarter);
  EXPECT_EQ(p.rules, nullptr) << "no rules anywhere and no default";
  if (c.withStatuses) {
    ASSERT_TRUE(p.homeStatuses);
    ASSERT_TRUE(p.visitingStatuses);
    EXPECT_EQ(p.homeStatuses->Count(), 4);
    // The row that asks for statuses uses starter 8, who is already on the roster, so New York's
    // count there is 3.
    EXPECT_EQ(p.visitingStatuses->Count(), c.starterJoinsRoster ? 4 : 3);
    for (const TPlayerGameStatus* st : *p.homeStatuses) {
      ASSERT_NE(st, nullptr);
      EXPECT_TRUE(st->hasSummary);
    }
    EXPECT_EQ(StatusFile(*schedule)->State(), TPlayerStatusFile::osNotTried)
        << "closed after the visitors";
  } else {
    EXPECT_EQ(p.homeStatuses, nullptr);
    EXPECT_EQ(p.visitingStatuses, nullptr);
  }
}

// Starter 9 appears twice to show what the roster does: on it he brings out Boston's left lineup
// with 2, off it the right one with 1. Missing left lineups and a missing starter both end at the
// right lineup too.
INSTANTIATE_TEST_SUITE_P(
    Hands, PrepareGameHandTest,
    ::testing::Values(
        HandCase{"LeftHanderFacesTheLeftLineup", 8, false, true, false, 2},
        HandCase{"RightHanderFacesTheRightLineup", 4, false, true, false, 1},
        HandCase{"SwitchThrowerFacesTheLeftLineup", 9, true, true, false, 2},
        HandCase{"StarterOffTheRosterCountsAsRightHanded", 9, false, true, false, 1},
        HandCase{"WithoutLeftLineupsTheRightOnes", 8, false, false, false, 1},
        HandCase{"WithoutStarterTheRightLineup", 0, false, true, false, 1},
        HandCase{"WithStatusesTheStarterIsFoundAmongThem", 8, false, true, true, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Baker stands in slot 9 at position 1, and slot 10 is empty. The visitors still get their
// left-hander lineup, so the pitcher of an override is found by position and not by slot, and Gray
// from the rotation plays no part.
TEST_F(PrepareGameTest, AnOverridePlaysUnchangedAndItsPitcherChoosesForTheVisitors) {
  SetTeam(5, 7, 1, 2);
  SetTeam(6, 8, 3, 4);
  auto chosen = std::make_unique<TLineup>("$game");
  chosen->SetSlot(9, 2, 1);  // Baker throws left
  chosen->SetSlot(2, 3, 4);
  schedule->SetSideOverride(5, 0, 1, nullptr, std::move(chosen));
  std::unique_ptr<TRules> fallback = RulesOfSkill(1005);

  TGamePackage p = PrepareGame(*schedule, 5, 0, 1, fallback.get(), true);
  ASSERT_TRUE(p.homeLineup);
  EXPECT_EQ(p.homeLineup->Name(), "$game");
  EXPECT_EQ(p.homeLineup->Slot(1).player, 0) << "no lineup is merged into an override";
  EXPECT_EQ(p.homeLineup->Slot(10).player, 0);
  EXPECT_EQ(p.homeLineup->Slot(9), (TLineupSlot{2, 1}));
  ASSERT_TRUE(p.visitingLineup);
  EXPECT_EQ(p.visitingLineup->Slot(1).player, 4) << "against the left-handed Baker";
  EXPECT_EQ(p.homeStatuses, nullptr) << "no injury rules, no status file";
  ASSERT_TRUE(p.rules);
  EXPECT_EQ(p.rules->Block().SkillLevel(), 1005);
  EXPECT_NE(p.rules.get(), fallback.get()) << "the caller's default stays the caller's";
}

// The schedule has a game on day 0 only. Asking for day 1 gives an empty package, although Boston
// has its lineups and statuses were asked for.
TEST_F(PrepareGameTest, NothingForADayWithoutTheGame) {
  SetTeam(5, 7, 1, 2);
  TGamePackage p = PrepareGame(*schedule, 5, 1, 1, nullptr, true);
  EXPECT_EQ(p.rules, nullptr);
  EXPECT_EQ(p.homeLineup, nullptr);
  EXPECT_EQ(p.visitingLineup, nullptr);
  EXPECT_EQ(p.homeStatuses, nullptr);
  EXPECT_EQ(p.visitingStatuses, nullptr);
}

// Without injury rules both the players and the statuses are null. Once there are some, the two
// collections have the same length. Passing false as the last argument leaves the file open for
// further calls, and a null team gets no statuses even then.
TEST_F(GameScheduleTest, TeamStatusesOnlyWithAStatusFile) {
  TTeamStatuses none = TeamStatuses(*schedule, org.boston, true);
  EXPECT_EQ(none.players, nullptr);
  EXPECT_EQ(none.statuses, nullptr);

  TScheduleSettings settings;
  schedule->GetSettings(settings);
  settings.SetInjuryRules(2);
  schedule->ApplySettings(settings);
  TTeamStatuses boston = TeamStatuses(*schedule, org.boston, false);
  ASSERT_TRUE(boston.players);
  ASSERT_TRUE(boston.statuses);
  ASSERT_EQ(boston.statuses->Count(), boston.players->Count());
  EXPECT_EQ(boston.players->At(3)->Number(), 7);
  EXPECT_EQ(StatusFile(*schedule)->State(), TPlayerStatusFile::osOpen) << "left open";
  EXPECT_EQ(TeamStatuses(*schedule, nullptr, true).statuses, nullptr);
}

}  // namespace
}  // namespace kt
