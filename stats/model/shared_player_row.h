#pragma once
// TSharedPlayerRow: a player's statistics row that owns its season totals
// and is shared by several holders (the categories of a leader report)
// through the row's share count; the last Release frees the row and its
// totals.

#include <memory>

#include "framework/stats/player_stat_row.h"
#include "season/player_totals.h"

namespace kt {

namespace detail {
// Holds the totals before the row that refers to them is made.
struct TTotalsHolder {
  std::unique_ptr<TPlayerTotals> ownedTotals;
};
}  // namespace detail

class TSharedPlayerRow : private detail::TTotalsHolder, public TPlayerStatRow {
 public:
  // Source of data 3, flag 0, identity layout 10, name layout 0.
  TSharedPlayerRow(std::unique_ptr<TPlayerTotals> totals, double referenceEra,
                   std::int8_t position = 0);

  void AddRef() { ++shareCount; }
  void Release();
};

}  // namespace kt
