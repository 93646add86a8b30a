// Boxscore files of scheduled games: "T<home id:5>G<g>.<day:3>" in the
// organization directory.

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "data/open_files.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "season/boxscore.h"
#include "season/schedule.h"
#include "season/schedule_owner.h"

namespace kt {

namespace {

bool ValidGame(int g) { return g == 1 || g == 2; }

std::string Digits(int value, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, value);
  return buf;
}

}  // namespace

std::string TSchedule::BoxscoreName(std::int16_t homeTeamId, int day, int g) const {
  if (homeTeamId <= 0 || owner_ == nullptr || !owner_->HasTeam(homeTeamId)) return {};
  const std::string dir = owner_->DirPath();
  if (dir.empty()) return {};
  const std::string name = "T" + Digits(homeTeamId, 5) + "G" + (g == 2 ? "2" : "1") + "." +
                           Digits(std::clamp(day, 0, static_cast<int>(kLastScheduleDay)), 3);
  return ResolvePathNoCase(dir + name).string();
}

bool TSchedule::HasBoxscore(std::int16_t teamId, int day, int g) const {
  bool isRef = false;
  std::int16_t number = 0;
  const TGame* game = GameFor(isRef, number, teamId, day);
  if (game == nullptr) return false;
  const std::string name = BoxscoreName(game->HomeId(), day, g);
  return !name.empty() && ::access(name.c_str(), R_OK) == 0;
}

std::unique_ptr<TBoxscore> TSchedule::LoadBoxscore(std::int16_t teamId, int day, int g) const {
  bool isRef = false;
  std::int16_t number = 0;
  const TGame* game = GameFor(isRef, number, teamId, day);
  if (game == nullptr) return nullptr;
  const std::string name = BoxscoreName(game->HomeId(), day, g);
  if (name.empty()) return nullptr;
  TBoxscoreStream s(name, owner_, {dosFileNotFound, dosPathNotFound});
  if (!s.Ok()) return nullptr;
  std::unique_ptr<TBoxscore> box = ReadBoxscore(s);
  return s.Ok() ? std::move(box) : nullptr;
}

bool TSchedule::SaveBoxscore(std::int16_t teamId, int day, int g, std::string_view data,
                             std::string& error) {
  bool isRef = false;
  std::int16_t number = 0;
  const TGame* game = GameFor(isRef, number, teamId, day);
  if (game == nullptr || !ValidGame(g) || (g == 2 && !game->IsDoubleheader())) {
    error = "no such game on day " + std::to_string(day);
    return false;
  }
  const std::string name = BoxscoreName(game->HomeId(), day, g);
  if (name.empty()) {
    error = "the game's boxscore has no file name";
    return false;
  }
  std::unique_ptr<TBoxscore> box = ParseBoxscore(data, owner_, error);
  if (!box) return false;
  if (box->TeamOf(1) != game->VisitorId() || box->TeamOf(2) != game->HomeId()) {
    error = "the boxscore is for team " + std::to_string(box->TeamOf(1)) + " at team " +
            std::to_string(box->TeamOf(2)) + ", not for the game's teams";
    return false;
  }
  if (std::error_code ec = ReplaceFileAtomically(name, data)) {
    error = "cannot write " + name + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace kt
