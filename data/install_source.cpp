// Reading and checking a data-disk source directory. The record layouts are
// stated in install_records.cpp and player_rec.h; here only sizes, counts and
// cross references are checked.

#include "data/install_source.h"

#include <cstdio>
#include <set>

#include "data/player_rec.h"
#include "platform/files.h"
#include "season/schedule.h"
#include "season/team_set_owner.h"

namespace kt {

namespace {

// The largest record position that can become an organization number.
constexpr std::size_t kMaxOrganizationRecord = 65534;
// Team ids are positive signed words.
constexpr std::uint16_t kMaxTeamRecord = 32767;

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// A refusal goes out through error_, a reference to the caller's string, which must outlive the
// reader. The methods that can fail set the message and return false, so a check can pass the
// failure up with a bare return.
class TSourceReader {
 public:
  TSourceReader(const std::filesystem::path& dir, std::string& error) : dir_(dir), error_(error) {}

  // The stored spelling of `name`; false (with the message) when it is missing.
  bool Find(const std::string& name, std::filesystem::path& path) {
    auto found = FindFileNoCase(dir_, name);
    if (!found || !std::filesystem::is_regular_file(*found)) {
      error_ = "The file " + Quoted(dir_ / name) + " is missing.";
      return false;
    }
    path = *found;
    return true;
  }

  // The whole file in whole records of `recordSize` bytes.
  bool Read(const std::filesystem::path& path, std::size_t recordSize,
            std::vector<std::uint8_t>& bytes) {
    bytes.clear();
    std::FILE* in = std::fopen(path.c_str(), "rb");
    bool readable = in != nullptr;
    if (readable) {
      std::uint8_t chunk[8192];
      std::size_t got = 0;
      while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
      // fread returns 0 both at the end of the file and on an error, so ferror has to decide
      // between them, and before fclose ends the use of the stream.
      readable = std::ferror(in) == 0;
      std::fclose(in);
    }
    if (!readable) {
      error_ = "The file " + Quoted(path) + " cannot be read.";
      return false;
    }
    // An empty file passes, as 0 leaves no remainder; a caller that needs records has to test for
    // them. With the 458 bytes of an LRECS record, 916 bytes are two records and 917 are refused.
    if (bytes.size() % recordSize != 0) {
      error_ = "The file " + Quoted(path) + " is cut short: its " + std::to_string(bytes.size()) +
               " bytes are not whole records of " + std::to_string(recordSize) + " bytes.";
      return false;
    }
    return true;
  }

  bool FindAndRead(const std::string& name, std::size_t recordSize, std::filesystem::path& path,
                   std::vector<std::uint8_t>& bytes) {
    return Find(name, path) && Read(path, recordSize, bytes);
  }

  // Whether the directory holds an entry of that name at all.
  bool Has(const std::string& name) const { return FindFileNoCase(dir_, name).has_value(); }

  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }

 private:
  std::filesystem::path dir_;
  std::string& error_;
};

// Fills the three player paths and playerCount, which CheckLeagueRecord later measures roster
// entries against. Player n (from 1) has record n of NSTAT, and that record's pitchRecord leads on
// to PSTAT, so the files are read in this order.
bool CheckPlayerFiles(TSourceReader& reader, TInstallSource& out) {
  std::vector<std::uint8_t> players, nstat, pstat;
  const std::string& code = out.season.code;
  if (!reader.FindAndRead(SourceFileName("PLAYERS", code), TPlayerRec::kSize, out.players, players))
    return false;
  const std::size_t playerCount = players.size() / TPlayerRec::kSize;
  if (playerCount == 0) return reader.Fail("The file " + Quoted(out.players) + " holds no players.");
  // playerCount is 16 bits wide: without this limit 65536 players would be stored as 0.
  if (playerCount > 65535)
    return reader.Fail("The file " + Quoted(out.players) + " holds more than 65535 players.");
  out.playerCount = static_cast<std::uint16_t>(playerCount);

  if (!reader.FindAndRead(SourceFileName("NSTAT", code), TNStatRec::kSize, out.nstat, nstat))
    return false;
  // Surplus NSTAT records are accepted. Too few must be refused here, because the loop below reads
  // one for each player straight from the buffer.
  if (nstat.size() / TNStatRec::kSize < playerCount)
    return reader.Fail("The file " + Quoted(out.nstat) + " is cut short: it holds " +
                       std::to_string(nstat.size() / TNStatRec::kSize) + " records for " +
                       std::to_string(playerCount) + " players.");

  if (!reader.FindAndRead(SourceFileName("PSTAT", code), TPStatRec::kSize, out.pstat, pstat))
    return false;
  const std::size_t pitchCount = pstat.size() / TPStatRec::kSize;
  for (std::size_t n = 0; n < playerCount; ++n) {
    const std::uint16_t pitchRecord =
        TNStatRec::FromBytes(nstat.data() + n * TNStatRec::kSize).pitchRecord;
    // pitchRecord counts from 1, so with 40 PSTAT records 40 passes and 41 fails. 0 passes even
    // when PSTAT is empty.
    if (pitchRecord > pitchCount)
      return reader.Fail("The file " + Quoted(out.pstat) + " is cut short: player " +
                         std::to_string(n + 1) + " needs record " + std::to_string(pitchRecord) +
                         " of its " + std::to_string(pitchCount) + ".");
  }
  return true;
}

// Expects playerCount and teamRecs in src to be filled already. i is the record's position counted
// from 1, as in the messages and the SCHEDULE names, so the record itself is at i - 1.
bool CheckLeagueRecord(TSourceReader& reader, const TInstallSource& src,
                       const std::filesystem::path& lrecs, const std::filesystem::path& trecs,
                       std::size_t i) {
  const TLrecsRecord& rec = src.leagueRecs[i - 1];
  const std::string where = "The file " + Quoted(lrecs) + ", record " + std::to_string(i) + ": ";
  if (i > kMaxOrganizationRecord)
    return reader.Fail(where + "an organization beyond record " +
                       std::to_string(kMaxOrganizationRecord) + ".");
  // The counts bound the loops here and in CheckSchedule over arrays of fixed size, so they are
  // checked before anything is indexed with them.
  if (rec.leagueCount > TLrecsRecord::kLeagues || rec.divisionCount > TLrecsRecord::kDivisions ||
      rec.teamCount > TLrecsRecord::kTeams)
    return reader.Fail(where + "the counts of " + std::to_string(rec.leagueCount) + " leagues, " +
                       std::to_string(rec.divisionCount) + " divisions and " +
                       std::to_string(rec.teamCount) + " teams exceed 2, 6 and 30.");
  for (int d = 0; d < rec.divisionCount; ++d) {
    // League and division numbers are signed, so 0 and negative values pass as none, for instance
    // a stored byte 255 read as -1. That leaves the upper bound to test.
    if (rec.divisions[d].leagueNumber > rec.leagueCount)
      return reader.Fail(where + "division " + std::to_string(d + 1) + " names league " +
                         std::to_string(rec.divisions[d].leagueNumber) + " of " +
                         std::to_string(rec.leagueCount) + ".");
  }
  // Kept per league record: a team may belong to two organizations, but may not stand twice in
  // one.
  std::set<std::uint16_t> seen;
  for (int t = 0; t < rec.teamCount; ++t) {
    const TLrecsRecord::Team& team = rec.teams[t];
    const std::string teamWhere = where + "team " + std::to_string(t + 1) + " ";
    // Ruling out 0 and numbers past the end makes the index recordNumber - 1 below valid. The
    // kMaxTeamRecord limit lets CheckSchedule turn the number into a signed 16-bit id without it
    // going negative.
    if (team.recordNumber == 0 || team.recordNumber > src.teamRecs.size() ||
        team.recordNumber > kMaxTeamRecord)
      return reader.Fail(teamWhere + "names record " + std::to_string(team.recordNumber) +
                         " of " + Quoted(trecs) + ", which holds " +
                         std::to_string(src.teamRecs.size()) + " records.");
    if (!seen.insert(team.recordNumber).second)
      return reader.Fail(teamWhere + "names record " + std::to_string(team.recordNumber) +
                         " of " + Quoted(trecs) + " a second time.");
    if (team.leagueNumber > rec.leagueCount)
      return reader.Fail(teamWhere + "names league " + std::to_string(team.leagueNumber) + " of " +
                         std::to_string(rec.leagueCount) + ".");
    if (team.divisionNumber > rec.divisionCount)
      return reader.Fail(teamWhere + "names division " + std::to_string(team.divisionNumber) +
                         " of " + std::to_string(rec.divisionCount) + ".");
    const TTrecsRecord& teamRec = src.teamRecs[team.recordNumber - 1];
    // All 26 places are checked, and empty ones pass because 0 is never above playerCount. Team
    // records that no checked league record names are not looked at.
    for (int p = 0; p < TTrecsRecord::kRosterPlaces; ++p) {
      if (teamRec.roster[p] > src.playerCount)
        return reader.Fail("The file " + Quoted(trecs) + ", record " +
                           std::to_string(team.recordNumber) + ": roster place " +
                           std::to_string(p + 1) + " holds player " +
                           std::to_string(teamRec.roster[p]) + ", but " + Quoted(src.players) +
                           " holds " + std::to_string(src.playerCount) + " players.");
    }
  }
  return true;
}

bool CheckSchedule(TSourceReader& reader, const TLrecsRecord& rec,
                   const std::filesystem::path& path) {
  std::vector<std::uint8_t> bytes;
  if (!reader.Read(path, 1, bytes)) return false;
  std::vector<std::int16_t> teams;
  // The schedule is tested against the record numbers of this organization's teams.
  // CheckLeagueRecord must have passed first, as it keeps teamCount within the array and the
  // numbers within 16 signed bits.
  for (int t = 0; t < rec.teamCount; ++t)
    teams.push_back(static_cast<std::int16_t>(rec.teams[t].recordNumber));
  TTeamSetOwner owner(std::move(teams));
  const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (!TSchedule::IsStoredForm(data, owner))
    return reader.Fail("The schedule file " + Quoted(path) + " is damaged: its " +
                       std::to_string(bytes.size()) + " bytes do not read as a season schedule.");
  return true;
}

}  // namespace

std::string SourceFileName(std::string_view base, std::string_view code) {
  std::string name(base);
  name += '.';
  name += code;
  return name;
}

std::string SourceScheduleName(int record) {
  char digits[16];
  // Pads to three digits but does not cut: record 7 gives SCHEDULE.007 and record 1000 gives
  // SCHEDULE.1000.
  std::snprintf(digits, sizeof digits, "%03d", record);
  return std::string("SCHEDULE.") + digits;
}

// The player files come first, since a roster can only be checked once playerCount is known. After
// a failure out holds whatever was filled up to that point, so it must not be taken for a whole
// source.
bool ReadInstallSource(const std::filesystem::path& dir, const TSeasonYear& season,
                       TInstallSource& out, std::string& error) {
  out = TInstallSource{};
  out.dir = ResolvePathNoCase(dir);
  out.season = season;
  TSourceReader reader(out.dir, error);
  if (!CheckPlayerFiles(reader, out)) return false;

  // Players only, without league and team records: no organization.
  const std::string lrecsName = SourceFileName("LRECS", season.code);
  const std::string trecsName = SourceFileName("TRECS", season.code);
  const bool hasLrecs = reader.Has(lrecsName), hasTrecs = reader.Has(trecsName);
  if (!hasLrecs && !hasTrecs) return true;
  out.hasLeagueFiles = true;
  if (hasLrecs != hasTrecs)
    return reader.Fail("The file " + Quoted(out.dir / (hasLrecs ? trecsName : lrecsName)) +
                       " is missing: " + (hasLrecs ? lrecsName : trecsName) +
                       " needs it (a source of players only holds neither).");

  std::filesystem::path lrecs, trecs;
  std::vector<std::uint8_t> leagueBytes, teamBytes;
  if (!reader.FindAndRead(lrecsName, TLrecsRecord::kSize, lrecs, leagueBytes) ||
      !reader.FindAndRead(trecsName, TTrecsRecord::kSize, trecs, teamBytes))
    return false;
  for (std::size_t at = 0; at < leagueBytes.size(); at += TLrecsRecord::kSize)
    out.leagueRecs.push_back(TLrecsRecord::FromBytes(leagueBytes.data() + at));
  for (std::size_t at = 0; at < teamBytes.size(); at += TTrecsRecord::kSize)
    out.teamRecs.push_back(TTrecsRecord::FromBytes(teamBytes.data() + at));

  // One entry per league record, including those without an organization, so that schedules and
  // leagueRecs share the index i - 1.
  out.schedules.resize(out.leagueRecs.size());
  for (std::size_t i = 1; i <= out.leagueRecs.size(); ++i) {
    // Skipping does not renumber: if record 2 has flags 0, record 3 still goes with SCHEDULE.003.
    // The skipped record's contents and any SCHEDULE.002 are left unchecked.
    if (out.leagueRecs[i - 1].flags == 0) continue;
    if (!CheckLeagueRecord(reader, out, lrecs, trecs, i)) return false;
    auto schedule = FindFileNoCase(out.dir, SourceScheduleName(static_cast<int>(i)));
    // A schedule is optional, and a directory of that name counts as none. The entry then stays
    // empty.
    if (!schedule || !std::filesystem::is_regular_file(*schedule)) continue;
    if (!CheckSchedule(reader, out.leagueRecs[i - 1], *schedule)) return false;
    out.schedules[i - 1] = *schedule;
  }
  return true;
}

}  // namespace kt
