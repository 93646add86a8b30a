#pragma once
// Installing a data disk from its source directory: examining a directory
// (is it a source, which registered disk is it, is it installed), checking a
// name for a disk the user names ("U-" and one to six letters or digits),
// and the installation itself.
//
// An installation is all or nothing, also when it stops half-way: the disk
// directory is built under a temporary name beside its place, the registry
// entry is written, and the complete directory is renamed into place last.
// An entry alone does not make a disk installed (its directory has no
// PLAYERS.DAT), so until the rename the disk is not installed and can be
// installed again; a new disk installed again under the same name takes the
// number of that entry. Examining a directory changes no file: the entries
// of a source's own registry file are held until that disk is installed.
//
// A source without LRECS and TRECS installs as a disk of players only, with
// no organization.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/disk_registry.h"

namespace kt {

enum class TSourceStatus : std::uint8_t {
  kNoDataDisk = 0,   // the directory is no data-disk source
  kInstalled = 1,    // a registered disk that is installed already
  kInstallable = 2,
};

// " No Data Disk", " Installed", " Installable".
const char* SourceStatusText(TSourceStatus status);

// What a directory is, as TDiskInstaller::Examine found it.
struct TDataDiskSource {
  TSourceStatus status = TSourceStatus::kNoDataDisk;
  std::string sourceDir;  // the full path, ending in '/'; empty for no source
  TSeasonYear season;
  // True when no registry entry matched: the user names the disk.
  bool newDisk = false;
  // The directory name (at most 8 characters) and title (at most 55): the
  // entry's for a registered disk, suggestions for a new one.
  std::string name;
  std::string title;
  // The matching entry of a registered disk.
  std::optional<TDiskEntry> entry;
  // The entry came from the source's own registry file and is written into
  // the INI file when the disk is installed.
  bool entryFromSource = false;

  bool IsDataDisk() const { return status != TSourceStatus::kNoDataDisk; }
  // Name and title may be edited only for a new disk.
  bool NamesEditable() const { return newDisk; }
  const char* StatusText() const { return SourceStatusText(status); }
};

// Why a name for a new disk is refused.
enum class TDiskNameCheck : std::uint8_t {
  kValid,
  kWrongForm,  // not "U-" followed by one to six letters or digits
  kInUse,      // <install dir><name>.WDD exists
};

// The name with ASCII letters in upper case, as the name box turns them.
std::string NormalizeDiskName(std::string_view text);
// REQUIRES: text normalized.
TDiskNameCheck CheckDiskName(std::string_view text);
// The message for a refused name (caption "Data Disk Name Error").
std::string DiskNameErrorText(std::string_view text, TDiskNameCheck reason);
inline constexpr const char* kDiskNameErrorCaption = "Data Disk Name Error";

struct TInstallResult {
  bool ok = false;
  std::string error;  // why it failed, naming the file
  std::string name;   // the disk's directory name
  std::filesystem::path diskDir;  // <install dir><name>.WDD
  std::uint16_t number = 0;       // the registry entry's number
  int organizations = 0;
  // For the user after a success: why no organization was built (empty when
  // there is one).
  std::string note;
};

// Crash tests: called after each step of an installation, with its name
// ("staging", "PLAYERS.DAT", "PSTAT.DAT", "NSTAT.DAT", "organizations",
// "synced", "registered", "in place"). A hook may end the process there.
using TInstallStepHook = std::function<void(std::string_view step)>;
void SetInstallStepHook(TInstallStepHook hook);

// The installation engine behind the Install Data Disk dialog. Holds the
// INI file's registry (read when made) and the last examined directory.
class TDiskInstaller {
 public:
  explicit TDiskInstaller(std::string iniFileName);
  TDiskInstaller(const TDiskInstaller&) = delete;
  TDiskInstaller& operator=(const TDiskInstaller&) = delete;

  // Examines `path` (a directory): whether it holds YEAR.DAT and
  // PLAYERS.<code>, which registry entry (the INI file's, with the source's
  // <code>.INI entries in place of those of the same numbers) matches its
  // year and its files' dates and checksums, and whether that disk is
  // installed. A source that matches nothing is a new disk named "U-" and
  // the first six characters of the directory's name, titled
  // "<year> Season". Writes nothing.
  const TDataDiskSource& Examine(const std::filesystem::path& path);
  const TDataDiskSource& Source() const { return source_; }

  // Installs the examined source. For a new disk `name` and `title` name it
  // (the name is normalized and checked as CheckDiskName does; a title holds
  // at most 55 characters and no comma); a registered disk takes its
  // entry's. Copies the player files, builds the organizations, registers
  // the disk (a new disk gets the number of a left-over entry of its name,
  // else the first free number from 32768), puts it in place and adds it to
  // the list of installed disks. On failure nothing is left behind and the
  // INI file is as it was.
  TInstallResult Install(std::string_view name, std::string_view title);

 private:
  // The INI registry by number with the source's entries merged in.
  std::vector<TDiskEntry> MergedEntries(const std::string& sourceDir, const std::string& code,
                                        std::vector<std::uint16_t>& fromSource) const;
  // The number of an entry named `dirName` (its disk is not there: left by
  // an installation that stopped, or a disk removed by hand), so that the
  // name keeps one entry; else one from 32768 up that no key of the section
  // uses; 0 when none.
  std::uint16_t NewDiskNumber(const std::string& dirName) const;

  std::string iniFileName_;
  std::unique_ptr<TDiskRegistry> registry_;
  TDataDiskSource source_;
};

}  // namespace kt
