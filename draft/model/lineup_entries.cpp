/*
 * Keeps ten lineup rows and a bench list for editing. The query methods tell whether a change is
 * allowed, and the changing methods largely leave that check to the caller. A new position takes
 * two steps: the chooser supplies it, then other rows holding the same one are flagged. Insert and
 * Delete move whole row objects and must renumber them, while MoveEntry moves only the contents
 * and leaves slot numbers alone. Edits set one changed flag, which Load clears as its last act.
 */
#include "draft/model/lineup_entries.h"

#include <algorithm>

#include "data/lineup.h"
#include "data/player.h"
#include "data/team.h"
#include "platform/fatal.h"

namespace kt::draft {
namespace {

// Compares by number, so two objects for one player match. Null matches nothing, which keeps empty
// rows from matching a missing player.
bool SamePlayer(const TPlayer* a, const TPlayer* b) {
  return a && b && a->Number() == b->Number();
}

}  // namespace

// There are ten rows from here on; Insert and Delete take one out and put the same one back.
TLineupEntries::TLineupEntries() {
  for (int k = 1; k <= 10; ++k) rows_.push_back(std::make_unique<TLineupSlot>(nullptr, 0, k));
}

TLineupSlot& TLineupEntries::Row(int row) {
  if (row < 1 || row > 10) RunError(201, "lineup row");
  return *rows_[static_cast<std::size_t>(row - 1)];
}

const TLineupSlot& TLineupEntries::Row(int row) const {
  return const_cast<TLineupEntries*>(this)->Row(row);
}

bool TLineupEntries::InLineup(const TPlayer* player) const {
  return std::any_of(rows_.begin(), rows_.end(),
                     [player](const auto& e) { return SamePlayer(e->player, player); });
}

bool TLineupEntries::IsBenched(const TPlayer* player) const {
  return player && std::find(bench_.begin(), bench_.end(), player->Number()) != bench_.end();
}

bool TLineupEntries::IsIncomplete(int row) const {
  const TLineupSlot& e = Row(row);
  return !e.player || e.position == 0 || e.conflict;
}

// Asks only for players in rows 1 to 9; missing positions and conflicts are left to IsIncomplete.
bool TLineupEntries::IsComplete() const {
  for (int r = 1; r <= 9; ++r)
    if (!Row(r).player) return false;
  return true;
}

// Row 10 counts only under the DH rule. If nothing is incomplete the caller's row comes back, so
// the selection can stay put.
int TLineupEntries::FirstIncomplete(int defaultRow) const {
  const int last = dhRule_ ? 10 : 9;
  for (int r = 1; r <= last; ++r)
    if (IsIncomplete(r)) return r;
  return defaultRow;
}

bool TLineupEntries::CanAnnounce(int row, const TPlayer* player) const {
  return player && row >= 1 && !InLineup(player) && !IsBenched(player) &&
         (row <= 9 || (row == 10 && dhRule_));
}

bool TLineupEntries::CanRemove(int row) const { return row >= 1 && row <= 10 && Row(row).player; }

bool TLineupEntries::CanMove(int row) const { return row >= 1 && row <= 9 && Row(row).player; }

bool TLineupEntries::DeleteMovesUp(int row) const {
  if (row < 1 || row > 8 || Row(row).player) return false;
  for (int r = row + 1; r <= 10; ++r)
    if (Row(r).player) return true;
  return false;
}

bool TLineupEntries::CanDelete(int row) const {
  return (row >= 1 && row <= 8 && Row(row).player) || DeleteMovesUp(row);
}

// Needs an empty row below `row` and no later than 9, because Insert uses it up. If the first gap
// is row 10 the answer is no.
bool TLineupEntries::CanInsert(int row, const TPlayer* player) const {
  if (!player || row < 1 || row > 8 || InLineup(player) || IsBenched(player)) return false;
  for (int r = row + 1; r <= 10; ++r)
    if (!Row(r).player) return r <= 9;
  return false;
}

bool TLineupEntries::CanSwap(int row) const {
  if (row < 1 || row > 9) return false;
  for (int r = 1; r <= 9; ++r)
    if (Row(r).player) return true;
  return false;
}

bool TLineupEntries::CanSwapWith(int row, int slot) const {
  if (slot < 1 || slot > 9 || slot == row || row < 1 || row > 9) return false;
  return Row(row).player || Row(slot).player;
}

bool TLineupEntries::CanMovePitcher(int row) const {
  return row >= 1 && row <= 9 && Row(10).player;
}

// A player already benched passes too, since ToggleBench also takes him off again.
bool TLineupEntries::CanBench(const TPlayer* player) const { return player && !InLineup(player); }

// A row in conflict may be given the position it already has, because SetPosition then clears the
// flag.
bool TLineupEntries::CanSetPosition(int row, int position) const {
  if (row < 1 || row > 10) return false;
  const TLineupSlot& e = Row(row);
  return e.conflict || e.position != position;
}

void TLineupEntries::ClearEntry(int row) {
  TLineupSlot& e = Row(row);
  e.player = nullptr;
  e.position = 0;
  e.conflict = false;
  changed_ = true;
}

// The row that claimed the position last stays clear and the earlier holders are flagged. A flag
// lasts until its own row is cleared, overwritten or given a position; a change in the claiming
// row does not lift it.
void TLineupEntries::MarkConflicts(int row, int position) {
  if (position == 0) return;
  for (int r = 1; r <= 10; ++r)
    if (r != row && Row(r).position == position) {
      Row(r).conflict = true;
      changed_ = true;
    }
}

void TLineupEntries::MoveEntry(int from, int to, bool swap) {
  TLineupSlot& a = Row(from);
  TLineupSlot& b = Row(to);
  // The copy saves the target's contents, which the next lines overwrite. Without `swap` they are
  // lost and the source row ends up empty.
  TLineupSlot before = b;
  b.player = a.player;
  b.position = a.position;
  b.conflict = a.conflict;
  if (swap) {
    a.player = before.player;
    a.position = before.position;
    a.conflict = before.conflict;
  } else {
    ClearEntry(from);
  }
  changed_ = true;
}

void TLineupEntries::SetPosition(int row, int position) {
  if (position < 1 || position > 10) RunError(201, "lineup position");
  TLineupSlot& e = Row(row);
  e.position = static_cast<std::int16_t>(position);
  e.conflict = false;
  changed_ = true;
}

void TLineupEntries::Choose(TLineupEntries& e, int row, TPlayer* player,
                            const PositionChooser& choose) {
  const int position = choose ? choose(row, player) : 0;
  // An answer outside 1 to 10, or no chooser at all, leaves the row as it was, so SetPosition
  // never sees a value here that it would reject.
  if (position >= 1 && position <= 10) e.SetPosition(row, position);
}

// The row is cleared first, so a chooser without a valid answer leaves position 0. Row 10 becomes
// the pitcher without a question.
int TLineupEntries::Announce(int row, TPlayer* player, const PositionChooser& choose) {
  ClearEntry(row);
  Row(row).player = player;
  if (row == 10) Row(row).position = kPitcher;
  if (row <= 9) Choose(*this, row, player, choose);
  MarkConflicts(row, Row(row).position);
  return FirstIncomplete(row);
}

int TLineupEntries::Remove(int row) {
  ClearEntry(row);
  return row;
}

void TLineupEntries::Move(int row, const PositionChooser& choose) {
  Choose(*this, row, Row(row).player, choose);
  MarkConflicts(row, Row(row).position);
}

void TLineupEntries::Renumber(int from, int to) {
  for (int r = from; r <= to; ++r) Row(r).slot = static_cast<std::int16_t>(r);
}

// Takes the first empty row below `row` out and puts it back at `row`, so only the rows between
// them move down. With row 7 empty, inserting at 3 turns rows 3 to 6 into 4 to 7, and rows 8 to 10
// stay.
int TLineupEntries::Insert(int row, TPlayer* player, const PositionChooser& choose) {
  int empty = 0;
  for (int r = row + 1; r <= 9 && !empty; ++r)
    if (!Row(r).player) empty = r;
  if (!empty) return row;
  auto entry = std::move(rows_[static_cast<std::size_t>(empty - 1)]);
  rows_.erase(rows_.begin() + (empty - 1));
  entry->player = player;
  entry->position = 0;
  entry->conflict = false;
  rows_.insert(rows_.begin() + (row - 1), std::move(entry));
  Renumber(row, empty);
  changed_ = true;
  Choose(*this, row, player, choose);
  MarkConflicts(row, Row(row).position);
  return FirstIncomplete(row);
}

int TLineupEntries::Delete(int row) {
  const bool hadPlayer = Row(row).player != nullptr;
  ClearEntry(row);
  auto entry = std::move(rows_[static_cast<std::size_t>(row - 1)]);
  rows_.erase(rows_.begin() + (row - 1));
  // With one row taken out, offset 8 lies just before row 10, so the cleared row becomes row 9.
  // Deleting row 4 moves rows 5 to 9 up to 4 to 8.
  rows_.insert(rows_.begin() + 8, std::move(entry));
  Renumber(row, 9);
  return hadPlayer ? FirstIncomplete(row) : row;
}

void TLineupEntries::SwapWith(int row, int slot) { MoveEntry(slot, row, true); }

void TLineupEntries::MovePitcherToPlayer(int row) { MoveEntry(10, row, false); }

void TLineupEntries::ToggleBench(const TPlayer* player) {
  if (!player) return;
  auto it = std::find(bench_.begin(), bench_.end(), player->Number());
  if (it != bench_.end())
    bench_.erase(it);
  else
    bench_.push_back(player->Number());
  changed_ = true;
}

int TLineupEntries::ToggleDHRule() {
  dhRule_ = !dhRule_;
  if (dhRule_)
    ApplyDHRules();
  else
    ApplyNoDHRules();
  changed_ = true;
  return FirstIncomplete(1);
}

// Moves a pitcher batting ninth to row 10 only if that is free, leaving row 9 empty for another
// batter.
void TLineupEntries::ApplyDHRules() {
  if (!Row(10).player && Row(9).player && Row(9).position == kPitcher) MoveEntry(9, 10, false);
}

// Clears in place without closing the gaps, unlike the fitting done on load. A designated hitter
// in conflict keeps his row.
void TLineupEntries::ApplyNoDHRules() {
  for (int r = 1; r <= 10; ++r)
    if (r == 10 || (Row(r).position == kDesignatedHitter && !Row(r).conflict)) ClearEntry(r);
}

// With the designated hitter in row 4, rows 5 to 9 move up by one and the pitcher from row 10
// takes the emptied row 9.
void TLineupEntries::FitNoDHOnLoad() {
  for (int r = 1; r <= 9; ++r)
    if (Row(r).position == kDesignatedHitter) Delete(r);
  if (Row(10).player) MoveEntry(10, 9, false);
}

// Reads dhRule_ to fit the rows, so the rule must be set beforehand. A stored player who is not on
// the team's roster leaves the row without a player, though its position is kept.
void TLineupEntries::Load(const TLineup& lineup, TTeam& team) {
  for (int k = 1; k <= 10; ++k) {
    const kt::TLineupSlot& stored = lineup.Slot(k);
    TLineupSlot& e = Row(k);
    e.player = nullptr;
    if (stored.player != 0) {
      const int index = team.RosterIndex(stored.player);
      if (index >= 0) e.player = team.RosterPlayer(index);
    }
    // The signed cast turns a stored 255 into -1, and values outside 0 to 10 become 0, meaning no
    // position.
    const int position = static_cast<std::int8_t>(stored.position);
    e.position = static_cast<std::int16_t>(position >= 0 && position <= 10 ? position : 0);
    e.slot = static_cast<std::int16_t>(k);
    e.conflict = false;
  }
  bench_ = lineup.Extras();
  if (dhRule_)
    ApplyDHRules();
  else
    FitNoDHOnLoad();
  // Comes last because the fitting above goes through methods that set the flag.
  changed_ = false;
}

void TLineupEntries::StoreInto(TLineup& lineup) const {
  for (int k = 1; k <= 10; ++k) {
    const TLineupSlot& e = Row(k);
    // The conflict flag itself is not stored; a row in conflict is written with position 0 and so
    // is incomplete when loaded again.
    lineup.SetSlot(k, e.player ? e.player->Number() : 0,
                   static_cast<std::uint8_t>(e.conflict ? 0 : e.position));
  }
  lineup.SetExtras(bench_);
}

}  // namespace kt::draft
