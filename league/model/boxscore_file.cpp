/*
 * Loads stored boxscores from disk and turns a failure into a message for the caller. A scheduled
 * game's path comes from the schedule and its file goes to the parser whole; an unscheduled game's
 * file is named by the caller and starts with a score header, which is decoded and cut off first.
 * Both routes end in ParseBoxscore with the schedule's owner, and the parser's problem text is
 * wrapped in a message naming the file.
 */
#include "league/model/boxscore_file.h"

#include <fstream>
#include <iterator>

#include "season/boxscore.h"
#include "season/boxscore_files.h"
#include "season/schedule.h"

namespace kt {
namespace {

bool ReadWhole(const std::string& path, std::string& data) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Reaching the end of the file counts as success; bad() reports a read error, which may leave
  // `data` holding just a part of the file.
  return !in.bad();
}

std::string FileProblem(const std::string& path, const std::string& what) {
  return "Boxscore file " + path + " " + what;
}

}  // namespace

std::unique_ptr<TBoxscore> ReadScheduledBoxscore(const TSchedule& schedule, std::int16_t teamId,
                                                 int day, int g, std::string& error) {
  bool isReference = false;
  std::int16_t number = 0;
  const TGame* game = schedule.GameFor(isReference, number, teamId, day);
  // The name is built from the home team, so asking with the visitor's id leads to the same file.
  const std::string path = game ? schedule.BoxscoreName(game->HomeId(), day, g) : std::string();
  if (path.empty()) {
    error = "This game has no boxscore file.";
    return nullptr;
  }
  std::string data;
  if (!ReadWhole(path, data)) {
    error = FileProblem(path, "cannot be read.");
    return nullptr;
  }
  std::string problem;
  std::unique_ptr<TBoxscore> boxscore = ParseBoxscore(data, schedule.Owner(), problem);
  if (!boxscore) error = FileProblem(path, "is damaged: " + problem);
  return boxscore;
}

std::unique_ptr<TBoxscore> ReadUnscheduledBoxscore(const TSchedule& schedule,
                                                   const std::string& fileName,
                                                   TGameResultRec& result, std::string& error) {
  result = TGameResultRec{};
  std::string data;
  if (fileName.empty() || !ReadWhole(fileName, data)) {
    error = FileProblem(fileName, "cannot be read.");
    return nullptr;
  }
  // FromBytes gets a bare pointer without a length, so the size must be checked before the call.
  if (data.size() < TScoreHeader::kSize) {
    error = FileProblem(fileName, "is damaged: it is shorter than its score header.");
    return nullptr;
  }
  const TScoreHeader header =
      TScoreHeader::FromBytes(reinterpret_cast<const std::uint8_t*>(data.data()));
  // Set before the checks below, so the caller has the game's result even when nullptr comes back
  // for an absent or damaged boxscore.
  result = header.result;
  if (header.flag == 0) {
    error = FileProblem(fileName, "holds no boxscore.");
    return nullptr;
  }
  std::string problem;
  std::unique_ptr<TBoxscore> boxscore = ParseBoxscore(
      std::string_view(data).substr(TScoreHeader::kSize), schedule.Owner(), problem);
  if (!boxscore) error = FileProblem(fileName, "is damaged: " + problem);
  return boxscore;
}

}  // namespace kt
