/*
 * Makes and frees player rows that several collections can share by count.
 */
#include "stats/model/shared_player_row.h"

namespace kt {

TSharedPlayerRow::TSharedPlayerRow(std::unique_ptr<TPlayerTotals> totals, double referenceEra,
                                   std::int8_t position)
    : detail::TTotalsHolder{std::move(totals)},
      TPlayerStatRow(sdSeason, position, 0, referenceEra,
                     ownedTotals ? ownedTotals->Player() : nullptr, nullptr, ownedTotals.get(),
                     nullptr, nullptr, 10, 0) {}

// May delete the row, so the caller must not touch it afterwards; rows must come from new.
void TSharedPlayerRow::Release() {
  if (--shareCount <= 0) delete this;
}

}  // namespace kt
