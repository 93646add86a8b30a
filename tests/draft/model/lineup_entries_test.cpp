#include "draft/model/lineup_entries.h"
#include "draft/model/lineup_list_item.h"

#include <gtest/gtest.h>

#include "data/data_disk.h"
#include "data/lineup.h"
#include "data/player.h"
#include "data/team.h"
#include "tests/support/org_fixture.h"

namespace kt::draft {
namespace {

// Players of the fixture disk: 1 Adams C, 2 Baker 1B, 3 Cole 2B, 4 Diaz 3B,
// 5 Evans SS, 6 Frank OF, 7 Gray SP, 8 Hill SP, 9 Ives RP, 10 Jones OF.
class LineupEntriesTest : public test::OrgTest {
 protected:
  TPlayer* P(int n) { return Disk().PlayerByNumber(static_cast<std::uint16_t>(n)); }
  // Announces player n at `row` choosing `position` (0: popup dismissed).
  int Announce(int row, int n, int position) {
    return e.Announce(row, P(n), [&](int r, TPlayer* p) {
      popups.push_back({r, p ? p->Number() : 0});
      return position;
    });
  }
  // Players 1..9 in rows 1..9 at positions 2..9 and 1 for the pitcher 7 last.
  void FillNine() {
    const int order[9] = {1, 2, 3, 4, 5, 6, 10, 8, 7};
    const int pos[9] = {2, 3, 4, 5, 6, 7, 8, 9, 1};
    for (int r = 1; r <= 9; ++r) Announce(r, order[r - 1], pos[r - 1]);
    popups.clear();
  }
  std::vector<int> Numbers() {
    std::vector<int> v;
    for (int r = 1; r <= 10; ++r) v.push_back(e.Row(r).player ? e.Row(r).player->Number() : 0);
    return v;
  }

  TLineupEntries e;
  std::vector<std::pair<int, int>> popups;
};

TEST_F(LineupEntriesTest, AnnounceAsksThePositionAndMarksConflicts) {
  EXPECT_EQ(Announce(1, 1, 2), 2);  // next incomplete row
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0], std::make_pair(1, 1));
  EXPECT_EQ(e.Row(1).position, 2);
  EXPECT_TRUE(e.Changed());
  // Another catcher: the first one is marked and becomes the row to fix.
  EXPECT_EQ(Announce(2, 10, 2), 1);
  EXPECT_TRUE(e.Row(1).conflict);
  EXPECT_FALSE(e.Row(2).conflict);
  EXPECT_TRUE(e.IsIncomplete(1));
  // Choosing a new position clears the row's own conflict; the popup item
  // of a row's present position is offered only while it is in conflict.
  EXPECT_TRUE(e.CanSetPosition(1, 2));
  e.SetPosition(1, 3);
  EXPECT_FALSE(e.Row(1).conflict);
  EXPECT_FALSE(e.CanSetPosition(1, 3));
  // A dismissed popup leaves the row without a position, incomplete.
  Announce(3, 3, 0);
  EXPECT_EQ(e.Row(3).position, 0);
  EXPECT_TRUE(e.IsIncomplete(3));
}

TEST_F(LineupEntriesTest, TheTenthRowTakesAPitcherOnlyUnderTheDHRule) {
  FillNine();
  EXPECT_FALSE(e.CanAnnounce(10, P(9)));
  e.SetDHRule(true);
  EXPECT_TRUE(e.CanAnnounce(10, P(9)));
  Announce(10, 9, 5);
  EXPECT_TRUE(popups.empty());  // no popup for the tenth row
  EXPECT_EQ(e.Row(10).position, kPitcher);
  EXPECT_TRUE(e.Row(9).conflict);  // the other pitcher
}

TEST_F(LineupEntriesTest, APlayerIsInOneEntryAndABenchedPlayerInNone) {
  Announce(1, 1, 2);
  EXPECT_FALSE(e.CanAnnounce(2, P(1)));
  EXPECT_FALSE(e.CanBench(P(1)));
  EXPECT_TRUE(e.CanBench(P(2)));
  e.ToggleBench(P(2));
  EXPECT_TRUE(e.IsBenched(P(2)));
  EXPECT_FALSE(e.CanAnnounce(2, P(2)));
  EXPECT_FALSE(e.CanInsert(1, P(2)));
  e.ToggleBench(P(2));  // reinstated
  EXPECT_TRUE(e.CanAnnounce(2, P(2)));
}

TEST_F(LineupEntriesTest, InsertPushesTheRowsDownToTheFirstEmptyOne) {
  Announce(1, 1, 2);
  Announce(2, 2, 3);
  Announce(3, 3, 4);
  EXPECT_EQ(e.Insert(2, P(4), [](int, TPlayer*) { return 5; }), 5);
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 4, 2, 3, 0, 0, 0, 0, 0, 0}));
  for (int r = 1; r <= 10; ++r) EXPECT_EQ(e.Row(r).slot, r);
  EXPECT_EQ(e.Row(2).position, 5);
  // Not offered from rows 9 and 10, nor when the first empty row is row 10.
  FillNine();
  EXPECT_FALSE(e.CanInsert(1, P(9)));
  e.ClearEntry(9);
  EXPECT_TRUE(e.CanInsert(1, P(9)));
  EXPECT_FALSE(e.CanInsert(9, P(9)));
  EXPECT_FALSE(e.CanInsert(10, P(9)));
}

TEST_F(LineupEntriesTest, DeleteReturnsTheEntryAsRowNine) {
  FillNine();
  e.SetDHRule(true);
  Announce(10, 9, 0);
  // First incomplete: the pitcher batting eighth now, in conflict with row 10.
  EXPECT_EQ(e.Delete(2), 8);
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 3, 4, 5, 6, 10, 8, 7, 0, 9}));
  for (int r = 1; r <= 10; ++r) EXPECT_EQ(e.Row(r).slot, r);
  // An empty row with a batter below reads "Move Up" and closes the gap.
  e.ClearEntry(3);
  EXPECT_TRUE(e.DeleteMovesUp(3));
  EXPECT_EQ(e.Delete(3), 3);
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 3, 5, 6, 10, 8, 7, 0, 0, 9}));
  // Only row 10 below: still "Move Up"; never offered on row 9.
  TLineupEntries lone;
  lone.SetDHRule(true);
  lone.Announce(10, P(9), nullptr);
  EXPECT_TRUE(lone.CanDelete(1));
  EXPECT_FALSE(lone.CanDelete(9));
}

TEST_F(LineupEntriesTest, SwapAndMovePitcherKeepSlotNumbersWithTheRows) {
  FillNine();
  e.SwapWith(1, 4);
  EXPECT_EQ(Numbers(), (std::vector<int>{4, 2, 3, 1, 5, 6, 10, 8, 7, 0}));
  EXPECT_EQ(e.Row(1).position, 5);
  EXPECT_EQ(e.Row(1).slot, 1);
  EXPECT_FALSE(e.CanSwapWith(1, 1));
  e.ClearEntry(2);
  e.ClearEntry(3);
  EXPECT_FALSE(e.CanSwapWith(2, 3));  // an empty row swaps only with a player
  EXPECT_TRUE(e.CanSwapWith(2, 4));
  e.SetDHRule(true);
  Announce(10, 9, 0);
  EXPECT_TRUE(e.CanMovePitcher(2));
  e.MovePitcherToPlayer(2);
  EXPECT_EQ(Numbers(), (std::vector<int>{4, 9, 0, 1, 5, 6, 10, 8, 7, 0}));
  EXPECT_EQ(e.Row(2).position, kPitcher);
}

TEST_F(LineupEntriesTest, SwitchingTheDHRule) {
  FillNine();
  // On: the pitcher batting ninth becomes the pitcher who does not bat.
  EXPECT_EQ(e.ToggleDHRule(), 9);
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 5, 6, 10, 8, 0, 7}));
  Announce(9, 9, kDesignatedHitter);
  // Off: the DH and the tenth row leave the lineup.
  EXPECT_EQ(e.ToggleDHRule(), 9);
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 5, 6, 10, 8, 0, 0}));
  // A DH in conflict stays.
  Announce(9, 9, kDesignatedHitter);
  e.ToggleDHRule();
  Announce(10, 7, 0);
  e.Row(9).conflict = true;
  e.ToggleDHRule();
  EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3, 4, 5, 6, 10, 8, 9, 0}));
}

TEST_F(LineupEntriesTest, LoadFitsTheStoredLineupToTheRule) {
  test::SmallOrganization org = test::BuildSmallOrganization(Disk());
  TTeam* boston = org.boston;  // roster 1, 2, 3, 7
  TLineup stored("Stored");
  stored.SetSlot(1, 1, 2);
  stored.SetSlot(2, 3, kDesignatedHitter);
  stored.SetSlot(3, 2, 3);
  stored.SetSlot(4, 9, 7);     // not on the roster
  stored.SetSlot(5, 3, 0xF0);  // a position byte outside 0..10
  stored.SetSlot(10, 7, kPitcher);
  stored.AddExtra(4);

  TLineupEntries dh;
  dh.SetDHRule(true);
  dh.Load(stored, *boston);
  EXPECT_FALSE(dh.Changed());
  EXPECT_EQ(dh.Row(2).position, kDesignatedHitter);
  EXPECT_EQ(dh.Row(4).player, nullptr);
  EXPECT_EQ(dh.Row(5).position, 0);
  EXPECT_EQ(dh.Row(10).player->Number(), 7);
  EXPECT_EQ(dh.Bench(), (std::vector<std::uint16_t>{4}));

  // Without the rule the DH row goes and the pitcher bats ninth.
  TLineupEntries plain;
  plain.Load(stored, *boston);
  EXPECT_FALSE(plain.Changed());
  EXPECT_EQ(plain.Row(2).player->Number(), 2);
  EXPECT_EQ(plain.Row(9).player->Number(), 7);
  EXPECT_EQ(plain.Row(9).position, kPitcher);
  EXPECT_EQ(plain.Row(10).player, nullptr);

  // Stored back: a conflicting entry keeps its player without a position.
  plain.Row(1).conflict = true;
  TLineup saved("Saved");
  plain.StoreInto(saved);
  EXPECT_EQ(saved.Slot(1), (kt::TLineupSlot{1, 0}));
  EXPECT_EQ(saved.Slot(9), (kt::TLineupSlot{7, kPitcher}));
  EXPECT_EQ(saved.Extras(), (std::vector<std::uint16_t>{4}));
}

// The entries of the lineup editor's list of stored lineups.
TEST(LineupListItem, NameRatingAndTheLineupBeingEdited) {
  TLineup plain("Primary");
  TLineup rated("Versus LHP");
  rated.SetRating(4.3);
  rated.SetInstalled(true);
  const struct {
    const char* what;
    const TLineup* lineup;
    const TLineup* current;
    const char* name;
    const char* rating;
    bool editing;
  } cases[] = {
      {"without a rating", &plain, nullptr, "Primary", "", false},
      {"rated and protected", &rated, &plain, "Versus LHP(Protected)", "  4.30", false},
      {"the one being edited", &plain, &plain, "Primary", "", true},
  };
  for (const auto& c : cases) {
    const TLineupListItem item = TLineupListItem::Of(*c.lineup, c.current);
    EXPECT_EQ(item.name, c.name) << c.what;
    EXPECT_EQ(item.rating, c.rating) << c.what;
    EXPECT_EQ(item.editing, c.editing) << c.what;
  }
}

}  // namespace
}  // namespace kt::draft
