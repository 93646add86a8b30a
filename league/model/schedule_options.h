#pragma once
// The schedule options as the "Set Schedule Options" dialog shows them:
// the settings read into texts and choices, checked, and written back.

#include <array>
#include <cstdint>
#include <string>

#include "season/date_time.h"

namespace kt {

struct TScheduleSettings;

struct TScheduleOptionsForm {
  std::string startDate;      // month/day/four-digit year
  std::string seasonLength;   // shown only
  int segment = 0;            // the season segment code (0 regular, 1 preseason, 2-4)
  std::string gamesPerTeam;
  bool interLeague = false;
  std::string roleBaseGames;
  int injuryRules = 0;        // 0 to 3
  // Pause before a start when the starter is Available, Tired, Bushed,
  // Worn Out, Itchy.
  std::array<bool, 5> pause{};
};

// The pause bits of the five check boxes (1 shl the fatigue code).
inline constexpr std::array<std::uint8_t, 5> kPauseBits{0x40, 0x08, 0x80, 0x10, 0x20};

TScheduleOptionsForm FormOf(const TScheduleSettings& settings);

struct TScheduleOptionsValues {
  TDate startDate;
  std::uint16_t gamesPerTeam = 0;
  std::uint16_t roleBaseGames = 0;
};

// Which field fails first: 101 the start date (no date), 310 the games per
// team (an integer above 0), 401 the role base games (an integer of at
// least 80); 0 when all pass, with the values read.
int CheckScheduleOptions(const TScheduleOptionsForm& form, TScheduleOptionsValues& values);

// Writes the form into `settings`; the season length and the reserved
// bytes stay.
void ApplyScheduleOptions(const TScheduleOptionsForm& form, const TScheduleOptionsValues& values,
                          TScheduleSettings& settings);

}  // namespace kt
