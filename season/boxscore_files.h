#pragma once
// Unscheduled boxscores: games the game program played outside the
// schedule, each kept in the organization directory as "GM" + a number from
// 1 to 32766 + ".BXS" (a 70-byte score header, then the boxscore when its
// flag is set) until it is assigned to a scheduled game or deleted. The
// score header also starts every score update of the game program.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "season/game.h"

namespace kt {

class TBoxscore;
class TSchedule;
class TScheduleOwner;

// The 70-byte score header (little-endian):
//   +0 4 bytes and +4 10 bytes of the game program, passed through
//   +14 visiting team id (i16)  +16 home team id (i16)
//   +18 the 51-byte TGameResultRec  +69 flag (final / boxscore follows)
struct TScoreHeader {
  static constexpr std::size_t kSize = 70;
  std::array<std::uint8_t, 14> program{};
  std::int16_t visitorId = 0;
  std::int16_t homeId = 0;
  TGameResultRec result;
  std::uint8_t flag = 0;

  static TScoreHeader FromBytes(const std::uint8_t* p);
  void ToBytes(std::uint8_t* p) const;
  std::string Bytes() const;
};

// The number of a GM file name ("GM12.BXS" -> 12), 0 when the name does not
// count as an unscheduled boxscore (fewer than three characters before the
// extension, or not a whole number in 1..32766 after "GM").
int UnscheduledBoxscoreNumber(std::string_view fileName);

// One unscheduled boxscore of a list.
struct TBoxscoreEntry {
  std::int16_t homeId = 0;     // 0 when the organization has no such team
  std::int16_t visitorId = 0;  // likewise
  TGameResultRec result;
  std::string fileName;  // full path
};

// Entries by start date, then start time; an entry with the start date and
// time of one already listed is not taken.
class TBoxscoreList {
 public:
  bool Insert(TBoxscoreEntry entry);
  int Count() const { return static_cast<int>(entries_.size()); }
  const TBoxscoreEntry& At(int i) const { return entries_.at(static_cast<std::size_t>(i)); }

 private:
  std::vector<TBoxscoreEntry> entries_;
};

// The GM files of one organization directory, with their count and highest
// number kept once counted.
class TUnscheduledBoxscores {
 public:
  explicit TUnscheduledBoxscores(const TScheduleOwner* owner) : owner_(owner) {}

  void ScanBoxscores();
  // The next question counts the files again (after they were queued for
  // removal with the season's other files).
  void ForgetCount() { known_ = false; }
  int BoxscoreCount();
  int HighestNumber();
  // A new file name (the count grows at once); empty without directory or
  // when every number is taken.
  std::string NewBoxscoreName();
  // Every GM file that counts and whose header can be read.
  TBoxscoreList UnscheduledBoxscores() const;
  // The entry of one file; nothing when its header cannot be read.
  std::optional<TBoxscoreEntry> ReadBoxscoreEntry(const std::string& fileName) const;
  // The file's result record and boxscore (checked against the
  // organization); nullptr when the file cannot be read, holds no
  // boxscore, or the boxscore is damaged.
  std::unique_ptr<TBoxscore> ReadBoxscoreFile(TGameResultRec& result,
                                              const std::string& fileName) const;

  // Keeps a score header and boxscore received outside the schedule as a
  // new GM file; refused (nothing) while the season's injury and fatigue
  // rules are on, or when the file cannot be written.
  std::optional<TBoxscoreEntry> SaveUnscheduled(const TSchedule& schedule, std::string_view data);
  // Moves the boxscore of a GM file into the scheduled game's boxscore
  // file (which the schedule checks names the game's teams) and erases the
  // GM file. False, with `error` set, when nothing was moved.
  bool AssignBoxscore(TSchedule& schedule, std::int16_t teamId, int day, int g,
                      const std::string& fileName, std::string& error);
  // Erases the file (errors ignored).
  void DeleteBoxscore(const std::string& fileName);

 private:
  const TScheduleOwner* owner_;
  bool known_ = false;
  int count_ = 0;
  int highest_ = 0;
};

}  // namespace kt
