/*
 * Carries the schedule settings through an edit: FormOf turns them into texts and flags,
 * CheckScheduleOptions parses the texts into numbers, and ApplyScheduleOptions writes both back
 * and is meant to follow a check that returned 0.
 */
#include "league/model/schedule_options.h"

#include "league/model/number_text.h"
#include "season/schedule.h"

namespace kt {
namespace {

constexpr int kStartDateEdit = 101;
constexpr int kGamesEdit = 310;
constexpr int kRoleBaseEdit = 401;

}  // namespace

TScheduleOptionsForm FormOf(const TScheduleSettings& s) {
  TScheduleOptionsForm f;
  f.startDate = FormatDateMDY(s.StartDate());
  f.seasonLength = std::to_string(s.SeasonLength());
  f.segment = s.Segment();
  f.gamesPerTeam = std::to_string(s.GamesPerTeam());
  f.interLeague = s.InterLeague();
  f.roleBaseGames = std::to_string(s.RoleBaseGames());
  f.injuryRules = s.InjuryRules();
  for (std::size_t i = 0; i < kPauseBits.size(); ++i) f.pause[i] = (s.PauseBits() & kPauseBits[i]) != 0;
  return f;
}

int CheckScheduleOptions(const TScheduleOptionsForm& form, TScheduleOptionsValues& values) {
  // Just the first 31 characters of the date text are parsed.
  if (!ParseDate(form.startDate.substr(0, 31), values.startDate)) return kStartDateEdit;
  long games = 0;
  // The upper limit of 65535 makes the later cast to 16 bits lossless.
  if (!ReadWholeNumber(form.gamesPerTeam, games) || games <= 0 || games > 65535) return kGamesEdit;
  long roleBase = 0;
  if (!ReadWholeNumber(form.roleBaseGames, roleBase) || roleBase < 80 || roleBase > 65535)
    return kRoleBaseEdit;
  // The two counts are stored after every check has passed, whereas the start date may already be
  // set when a later field fails.
  values.gamesPerTeam = static_cast<std::uint16_t>(games);
  values.roleBaseGames = static_cast<std::uint16_t>(roleBase);
  return 0;
}

void ApplyScheduleOptions(const TScheduleOptionsForm& form, const TScheduleOptionsValues& values,
                          TScheduleSettings& s) {
  s.SetStartDate(values.startDate);
  s.SetGamesPerTeam(values.gamesPerTeam);
  s.SetRoleBaseGames(values.roleBaseGames);
  s.SetSegment(static_cast<std::uint8_t>(form.segment));
  s.SetInterLeague(form.interLeague);
  s.SetInjuryRules(static_cast<std::uint8_t>(form.injuryRules));
  // Starts from zero, so bits outside kPauseBits are cleared; boxes 0 and 3 give 0x40 | 0x10 =
  // 0x50.
  std::uint8_t bits = 0;
  for (std::size_t i = 0; i < kPauseBits.size(); ++i)
    if (form.pause[i]) bits |= kPauseBits[i];
  s.SetPauseBits(bits);
}

}  // namespace kt
