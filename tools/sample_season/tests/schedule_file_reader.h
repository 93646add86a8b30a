#pragma once
// Reads back a SCHEDULE file as the tests expect it: every registration
// number checked, nothing left over.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sample_season/schedule_file_writer.h"

namespace kt::test {

struct TReadTeamSchedule {
  std::uint16_t teamId = 0;
  std::vector<TScheduleLineup> rotation, vsRight, vsLeft;
};

struct TReadGame {
  std::int16_t day = 0;
  std::int16_t visitorNumber = 0;
  std::int16_t homeNumber = 0;
  std::uint16_t homeId = 0;
  std::uint16_t visitorId = 0;
  std::uint8_t kind = 0;
};

struct TReadSchedule {
  TDate startDate;
  std::uint16_t seasonLength = 0;
  std::uint16_t gamesPerTeam = 0;
  std::uint16_t roleBaseGames = 0;
  std::int16_t currentDay = 0;
  std::vector<TReadTeamSchedule> teams;
  std::vector<TReadGame> games;
};

// False with the reason when the bytes are not a schedule file.
bool ReadScheduleFile(std::string_view bytes, TReadSchedule& out, std::string& why);

}  // namespace kt::test
