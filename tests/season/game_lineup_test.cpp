/*
 * Checks the game lineup, which keeps three views of one team together: batting slots, field
 * positions and a status for each roster player. The fixture fills the team first, builds a lineup
 * on it and binds a window that records which slots and players were reported as changed. Tables
 * drive edits and menu commands, and ExpectConsistent compares the three views after edits and
 * after loading a stored lineup. Further tests convert stored lineups with and without the
 * designated hitter, write them back, and check the analysis and merging of stored lineups by
 * themselves.
 */
#include "season/game_lineup.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/lineup.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/team.h"
#include "platform/fatal.h"
#include "season/rules.h"
#include "tests/support/org_fixture.h"

namespace kt {
namespace {

// The two numbers just have to differ, so that the recording window can tell player messages from
// slot messages.
constexpr std::uint16_t kPlayerMsg = 901;
constexpr std::uint16_t kSlotMsg = 902;

// Roster index i is player i + 1 of the sample squad:
//   0 Adams C, 1 Baker 1B, 2 Cole 2B, 3 Diaz 3B, 4 Evans SS, 5 Frank OF,
//   6 Gray SP, 7 Hill SP, 8 Ives RP, 9 Jones OF.
class RecordingWindow : public TLineupWindow {
 public:
  // The parameter is a slot number or a roster index, depending on the message. Being sets, the
  // two collections show which slots and players were reported, but not how often or in what
  // order.
  void SendLineupMessage(std::uint16_t message, std::uint16_t wParam, TTeam* team) override {
    (message == kSlotMsg ? slots : players).insert(wParam);
    lastTeam = team;
  }
  // Leaves lastTeam as it is, so that still names the team of the last message before the call.
  void Clear() {
    slots.clear();
    players.clear();
  }
  std::set<int> slots;
  std::set<int> players;
  TTeam* lastTeam = nullptr;
};

std::unique_ptr<TRules> RulesWithDH(bool dh) {
  auto rules = TRules::InitDefault();
  rules->Block().SetDesignatedHitter(dh ? 1 : 0);
  return rules;
}

class GameLineupTest : public test::OrgTest {
 protected:
  void SetUp() override {
    OrgTest::SetUp();
    org = test::BuildSmallOrganization(Disk());
    // The players must join before the lineup is built, since it reads the roster when it takes
    // the team. Adding numbers 1 to 10 in order makes the roster index the player number minus 1,
    // which the tests rely on.
    for (std::uint16_t n = 1; n <= 10; ++n) org.oakland->AddPlayer(Disk().PlayerByNumber(n));
    lineup = std::make_unique<TGameLineup>(org.oakland, &window, kPlayerMsg, kSlotMsg);
  }
  void TearDown() override {
    // The lineup points to the team and its players, so it goes before the base fixture is torn
    // down.
    lineup.reset();
    OrgTest::TearDown();
  }
  // The rules object lives just until the end of this statement, so the lineup has to take what it
  // needs during the call.
  void SetDH(bool dh) { lineup->ApplyRules(RulesWithDH(dh).get()); }

  // Slots, positions and statuses agree, checked from the outside.
  void ExpectConsistent() {
    for (int s = 1; s <= 10; ++s) {
      const auto& b = lineup->Slot(s);
      // An index of -1 marks an empty slot.
      if (b.index < 0) continue;
      const TPlayerGameStatus* st = lineup->RosterStatus(b.index);
      ASSERT_NE(st, nullptr);
      EXPECT_EQ(st->state, psInLineup) << "slot " << s;
      EXPECT_EQ(st->battingSlot, s);
      EXPECT_EQ(st->position, b.position) << "slot " << s;
      // Position 0 is a legal state: the batter keeps his slot after another player has taken his
      // position. There is then no position entry to compare.
      if (b.position > 0) {
        EXPECT_EQ(lineup->Position(b.position).index, b.index);
        EXPECT_EQ(lineup->Position(b.position).slot, s);
      }
    }
    // The reverse check: a player outside the lineup may not keep a slot or position from an
    // earlier edit.
    for (int i = 0; i < lineup->RosterCount(); ++i) {
      const TPlayerGameStatus* st = lineup->RosterStatus(i);
      if (st->state != psInLineup) {
        EXPECT_EQ(st->battingSlot, 0) << "roster " << i;
        EXPECT_EQ(st->position, 0) << "roster " << i;
      }
    }
  }

  test::SmallOrganization org;
  RecordingWindow window;
  std::unique_ptr<TGameLineup> lineup;
};

TEST_F(GameLineupTest, StartsWithTheTeamsRosterAllAvailable) {
  ASSERT_EQ(lineup->RosterCount(), 10);
  EXPECT_EQ(lineup->Team(), org.oakland);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(lineup->RosterPlayer(i)->Number(), i + 1);
    EXPECT_TRUE(lineup->IsAvailable(i));
  }
  int index = -1;
  // With 0 as the disk the player is found as well as with the disk's own number; a different disk
  // number rules him out.
  EXPECT_TRUE(lineup->FindRosterIndex(7, 0, index));
  EXPECT_EQ(index, 6);
  EXPECT_TRUE(lineup->FindRosterIndex(7, Disk().Number(), index));
  EXPECT_FALSE(lineup->FindRosterIndex(7, Disk().Number() + 1, index)) << "another disk";
  EXPECT_FALSE(lineup->FindRosterIndex(11, 0, index));
  EXPECT_EQ(lineup->RosterPlayer(-1), nullptr);
  EXPECT_EQ(lineup->RosterPlayer(10), nullptr);
}

// One edit of a table case.
struct Edit {
  // Selects which of the fields below count: place uses all three, clear uses the slot, and the
  // two designated hitter edits use none.
  enum Kind { place, clear, dhOn, dhOff } kind;
  int slot = 0;
  int index = -1;
  int position = 0;
};
Edit Place(int slot, int index, int position) { return {Edit::place, slot, index, position}; }
// The fields left out keep their defaults, index -1 and position 0.
Edit Clear(int slot) { return {Edit::clear, slot}; }

struct EditCase {
  const char* name;
  bool dh;
  std::vector<Edit> edits;
  std::map<int, std::pair<int, int>> slots;  // slot -> (roster index, position); others empty
  std::set<int> lastSlotMessages;            // slot messages of the last edit
  std::set<int> benched;                     // roster indices available again
};

class GameLineupEditTest : public GameLineupTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(GameLineupEditTest, KeepsSlotsPositionsAndStatusesTogether) {
  const EditCase& c = GetParam();
  SetDH(c.dh);
  for (std::size_t i = 0; i < c.edits.size(); ++i) {
    const Edit& e = c.edits[i];
    // Clears the window just before the last edit, so the comparison below sees that edit's
    // messages and not those of the preparation.
    if (i + 1 == c.edits.size()) window.Clear();
    switch (e.kind) {
      case Edit::place:
        lineup->PlaceInSlot(e.slot, e.index, static_cast<std::uint8_t>(e.position));
        break;
      case Edit::clear:
        lineup->ClearSlot(e.slot);
        break;
      case Edit::dhOn:
      case Edit::dhOff:
        SetDH(e.kind == Edit::dhOn);
        break;
    }
  }
  for (int s = 1; s <= 10; ++s) {
    auto it = c.slots.find(s);
    // A slot the case does not list must be empty, so a batter left behind by a move fails the
    // case.
    const auto expected = it == c.slots.end() ? std::make_pair(-1, 0) : it->second;
    EXPECT_EQ(lineup->Slot(s).index, expected.first) << "slot " << s;
    EXPECT_EQ(lineup->Slot(s).position, expected.second) << "slot " << s;
  }
  EXPECT_EQ(window.slots, c.lastSlotMessages);
  for (int i : c.benched) EXPECT_TRUE(lineup->IsAvailable(i)) << "roster " << i;
  ExpectConsistent();
}

// A newcomer wins any conflict. If roster 0 plays position 2 from slot 1 and roster 1 is placed in
// slot 2 at position 2, slot 1 becomes {0, 0}: he still bats but has no position, and both slots
// are reported. Slot 10 forces position 1 whatever is asked. With the designated hitter on, a
// pitcher placed in slot 9 sends the one in slot 10 back to the available players. Turning it off
// empties slot 10 and the slot whose batter has position 10.
INSTANTIATE_TEST_SUITE_P(
    Edits, GameLineupEditTest,
    ::testing::Values(
        EditCase{"MovingABatterEmptiesHisOldSlot", false,
                 {Place(3, 0, 2), Place(5, 0, 2)},
                 {{5, {0, 2}}},
                 {3, 5},
                 {}},
        EditCase{"APlayerPutInAFilledSlotBenchesItsBatter", false,
                 {Place(1, 0, 2), Place(1, 1, 3)},
                 {{1, {1, 3}}},
                 {1},
                 {0}},
        EditCase{"TakingAPositionLeavesItsOldSlotWithoutOne", false,
                 {Place(1, 0, 2), Place(2, 1, 2)},
                 {{1, {0, 0}}, {2, {1, 2}}},
                 {1, 2},
                 {}},
        EditCase{"ANewPositionInTheSameSlotFreesTheOldOne", false,
                 {Place(1, 0, 2), Place(1, 0, 3), Place(2, 1, 2)},
                 {{1, {0, 3}}, {2, {1, 2}}},
                 {2},
                 {}},
        EditCase{"PlacingNobodyEmptiesTheSlot", false,
                 {Place(2, 0, 2), Place(2, -1, 5)},
                 {},
                 {2},
                 {0}},
        EditCase{"PlacingTheSameAgainSendsNothing", false,
                 {Place(4, 3, 5), Place(4, 3, 5)},
                 {{4, {3, 5}}},
                 {},
                 {}},
        EditCase{"ClearingASlotFreesItsPositionForOthers", false,
                 {Place(1, 0, 2), Clear(1), Place(2, 1, 2)},
                 {{2, {1, 2}}},
                 {2},
                 {}},
        EditCase{"TheTenthSlotAlwaysPitches", true,
                 {Place(10, 6, 5)},
                 {{10, {6, 1}}},
                 {10},
                 {}},
        EditCase{"ABattingPitcherSendsTheTenthSlotsPitcherToTheBench", true,
                 {Place(10, 6, 1), Place(9, 7, 1)},
                 {{9, {7, 1}}},
                 {9, 10},
                 {6}},
        EditCase{"TurningTheDHOffEmptiesTheDHAndTheTenthSlot", true,
                 {Place(1, 0, 2), Place(4, 3, 10), Place(10, 6, 1),
                  Edit{Edit::dhOff}},
                 {{1, {0, 2}}},
                 {4, 10},
                 {3, 6}},
        EditCase{"WithoutTheDHAPitcherBats", false,
                 {Place(9, 6, 1), Place(1, 0, 2)},
                 {{1, {0, 2}}, {9, {6, 1}}},
                 {1},
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameLineupTest, MisuseEndsTheProgram) {
  // Returns 0 when nothing is thrown, which cannot be mistaken for the expected 255.
  auto codeOf = [](auto&& action) {
    try {
      action();
    } catch (const FatalError& e) {
      return e.code();
    }
    return 0;
  };
  EXPECT_EQ(codeOf([&] { lineup->PlaceInSlot(0, 1, 2); }), 255);
  EXPECT_EQ(codeOf([&] { lineup->PlaceInSlot(11, 1, 2); }), 255);
  EXPECT_EQ(codeOf([&] { lineup->ClearSlot(0); }), 255);
  // The roster has ten players, so 10 is the first index past its end.
  EXPECT_EQ(codeOf([&] { lineup->PlaceInSlot(1, 10, 2); }), 255) << "no such roster player";
  auto copy = lineup->Clone();
  // The clone shares the roster players with the lineup it came from, so it may not be given a
  // team while both exist.
  EXPECT_EQ(codeOf([&] { copy->AttachTeam(org.oakland, nullptr); }), 255) << "a shared copy";
  EXPECT_EQ(codeOf([&] { lineup->AttachTeam(nullptr, nullptr); }), 255);
}

TEST_F(GameLineupTest, TellsTheBoundWindowOnlyWhileBound) {
  lineup->PlaceInSlot(1, 0, 2);
  EXPECT_EQ(window.slots, std::set<int>{1});
  EXPECT_EQ(window.players, std::set<int>{0});
  EXPECT_EQ(window.lastTeam, org.oakland);
  auto copy = lineup->Clone();
  // The window is emptied first, so a message from the clone would be the one thing in it.
  window.Clear();
  copy->PlaceInSlot(2, 1, 3);
  EXPECT_TRUE(window.slots.empty()) << "a copy is not bound";
  EXPECT_EQ(lineup->Slot(2).index, -1) << "the copy's slots are its own";
  EXPECT_EQ(copy->RosterPlayer(1), lineup->RosterPlayer(1)) << "the roster players are shared";
  // Unbinding stops the messages but not the edits.
  lineup->SetNotify(nullptr, 0, 0);
  lineup->PlaceInSlot(3, 2, 4);
  EXPECT_TRUE(window.slots.empty());
}

TEST_F(GameLineupTest, BenchingAndReinstating) {
  window.Clear();
  lineup->SetBenched(4, false);
  EXPECT_TRUE(window.players.empty()) << "already available";
  // SetBenched with true takes the player out of the game. The edit cases use "benched" in another
  // sense, for players who are available again.
  lineup->SetBenched(4, true);
  EXPECT_EQ(lineup->RosterStatus(4)->state, psOutOfGame);
  EXPECT_EQ(window.players, std::set<int>{4});
  EXPECT_FALSE(lineup->MayBat(4));
  EXPECT_FALSE(lineup->IsAvailable(4));
  lineup->SetBenched(4, false);
  EXPECT_TRUE(lineup->IsAvailable(4));
  // Index -1 stands for nobody, and that is allowed because a slot may be left empty.
  EXPECT_TRUE(lineup->MayBat(-1)) << "an empty slot";
}

TEST_F(GameLineupTest, PositionMaskFollowsTheDesignatedHitter) {
  std::uint16_t mask = 0;
  // Bit n of the mask stands for position n. The answer depends on the slot as well as on the
  // rules, as slot 10 shows below.
  EXPECT_TRUE(lineup->PositionMask(3, 0, mask));
  EXPECT_EQ(mask, kPositionsWithoutDH);
  SetDH(true);
  EXPECT_TRUE(lineup->PositionMask(3, 0, mask));
  EXPECT_EQ(mask, kPositionsWithDH);
  EXPECT_TRUE(lineup->PositionMask(10, 6, mask));
  EXPECT_EQ(mask, kPitcherOnly) << "only the pitcher sits in slot 10";
}

// The state the command cases start from: Adams C batting 1st, Baker 1B
// 2nd, Cole 2B 4th, Jones out of the game.
struct CommandCase {
  const char* name;
  bool dh;
  int command;
  // The selected slot, where 0 means none; the roster index after it uses -1 for none.
  int slot;
  int index;
  bool enabled;
  std::string text;
  std::uint16_t mask;
  // The limit for the menu text; one case sets it to 3 and gets "&Be" from "&Bench".
  std::size_t textSize = 63;
};

class GameLineupCommandTest : public GameLineupTest,
                              public ::testing::WithParamInterface<CommandCase> {};

TEST_P(GameLineupCommandTest, Answers) {
  const CommandCase& c = GetParam();
  SetDH(c.dh);
  lineup->PlaceInSlot(1, 0, 2);
  lineup->PlaceInSlot(2, 1, 3);
  lineup->PlaceInSlot(4, 2, 4);
  // Gray sits in slot 10 just with the designated hitter on, so the commands about the tenth
  // slot's pitcher have both a case with him and one without.
  if (c.dh) lineup->PlaceInSlot(10, 6, 1);
  lineup->SetBenched(9, true);
  // Both outputs start with values that no case expects, so a command that leaves them alone
  // fails. Even an unknown command must return an empty text and mask 0.
  std::string text = "old";
  std::uint16_t mask = 0xFFFF;
  EXPECT_EQ(lineup->CommandEnabled(c.command, &text, c.textSize, c.slot, c.index, mask), c.enabled);
  EXPECT_EQ(text, c.text);
  EXPECT_EQ(mask, c.mask);
}

// The prepared state decides the answers. Slot 3 is empty, so an insert at slot 1 has room to push
// batters down, while slot 9 has nothing below it. Command 1330 deletes in a filled slot but moves
// batters up in an empty one: slot 3 is enabled because Cole bats 4th, slot 5 is not. Command 1291
// would give Adams the position 2 he already has, so it is disabled. A disabled command can still
// carry its menu text.
INSTANTIATE_TEST_SUITE_P(
    Commands, GameLineupCommandTest,
    ::testing::Values(
        CommandCase{"PlainCommand", false, 1100, 0, -1, true, "", 0},
        CommandCase{"UnknownCommand", false, 4711, 1, 0, false, "", 0},
        CommandCase{"RulesWithoutDH", false, 1150, 0, -1, true, "D&H Rules", 0},
        CommandCase{"RulesWithDH", true, 1150, 0, -1, true, "Non-D&H Rules", 0},
        CommandCase{"PlaceAvailableInEmptySlot", false, 1200, 3, 3, true, "", kPositionsWithoutDH},
        CommandCase{"ReplaceTheTenthSlotsPitcher", true, 1200, 10, 7, true, "", kPitcherOnly},
        CommandCase{"PlacePlayerAlreadyBatting", false, 1200, 3, 0, false, "", 0},
        CommandCase{"PlaceWithoutSlot", false, 1200, 0, 3, false, "", 0},
        CommandCase{"PositionOfFilledSlot", false, 1210, 1, -1, true, "", kPositionsWithoutDH},
        CommandCase{"PositionOfEmptySlot", false, 1210, 3, -1, false, "", 0},
        CommandCase{"TenthSlotPitcherBats", true, 1211, 2, -1, true, "", 0},
        CommandCase{"NoTenthSlotPitcher", false, 1211, 2, -1, false, "", 0},
        CommandCase{"BenchAvailable", false, 1220, 0, 3, true, "&Bench\tCtl-B", 0},
        CommandCase{"ReinstateOutOfGame", false, 1220, 0, 9, true, "Rei&nstate\tCtl-B", 0},
        CommandCase{"BenchPlayerInLineup", false, 1220, 0, 0, false, "", 0},
        CommandCase{"BenchTextCutToSize", false, 1220, 0, 3, true, "&Be", 0, 3},
        CommandCase{"SamePosition", false, 1291, 1, -1, false, "", 0},
        CommandCase{"OtherPosition", false, 1292, 1, -1, true, "", 0},
        CommandCase{"InsertWithRoomBelow", false, 1310, 1, 3, true, "&Insert\tCtl-INS",
                    kPositionsWithoutDH},
        CommandCase{"InsertInLastSlot", false, 1310, 9, 3, false, "&Insert\tCtl-INS", 0},
        CommandCase{"ClearFilled", false, 1320, 2, -1, true, "", 0},
        CommandCase{"ClearEmpty", false, 1320, 3, -1, false, "", 0},
        CommandCase{"DeleteFilled", false, 1330, 2, -1, true, "&Delete\tDEL", 0},
        CommandCase{"MoveUpIntoEmpty", false, 1330, 3, -1, true, "Move &Up\tDEL", 0},
        CommandCase{"MoveUpNothingBelow", false, 1330, 5, -1, false, "Move &Up\tDEL", 0},
        CommandCase{"SwapWithOthers", false, 1350, 9, -1, true, "", 0},
        CommandCase{"GoToFilledSlot", false, 1412, 1, -1, true, "&2 Baker", 0},
        CommandCase{"GoToEmptySlot", false, 1413, 1, -1, true, "", 0},
        CommandCase{"GoToWithoutSelection", false, 1412, 0, -1, false, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TLineup StoredDHLineup() {
  // Player numbers: DH Ives (9) bats 3rd; Gray (7) pitches from slot 10.
  TLineup l("With DH");
  // Entry s - 1 holds slot s, and the two arrays run in parallel: slot 3 is player 9 at position
  // 10.
  const int players[10] = {1, 2, 9, 3, 4, 5, 6, 10, 8, 7};
  const int positions[10] = {2, 3, 10, 4, 5, 6, 7, 8, 9, 1};
  for (int s = 1; s <= 10; ++s)
    l.SetSlot(s, static_cast<std::uint16_t>(players[s - 1]),
              static_cast<std::uint8_t>(positions[s - 1]));
  return l;
}

TEST_F(GameLineupTest, AStoredDHLineupWithoutTheDHMovesBattersUp) {
  SetDH(false);
  // The stored lineup has ten slots and the game has nine. Ives in slot 3 is dropped, the batters
  // of slots 4 to 9 move up to 3 to 8, and Gray comes from slot 10 to bat 9th. Cole, for example,
  // goes from slot 4 to slot 3 and keeps position 4.
  const TLineup stored = StoredDHLineup();
  lineup->ApplyLineup(&stored);
  // Roster index = player number - 1.
  const std::vector<std::pair<int, int>> expected = {{0, 2}, {1, 3}, {2, 4}, {3, 5}, {4, 6},
                                                     {5, 7}, {9, 8}, {7, 9}, {6, 1}};
  for (int s = 1; s <= 9; ++s) {
    EXPECT_EQ(lineup->Slot(s).index, expected[s - 1].first) << "slot " << s;
    EXPECT_EQ(lineup->Slot(s).position, expected[s - 1].second) << "slot " << s;
  }
  EXPECT_EQ(lineup->Slot(10).index, -1);
  EXPECT_TRUE(lineup->IsAvailable(8)) << "the designated hitter sits";
  std::uint16_t openSlots = 0, openPositions = 0;
  EXPECT_TRUE(lineup->CoveredPositions(openSlots, openPositions));
  ExpectConsistent();
}

TEST_F(GameLineupTest, AStoredDHLineupComesBackAsStored) {
  SetDH(true);
  TLineup stored = StoredDHLineup();
  stored.AddExtra(2);  // also batting: stays in the lineup
  stored.AddExtra(99);  // not on the roster
  // Roster index 9 is player 10, who bats 8th in the stored lineup. Loading it must bring him
  // back, although he was out of the game.
  lineup->SetBenched(9, true);
  lineup->ApplyLineup(&stored);
  EXPECT_EQ(lineup->RosterStatus(1)->state, psInLineup);
  EXPECT_EQ(lineup->RosterStatus(9)->state, psInLineup) << "out of the game before, batting now";
  std::uint16_t openSlots = 0, openPositions = 0;
  EXPECT_TRUE(lineup->CoveredPositions(openSlots, openPositions));
  // Empty masks go with the answer true: no slot and no position is left to fill.
  EXPECT_EQ(openSlots, 0);
  EXPECT_EQ(openPositions, 0);
  ExpectConsistent();

  std::unique_ptr<TLineup> made = lineup->MakeLineup("Again");
  EXPECT_EQ(made->Name(), "Again");
  for (int s = 1; s <= 10; ++s) EXPECT_EQ(made->Slot(s), stored.Slot(s)) << "slot " << s;
  // MakeLineup writes players who are out of the game as extras. Player 2 is batting and 99 was
  // not found, so neither comes back as one.
  EXPECT_TRUE(made->Extras().empty());
}

TEST_F(GameLineupTest, AStoredLineupWithoutTheDHUnderTheDHPitchesFromSlotTen) {
  SetDH(true);
  TLineup stored("Plain");
  stored.SetSlot(1, 1, 2);
  stored.SetSlot(2, 42, 3);  // not on the roster: slot 2 stays empty
  // player 8 bats 9th and pitches, as without a designated hitter. Under the rule he moves to slot
  // 10, and slot 9 stays open for another batter.
  stored.SetSlot(9, 8, 1);
  stored.AddExtra(10);
  lineup->ApplyLineup(&stored);
  EXPECT_EQ(lineup->Slot(1).index, 0);
  EXPECT_EQ(lineup->Slot(2).index, -1);
  EXPECT_EQ(lineup->Slot(9).index, -1) << "the pitcher is set aside";
  EXPECT_EQ(lineup->Slot(10).index, 7);
  EXPECT_EQ(lineup->Slot(10).position, 1);
  EXPECT_EQ(lineup->RosterStatus(9)->state, psOutOfGame);
  std::uint16_t openSlots = 0, openPositions = 0;
  EXPECT_FALSE(lineup->CoveredPositions(openSlots, openPositions));
  // Adams covers position 2 and the pitcher position 1, so their two bits are missing from the
  // open positions. Position 3 is still open, because its player was not found.
  EXPECT_EQ(openPositions, kPositionsWithDH & ~(1u << 1) & ~(1u << 2));

  std::unique_ptr<TLineup> made = lineup->MakeLineup("Made");
  EXPECT_EQ(made->Extras(), std::vector<std::uint16_t>{10});
  // A null lineup empties the slots and also brings back player 10, whom the stored extras had
  // taken out of the game.
  lineup->ApplyLineup(nullptr);
  for (int s = 1; s <= 10; ++s) EXPECT_EQ(lineup->Slot(s).index, -1);
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(lineup->IsAvailable(i));
}

TEST_F(GameLineupTest, AttachingATeamStartsOver) {
  lineup->PlaceInSlot(1, 0, 2);
  lineup->AttachTeam(org.boston, nullptr);
  EXPECT_EQ(lineup->Team(), org.boston);
  ASSERT_EQ(lineup->RosterCount(), 4);
  // Boston's numbers have gaps, so here the index is not the number minus 1: the fourth player is
  // number 7.
  EXPECT_EQ(lineup->RosterPlayer(3)->Number(), 7);
  EXPECT_EQ(lineup->Slot(1).index, -1);

  org.boston->AddPlayer(Disk().PlayerByNumber(9));
  // Attaching the same team again does not read its roster again. After a player is added,
  // MarkRosterChanged has to come first, and the count then goes from 4 to 5.
  lineup->AttachTeam(org.boston, nullptr);
  EXPECT_EQ(lineup->RosterCount(), 4) << "the same team keeps the roster it read";
  lineup->MarkRosterChanged();
  lineup->AttachTeam(org.boston, nullptr);
  EXPECT_EQ(lineup->RosterCount(), 5);
  EXPECT_EQ(lineup->ManagerUse(), 0);
}

TEST(LineupAnalysisTest, DesignatedHitterAndCompleteness) {
  TLineup dh = StoredDHLineup();
  // Player 3 also bats 4th, but the analysis still counts him as an extra.
  dh.AddExtra(3);
  TLineupAnalysis a = Analyze(dh);
  EXPECT_TRUE(a.dh);
  EXPECT_TRUE(a.complete);
  EXPECT_EQ(a.pitcher, 7);
  EXPECT_EQ(a.extras, 1);

  // The pitcher is found by position 1, not by slot: player 6 stands in slot 9 here and in the
  // full lineup player 7 stands in slot 10.
  TLineup partial("Partial");
  partial.SetSlot(1, 5, 2);
  partial.SetSlot(9, 6, 1);
  a = Analyze(partial);
  EXPECT_FALSE(a.dh);
  EXPECT_FALSE(a.complete);
  EXPECT_EQ(a.pitcher, 6);
}

TEST(LineupMergeTest, FillsOnlyEmptySlotsWithPlayersNotYetUsed) {
  TLineup templ("Template");
  templ.SetSlot(1, 11, 2);
  templ.SetSlot(2, 12, 3);  // already batting in the lineup
  templ.SetSlot(3, 13, 4);  // an extra of the lineup
  templ.SetSlot(10, 14, 1);
  templ.AddExtra(15);
  templ.AddExtra(16);  // in the lineup's slots

  // Slot 2 stays empty because player 12 already bats 5th, and slot 3 because player 13 is an
  // extra; otherwise a player would appear twice. Player 14 is new and fills slot 10. Of the
  // template's extras 15 is added, while 16 already bats 6th.
  TLineup lineup("Game");
  lineup.SetSlot(1, 20, 7);
  lineup.SetSlot(5, 12, 5);
  lineup.SetSlot(6, 16, 6);
  lineup.AddExtra(13);
  MergeTemplate(&templ, lineup);
  EXPECT_EQ(lineup.Slot(1), (TLineupSlot{20, 7})) << "a filled slot stays";
  EXPECT_EQ(lineup.Slot(2), TLineupSlot{});
  EXPECT_EQ(lineup.Slot(3), TLineupSlot{});
  EXPECT_EQ(lineup.Slot(10), (TLineupSlot{14, 1}));
  EXPECT_EQ(lineup.Extras(), (std::vector<std::uint16_t>{13, 15}));
  // A null template changes nothing.
  MergeTemplate(nullptr, lineup);
  EXPECT_EQ(lineup.Extras().size(), 2u);
}

}  // namespace
}  // namespace kt
