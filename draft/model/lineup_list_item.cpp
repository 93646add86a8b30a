/*
 * Turns a stored lineup into its list entry's texts; the edited lineup is recognised by address,
 * so a null `current` marks no entry.
 */
#include "draft/model/lineup_list_item.h"

#include <cstdio>

#include "data/lineup.h"

namespace kt::draft {

TLineupListItem TLineupListItem::Of(const TLineup& lineup, const TLineup* current) {
  TLineupListItem item;
  item.name = lineup.Name() + (lineup.IsInstalled() ? "(Protected)" : "");
  if (lineup.HasRating()) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%6.2f", lineup.Rating());
    item.rating = buf;
  }
  item.editing = &lineup == current;
  return item;
}

}  // namespace kt::draft
