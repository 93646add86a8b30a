#pragma once
// The parameter records of the statistics program's two dialogs and the
// map from the report-selection boxes to report types.

#include <array>
#include <cstdint>
#include <string>

namespace kt {

// The report-selection dialog's transfer record: the subject's name and
// one flag per box 201 to 225.
struct TReportSelectionBlock {
  static constexpr int kBoxes = 25;
  std::string text;  // at most 127 characters
  std::array<std::uint8_t, kBoxes> flags{};
};

// Leader-board categories.
enum TBoardCategory : std::uint8_t {
  lcBatting = 0,
  lcBaserunning = 1,
  lcPitching = 2,
  lcStarting = 3,
  lcRelief = 4,
  lcFielding = 5,
  lcTeam = 6,
};

// One custom leader board.
struct TLeaderBoardParams {
  std::string text;              // at most 127 characters
  std::uint8_t teams = 0;        // 0 players, 1 teams
  std::uint8_t order = 1;        // 0 ascending, 1 descending
  std::uint8_t category = lcBatting;
  std::uint16_t position = 0;    // 0 pitcher .. 8 right field, 9 outfield
  std::uint16_t statistic = 3;   // field id
  std::uint16_t topCount = 20;   // 1 to 1000

  // Equal in everything but the text.
  bool SameBoard(const TLeaderBoardParams& other) const {
    return teams == other.teams && order == other.order && category == other.category &&
           position == other.position && statistic == other.statistic &&
           topCount == other.topCount;
  }
};

// The statistic group (TStatGroup) of a leader-board category; 0 for a
// category outside the table.
std::uint8_t CategoryGroup(std::uint8_t category);

// A report type and sub-type.
struct TReportChoice {
  std::uint8_t type = 0;
  std::uint8_t subType = 0;
};

// The report box `box` (0 for 201 .. 24 for 225) stands for, opened from
// the team level of the menu or not. {0, 0} for a box outside the table
// and for the position boxes at team level.
TReportChoice ReportOfBox(int box, bool teamLevel);

}  // namespace kt
