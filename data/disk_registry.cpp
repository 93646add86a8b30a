// Section "Data Disks" of KT_BB.INI: key = disk number (1..65535, decimal),
// value = fields separated by ",":
//   second number, date (m/d/yyyy or empty), title (55), directory name (8),
//   count, then up to three groups  FT,<file name (12)>,<date>,<checksum>
//   where the checksum is signed decimal or "No" for none.
// Example: 1994,3/15/1995,1994 Season,S94,0,FT,PLAYERS.S94,3/15/1995,1684234756
// The value is built within 255 characters; titles are written unquoted.

#include "data/disk_registry.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <fstream>

#include "data/ini_settings.h"  // section name only
#include "data/open_files.h"
#include "data/str_utils.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/profile.h"

namespace kt {

namespace {

constexpr std::size_t kValueMax = 255;
constexpr char kNoneText[] = "(None)";

std::string DateText(bool hasDate, const TDate& date) {
  return hasDate ? FormatDateMDY(date) : std::string();
}

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// A signed 32-bit number; 0 when the text is not one ("No" included).
std::int32_t ChecksumValue(std::string_view text) {
  text = TrimBlanks(text);
  // from_chars accepts a leading minus but not a plus, so the plus is dropped first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text: "12x" gives 0, and so does a value beyond 32 bits.
  if (ec != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

// The key as a disk number, 0 when it is not one from 1 to 65535.
std::uint16_t KeyNumber(std::string_view key) {
  key = TrimBlanks(key);
  long value = 0;
  auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), value);
  // 0 can stand for "not a disk number" because valid keys start at 1; the constructor skips such
  // keys.
  if (ec != std::errc() || end != key.data() + key.size() || key.empty()) return 0;
  if (value < 1 || value > 65535) return 0;
  return static_cast<std::uint16_t>(value);
}

// Parses into a local, so `date` keeps its old value when the field is empty or malformed.
bool ParseFieldDate(std::string_view field, TDate& date) {
  TDate parsed;
  if (!ParseDate(field, parsed)) return false;
  date = parsed;
  return true;
}

// Appends what still fits. With 250 characters present, a piece of 10 adds its first 5, and later
// calls add nothing, so the result is a prefix of the full text.
void AppendCut(std::string& value, std::string_view piece) {
  if (value.size() >= kValueMax) return;
  value.append(piece.substr(0, kValueMax - value.size()));
}

void ReportRefused(std::string_view iniFileName, const std::vector<std::uint16_t>& keys) {
  std::string text = "These entries of [Data Disks] in ";
  text += iniFileName;
  text += " name a directory that is not a plain name and are ignored:";
  for (std::uint16_t key : keys) text += " " + std::to_string(key);
  MessageBox(text, "ERROR!", mbOk | mbIconExclamation);
}

// The name-sorted registry behind FindInstalledDisk, built on its first call. The entries that
// function returns live in here, so FreeInstalledDisks invalidates those pointers.
std::unique_ptr<TDiskRegistry> installedDisks;

}  // namespace

TDiskEntry::TDiskEntry(std::uint16_t n) : number(n), dirName(std::to_string(n)) {}

// Each call takes the next field off the front of `rest`, so the order of these statements is the
// file format and must match ValueText.
void TDiskEntry::ReadValue(std::string_view value) {
  std::string_view rest = value;
  secondNumber = NextIntField(rest, ',', 0);
  hasDate = ParseFieldDate(NextField(rest, ',', {}, kValueMax), date);
  title = NextField(rest, ',', kNoneText, kDiskTitleMax);
  dirName = NextField(rest, ',', kNoneText, kDiskDirNameMax);
  count = NextIntField(rest, ',', 0);
  // Groups from an earlier read are cleared first, so an entry can be filled again.
  fileCount = 0;
  files = {};
  while (fileCount < kDiskEntryFiles) {
    std::string marker = NextField(rest, ',', {}, kValueMax);
    // A missing or empty marker ends the groups; other text opens one and is not compared with
    // "FT".
    if (marker.empty()) break;
    TDiskFileEntry& file = files[fileCount++];
    file.fileName = NextField(rest, ',', {}, kDiskFileNameMax);
    file.hasDate = ParseFieldDate(NextField(rest, ',', {}, kValueMax), file.date);
    file.checksum = ChecksumValue(NextField(rest, ',', "0", kValueMax));
    // 0 doubles as "none": "No", unreadable text and a stored 0 all leave the file without a
    // checksum.
    file.hasChecksum = file.checksum != 0;
  }
}

std::string TDiskEntry::ValueText() const {
  std::string value;
  AppendCut(value, std::to_string(secondNumber));
  AppendCut(value, ",");
  AppendCut(value, DateText(hasDate, date));
  AppendCut(value, ",");
  AppendCut(value, title);
  AppendCut(value, ",");
  AppendCut(value, dirName);
  AppendCut(value, ",");
  AppendCut(value, std::to_string(count));
  // fileCount is a public field, so it is clamped to keep the index inside `files`.
  for (int i = 0; i < std::clamp(fileCount, 0, kDiskEntryFiles); ++i) {
    const TDiskFileEntry& file = files[i];
    AppendCut(value, ",FT,");
    AppendCut(value, file.fileName);
    AppendCut(value, ",");
    AppendCut(value, DateText(file.hasDate, file.date));
    AppendCut(value, ",");
    AppendCut(value, file.hasChecksum ? std::to_string(file.checksum) : "No");
  }
  return value;
}

TDiskRegistry::TDiskRegistry(std::string_view iniFileName, bool sortByName)
    : iniFileName_(iniFileName), sortByName_(sortByName) {
  entries_.reserve(100);
  for (const std::string& key : ProfileKeyNames(ini::kDataDisks, iniFileName_)) {
    std::uint16_t number = KeyNumber(key);
    if (number == 0) continue;
    std::string value = GetPrivateProfileString(ini::kDataDisks, key.c_str(), "0",
                                                kValueMax, iniFileName_);
    if (value.empty()) continue;
    auto entry = std::make_unique<TDiskEntry>(number);
    entry->ReadValue(value);
    // Checked before the insertion, so FindNumber and FindName cannot return an entry read here
    // whose directory name could lead out of the install directory.
    if (!IsValidDiskDirName(entry->dirName)) {
      refused_.push_back(number);
      continue;
    }
    Insert(std::move(entry));
  }
  // Reported after the loop, so the user gets one message box listing all refused keys instead of
  // one box per key.
  if (!refused_.empty()) ReportRefused(iniFileName_, refused_);
}

// Defines both the sort order and what counts as a duplicate. By name, two entries are equal when
// neither is less, so "S94" and "s94" collide.
int TDiskRegistry::Compare(const TDiskEntry& a, const TDiskEntry& b) const {
  if (sortByName_) {
    if (NameLessNoCase(a.dirName, b.dirName)) return -1;
    return NameLessNoCase(b.dirName, a.dirName) ? 1 : 0;
  }
  return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
}

bool TDiskRegistry::Insert(std::unique_ptr<TDiskEntry> entry) {
  // lower_bound finds the first entry not less than the new one: either its duplicate, which stays
  // while the new one is freed, or the place that keeps the list sorted.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), entry,
                             [this](const auto& x, const auto& y) { return Compare(*x, *y) < 0; });
  if (it != entries_.end() && Compare(**it, *entry) == 0) return false;
  entries_.insert(it, std::move(entry));
  return true;
}

const TDiskEntry* TDiskRegistry::FindNumber(std::uint16_t number) const {
  // A linear search, since the entries may be sorted by name instead of number.
  for (const auto& entry : entries_)
    if (entry->number == number) return entry.get();
  return nullptr;
}

const TDiskEntry* TDiskRegistry::FindName(std::string_view dirName) const {
  if (!sortByName_) {
    for (const auto& entry : entries_)
      if (SameNameNoCase(entry->dirName, dirName)) return entry.get();
    return nullptr;
  }
  // Bisects with the same name comparison that Compare sorts by; the two must stay in step or
  // existing entries would be missed.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), dirName,
                             [](const auto& e, std::string_view name) {
                               return NameLessNoCase(e->dirName, name);
                             });
  // The bisection may stop at the next greater name, so equality still has to be confirmed.
  if (it != entries_.end() && SameNameNoCase((*it)->dirName, dirName)) return it->get();
  return nullptr;
}

bool IsValidDiskDirName(std::string_view name) { return IsPlainName(name); }

bool WriteDiskEntry(std::string_view iniFileName, const TDiskEntry& entry) {
  if (!IsValidDiskDirName(entry.dirName)) return false;
  std::string key = std::to_string(entry.number);
  std::string value = entry.ValueText();
  return WritePrivateProfileString(ini::kDataDisks, key.c_str(), value.c_str(), iniFileName);
}

const TDiskEntry* FindInstalledDisk(std::string_view iniFileName, std::string_view diskDir) {
  std::string path(diskDir);
  // With a trailing separator the path would have an empty file name and thus no extension.
  // ".../S94.WDD/" becomes ".../S94.WDD", with extension ".WDD" and stem "S94".
  if (!path.empty() && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  std::filesystem::path dir(path);
  if (!SameNameNoCase(dir.extension().string(), ".WDD")) return nullptr;
  if (!installedDisks) installedDisks = std::make_unique<TDiskRegistry>(iniFileName, true);
  const TDiskEntry* entry = installedDisks->FindName(dir.stem().string());
  if (entry == nullptr) return nullptr;
  std::filesystem::path resolved = ResolvePathNoCase(dir);
  // Looked up on every call, although the registry is cached, so a disk whose players file has
  // gone is no longer found.
  if (!FindFileNoCase(resolved, "PLAYERS.DAT")) return nullptr;
  return entry;
}

void FreeInstalledDisks() { installedDisks.reset(); }

std::string SeasonCode(std::uint16_t year) {
  // The letter counts centuries: 1987 gives 64 + 19 = 83, 'S', and 2001 gives 64 + 20 = 84, 'T'.
  // The range 100 to 2699 keeps it within 'A' to 'Z'; other years take 'S'.
  std::string code(1, (year >= 100 && year <= 2699) ? static_cast<char>(64 + year / 100) : 'S');
  int yy = year % 100;
  code += static_cast<char>('0' + yy / 10);
  code += static_cast<char>('0' + yy % 10);
  return code;
}

std::string SeasonYearText(std::uint16_t year) { return IntToText(year, 4); }

bool ReadSeasonYear(const std::filesystem::path& dir, TSeasonYear& out) {
  std::filesystem::path resolvedDir = ResolvePathNoCase(dir);
  auto yearFile = FindFileNoCase(resolvedDir, "YEAR.DAT");
  if (!yearFile) return false;
  std::ifstream in(*yearFile);
  if (!in) return false;
  std::string name = yearFile->string();
  // Noted only after a successful open and closed again before parsing can return, so the two
  // notes stay paired on each return path.
  NoteFileOpened(name);
  std::string line;
  std::getline(in, line);
  NoteFileClosed(name);
  std::string_view text = TrimBlanks(line);
  // from_chars skips no white space, so leading tabs must go; the '\r' is what getline leaves of a
  // CR LF line end.
  while (!text.empty() && (text.back() == '\r' || text.back() == '\t' || text.back() == ' '))
    text.remove_suffix(1);
  while (!text.empty() && text.front() == '\t') text.remove_prefix(1);
  long year = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), year);
  // One integer leads the line; what follows it is not read.
  if (ec != std::errc() || end == text.data() || year < 0 || year > 65535) return false;
  // Filled before the players file is looked for, so `out` can hold the year even when the answer
  // is false. For 1994 the file sought is PLAYERS.S94.
  out.year = static_cast<std::uint16_t>(year);
  out.yearText = SeasonYearText(out.year);
  out.code = SeasonCode(out.year);
  return FindFileNoCase(resolvedDir, "PLAYERS." + out.code).has_value();
}

bool FileChecksum(const std::filesystem::path& path, TDate& date, std::int32_t& checksum) {
  std::filesystem::path resolved = ResolvePathNoCase(path);
  std::ifstream in(resolved, std::ios::binary);
  if (!in) return false;
  std::error_code ec;
  auto stamp = std::filesystem::last_write_time(resolved, ec);
  // A time stamp that cannot be read is no failure: `date` stays as it was and the checksum is
  // still computed.
  if (!ec) {
    auto sys = std::chrono::file_clock::to_sys(stamp);
    std::time_t t = std::chrono::system_clock::to_time_t(sys);
    std::tm local{};
    localtime_r(&t, &local);
    date.day = static_cast<std::uint8_t>(local.tm_mday);
    date.month = static_cast<std::uint8_t>(local.tm_mon + 1);
    date.year = static_cast<std::uint16_t>(local.tm_year + 1900);
  }
  // Bytes 01 02 03 04 05 form the words 0x04030201 and 0x00000005, whose XOR is 0x04030204.
  std::uint32_t sum = 0;
  char buffer[8096];
  // `offset` and `word` live outside the read loop, so a word split between two reads is still
  // assembled correctly.
  std::size_t offset = 0;  // position of the next byte in its word
  std::uint32_t word = 0;
  while (in) {
    in.read(buffer, sizeof buffer);
    // The last, short read sets the fail state but still delivers bytes; gcount tells how many,
    // and they are summed before the loop ends.
    std::streamsize got = in.gcount();
    for (std::streamsize i = 0; i < got; ++i) {
      word |= std::uint32_t{static_cast<std::uint8_t>(buffer[i])} << (8 * offset);
      if (++offset == 4) {
        sum ^= word;
        word = 0;
        offset = 0;
      }
    }
  }
  // End of file is the normal way out of the loop, so only bad() counts as a read error.
  if (in.bad()) return false;
  // Adds the unfinished last word. After a whole number of words `word` is 0 and changes nothing;
  // an empty file gives 0.
  sum ^= word;
  checksum = static_cast<std::int32_t>(sum);
  return true;
}

}  // namespace kt
