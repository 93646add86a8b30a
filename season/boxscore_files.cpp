// Unscheduled boxscore files GM<n>.BXS:
//   +0 the 70-byte score header (see boxscore_files.h), then, when its
//   flag (+69) is not 0, the boxscore stream (object 1600 and what follows).

#include "season/boxscore_files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/binary.h"
#include "platform/files.h"
#include "season/boxscore.h"
#include "season/date_time.h"
#include "season/schedule.h"
#include "season/schedule_owner.h"

namespace kt {

namespace {

namespace fs = std::filesystem;

constexpr int kHighestNumber = 32766;
// Far above any boxscore; a bigger file is not read.
constexpr std::uintmax_t kMaxFileSize = 4u << 20;

// Fails on a missing file, one over the limit, or a short read, so callers get the whole file or
// false. The buffer may already have been resized when it fails.
bool ReadFile(const std::string& path, std::string& data) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size > kMaxFileSize) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  data.assign(static_cast<std::size_t>(size), '\0');
  in.read(data.data(), static_cast<std::streamsize>(size));
  return static_cast<std::uintmax_t>(in.gcount()) == size;
}

const std::uint8_t* Bytes(const std::string& s) {
  return reinterpret_cast<const std::uint8_t*>(s.data());
}

}  // namespace

// The caller must supply a full 70 bytes, since nothing here checks the length. The result record
// fills +18 to +68, which puts the flag on the last byte.
TScoreHeader TScoreHeader::FromBytes(const std::uint8_t* p) {
  TScoreHeader h;
  std::copy(p, p + 14, h.program.begin());
  h.visitorId = LoadI16(p + 14);
  h.homeId = LoadI16(p + 16);
  h.result = TGameResultRec::FromBytes(p + 18);
  h.flag = p[69];
  return h;
}

void TScoreHeader::ToBytes(std::uint8_t* p) const {
  std::copy(program.begin(), program.end(), p);
  StoreI16(p + 14, visitorId);
  StoreI16(p + 16, homeId);
  result.ToBytes(p + 18);
  p[69] = flag;
}

std::string TScoreHeader::Bytes() const {
  std::string s(kSize, '\0');
  ToBytes(reinterpret_cast<std::uint8_t*>(s.data()));
  return s;
}

// A name without digits gives 0 through the length test, as with "GM.BXS". Leading zeros are
// accepted, so "GM007.BXS" gives 7.
int UnscheduledBoxscoreNumber(std::string_view fileName) {
  if (!MatchWildcard("GM*.BXS", fileName)) return 0;
  const std::string_view stem = fileName.substr(0, fileName.size() - 4);
  if (stem.size() < 3) return 0;
  long n = 0;
  for (char c : stem.substr(2)) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
    n = n * 10 + (c - '0');
    // Testing after every digit also keeps n small: it never exceeds 327669 before the return,
    // however long the name is.
    if (n > kHighestNumber) return 0;
  }
  return n > 0 ? static_cast<int>(n) : 0;
}

bool TBoxscoreList::Insert(TBoxscoreEntry entry) {
  // The comparisons answer 1 when the first comes earlier.
  auto before = [](const TBoxscoreEntry& a, const TBoxscoreEntry& b) {
    const int d = CompareDates(a.result.StartDate(), b.result.StartDate());
    return d != 0 ? d > 0 : CompareTimes(a.result.StartTime(), b.result.StartTime()) > 0;
  };
  // Finds the first entry that does not start before the new one. If the new one does not start
  // before it either, both starts are equal and the list is left unchanged.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), entry, before);
  if (it != entries_.end() && !before(entry, *it)) return false;  // same start
  entries_.insert(it, std::move(entry));
  return true;
}

void TUnscheduledBoxscores::ScanBoxscores() {
  count_ = 0;
  highest_ = 0;
  const std::string dir = owner_ ? owner_->DirPath() : std::string();
  if (!dir.empty())
    for (const std::string& name : ListMatching(dir, "GM*.BXS", EntryKind::file))
      if (const int n = UnscheduledBoxscoreNumber(name)) {
        ++count_;
        highest_ = std::max(highest_, n);
      }
  // Set even when there is no directory, so the zero counts are kept until ForgetCount or another
  // scan.
  known_ = true;
}

int TUnscheduledBoxscores::BoxscoreCount() {
  if (!known_) ScanBoxscores();
  return count_;
}

int TUnscheduledBoxscores::HighestNumber() {
  if (!known_) ScanBoxscores();
  return highest_;
}

// Reserves a number in the counters only; no file is created here. Gaps are not filled: with GM1
// and GM3 present the next name is GM4. The directory is joined without a separator, so DirPath
// must end in one.
std::string TUnscheduledBoxscores::NewBoxscoreName() {
  const std::string dir = owner_ ? owner_->DirPath() : std::string();
  if (dir.empty()) return {};
  if (!known_) ScanBoxscores();
  // GM32767.BXS would be listed by nothing: the numbers end there.
  if (highest_ >= kHighestNumber) return {};
  ++highest_;
  ++count_;
  return dir + "GM" + std::to_string(highest_) + ".BXS";
}

// Insert's answer is ignored, so of two files with the same start only the first one listed is
// returned, although BoxscoreCount counts both.
TBoxscoreList TUnscheduledBoxscores::UnscheduledBoxscores() const {
  TBoxscoreList list;
  const std::string dir = owner_ ? owner_->DirPath() : std::string();
  if (dir.empty()) return list;
  for (const std::string& name : ListMatching(dir, "GM*.BXS", EntryKind::file))
    if (UnscheduledBoxscoreNumber(name) != 0)
      if (std::optional<TBoxscoreEntry> entry = ReadBoxscoreEntry(dir + name))
        list.Insert(std::move(*entry));
  return list;
}

std::optional<TBoxscoreEntry> TUnscheduledBoxscores::ReadBoxscoreEntry(
    const std::string& fileName) const {
  std::string data;
  // One byte less than a full header is enough here. The resize below then supplies the absent
  // flag as 0.
  if (!ReadFile(fileName, data) || data.size() < TScoreHeader::kSize - 1) return std::nullopt;
  std::string header = data.substr(0, TScoreHeader::kSize);
  header.resize(TScoreHeader::kSize, '\0');
  const TScoreHeader h = TScoreHeader::FromBytes(Bytes(header));
  TBoxscoreEntry entry;
  entry.homeId = owner_ && owner_->HasTeam(h.homeId) ? h.homeId : 0;
  entry.visitorId = owner_ && owner_->HasTeam(h.visitorId) ? h.visitorId : 0;
  entry.result = h.result;
  entry.fileName = fileName;
  return entry;
}

std::unique_ptr<TBoxscore> TUnscheduledBoxscores::ReadBoxscoreFile(
    TGameResultRec& result, const std::string& fileName) const {
  result = TGameResultRec{};
  std::string data;
  if (fileName.empty() || !ReadFile(fileName, data) || data.size() < TScoreHeader::kSize)
    return nullptr;
  const TScoreHeader h = TScoreHeader::FromBytes(Bytes(data));
  // Set before the flag is tested, so a file that holds only a score still hands back its result
  // along with nullptr. If the file cannot be read, the result stays at its defaults.
  result = h.result;
  if (h.flag == 0) return nullptr;
  std::string error;
  return ParseBoxscore(std::string_view(data).substr(TScoreHeader::kSize), owner_, error);
}

// The data must already start with the score header, because it is written unchanged. The returned
// entry is read back from the new file, not built from the data.
std::optional<TBoxscoreEntry> TUnscheduledBoxscores::SaveUnscheduled(const TSchedule& schedule,
                                                                     std::string_view data) {
  if (schedule.Settings().InjuryRules() != 0 || data.size() < TScoreHeader::kSize)
    return std::nullopt;
  const std::string name = NewBoxscoreName();
  if (name.empty()) return std::nullopt;
  if (ReplaceFileAtomically(name, data)) {
    // Takes back the count that NewBoxscoreName added. The highest number stays raised, so the
    // failed number is skipped until the next scan.
    --count_;
    return std::nullopt;
  }
  return ReadBoxscoreEntry(name);
}

bool TUnscheduledBoxscores::AssignBoxscore(TSchedule& schedule, std::int16_t teamId, int day,
                                           int g, const std::string& fileName,
                                           std::string& error) {
  std::string data;
  if (!ReadFile(fileName, data) || data.size() <= TScoreHeader::kSize) {
    error = "cannot read the boxscore of " + fileName;
    return false;
  }
  if (!schedule.SaveBoxscore(teamId, day, g, std::string_view(data).substr(TScoreHeader::kSize),
                             error))
    return false;
  // Reached only after the schedule has stored the boxscore, so a failure before this point leaves
  // the GM file in place.
  DeleteBoxscore(fileName);
  return true;
}

void TUnscheduledBoxscores::DeleteBoxscore(const std::string& fileName) {
  if (fileName.empty()) return;
  std::error_code ec;
  fs::remove(ResolvePathNoCase(fileName), ec);
  // An unknown count needs no correction, as the later scan will look at the directory afresh. The
  // highest number is not lowered, so the number of an erased file is not handed out again before
  // a rescan.
  if (known_ && count_ > 0) --count_;
}

}  // namespace kt
