/*
 * Translates dialog choices through fixed lookup tables: a category to its statistic group, a box
 * to a report type and sub-type.
 */
#include "stats/model/report_params.h"

#include "framework/stats/field_attributes.h"

namespace kt {

std::uint8_t CategoryGroup(std::uint8_t category) {
  // Indexed by TBoardCategory, so the order must follow that enum.
  static constexpr std::uint8_t kGroups[] = {sgBatting, sgBaseRunning, sgPitching, sgStarting,
                                             sgRelief,  sgFielding,    sgTeam};
  return category < std::size(kGroups) ? kGroups[category] : sgNone;
}

TReportChoice ReportOfBox(int box, bool teamLevel) {
  static constexpr TReportChoice kBoxes[16] = {
      {1, 1}, {4, 1}, {2, 1},  {16, 1}, {6, 1},  {5, 1},  {7, 1}, {8, 1},
      {9, 1}, {10, 1}, {15, 1}, {11, 1}, {12, 1}, {12, 2}, {13, 1}, {3, 1}};
  static constexpr TReportChoice kTeamLevel[4] = {{12, 1}, {13, 1}, {3, 1}, {14, 1}};
  if (box < 0 || box >= TReportSelectionBlock::kBoxes) return {};
  // Boxes 12 to 15 open other reports at team level: box 13 gives {13, 1} instead of {12, 2}.
  if (box >= 12 && box <= 15 && teamLevel) return kTeamLevel[box - 12];
  if (box < 16) return kBoxes[box];
  if (teamLevel) return {};
  // Box 16 gives sub-type 1 and box 24 sub-type 9, the fielding position.
  return {14, static_cast<std::uint8_t>(box - 15)};
}

}  // namespace kt
