// Writing the sample season's source directory (declared in sample_season.h).

#include <chrono>
#include <ctime>
#include <system_error>

#include "data/disk_registry.h"
#include "data/str_utils.h"
#include "platform/files.h"
#include "tools/sample_season/sample_season.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

// Noon of the date in local time, so that the date read back (in local
// time) is the same whatever the hour offset.
bool SetFileDate(const fs::path& path, const TDate& date) {
  std::tm tm{};
  tm.tm_year = date.year - 1900;
  tm.tm_mon = date.month - 1;
  tm.tm_mday = date.day;
  tm.tm_hour = 12;
  // A value of -1 lets mktime decide whether daylight saving time applies on that date; a fixed
  // setting could put the time an hour off.
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return false;
  std::error_code ec;
  // The overload with an error code reports failure through the result instead of throwing.
  fs::last_write_time(path, std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(t)), ec);
  return !ec;
}

std::string ThreeDigits(int n) {
  std::string text = IntToText(n, 3);
  ZeroFill(text);
  return text;
}

// Keeps a reference to the caller's error string, which must outlive the writer; Put fills it only
// on failure.
class Writer {
 public:
  Writer(const fs::path& dir, const TDate& date, std::string& error) : dir_(dir), date_(date), error_(error) {}

  bool Put(const std::string& name, std::string_view contents) {
    const fs::path path = dir_ / name;
    if (std::error_code ec = ReplaceFileAtomically(path, contents)) {
      error_ = path.string() + ": " + ec.message();
      return false;
    }
    // The date is set after the contents are in place, since writing gives the file a new time. If
    // this step fails, the file itself remains.
    if (!SetFileDate(path, date_)) {
      error_ = path.string() + ": the file date cannot be set";
      return false;
    }
    return true;
  }

 private:
  fs::path dir_;
  TDate date_;
  std::string& error_;
};

// Records are joined without separators, so the order of the calls is the order of the records in
// the file.
template <class Rec>
void Append(std::string& out, const Rec& rec) {
  const auto bytes = rec.ToBytes();
  out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// MGR<id>.DCT as far as the suite reads it: format (u16 100), descriptor
// size (u16 128), 12 zero bytes, then the descriptor: the manager's name in
// two 16-byte parts at +0, data disk (u16 0: any) at +68, kind at +72.
std::string ManagerFileBytes(const std::string& name, char kind) {
  std::string bytes(16 + 128, '\0');
  bytes[0] = 100;
  // The low byte of the little-endian size; the high byte is already zero. The cast is needed
  // because 128 does not fit a signed char.
  bytes[2] = static_cast<char>(128);
  // Replaces exactly as many bytes as the name has, so the total stays at 144.
  bytes.replace(16, name.size(), name);
  bytes[16 + 72] = kind;
  return bytes;
}

}  // namespace

std::string SampleManagerFileBytes() { return ManagerFileBytes("Sample Computer Manager", 2); }

// The three spaces pad "Sample Manual" from 13 to 16 characters, so that "Manager" starts the
// second part of the name.
std::string SampleManualManagerFileBytes() { return ManagerFileBytes("Sample Manual   Manager", 3); }

bool WriteSampleSeason(const TSampleSeason& season, const fs::path& dir, std::string& error) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) {
    error = dir.string() + ": " + ec.message();
    return false;
  }
  Writer writer(dir, season.diskDate, error);
  const std::string ext = "." + season.code;

  std::string players, nstat, pstat;
  // Every player has a batting record, so PLAYERS and NSTAT run in parallel; PSTAT has pitchers
  // only, in the order by which pitchRecord was numbered.
  for (const TSamplePlayer& p : season.players) {
    Append(players, p.rec);
    Append(nstat, p.batting);
    if (p.hasPitching) Append(pstat, p.pitching);
  }
  std::string lrecs, trecs;
  for (const TSampleOrganization& org : season.organizations) Append(lrecs, org.source);
  for (const TSampleTeam& team : season.teams) Append(trecs, team.source);

  // The first failure ends the chain with its message in error; files written before it stay in
  // the directory.
  if (!writer.Put("YEAR.DAT", std::to_string(season.year) + "\r\n") ||
      !writer.Put("PLAYERS" + ext, players) || !writer.Put("PSTAT" + ext, pstat) ||
      !writer.Put("NSTAT" + ext, nstat) || !writer.Put("LRECS" + ext, lrecs) ||
      !writer.Put("TRECS" + ext, trecs))
    return false;
  // One team with a computer manager is enough for both manager files to be written.
  bool managed = false;
  for (const TSampleOrganization& org : season.organizations)
    for (const TTeamScheduleData& t : org.schedule.teams) managed = managed || !t.computerManager.empty();
  if (managed && (!writer.Put(kSampleManagerFile, SampleManagerFileBytes()) ||
                  !writer.Put(kSampleManualManagerFile, SampleManualManagerFileBytes())))
    return false;
  for (std::size_t i = 0; i < season.organizations.size(); ++i) {
    if (!writer.Put("SCHEDULE." + ThreeDigits(static_cast<int>(i + 1)),
                    ScheduleFileBytes(season.organizations[i].schedule)))
      return false;
  }

  // The registry entry names the three player files with the dates and
  // checksums that the installation compares.
  TDiskEntry entry(season.diskNumber);
  entry.secondNumber = season.year;
  entry.hasDate = true;
  entry.date = season.diskDate;
  entry.title = season.title;
  entry.dirName = season.dirName;
  // Must follow the writing of these three files: dates and checksums are read back from the disk,
  // so the entry describes what is really there.
  for (const char* base : {"PLAYERS", "PSTAT", "NSTAT"}) {
    TDiskFileEntry& file = entry.files[static_cast<std::size_t>(entry.fileCount++)];
    file.fileName = base + ext;
    TDate date;
    std::int32_t checksum = 0;
    if (!FileChecksum(dir / file.fileName, date, checksum)) {
      error = (dir / file.fileName).string() + ": cannot be read back";
      return false;
    }
    file.hasDate = true;
    file.date = date;
    // A checksum of 0 is recorded as having none.
    file.hasChecksum = checksum != 0;
    file.checksum = checksum;
  }
  // The registry file goes last, when every file it names exists.
  const std::string ini = "[Data Disks]\r\n" + std::to_string(entry.number) + "=" + entry.ValueText() + "\r\n";
  return writer.Put(season.code + ".INI", ini);
}

}  // namespace kt
