/*
 * Turns a source directory into an installed disk in two stages that share source_: examining
 * fills it with a status and either a matching registry entry or suggested names, and installing
 * acts on that stored result, so Examine has to come before Install. A match is sought by
 * comparing the merged registry entries, lowest number first, with the year, dates and checksums
 * of the source. Installing then builds a staging directory, flushes it, writes the registry entry
 * and renames the directory into place. A failure after the staging directory is made removes it
 * again, and a failed rename also puts the old entry back.
 */
#include "data/install_data_disk.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "data/data_disk.h"
#include "data/ini_settings.h"
#include "data/install_files.h"
#include "data/install_organizations.h"
#include "data/install_source.h"
#include "platform/files.h"
#include "platform/profile.h"

namespace kt {

namespace {

// NewDiskNumber searches from here up to 65535. The message in Install for a used-up range spells
// this number out, so the two must change together.
constexpr std::uint16_t kFirstUserDiskNumber = 32768;
// With the leading "U-" this gives names of at most 8 characters, the limit for a disk's directory
// name.
constexpr std::size_t kUserNameChars = 6;

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// Plain range tests keep the answer independent of the locale and also work for negative char
// values, which std::isalnum does not accept.
bool IsAsciiLetterOrDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A key of section "Data Disks" as a disk number; 0 when it is not one.
std::uint16_t KeyNumber(std::string_view key) {
  while (!key.empty() && key.front() == ' ') key.remove_prefix(1);
  while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
  // from_chars skips no blanks, hence the trimming above, and the test of `end` refuses trailing
  // text: " 32770 " gives 32770, while "12a", "70000" and an empty key give 0.
  long value = 0;
  auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), value);
  if (key.empty() || ec != std::errc() || end != key.data() + key.size()) return 0;
  return value >= 1 && value <= 65535 ? static_cast<std::uint16_t>(value) : 0;
}

// Callers append file names directly to the result.
std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// The date and checksum of a source file, read once per examination.
struct TSourceFile {
  TDate date;
  std::int32_t checksum = 0;
};

// Several entries may list the same file, so its checksum is computed once and kept under the
// upper-case name. Returned pointers stay valid while more files are added, because a std::map
// does not move its elements.
class TSourceFileCache {
 public:
  explicit TSourceFileCache(std::string dir) : dir_(std::move(dir)) {}

  // nullptr when the file cannot be read; a name that is not a plain name
  // names no file of the source.
  const TSourceFile* Find(const std::string& name) {
    if (!IsPlainName(name)) return nullptr;
    std::string key = NormalizeDiskName(name);
    auto it = files_.find(key);
    if (it != files_.end()) return &it->second;
    TSourceFile file;
    // A failure is not remembered: the next entry that names the file tries to read it again.
    if (!FileChecksum(std::filesystem::path(dir_) / name, file.date, file.checksum)) return nullptr;
    return &files_.emplace(key, file).first->second;
  }

 private:
  std::string dir_;
  std::map<std::string, TSourceFile> files_;
};

// A function-local static is built on first use, so the hook can be set at any point of the
// program's start.
TInstallStepHook& StepHook() {
  static TInstallStepHook hook;
  return hook;
}

void Step(std::string_view name) {
  if (StepHook()) StepHook()(name);
}

// The entry of one number as the INI file held it before an installation
// wrote its own, put back when the installation fails.
class TEntryUndo {
 public:
  TEntryUndo(std::string iniFileName, std::uint16_t number)
      : iniFileName_(std::move(iniFileName)), key_(std::to_string(number)) {}

  bool Write(const TDiskEntry& entry) {
    // The list of keys is searched because reading alone cannot tell a missing key from an empty
    // value: both come back as "". Restore needs the difference, as it deletes the key in one case
    // and writes the old text in the other.
    const std::vector<std::string> keys = ProfileKeyNames(ini::kDataDisks, iniFileName_);
    if (std::find(keys.begin(), keys.end(), key_) != keys.end())
      previous_ = GetPrivateProfileString(ini::kDataDisks, key_.c_str(), "", kMaxProfileValue,
                                          iniFileName_);
    written_ = WriteDiskEntry(iniFileName_, entry);
    return written_;
  }
  void Restore() {
    // Without a successful Write there is nothing to put back, which is also the case for a disk
    // whose entry was already in the INI file.
    if (!written_) return;
    WritePrivateProfileString(ini::kDataDisks, key_.c_str(),
                              previous_ ? previous_->c_str() : nullptr, iniFileName_);
    written_ = false;
  }

 private:
  std::string iniFileName_;
  std::string key_;
  std::optional<std::string> previous_;
  bool written_ = false;
};

std::string NoOrganizationNote(const TInstallSource& src) {
  const std::string lrecs = SourceFileName("LRECS", src.season.code);
  const std::string trecs = SourceFileName("TRECS", src.season.code);
  if (!src.hasLeagueFiles)
    return "No organization was built: the source holds no league and team records (" + lrecs +
           " and " + trecs +
           "), so the data disk holds its players only. Organizations can be built in "
           "BRAVELTO.";
  return "No organization was built: no record of " + lrecs +
         " holds an organization. Organizations can be built in BRAVELTO.";
}

bool SameDate(const TDate& a, const TDate& b) {
  return a.day == b.day && a.month == b.month && a.year == b.year;
}

// The year must be equal and each listed file must be readable, but a date or checksum counts only
// where the entry gives one. An entry that lists no files matches on the year alone. The clamp
// keeps the loop inside the `files` array.
bool EntryMatches(const TDiskEntry& entry, std::uint16_t year, TSourceFileCache& cache) {
  if (entry.secondNumber != year) return false;
  for (int f = 0; f < std::clamp(entry.fileCount, 0, kDiskEntryFiles); ++f) {
    const TDiskFileEntry& want = entry.files[f];
    const TSourceFile* have = cache.Find(want.fileName);
    if (have == nullptr) return false;
    if (want.hasDate && !SameDate(want.date, have->date)) return false;
    if (want.hasChecksum && want.checksum != have->checksum) return false;
  }
  return true;
}

}  // namespace

void SetInstallStepHook(TInstallStepHook hook) { StepHook() = std::move(hook); }

const char* SourceStatusText(TSourceStatus status) {
  switch (status) {
    case TSourceStatus::kInstalled:
      return " Installed";
    case TSourceStatus::kInstallable:
      return " Installable";
    case TSourceStatus::kNoDataDisk:
      break;
  }
  return " No Data Disk";
}

std::string NormalizeDiskName(std::string_view text) {
  std::string name(text);
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

TDiskNameCheck CheckDiskName(std::string_view text) {
  // The length test comes first so that the accesses to the characters after "U-" stay inside the
  // text. "U-" alone and "U-ABCDEFG" fail on length, "U-98" passes.
  if (text.size() < 3 || text.size() > 2 + kUserNameChars || text.substr(0, 2) != "U-" ||
      !std::all_of(text.begin() + 2, text.end(), IsAsciiLetterOrDigit))
    return TDiskNameCheck::kWrongForm;
  const std::string installDir = InstallFilePath();
  // The search ignores case, so an existing "u-abc.wdd" also blocks "U-ABC".
  if (FindFileNoCase(installDir, std::string(text) + ".WDD")) return TDiskNameCheck::kInUse;
  return TDiskNameCheck::kValid;
}

// Any reason other than kInUse gets the text about the form. The quoted name is cut to 8
// characters.
std::string DiskNameErrorText(std::string_view text, TDiskNameCheck reason) {
  std::string message = "Data Disk name \"" + std::string(text.substr(0, 8)) + "\"";
  if (reason == TDiskNameCheck::kInUse)
    message += " is already in use.  Please select another name.";
  else
    message +=
        " is incorrectly specified.  Please specify a name with the following format :\r"
        " 'U-' <name> , where <name> is one to six digits or letters";
  return message;
}

TDiskInstaller::TDiskInstaller(std::string iniFileName)
    : iniFileName_(std::move(iniFileName)),
      registry_(std::make_unique<TDiskRegistry>(iniFileName_, false)) {}

// The merge is held in memory only. With entries 5 and 9 in the INI file and 9 and 12 in the
// source's file, the result is 5, the source's 9, and 12, and `fromSource` holds 9 and 12.
std::vector<TDiskEntry> TDiskInstaller::MergedEntries(
    const std::string& sourceDir, const std::string& code,
    std::vector<std::uint16_t>& fromSource) const {
  std::vector<TDiskEntry> entries;
  for (int i = 0; i < registry_->Count(); ++i) entries.push_back(registry_->At(i));
  fromSource.clear();
  if (FindFileNoCase(sourceDir, code + ".INI")) {
    TDiskRegistry source(sourceDir + code + ".INI", false);
    for (int i = 0; i < source.Count(); ++i) {
      const TDiskEntry& entry = source.At(i);
      fromSource.push_back(entry.number);
      auto same = std::find_if(entries.begin(), entries.end(),
                               [&](const TDiskEntry& e) { return e.number == entry.number; });
      if (same != entries.end())
        *same = entry;
      else
        entries.push_back(entry);
    }
  }
  // Examine takes the first match, so this order lets the lowest number win when several entries
  // fit.
  std::sort(entries.begin(), entries.end(),
            [](const TDiskEntry& a, const TDiskEntry& b) { return a.number < b.number; });
  return entries;
}

const TDataDiskSource& TDiskInstaller::Examine(const std::filesystem::path& path) {
  // Clearing the old result first means that an early return leaves kNoDataDisk, which Install
  // refuses. The returned reference is to this member, so the next call changes what it shows.
  source_ = TDataDiskSource{};
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec).lexically_normal();
  if (ec) full = path;
  TSeasonYear season;
  if (!ReadSeasonYear(full, season)) return source_;

  source_.sourceDir = WithSlash(full.string());
  source_.season = season;
  std::vector<std::uint16_t> fromSource;
  const std::vector<TDiskEntry> entries = MergedEntries(source_.sourceDir, season.code, fromSource);
  TSourceFileCache cache(source_.sourceDir);
  for (const TDiskEntry& entry : entries) {
    if (!EntryMatches(entry, season.year, cache)) continue;
    source_.entry = entry;
    source_.entryFromSource =
        std::find(fromSource.begin(), fromSource.end(), entry.number) != fromSource.end();
    source_.name = entry.dirName.substr(0, kDiskDirNameMax);
    source_.title = entry.title.substr(0, kDiskTitleMax);
    // A matching entry only shows that the disk is registered; this lookup decides whether it is
    // installed.
    source_.status = FindInstalledDisk(iniFileName_, InstallFilePath(source_.name, ".WDD"))
                         ? TSourceStatus::kInstalled
                         : TSourceStatus::kInstallable;
    return source_;
  }

  // A path ending in a slash has an empty filename(), so the parent's name is used:
  // "/src/1998.DSK/" leads to "1998" and the suggestion "U-1998". For the root directory both are
  // empty and the year takes their place.
  std::string base = full.filename().empty() ? full.parent_path().filename().stem().string()
                                             : full.filename().stem().string();
  if (base.empty()) base = season.yearText;
  source_.newDisk = true;
  // Only a suggestion: a directory "MY DISK" gives "U-MY DIS", which CheckDiskName refuses because
  // of the blank.
  source_.name = "U-" + base.substr(0, kUserNameChars);
  source_.title = (season.yearText + " Season").substr(0, kDiskTitleMax);
  source_.status = TSourceStatus::kInstallable;
  return source_;
}

std::uint16_t TDiskInstaller::NewDiskNumber(const std::string& dirName) const {
  // The file is read afresh, since registry_ holds its state from when this object was made or
  // last installed a disk.
  const TDiskRegistry current(iniFileName_, false);
  for (int i = 0; i < current.Count(); ++i)
    if (SameNameNoCase(current.At(i).dirName, dirName)) return current.At(i).number;
  std::vector<bool> used(65536, false);
  // A key makes its number used whatever its value holds. Keys that are no number mark index 0,
  // which the search below does not reach.
  for (const std::string& key : ProfileKeyNames(ini::kDataDisks, iniFileName_))
    used[KeyNumber(key)] = true;
  // The counter is wider than 16 bits because a 16-bit one would wrap from 65535 to 0 and the loop
  // would not end. With 32768 and 32769 used, the result is 32770.
  for (std::uint32_t n = kFirstUserDiskNumber; n <= 65535; ++n)
    if (!used[n]) return static_cast<std::uint16_t>(n);
  return 0;
}

TInstallResult TDiskInstaller::Install(std::string_view name, std::string_view title) {
  TInstallResult result;
  // Returns a copy of `result`, so a failure after the name and number are set reports them too.
  auto fail = [&result](std::string message) {
    result.error = std::move(message);
    return result;
  };
  if (source_.status == TSourceStatus::kNoDataDisk)
    return fail("A valid Data Disk has not been selected !");
  if (source_.status == TSourceStatus::kInstalled)
    return fail("This data disk has already been installed !");

  TDiskEntry entry = source_.entry.value_or(TDiskEntry(0));
  if (source_.newDisk) {
    entry.dirName = NormalizeDiskName(name);
    const TDiskNameCheck check = CheckDiskName(entry.dirName);
    if (check != TDiskNameCheck::kValid) return fail(DiskNameErrorText(entry.dirName, check));
    if (title.size() > kDiskTitleMax)
      return fail("The description may hold at most " + std::to_string(kDiskTitleMax) +
                  " characters.");
    entry.title = std::string(title);
    if (entry.title.find(',') != std::string::npos)
      return fail("The description may not hold a comma.");
    // CheckDiskName has already found no directory of this name, so an entry that bears it is a
    // left-over whose number can be taken again.
    entry.number = NewDiskNumber(entry.dirName);
    if (entry.number == 0)
      return fail("Every data disk number from 32768 up is in use in " + iniFileName_ + ".");
  } else if (!IsValidDiskDirName(entry.dirName)) {
    // The name becomes part of paths below, one of which is removed with all its contents, so it
    // must not lead out of the install directory.
    return fail("The data disk name \"" + entry.dirName + "\" is not a plain name.");
  }
  result.name = entry.dirName;
  result.number = entry.number;

  TInstallSource src;
  std::string error;
  // The source is read before anything is created, so an unusable one leaves the install directory
  // untouched.
  if (!ReadInstallSource(source_.sourceDir, source_.season, src, error)) return fail(error);

  const std::filesystem::path installDir = InstallFilePath();
  std::error_code ec;
  if (!std::filesystem::is_directory(installDir, ec))
    return fail("The install directory " + Quoted(installDir) + " does not exist.");
  const std::string dirFileName = entry.dirName + ".WDD";
  // The rename at the end would not notice a directory whose name differs only in case on a
  // case-sensitive file system; this search does.
  if (FindFileNoCase(installDir, dirFileName))
    return fail("The data disk directory " + Quoted(installDir / dirFileName) +
                " already exists.");
  result.diskDir = installDir / dirFileName;

  // Built beside its place under a name the disk scan does not take; one
  // left by an installation that stopped is built again.
  const std::filesystem::path staging = installDir / ("." + dirFileName + ".new");
  // The outcome needs no test: if the old directory is still there, create_directory returns false
  // and the installation ends.
  std::filesystem::remove_all(staging, ec);
  if (!std::filesystem::create_directory(staging, ec))
    return fail("The directory " + Quoted(staging) + " could not be made.");
  auto failAndClean = [&](std::string message) {
    std::error_code ignored;
    std::filesystem::remove_all(staging, ignored);
    return fail(std::move(message));
  };
  Step("staging");

  const std::pair<const std::filesystem::path*, const char*> playerFiles[] = {
      {&src.players, "PLAYERS.DAT"}, {&src.pstat, "PSTAT.DAT"}, {&src.nstat, "NSTAT.DAT"}};
  for (const auto& [from, to] : playerFiles) {
    if (!CopyInstallFile(*from, staging / to, true))
      return failAndClean("The file " + Quoted(*from) + " could not be copied to " +
                          Quoted(result.diskDir / to) + ".");
    Step(to);
  }
  if (!BuildOrganizations(src, !source_.newDisk, entry.dirName, staging, error))
    return failAndClean(error);
  // Counts the records that BuildOrganizations did not skip, by the same test on `flags`.
  for (const TLrecsRecord& rec : src.leagueRecs)
    if (rec.flags != 0) ++result.organizations;
  Step("organizations");

  // Flushing a file does not secure its name, which belongs to the directory. The inner
  // directories are flushed first and the staging directory last, all before the rename can make
  // the disk visible.
  for (const auto& dir : std::filesystem::directory_iterator(staging, ec))
    if (dir.is_directory()) SyncInstallDirectory(dir.path());
  if (!SyncInstallDirectory(staging))
    return failAndClean("The directory " + Quoted(staging) + " could not be written.");
  Step("synced");

  // The entry before the rename: a disk in place always has its entry.
  TEntryUndo undo(iniFileName_, entry.number);
  // An entry that came from the INI file itself is already there and is not written again.
  if ((source_.newDisk || source_.entryFromSource) && !undo.Write(entry))
    return failAndClean("The data disk could not be registered in " + iniFileName_ + ".");
  Step("registered");
  // The turning point: no step after it returns a failure.
  if (!RenameDirectoryNoReplace(staging, result.diskDir)) {
    undo.Restore();
    return failAndClean("The data disk directory " + Quoted(result.diskDir) +
                        " could not be put in place.");
  }
  SyncInstallDirectory(installDir);
  Step("in place");
  AddDataDisk(entry.dirName);

  // Reloaded so that a later Examine also sees the entry just written, and with the new status a
  // second Install of this source is refused.
  registry_ = std::make_unique<TDiskRegistry>(iniFileName_, false);
  source_.status = TSourceStatus::kInstalled;
  source_.entry = entry;
  if (result.organizations == 0) result.note = NoOrganizationNote(src);
  result.ok = true;
  return result;
}

}  // namespace kt
