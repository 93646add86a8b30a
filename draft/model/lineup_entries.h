#pragma once
// The ten entries of the lineup being edited, its bench and its
// designated-hitter rule, with the editing operations of the lineup editor.
// They keep three rules: a player is in at most one entry, a benched player
// is never in the lineup, and a position chosen for one entry marks the
// other entries that hold it as conflicting until they get another one.
//
// Rows 1..9 are the batting order, row 10 the pitcher who does not bat under
// the DH rule; the entry in row k has slot k. Every change sets Changed().
// Operations that end with a row to select answer it.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "draft/model/lineup_slot.h"

namespace kt {
class TLineup;
class TPlayer;
class TTeam;
}  // namespace kt

namespace kt::draft {

// The position popup: the position chosen for `player` at `row`, 0 when
// the popup was dismissed.
using PositionChooser = std::function<int(int row, TPlayer* player)>;

class TLineupEntries {
 public:
  TLineupEntries();

  // REQUIRES: 1 <= row <= 10 (else run-time error 201).
  TLineupSlot& Row(int row);
  const TLineupSlot& Row(int row) const;

  const std::vector<std::uint16_t>& Bench() const { return bench_; }
  bool DHRule() const { return dhRule_; }
  void SetDHRule(bool on) { dhRule_ = on; }
  bool Changed() const { return changed_; }
  void SetChanged(bool changed) { changed_ = changed; }

  // Queries -------------------------------------------------------------
  bool InLineup(const TPlayer* player) const;
  bool IsBenched(const TPlayer* player) const;
  // No player, position 0 or in conflict.
  bool IsIncomplete(int row) const;
  // Rows 1..9 all have a player.
  bool IsComplete() const;
  // The first incomplete row of 1..9 (1..10 under the DH rule), else `defaultRow`.
  int FirstIncomplete(int defaultRow) const;

  // When each command is offered (row 0: no current row; player nullptr: no
  // roster player).
  bool CanAnnounce(int row, const TPlayer* player) const;
  bool CanRemove(int row) const;
  bool CanMove(int row) const;
  bool CanDelete(int row) const;
  // Delete on an empty row with a player below it closes the gap.
  bool DeleteMovesUp(int row) const;
  bool CanInsert(int row, const TPlayer* player) const;
  bool CanSwap(int row) const;
  bool CanSwapWith(int row, int slot) const;
  bool CanMovePitcher(int row) const;
  bool CanBench(const TPlayer* player) const;
  bool CanSetPosition(int row, int position) const;

  // Shared operations ---------------------------------------------------
  void ClearEntry(int row);
  void MarkConflicts(int row, int position);
  void MoveEntry(int from, int to, bool swap);
  // REQUIRES: 1 <= position <= 10.
  void SetPosition(int row, int position);

  // Commands --------------------------------------------------------------
  int Announce(int row, TPlayer* player, const PositionChooser& choose);
  int Remove(int row);
  void Move(int row, const PositionChooser& choose);
  int Insert(int row, TPlayer* player, const PositionChooser& choose);
  int Delete(int row);
  void SwapWith(int row, int slot);
  void MovePitcherToPlayer(int row);
  void ToggleBench(const TPlayer* player);
  int ToggleDHRule();

  // Fitting the entries to the rule.
  void ApplyDHRules();
  void ApplyNoDHRules();
  void FitNoDHOnLoad();

  // Entries from a stored lineup: each slot's player found on the team's
  // roster (none when absent), positions outside 0..10 taken as 0; the bench
  // from its extra players; fitted to the rule; Changed() cleared.
  void Load(const TLineup& lineup, TTeam& team);
  // Player numbers and positions (0 for a conflicting entry) into `lineup`,
  // its extra players from the bench.
  void StoreInto(TLineup& lineup) const;

 private:
  void Renumber(int from, int to);
  static void Choose(TLineupEntries& e, int row, TPlayer* player, const PositionChooser& choose);

  std::vector<std::unique_ptr<TLineupSlot>> rows_;  // index row - 1
  std::vector<std::uint16_t> bench_;
  bool dhRule_ = false;
  bool changed_ = false;
};

}  // namespace kt::draft
