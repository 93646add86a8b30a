#pragma once
// The sample season: a complete data-disk source directory made up from a
// seed, so that a new user has a season to install and open. It holds the
// season year, the players with their ratings and real-season statistics,
// one organization (two leagues with divisions and their teams, rosters and
// installed lineups), its season schedule and the registry file that lets
// the installation recognise the disk by its files' dates and checksums.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/install_records.h"
#include "season/date_time.h"
#include "tools/sample_season/player_maker.h"
#include "tools/sample_season/schedule_file_writer.h"

namespace kt {

struct TSampleOptions {
  std::uint64_t seed = 1;
  std::uint16_t year = 1994;  // 1901..2099
  int leagues = 2;             // 1..2
  int divisionsPerLeague = 3;  // 0..3
  int teamsPerLeague = 14;     // even, 2..14 (at most 30 teams in all)
  int gamesPerTeam = 162;
  int freeAgentsPerTeam = 4;  // players on no roster
  // Every team managed by the sample's computer manager (MGR00001.DCT,
  // written beside the other files), so that its games play automatically.
  // The manager a person can play a team with (MGR00002.DCT) is written
  // too; no team starts with him.
  bool computerManagers = false;
};

// The managers' file names and their bytes (a header the suite accepts:
// format 100, a 128-byte descriptor, any data disk). The computer manager
// is of kind 2 (the computer only); the second one of kind 3, which a team
// may use in manual or automatic play.
inline constexpr const char* kSampleManagerFile = "MGR00001.DCT";
inline constexpr const char* kSampleManagerId = "00001";
std::string SampleManagerFileBytes();
inline constexpr const char* kSampleManualManagerFile = "MGR00002.DCT";
inline constexpr const char* kSampleManualManagerId = "00002";
std::string SampleManualManagerFileBytes();

// Roster places (1-based) by the part a player has on his team.
namespace sample_roster {
inline constexpr int kCatcher = 1, kFirstBase = 2, kSecondBase = 3, kThirdBase = 4, kShortstop = 5;
inline constexpr int kOutfield1 = 6, kOutfield2 = 7, kOutfield3 = 8, kDesignatedHitter = 9;
inline constexpr int kBackupCatcher = 10, kUtilityInfield = 11, kFourthOutfield = 12, kCornerBackup = 13;
inline constexpr int kFirstStarter = 14, kStarters = 5, kSwingman = 19;
inline constexpr int kFirstShortRelief = 20, kShortRelievers = 4;
inline constexpr int kFirstLongRelief = 24, kLongRelievers = 2, kCloser = 26;
}  // namespace sample_roster

// The names of the installed lineups.
inline constexpr const char* kLineupVsRightDh = "vs RHP DH";
inline constexpr const char* kLineupVsLeftDh = "vs LHP DH";
inline constexpr const char* kLineupVsRight = "vs RHP";
inline constexpr const char* kLineupVsLeft = "vs LHP";

struct TSampleTeam {
  TTrecsRecord source;  // roster places hold player numbers
  int league = 0;         // 1-based
  int division = 0;       // 1-based over the organization, 0 none
  bool designatedHitter = false;
  std::vector<int> rotation;  // roster places of the starters, in turn
};

struct TSampleOrganization {
  TLrecsRecord source;
  TScheduleFileData schedule;
};

struct TSampleSeason {
  std::uint16_t year = 0;
  std::string code;  // season code, the files' extension
  TDate diskDate;    // date of the disk and of its files
  std::uint16_t diskNumber = 0;
  std::string dirName;  // the installed disk's directory name, without .WDD
  std::string title;
  std::vector<TSamplePlayer> players;  // player n is players[n - 1]
  std::vector<TSampleTeam> teams;      // TRECS order; team id = index + 1
  std::vector<TSampleOrganization> organizations;  // LRECS order
};

// REQUIRES: options within the ranges above.
TSampleSeason MakeSampleSeason(const TSampleOptions& options);

// Writes the source directory `dir` (made when missing; files of the same
// names are replaced): YEAR.DAT, PLAYERS, NSTAT, PSTAT, LRECS and TRECS with
// the season code as extension, SCHEDULE.nnn per organization record and
// <code>.INI. Every file is dated the disk's date. False with a message when
// a file cannot be written.
bool WriteSampleSeason(const TSampleSeason& season, const std::filesystem::path& dir,
                       std::string& error);

}  // namespace kt
