#pragma once
// Leader qualification: whether a player's season totals show enough
// playing time for a statistic to rank him on a leader board. The category
// of a field (FieldAttributes) names the playing time that counts and, for
// the rates, the minimum per team game. TPlayerStatRow::Qualifies applies it.

#include <cstdint>

namespace kt {

class TPlayerTotals;

// Qualification categories 1-19; any other category always qualifies.
// `position` matters only for the fielding rates (category 6): 1 pitcher,
// 2-9 the fielders, any other position always qualifies. In the threshold
// categories 0 team games never qualify.
bool QualifiesInCategory(int category, const TPlayerTotals& totals, std::int32_t teamGames,
                         int position);

// Innings in the usual notation (20 outs = 6.2) at Real48 precision.
double InningsNotation(std::int32_t outs);

}  // namespace kt
