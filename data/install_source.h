#pragma once
// A data-disk source directory read and checked for installation: its player
// files, its league and team records and its schedule files. Everything is
// checked before anything is installed, so that an installation never stops
// half-way on bad input.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/disk_registry.h"
#include "data/install_records.h"

namespace kt {

struct TInstallSource {
  std::filesystem::path dir;  // as found on disk
  TSeasonYear season;
  // The source files in their stored spelling.
  std::filesystem::path players, pstat, nstat;
  std::uint16_t playerCount = 0;
  // False for a source of players only: it has neither LRECS nor TRECS, and
  // the disk is installed without organizations.
  bool hasLeagueFiles = false;
  std::vector<TLrecsRecord> leagueRecs;  // LRECS in file order; record i is [i - 1]
  std::vector<TTrecsRecord> teamRecs;    // TRECS in file order
  // SCHEDULE.nnn of LRECS record i at [i - 1], when that file exists.
  std::vector<std::optional<std::filesystem::path>> schedules;
};

// "<code>" file names of a source directory.
std::string SourceFileName(std::string_view base, std::string_view code);
// "SCHEDULE." + the record number in three digits.
std::string SourceScheduleName(int record);

// Reads `dir` for the season `season` (as ReadSeasonYear found it). False
// with a message naming the file when a player file is missing or not whole
// records, when NSTAT or PSTAT lack records that players need, when only
// one of LRECS and TRECS is there or either is not whole records, when a
// league record (with non-zero flags) has counts out of range, a team twice,
// a league or division number beyond its counts, or a team whose TRECS
// record is missing or names a player beyond the player file, or when its
// SCHEDULE file does not read as a schedule.
bool ReadInstallSource(const std::filesystem::path& dir, const TSeasonYear& season,
                       TInstallSource& out, std::string& error);

}  // namespace kt
