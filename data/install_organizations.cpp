// Node records written to ORG.DAT, in this order (j counts from 1):
//
//   node          id          parent                      ordinal  type
//   organization  -1          0                           1        1
//   league j      -(j + 1)    -1                          j        2
//   division j    -(j + 16)   league m >= 1: -(m + 1),    j        3 (2 under the
//                             else -1                              organization)
//   team j        TRECS no.   division d >= 1: -(d + 16), j        4
//                             else league as above
//
// Names are squeezed of blanks; abbreviations are made from the source
// names. The organization's flags are the LRECS flags without bit 1, with
// bit 2 (protected) for the first organization of a registered disk and for
// one with a schedule. A protected organization with two leagues gives both
// leagues rules: exiting during the game, and for league 1 after 1975 the
// designated hitter.

#include "data/install_organizations.h"

#include <cstdio>

#include "data/data_disk.h"
#include "data/install_files.h"
#include "data/install_source.h"
#include "data/lineup_list.h"
#include "data/org_dat_file.h"
#include "data/org_node.h"
#include "data/player.h"
#include "data/player_collection.h"
#include "data/str_utils.h"
#include "platform/journal.h"
#include "platform/stream.h"
#include "season/rules.h"

namespace kt {

namespace {

// Leagues and divisions get negative ids, which keeps them apart from teams, whose ids are their
// record numbers. Leagues 1 to 15 take -2 to -16 and division 1 starts at -17, so the two ranges
// stay separate up to 15 leagues.
constexpr std::int16_t LeagueId(int j) { return static_cast<std::int16_t>(-(j + 1)); }
constexpr std::int16_t DivisionId(int j) { return static_cast<std::int16_t>(-(j + 16)); }

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// Record 7 with kind "LU" gives "T00007LU.ORG".
std::string TeamFileName(std::uint16_t recordNumber, const char* kind) {
  char name[32];
  std::snprintf(name, sizeof name, "T%05u%s.ORG", static_cast<unsigned>(recordNumber), kind);
  return name;
}

// The name and the source of the abbreviation are separate because a team is named by its nickname
// but abbreviated from its city.
TOrgNodeRec NodeRecord(std::int16_t id, std::int16_t parent, int ordinal, std::uint8_t type,
                       std::string_view name, std::string_view abbrevSource) {
  TOrgNodeRec rec;
  rec.SetId(id);
  rec.SetParentId(parent);
  rec.SetOrdinal(static_cast<std::int16_t>(ordinal));
  rec.SetNodeType(type);
  rec.SetName(SqueezeBlanks(name, TOrgNodeRec::kNameMax));
  rec.SetAbbreviation(NodeAbbreviation(abbrevSource));
  return rec;
}

// League 2 gives -3; zero or a negative number means no league and leads to the organization
// itself.
std::int16_t LeagueParent(std::int8_t league) {
  return league >= 1 ? LeagueId(league) : kOrganizationNodeId;
}

// Holds references to the source, the disk and the caller's error text, so all three must outlive
// it. One builder serves all organizations of a disk.
class TOrganizationBuilder {
 public:
  TOrganizationBuilder(const TInstallSource& src, bool registered, TDataDisk& disk,
                       std::string& error)
      : src_(src), registered_(registered), disk_(disk), error_(error) {}

  bool Build(std::size_t i, const std::filesystem::path& orgDir);

 private:
  // Returns false so that a caller can set the message and leave in one statement.
  bool Fail(std::string message) {
    error_ = std::move(message);
    return false;
  }
  bool WriteOrgDat(const std::filesystem::path& orgDir, const std::vector<TOrgNodeRec>& nodes);
  bool WriteLineups(const std::filesystem::path& path, const TTrecsRecord& team, bool installed);
  bool WriteRoster(const std::filesystem::path& path, const TTrecsRecord& team);

  const TInstallSource& src_;
  bool registered_;
  TDataDisk& disk_;
  std::string& error_;
};

// `i` counts from 1 and picks both the league record and its schedule. Nodes are gathered in
// memory while each team's lineup and roster files are written, ORG.DAT follows once all teams
// have succeeded, and the schedule comes last. A failure leaves the files written so far for the
// caller to remove.
bool TOrganizationBuilder::Build(std::size_t i, const std::filesystem::path& orgDir) {
  const TLrecsRecord& rec = src_.leagueRecs[i - 1];
  const bool hasSchedule = src_.schedules[i - 1].has_value();
  const bool isProtected = registered_ && (i == 1 || hasSchedule);

  std::vector<TOrgNodeRec> nodes;
  TOrgNodeRec org = NodeRecord(kOrganizationNodeId, 0, 1, ntOrganization, rec.name, rec.name);
  // Flags 5 become 4 before the protected bit is added. A record whose flags are just 1 is still
  // built, since only 0 marks one to skip.
  org.SetFlagsWord(static_cast<std::uint16_t>((rec.flags & ~1u) | (isProtected ? ofProtected : 0)));
  nodes.push_back(org);

  for (int j = 1; j <= rec.leagueCount; ++j) {
    const std::string& name = rec.leagueNames[j - 1];
    TOrgNodeRec league = NodeRecord(LeagueId(j), kOrganizationNodeId, j, ntLeague, name, name);
    if (isProtected && rec.leagueCount == 2) {
      TRuleBlock rules;
      rules.SetExitDuringGame(1);
      // A 1976 season gives league 1 the designated hitter, a 1975 season does not.
      if (j == 1 && src_.season.year > 1975) rules.SetDesignatedHitter(1);
      std::uint8_t bytes[TRuleBlock::kSize];
      rules.ToBytes(bytes);
      league.SetRulesPresent(true);
      league.SetRuleBlock(bytes);
    }
    nodes.push_back(league);
  }
  for (int j = 1; j <= rec.divisionCount; ++j) {
    const TLrecsRecord::Division& d = rec.divisions[j - 1];
    const std::int16_t parent = LeagueParent(d.leagueNumber);
    // A division without a league takes the league type but keeps its division id, because its
    // teams still refer to it through DivisionId.
    nodes.push_back(NodeRecord(DivisionId(j), parent, j,
                               parent == kOrganizationNodeId ? ntLeague : ntDivision, d.name,
                               d.name));
  }
  for (int j = 1; j <= rec.teamCount; ++j) {
    const TLrecsRecord::Team& t = rec.teams[j - 1];
    // Record numbers count from 1, so they must lie between 1 and the size of teamRecs.
    const TTrecsRecord& team = src_.teamRecs[t.recordNumber - 1];
    // The division goes before the league: a team of division 3 in league 2 gets parent -19, and
    // without a division it gets -3.
    const std::int16_t parent =
        t.divisionNumber >= 1 ? DivisionId(t.divisionNumber) : LeagueParent(t.leagueNumber);
    TOrgNodeRec node = NodeRecord(static_cast<std::int16_t>(t.recordNumber), parent, j, ntTeam,
                                  team.nickname, team.city);
    node.SetSecondName(SqueezeBlanks(team.city, TOrgNodeRec::kSecondNameMax));
    // Wins and losses are carried over only for the first organization of a registered disk; other
    // teams keep the counters of a new node. The same condition marks the lineups below as
    // installed.
    if (registered_ && i == 1) {
      node.SetCounter(0, t.wins);
      node.SetCounter(1, t.losses);
    }
    nodes.push_back(node);

    // The helper that failed has already set the error text.
    if (!WriteLineups(orgDir / TeamFileName(t.recordNumber, "LU"), team, registered_ && i == 1) ||
        !WriteRoster(orgDir / TeamFileName(t.recordNumber, "RS"), team))
      return false;
  }
  if (!WriteOrgDat(orgDir, nodes)) return false;

  if (hasSchedule) {
    const std::filesystem::path target = orgDir / "SCHEDULE.ORG";
    if (!CopyInstallFile(*src_.schedules[i - 1], target, false))
      return Fail("The schedule " + Quoted(*src_.schedules[i - 1]) + " could not be copied to " +
                  Quoted(target) + ".");
  }
  return true;
}

bool TOrganizationBuilder::WriteOrgDat(const std::filesystem::path& orgDir,
                                       const std::vector<TOrgNodeRec>& nodes) {
  const std::filesystem::path path = orgDir / "ORG.DAT";
  TOrgDatFile file;
  file.Create(path.string());
  bool ok = file.Status() == 0;
  for (const TOrgNodeRec& node : nodes) {
    if (!ok) break;
    ok = file.Add(node.Bytes(), TOrgNodeRec::kSize);
  }
  if (ok) {
    // The nodes reach the file through this transaction, and only a commit that returns 0 counts
    // as success.
    TFileTransaction txn(orgDir.string());
    ok = file.FlushInto(txn) && txn.Commit() == 0;
  }
  // On failure the file is released without flushing when it goes.
  if (!ok) return Fail("The organization file " + Quoted(path) + " could not be written.");
  file.Done();
  return true;
}

bool TOrganizationBuilder::WriteLineups(const std::filesystem::path& path,
                                        const TTrecsRecord& team, bool installed) {
  RegisterLineupTypes();
  TLineupList list;
  for (const TTrecsRecord::Lineup& source : team.lineups) {
    // Lineups without a name are skipped. A team with none left still gets its file, holding an
    // empty list.
    if (source.name.empty()) continue;
    auto lineup = std::make_unique<TLineup>(SqueezeBlanks(source.name));
    for (int slot = 1; slot <= TTrecsRecord::kSlots; ++slot) {
      const TTrecsRecord::Slot& s = source.slots[slot - 1];
      // A slot names a place in the roster, counted from 1, and the lineup stores the player
      // number found there: place 3 gives team.roster[2]. A place outside the roster leaves the
      // slot as the new lineup had it.
      if (s.rosterPlace >= 1 && s.rosterPlace <= TTrecsRecord::kRosterPlaces)
        lineup->SetSlot(slot, team.roster[s.rosterPlace - 1], s.position);
    }
    lineup->SetInstalled(installed);
    // A second lineup of the same name is dropped.
    list.Add(std::unique_ptr<TNamedObject>(std::move(lineup)));
  }
  TBufStream s(path, FileMode::Create);
  if (s.Ok()) s.Put(&list);
  // Stream errors are tested once after storing, and a failed commit counts as a failed write.
  if (!s.Ok() || !s.Commit()) return Fail("The lineup file " + Quoted(path) + " could not be written.");
  return true;
}

bool TOrganizationBuilder::WriteRoster(const std::filesystem::path& path,
                                       const TTrecsRecord& team) {
  TPlayerCollection players(TTrecsRecord::kRosterPlaces, true);
  for (std::uint16_t number : team.roster) {
    // Zero is an empty roster place, and a number listed twice is stored once: 12, 0, 12, 40 gives
    // players 12 and 40.
    if (number == 0 || FindPlayerInList(&players, number) != nullptr) continue;
    players.Insert(TPlayer::InitBlank(&disk_, number));
  }
  TBufStream s(path, FileMode::Create);
  if (s.Ok()) players.Store(s);
  if (!s.Ok() || !s.Commit()) return Fail("The roster file " + Quoted(path) + " could not be written.");
  return true;
}

}  // namespace

// Number 3 gives "ORG00003".
std::string OrganizationDirName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "ORG%05d", number);
  return name;
}

// Directories are numbered by record position, so skipped records leave gaps: with records 1 and 3
// in use, ORG00001 and ORG00003 are made. Without any usable record it succeeds and makes nothing.
// The first failure ends the run with `error` set.
bool BuildOrganizations(const TInstallSource& src, bool registered, std::string_view diskName,
                        const std::filesystem::path& diskDir, std::string& error) {
  std::unique_ptr<TDataDisk> disk = TDataDisk::Init(diskName);
  if (!disk) {
    error = "The data disk name \"" + std::string(diskName) + "\" is not a plain name.";
    return false;
  }
  TOrganizationBuilder builder(src, registered, *disk, error);
  for (std::size_t i = 1; i <= src.leagueRecs.size(); ++i) {
    if (src.leagueRecs[i - 1].flags == 0) continue;
    const std::filesystem::path orgDir = diskDir / OrganizationDirName(static_cast<int>(i));
    std::error_code ec;
    // create_directory also returns false for a directory that exists, so `diskDir` must not hold
    // one of this name yet.
    if (!std::filesystem::create_directory(orgDir, ec)) {
      error = "The organization directory " + Quoted(orgDir) + " could not be made.";
      return false;
    }
    if (!builder.Build(i, orgDir)) return false;
  }
  return true;
}

}  // namespace kt
