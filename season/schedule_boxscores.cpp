// Boxscore files of scheduled games: "T<home id:5>G<g>.<day:3>" in the
// organization directory.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "data/open_files.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/journal.h"
#include "season/boxscore.h"
#include "season/schedule.h"
#include "season/schedule_owner.h"

namespace kt {

namespace {

// Finds, checks, reads and writes the boxscore files of scheduled games. BoxscoreName builds the
// full path from the home team, day and game, using the disk spellings listed by BoxscoreDir, and
// that same path is the key of the boxscores held in memory. SaveBoxscore and HoldBoxscore both
// pass through CheckedBoxscoreName; the first commits the file at once, the second leaves it for
// the schedule's next commit. HasBoxscore and LoadBoxscore look among the held boxscores before
// they turn to the disk.
bool ValidGame(int g) { return g == 1 || g == 2; }

// The width is a minimum, filled with leading zeros: Digits(42, 5) gives "00042", while a longer
// number keeps all its digits.
std::string Digits(int value, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, value);
  return buf;
}

}  // namespace

std::string TSchedule::BoxscoreDir() const {
  const std::string dir = owner_->DirPath();
  // The remembered directory starts out empty, and BoxscoreName turns an empty path away before
  // calling here, so the first call always lists.
  if (dir != boxscoreDir_) {
    // One listing per directory; the names saved later are the ones built here.
    boxscoreNames_.clear();
    const std::filesystem::path resolved = ResolvePathNoCase(dir);
    for (const std::string& name : ListMatching(resolved, "T?????G?.???", EntryKind::file)) {
      std::string upper = name;
      for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      boxscoreNames_.emplace(std::move(upper), name);  // the first spelling in name order
    }
    boxscoreDir_ = dir;
    boxscoreResolvedDir_ = resolved.string();
  }
  return boxscoreResolvedDir_;
}

std::string TSchedule::BoxscoreName(std::int16_t homeTeamId, int day, int g) const {
  if (homeTeamId <= 0 || owner_ == nullptr || !owner_->HasTeam(homeTeamId)) return {};
  if (owner_->DirPath().empty()) return {};
  const std::string dir = BoxscoreDir();
  const std::string name = "T" + Digits(homeTeamId, 5) + "G" + (g == 2 ? "2" : "1") + "." +
                           Digits(std::clamp(day, 0, static_cast<int>(kLastScheduleDay)), 3);
  // The key is upper case: team 42, day 7, game 2 gives T00042G2.007, which also finds a file
  // spelled t00042g2.007. A name not listed is used as built.
  auto it = boxscoreNames_.find(name);
  return (std::filesystem::path(dir) / (it == boxscoreNames_.end() ? name : it->second)).string();
}

bool TSchedule::HasBoxscore(std::int16_t teamId, int day, int g) const {
  bool isRef = false;
  std::int16_t number = 0;
  const TGame* game = GameFor(isRef, number, teamId, day);
  if (game == nullptr) return false;
  // Files are named after the home team, so a question from the visitor's side must go through
  // HomeId as well.
  const std::string name = BoxscoreName(game->HomeId(), day, g);
  return !name.empty() && (heldBoxscores_.count(name) != 0 || ::access(name.c_str(), R_OK) == 0);
}

std::unique_ptr<TBoxscore> TSchedule::LoadBoxscore(std::int16_t teamId, int day, int g) const {
  bool isRef = false;
  std::int16_t number = 0;
  const TGame* game = GameFor(isRef, number, teamId, day);
  if (game == nullptr) return nullptr;
  const std::string name = BoxscoreName(game->HomeId(), day, g);
  if (name.empty()) return nullptr;
  // The held bytes are newer than the file until the next commit, so they must win. Each call
  // parses them again and gives the caller its own object.
  if (auto held = heldBoxscores_.find(name); held != heldBoxscores_.end()) {
    std::string error;
    return ParseBoxscore(held->second, owner_, error);
  }
  TBoxscoreStream s(name, owner_, {dosFileNotFound, dosPathNotFound});
  if (!s.Ok()) return nullptr;
  std::unique_ptr<TBoxscore> box = ReadBoxscore(s);
  return s.Ok() ? std::move(box) : nullptr;
}

std::string TSchedule::CheckedBoxscoreName(std::int16_t teamId, int day, int g,
                                           std::string_view data, std::string& error) const {
  bool isRef = false;
  std::int16_t number = 0;
  const TGame* game = GameFor(isRef, number, teamId, day);
  // The null test must come first, since IsDoubleheader is called on the game. Game 2 is accepted
  // only on a doubleheader.
  if (game == nullptr || !ValidGame(g) || (g == 2 && !game->IsDoubleheader())) {
    error = "no such game on day " + std::to_string(day);
    return {};
  }
  const std::string name = BoxscoreName(game->HomeId(), day, g);
  if (name.empty()) {
    error = "the game's boxscore has no file name";
    return {};
  }
  std::unique_ptr<TBoxscore> box = ParseBoxscore(data, owner_, error);
  if (!box) return {};
  // Side 1 of a boxscore is the visitor and side 2 the home team; the right two teams in swapped
  // order are refused too.
  if (box->TeamOf(1) != game->VisitorId() || box->TeamOf(2) != game->HomeId()) {
    error = "the boxscore is for team " + std::to_string(box->TeamOf(1)) + " at team " +
            std::to_string(box->TeamOf(2)) + ", not for the game's teams";
    return {};
  }
  return name;
}

bool TSchedule::SaveBoxscore(std::int16_t teamId, int day, int g, std::string_view data,
                             std::string& error) {
  const std::string name = CheckedBoxscoreName(teamId, day, g, data, error);
  if (name.empty()) return false;
  // A held copy left here would still answer for the game and replace this file at the next
  // commit.
  heldBoxscores_.erase(name);
  // Through the journal: a boxscore cut short by a crash is completed or
  // not there at all.
  TFileTransaction txn(std::filesystem::path(name).parent_path().string());
  txn.AddWrite(name, 0, data.data(), data.size());
  // Writing from offset 0 covers only the new bytes; the size cuts off the tail of a longer
  // earlier file, such as the last 300 bytes when 900 replace 1200.
  txn.SetFileSize(name, static_cast<std::int64_t>(data.size()));
  const std::uint16_t code = txn.Commit();
  if (code != 0) {
    error = "cannot write " + name + " (DOS error " + std::to_string(code) + ")";
    return false;
  }
  return true;
}

bool TSchedule::HoldBoxscore(std::int16_t teamId, int day, int g, std::string_view data,
                             std::string& error) {
  const std::string name = CheckedBoxscoreName(teamId, day, g, data, error);
  if (name.empty()) return false;
  // The view's bytes are copied because they must outlast this call; holding the same game again
  // replaces the earlier copy.
  heldBoxscores_[name] = std::string(data);
  if (owner_ != nullptr) owner_->MarkModified();
  modified_ = true;
  return true;
}

}  // namespace kt
