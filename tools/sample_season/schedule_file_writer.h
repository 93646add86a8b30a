#pragma once
// Writes a season schedule in the form of an organization's SCHEDULE.ORG, so
// that installing a data disk copies it in unchanged. Only what a fresh,
// unplayed season holds is written: no overrides, rules or results, and a
// manager only where one is named.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "season/date_time.h"

namespace kt {

struct TScheduleLineup {
  struct Slot {
    std::uint16_t player = 0;  // player number, 0 empty
    std::uint8_t position = 0;
  };
  std::string name;  // "$temp" for a lineup made for the schedule only
  std::array<Slot, 10> slots{};
};

struct TTeamScheduleData {
  std::uint16_t teamId = 0;
  // Id of a computer manager file MGR<id>.DCT in the install directory;
  // empty for none.
  std::string computerManager;
  std::vector<TScheduleLineup> rotation;
  std::vector<TScheduleLineup> lineupsVsRight;  // against right-handed starters
  std::vector<TScheduleLineup> lineupsVsLeft;   // against left-handed starters
};

struct TScheduledGame {
  std::int16_t day = 0;
  std::uint16_t homeId = 0;
  std::uint16_t visitorId = 0;
  std::uint8_t kind = 2;  // 1 day, 2 night, 3 doubleheader
};

struct TScheduleFileData {
  TDate startDate;
  std::uint16_t seasonLength = 0;  // days in use
  std::uint8_t segment = 0;
  std::uint16_t gamesPerTeam = 162;
  std::uint8_t injuryRules = 0;
  std::uint8_t pauseBits = 0;
  std::uint8_t interLeague = 0;
  std::uint16_t roleBaseGames = 162;
  std::int16_t currentDay = 0;
  std::vector<TTeamScheduleData> teams;  // any order; written by ascending id
  std::vector<TScheduledGame> games;     // at most one per team and day
};

// The whole file.
std::string ScheduleFileBytes(const TScheduleFileData& data);

}  // namespace kt
