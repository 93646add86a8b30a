#pragma once
// One entry of the lineup editor's list of the team's stored lineups: the
// name (marked "(Protected)" for a lineup that came with the data disk),
// the Markov rating and whether it is the lineup being edited.

#include <string>

namespace kt {

class TLineup;

namespace draft {

struct TLineupListItem {
  std::string name;
  std::string rating;    // "%6.2f", empty without a rating
  bool editing = false;  // the lineup shown in the grid

  // REQUIRES: lineup. `current` is the lineup being edited (may be nullptr).
  static TLineupListItem Of(const TLineup& lineup, const TLineup* current);
};

}  // namespace draft
}  // namespace kt
