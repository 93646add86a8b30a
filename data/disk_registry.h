#pragma once
// The registry of installed data disks: section "Data Disks" of the shared
// INI file, one key per disk (its number), and the helpers that identify a
// disk's files on its install medium (season year, file checksums).

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "season/date_time.h"

namespace kt {

inline constexpr std::size_t kDiskTitleMax = 55;
inline constexpr std::size_t kDiskDirNameMax = 8;
inline constexpr std::size_t kDiskFileNameMax = 12;
inline constexpr int kDiskEntryFiles = 3;

struct TDiskFileEntry {
  std::string fileName;  // at most 12 characters
  bool hasDate = false;
  TDate date;
  bool hasChecksum = false;
  std::int32_t checksum = 0;

  friend bool operator==(const TDiskFileEntry&, const TDiskFileEntry&) = default;
};

// One entry. The value text, comma separated:
//   second number, date (m/d/yyyy or empty), title, directory name, count,
//   then per file ",FT," name, date, checksum (signed decimal or "No").
struct TDiskEntry {
  // Second number 0, no date, empty title, the number as directory name.
  explicit TDiskEntry(std::uint16_t number);

  std::uint16_t number;
  std::uint16_t secondNumber = 0;  // the season year; 0 for a disk the user named
  bool hasDate = false;
  TDate date;
  std::string title;    // at most 55 characters
  std::string dirName;  // at most 8 characters, without ".WDD"
  std::uint16_t count = 0;
  int fileCount = 0;  // 0..3
  std::array<TDiskFileEntry, kDiskEntryFiles> files{};

  // Fills the fields from an INI value (unconvertible fields take their
  // defaults; a fourth file group is ignored).
  void ReadValue(std::string_view value);
  // The INI value, cut to 255 characters.
  std::string ValueText() const;
};

// Every entry of the section, sorted by number (unsigned) or by directory
// name (ASCII letters without regard to case); a duplicate key is dropped,
// so the first in section order wins. A snapshot: later INI changes are not
// seen.
//
// Entries whose directory name is not a plain name (a path separator, "..")
// are refused: they are left out and listed in Refused().
class TDiskRegistry {
 public:
  TDiskRegistry(std::string_view iniFileName, bool sortByName);
  TDiskRegistry(const TDiskRegistry&) = delete;
  TDiskRegistry& operator=(const TDiskRegistry&) = delete;

  const std::string& IniFileName() const { return iniFileName_; }
  bool SortByName() const { return sortByName_; }

  int Count() const { return static_cast<int>(entries_.size()); }
  const TDiskEntry& At(int index) const { return *entries_[index]; }
  const TDiskEntry* FindNumber(std::uint16_t number) const;
  // REQUIRES: the registry sorts by name for a bisection; else a linear search.
  const TDiskEntry* FindName(std::string_view dirName) const;

  // Inserts in sorted place; false (entry dropped) when its key is taken.
  bool Insert(std::unique_ptr<TDiskEntry> entry);

  // The keys left out because their directory name is not a plain name.
  const std::vector<std::uint16_t>& Refused() const { return refused_; }

 private:
  // Negative, 0 or positive, by the registry's key.
  int Compare(const TDiskEntry& a, const TDiskEntry& b) const;

  std::string iniFileName_;
  bool sortByName_;
  std::vector<std::unique_ptr<TDiskEntry>> entries_;
  std::vector<std::uint16_t> refused_;
};

// True when `name` may be a data-disk directory name: a plain name (no path
// separator, not "." or "..").
bool IsValidDiskDirName(std::string_view name);

// Writes the entry into section "Data Disks", replacing one of the same
// number. False when the INI file cannot be written, and when the entry's
// directory name is not a plain name (nothing is written then).
bool WriteDiskEntry(std::string_view iniFileName, const TDiskEntry& entry);

// The entry of the installed disk whose directory is `diskDir`
// (".../<name>.WDD", with or without a trailing separator), or nullptr: no
// ".WDD" extension, no entry for the name, or no PLAYERS.DAT in it. The
// registry is read once and cached until FreeInstalledDisks.
const TDiskEntry* FindInstalledDisk(std::string_view iniFileName, std::string_view diskDir);
void FreeInstalledDisks();

// The season code of a year: 1987 -> "S87", 2001 -> "T01", 87 -> "S87".
std::string SeasonCode(std::uint16_t year);
// The year right-aligned in four characters.
std::string SeasonYearText(std::uint16_t year);

struct TSeasonYear {
  std::uint16_t year = 0;
  std::string yearText;
  std::string code;
};

// Reads YEAR.DAT of `dir`; true when it holds a year and PLAYERS.<code>
// exists beside it. `out` is set once YEAR.DAT was read.
bool ReadSeasonYear(const std::filesystem::path& dir, TSeasonYear& out);

// The file's date and the XOR of its little-endian 32-bit words (the last
// padded with zeros). False when the file cannot be opened or read.
bool FileChecksum(const std::filesystem::path& path, TDate& date, std::int32_t& checksum);

}  // namespace kt
