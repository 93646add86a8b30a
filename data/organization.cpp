// An organization's directory "<disk dir>ORGnnnnn/":
//   ORG.DAT, ORG.I00   every node as a 208-byte record (org_node.cpp), keyed
//                      by id; written in this order: the organization's own
//                      record, then every node by ascending signed id
//   T<id>RS.ORG        a team's roster (team.cpp)
//   T<id>LU.ORG        a team's lineups (lineup_list.cpp)
//   season files       SCHEDULE.ORG, boxscores, statistics, player status
// A save builds ORG.DAT and ORG.I00 in the folder ORG.NEW/ and puts the pages
// of the organization's own files that changed in place together with one
// journaled commit (platform/journal.h).
//
// Stream form of an organization: the data disk's stream form (its
// directory name as a text), then the organization number (u16).

#include "data/organization.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>

#include "data/division.h"
#include "data/league.h"
#include "data/lineup_list.h"
#include "data/open_files.h"
#include "data/org_dat_file.h"
#include "data/player.h"
#include "data/player_collection.h"
#include "data/player_list.h"
#include "data/team.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/journal.h"
#include "platform/raw_file.h"
#include "season/schedule.h"
#include "season/rules.h"

namespace kt {

namespace {

// One table for the whole program. The function pointers used in this code are tested before they
// are called, so with no hooks set StatFiles() answers nullptr and the flush, delete and free
// steps are skipped.
TSeasonHooks seasonHooks;

// Held without a trailing slash: WriteFiles appends one to make the scratch folder, and Delete
// uses the name both for a wildcard and for the folder itself.
constexpr const char* kStagingFolder = "ORG.NEW";

// Device, inode, size and change time of a file; zeros when it is missing.
std::array<std::int64_t, 4> FileVersion(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  // The change time moves on a rename or a permission change too, and cannot be set back the way a
  // modification time can. Seconds and nanoseconds are joined into one number, so two changes
  // within the same second still differ. StageOrgDat compares the four values to learn whether
  // ORG.DAT is still the file it committed.
  return {static_cast<std::int64_t>(st.st_dev), static_cast<std::int64_t>(st.st_ino),
          static_cast<std::int64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

// Cuts repeated slashes as well ("a/b//" becomes "a/b") but leaves a lone "/" standing, so the
// root does not turn into an empty path.
std::string WithoutSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

// Replaces the whole table. Statistics files that are open at that moment will be freed by the new
// table's hook, not by the one that opened them.
void SetSeasonHooks(const TSeasonHooks& hooks) { seasonHooks = hooks; }
const TSeasonHooks& SeasonHooks() { return seasonHooks; }

// TTeamPlayerIndex ----------------------------------------------------------

void TTeamPlayerIndex::Insert(std::int32_t value) {
  // Keeps the values ascending and free of duplicates. Remove and TeamsOf search by halving and
  // give wrong answers on an unsorted vector.
  auto it = std::lower_bound(values_.begin(), values_.end(), value);
  if (it == values_.end() || *it != value) values_.insert(it, value);
}

// A value that is not held is ignored, so a second removal does no harm.
void TTeamPlayerIndex::Remove(std::int32_t value) {
  auto it = std::lower_bound(values_.begin(), values_.end(), value);
  if (it != values_.end() && *it == value) values_.erase(it);
}

// A value has the player number in its upper 16 bits and the team id in its lower 16: player 5 in
// team 12 is 5 * 65536 + 12 = 327692. All teams of a player therefore stand side by side, and the
// walk ends at the first value with another upper half. The cast to unsigned before the shift
// matters for player numbers from 32768 up, whose values are negative and would otherwise be
// sign-extended and not match.
std::vector<std::int16_t> TTeamPlayerIndex::TeamsOf(std::uint16_t player) const {
  std::vector<std::int16_t> teams;
  auto it = std::lower_bound(values_.begin(), values_.end(), Value(player, 0));
  for (; it != values_.end() && (static_cast<std::uint32_t>(*it) >> 16) == player; ++it)
    teams.push_back(static_cast<std::int16_t>(*it & 0xFFFF));
  return teams;
}

// Construction ----------------------------------------------------------------

TOrganization::TOrganization(TDataDisk* disk, std::uint16_t number, const TOrgNodeRec& record)
    : TOrgNode(record), disk_(disk), number_(number) {}

// The steps run while the disk is still there, since a disk in ownedDisk_ is a member and goes
// after this body. Queued removals are cleared without Perform being called: what is to be removed
// must have gone through RunTempFiles, or been handed to the disk by Delete, before this point.
TOrganization::~TOrganization() {
  DropStatFiles();
  DropSchedule();
  earlierSchedules_.clear();
  teamPlayerIndex_.reset();
  FreeNodeLists();
  tempFiles_.clear();
}

// The leagues, divisions and teams lists borrow their nodes from allNodes_, which owns them, so
// the borrowing lists go first. Node pointers handed out earlier dangle afterwards. With allNodes_
// empty, the next LoadNodes reads the file again.
void TOrganization::FreeNodeLists() {
  leagues_.reset();
  divisions_.reset();
  teams_.reset();
  allNodes_.reset();
}

std::unique_ptr<TOrganization> TOrganization::Init(TDataDisk* disk, std::uint16_t number,
                                                   const TOrgNodeRec& record) {
  if (disk == nullptr) return nullptr;
  // The type must be right because the record places its rule block by it: at +76 for an
  // organization, at +74 for any other type.
  if (record.NodeType() != ntOrganization) RunError(252, "organization record of another type");
  return std::unique_ptr<TOrganization>(new TOrganization(disk, number, record));
}

// Makes a shell whose record holds just the id. Its node type is still 0, so the rule fields and
// flags mean nothing until ExistsInFile has replaced the record by the stored one.
std::unique_ptr<TOrganization> TOrganization::InitNew(TDataDisk* disk, std::uint16_t number) {
  if (disk == nullptr) return nullptr;
  TOrgNodeRec record;
  record.SetId(kOrganizationNodeId);
  return std::unique_ptr<TOrganization>(new TOrganization(disk, number, record));
}

// Copies the number and the record, not the nodes, rules or schedule. Without a disk DirPath() is
// empty, so the copy has empty node lists and Save writes no files for it.
std::unique_ptr<TOrganization> TOrganization::InitCopy(const TOrganization& other) {
  return std::unique_ptr<TOrganization>(new TOrganization(nullptr, other.number_, other.record_));
}

// The organization made here owns its private disk, on which changes are not allowed. The stream
// supplies no record, so ExistsInFile fetches it from ORG.DAT; when it is not found there, both
// organization and disk are freed and the answer is nullptr.
std::unique_ptr<TOrganization> TOrganization::Load(TStream& s) {
  std::unique_ptr<TDataDisk> disk = TDataDisk::Load(s);
  // The number is read even without a disk, so the stream stays in step.
  const std::uint16_t number = s.ReadU16();
  if (!disk || !s.Ok()) return nullptr;
  disk->SetChangesAllowed(false);
  TOrgNodeRec record;
  record.SetId(kOrganizationNodeId);
  std::unique_ptr<TOrganization> org(new TOrganization(disk.get(), number, record));
  org->ownedDisk_ = std::move(disk);
  if (!org->ExistsInFile()) return nullptr;
  return org;
}

// Without a disk an empty text takes the place of the directory name, so the number still follows
// where Load expects it.
void TOrganization::Store(TStream& s) const {
  if (disk_ != nullptr)
    disk_->Store(s);
  else
    s.WriteText({});
  s.WriteU16(number_);
}

std::unique_ptr<TOrgNode> TOrganization::Clone() const { return InitCopy(*this); }

// The clone gets its own disk object and takes number and record from memory. Its nodes are read
// from ORG.DAT on first use, so node changes not yet saved here are absent from the clone.
std::unique_ptr<TOrganization> TOrganization::CloneDeep() const {
  std::unique_ptr<TOrganization> clone = InitCopy(*this);
  if (disk_ == nullptr) return nullptr;
  std::unique_ptr<TDataDisk> disk = disk_->Clone();
  if (!disk) return nullptr;
  disk->SetChangesAllowed(false);
  // The raw pointer is taken before the move, which leaves the local pointer empty.
  clone->disk_ = disk.get();
  clone->ownedDisk_ = std::move(disk);
  return clone;
}

// Node operations -------------------------------------------------------------

bool TOrganization::ContainsTeam(std::int16_t teamId) const {
  return FindNode(nmTeam, teamId) != nullptr;
}

// The organization counts itself as 1, and a type outside 1..4 gives 0. The -1 is kept for nodes
// that could not be loaded.
int TOrganization::CountOf(int nodeType) const {
  if (!LoadNodes()) return -1;
  switch (nodeType) {
    case ntOrganization:
      return 1;
    case ntLeague:
    case ntDivision:
    case ntTeam:
      return ChildrenOf(nodeType)->Count();
    default:
      return 0;
  }
}

// The caller owns the list but not the nodes in it, which live as long as this organization keeps
// them. The order comes from NodeListKey, which need not be the key of the internal list the nodes
// are copied from.
std::unique_ptr<TNodeList> TOrganization::ListOf(int nodeType) const {
  if (!LoadNodes() || nodeType < ntOrganization || nodeType > ntTeam) return nullptr;
  auto list = std::make_unique<TNodeList>(NodeListLimit(nodeType), false, NodeListKey(nodeType));
  if (nodeType == ntOrganization)
    list->Insert(Organization());
  else
    for (TOrgNode* node : *ChildrenOf(nodeType)) list->Insert(node);
  if (list->Count() == 0) return nullptr;
  return list;
}

TRules* TOrganization::Rules() { return RulesFromRecord(record_.Name(), std::nullopt, std::nullopt); }

void TOrganization::SetRules(const TRules* rules) {
  StoreRulesInRecord(rules);
  MarkModified();
}

// Two marks are set: the disk's, which records that something on it changed, and modified_,
// without which Save returns at once. While modified_ is set, ReadSeasonAgain refuses to overwrite
// the records in memory.
void TOrganization::MarkModified() {
  if (disk_ != nullptr) disk_->MarkChanged();
  modified_ = true;
}

// Paths and removals ----------------------------------------------------------

std::string TOrganization::DirPath() const {
  // An empty path stands for "no files": LoadNodes then makes empty lists, Save stops before
  // writing, and Delete queues no folder.
  if (number_ == 0 || disk_ == nullptr) return {};
  const std::string diskDir = disk_->DirPath();
  if (diskDir.empty()) return {};
  char name[16];
  // Number 7 gives "ORG00007/". The largest 16-bit number, 65535, just fills the five digits, so
  // the text takes 9 characters and its terminator and fits the buffer.
  std::snprintf(name, sizeof name, "ORG%05u/", static_cast<unsigned>(number_));
  return diskDir + name;
}

// The name comes without its extension: "T12RS" becomes "<dir>T12RS.ORG". Without a directory the
// answer is empty, not a bare file name.
std::string TOrganization::FilePath(std::string_view name) const {
  const std::string dir = DirPath();
  if (dir.empty()) return {};
  return dir + std::string(name) + ".ORG";
}

void TOrganization::AddTempFile(std::uint8_t kind, std::string path) {
  if (tempFiles_.empty()) tempFiles_.reserve(50);
  tempFiles_.push_back(std::make_unique<TTempFile>(kind, std::move(path)));
}

// The queue is swapped out before it is run, so an entry added during a Perform lands in the fresh
// queue and does not disturb this loop. Entries run in the order they were queued, which lets the
// files of a folder go before the folder.
void TOrganization::RunTempFiles() {
  std::vector<std::unique_ptr<TTempFile>> entries;
  entries.swap(tempFiles_);
  for (const auto& entry : entries) entry->Perform();
}

// Nodes -----------------------------------------------------------------------

namespace {

// Every record of the folder's ORG.DAT in key order; false when it cannot be
// opened or is not read to its end.
bool ReadOrgRecords(const std::string& dir, const std::function<void(const TOrgNodeRec&)>& each) {
  TOrgDatFile file;
  file.OpenRead(dir + "ORG.DAT");
  if (file.Status() != 0) {
    file.Done();
    return false;
  }
  std::uint8_t key[2] = {0, 0};
  std::int32_t recNo = 0;
  std::uint8_t bytes[TOrgNodeRec::kSize];
  std::uint8_t found = file.FindFrom(0, key, recNo, bytes, TOrgNodeRec::kSize);
  // Both answers carry a record: the first search may hit its key exactly or stop at the one after
  // it.
  while (found == TKeyedFile::kfFollowing || found == TKeyedFile::kfFound) {
    each(TOrgNodeRec::FromBytes(bytes));
    found = file.Next(0, key, recNo, bytes, TOrgNodeRec::kSize);
  }
  // A read error also ends the loop, but only "no more" with a zero status counts as a full read.
  // By then `each` has seen the records before the error, so a caller that must not work with half
  // a file has to hold its changes back until this answer.
  const bool ok = found == TKeyedFile::kfNoMore && file.Status() == 0;
  file.Done();
  return ok;
}

}  // namespace

// Reads the nodes on first use; a non-null allNodes_ is the mark that this was done. The lists are
// set up before the file is read, so a call that comes back here while nodes are being made
// returns at once.
bool TOrganization::LoadNodes() const {
  if (allNodes_) return true;
  // The nodes keep a non-const pointer to their organization, while loading is reached from const
  // queries.
  auto* self = const_cast<TOrganization*>(this);
  leagues_ = std::make_unique<TNodeList>(10, false, nkOrdinal);
  divisions_ = std::make_unique<TNodeList>(10, false, nkOrdinal);
  teams_ = std::make_unique<TNodeList>(10, false, nkId);
  allNodes_ = std::make_unique<TNodeList>(50, true, nkId);
  const std::string dir = DirPath();
  // A copy without a disk counts as loaded, with no nodes.
  if (dir.empty()) return true;
  ReadOrgRecords(dir, [&](const TOrgNodeRec& record) {
    std::unique_ptr<TOrgNode> node;
    TNodeList* typed = nullptr;
    switch (record.NodeType()) {
      case ntLeague:
        node = TLeague::Init(self, record);
        typed = leagues_.get();
        break;
      case ntDivision:
        node = TDivision::Init(self, record);
        typed = divisions_.get();
        break;
      case ntTeam:
        node = TTeam::Init(self, record);
        typed = teams_.get();
        break;
      default:
        break;  // the organization's own record
    }
    if (node) {
      // Taken before the move. The typed list gets the node only after the owning list accepted
      // it, so a second record with an id already held does not leave a borrowed pointer to a node
      // nobody owns.
      TOrgNode* raw = node.get();
      if (allNodes_->Insert(std::move(node))) typed->Insert(raw);
    }
  });
  return true;
}

// Refreshes the records in place, so node pointers held elsewhere stay valid. Nodes that are new
// in the file are not added, nodes missing from it are not removed, and the organization's own
// record is not among those refreshed. A false answer leaves everything as it was.
bool TOrganization::ReadSeasonAgain() {
  if (modified_) return false;
  const std::string dir = DirPath();
  if (dir.empty()) return false;
  if (allNodes_) {
    std::map<std::int16_t, TOrgNode*> byId;
    for (TOrgNode* node : *allNodes_) byId[node->Id()] = node;
    // Collected first and applied after the file was read to its end, so a failed read does not
    // leave a mix of old and new records. An id whose type has changed is passed over, since the
    // object in memory is of the old type's class.
    std::vector<std::pair<TOrgNode*, TOrgNodeRec>> records;
    const bool ok = ReadOrgRecords(dir, [&](const TOrgNodeRec& record) {
      auto it = byId.find(record.Id());
      if (it != byId.end() && it->second->NodeType() == record.NodeType())
        records.emplace_back(it->second, record);
    });
    if (!ok) return false;
    for (auto& [node, record] : records) node->Record() = record;
  }
  // Statistics files held open answer from what they read then.
  DropStatFiles();
  // A schedule whose file is unchanged is kept.
  if (schedule_) {
    // Stays empty when the file cannot be read, which counts as changed. The old schedule is then
    // moved to earlierSchedules_ instead of being freed, so pointers to it hold until this
    // organization goes, and the next Schedule() attaches a new one.
    std::string stored;
    ReadRawFile(ResolvePathNoCase(dir + TSchedule::kFileName).string(), stored);
    if (stored.empty() || stored != schedule_->StoredForm())
      earlierSchedules_.push_back(std::move(schedule_));
  }
  return true;
}

// Answers nullptr for the organization's own type and for unknown types, so callers that pass a
// type from outside must check it.
TNodeList* TOrganization::ChildrenOf(int nodeType) const {
  if (!LoadNodes()) return nullptr;
  switch (nodeType) {
    case ntLeague:
      return leagues_.get();
    case ntDivision:
      return divisions_.get();
    case ntTeam:
      return teams_.get();
    default:
      return nullptr;
  }
}

TOrgNode* TOrganization::FindNode(std::uint8_t mask, std::int16_t id) const {
  // Id 0 means "no node": it is the parent id of the organization itself, and NextNodeId starts at
  // 1.
  if (id == 0) return nullptr;
  // The organization is not in allNodes_, so its id is answered here, without loading the nodes.
  if (id == Id()) return (mask & nmOrganization) != 0 ? Organization() : nullptr;
  if (!LoadNodes()) return nullptr;
  TOrgNode* node = allNodes_->Find(id);
  if (node == nullptr) return nullptr;
  const std::uint8_t type = node->NodeType();
  // The mask has 8 bits, so a type above 7 cannot be in it, and the test keeps the shift in range.
  // For example, a team (type 4, bit 16) is refused under nmLeague | nmDivision, which is 4 + 8 =
  // 12.
  if (type > 7 || (mask & (1u << type)) == 0) return nullptr;
  return node;
}

// The cast holds because nodes of type ntTeam are made by TTeam::Init, both when loading and in
// AddTeam.
TTeam* TOrganization::TeamById(std::int16_t id) const {
  return static_cast<TTeam*>(FindNode(nmTeam, id));
}

// Must be called while the node is still alive, as its type is read to pick the list. Nodes that
// were never loaded are not loaded just to take one out.
void TOrganization::RemoveNode(TOrgNode* node) {
  if (node != nullptr && NodesLoaded()) {
    if (TNodeList* typed = ChildrenOf(node->NodeType())) typed->Delete(node);
    // Out of the owning list without being freed: the caller frees it.
    const int i = allNodes_->IndexOf(node);
    if (i >= 0) allNodes_->AtDelete(i);
  }
  MarkModified();
}

// Ids are shared by all node types, so the largest is sought over every node; ordinals count per
// type. With ids 3 and 7 the answer is 8, and with no nodes it is 1. An answer of 0 means failure.
std::int16_t TOrganization::NextNodeId(std::int16_t& highestOrdinal, int nodeType) const {
  highestOrdinal = 0;
  if (!LoadNodes()) return 0;
  std::uint16_t largest = 0;
  for (TOrgNode* node : *allNodes_) {
    const auto id = static_cast<std::uint16_t>(node->Id());
    // As unsigned values negative ids become 32768 or more and drop out. Leaving out 32767 too
    // keeps the result within a signed 16-bit id. If 32766 and 32767 are both taken, the answer is
    // an id already in use, which the owning list then refuses, and the Add methods return
    // nullptr.
    if (id < 32767 && id > largest) largest = id;
    if (node->NodeType() == nodeType && node->Ordinal() > highestOrdinal)
      highestOrdinal = node->Ordinal();
  }
  return static_cast<std::int16_t>(largest + 1);
}

namespace {

TOrgNodeRec NewNodeRecord(std::int16_t id, std::int16_t parentId, std::int16_t ordinal,
                          std::uint8_t type, std::string_view name,
                          std::string_view abbreviationSource, std::string_view abbreviation) {
  TOrgNodeRec record;
  record.SetId(id);
  record.SetParentId(parentId);
  record.SetOrdinal(ordinal);
  record.SetName(name);
  // The source differs by type: leagues and divisions are abbreviated from their name, teams from
  // their city.
  record.SetAbbreviation(abbreviation.empty() ? NodeAbbreviation(abbreviationSource)
                                              : std::string(abbreviation));
  record.SetNodeType(type);
  return record;
}

}  // namespace

TLeague* TOrganization::AddLeague(std::optional<std::string_view> name, std::string_view,
                                  std::string_view abbreviation) {
  std::int16_t highest = 0;
  const std::int16_t id = NextNodeId(highest, ntLeague);
  if (id == 0 || !name) return nullptr;
  std::unique_ptr<TLeague> owned = TLeague::Init(
      this, NewNodeRecord(id, Id(), static_cast<std::int16_t>(highest + 1), ntLeague, *name,
                          *name, abbreviation));
  TLeague* league = owned.get();
  if (!allNodes_->Insert(std::move(owned))) return nullptr;
  leagues_->Insert(league);
  // The first league takes over what hung directly on the organization: every division, and the
  // teams without a division. Teams inside a division keep it as their parent. The changed records
  // need no mark of their own, since StageOrgDat compares every record with what was last
  // committed.
  if (leagues_->Count() == 1) {
    for (TOrgNode* division : *divisions_) division->Record().SetParentId(id);
    for (TOrgNode* team : *teams_)
      if (team->Record().ParentId() == kOrganizationNodeId) team->Record().SetParentId(id);
  }
  league->MarkModified();
  return league;
}

TDivision* TOrganization::AddDivision(TLeague* league, std::string_view name, std::string_view,
                                      std::string_view abbreviation) {
  std::int16_t highest = 0;
  const std::int16_t id = NextNodeId(highest, ntDivision);
  if (id == 0) return nullptr;
  const std::int16_t parentId = league ? league->Id() : kOrganizationNodeId;
  std::unique_ptr<TDivision> owned =
      TDivision::Init(this, NewNodeRecord(id, parentId, static_cast<std::int16_t>(highest + 1),
                                          ntDivision, name, name, abbreviation));
  TDivision* division = owned.get();
  if (!allNodes_->Insert(std::move(owned))) return nullptr;
  divisions_->Insert(division);
  // Teams that sit directly under the same parent move into the new division. If league 3 holds
  // teams of its own and division 9 is added to it, those teams get parent 9, while teams already
  // in a sibling division stay there.
  for (TOrgNode* team : *teams_)
    if (team->Division() == nullptr && team->Record().ParentId() == parentId)
      team->Record().SetParentId(id);
  division->MarkModified();
  return division;
}

TTeam* TOrganization::AddTeam(TOrgNode* parent, std::string_view nickname, std::string_view city,
                              std::string_view abbreviation) {
  std::int16_t highest = 0;
  const std::int16_t id = NextNodeId(highest, ntTeam);
  if (id == 0) return nullptr;
  // For a team the name field holds the nickname and the second name the city.
  TOrgNodeRec record =
      NewNodeRecord(id, parent ? parent->Id() : kOrganizationNodeId,
                    static_cast<std::int16_t>(highest + 1), ntTeam, nickname, city, abbreviation);
  record.SetSecondName(city);
  std::unique_ptr<TTeam> owned = TTeam::Init(this, record);
  TTeam* team = owned.get();
  if (!allNodes_->Insert(std::move(owned))) return nullptr;
  teams_->Insert(team);
  team->StartWithoutFiles();
  team->MarkModified();
  return team;
}

// Deleting --------------------------------------------------------------------

void TOrganization::Delete() {
  if (!LoadNodes()) return;
  // Dropped first, because the teams it refers to are about to go.
  teamPlayerIndex_.reset();
  // StatFiles() and Schedule() open what is not yet open, so their files are deleted even if
  // nothing has used them in this session.
  if (TStatFiles* files = StatFiles()) {
    if (seasonHooks.deleteStatFiles) seasonHooks.deleteStatFiles(*files);
    DropStatFiles();
  }
  if (TSchedule* schedule = Schedule()) {
    schedule->DeleteFiles();
    DropSchedule();
  }
  while (teams_->Count() > 0) teams_->At(0)->Delete();
  while (divisions_->Count() > 0) divisions_->At(0)->Delete();
  while (leagues_->Count() > 0) leagues_->At(0)->Delete();
  // Asked for after the nodes have gone: their Delete calls take them out of the lists, which is
  // what ends the loops above.
  const std::string dir = DirPath();
  if (!dir.empty()) {
    // A save cut short may have left its staging folder.
    AddTempFile(TTempFile::kWildcard, dir + kStagingFolder + "/*.*");
    // Follows the wildcard entry because a folder can be removed only once it is empty. The
    // organization's own folder comes last for the same reason.
    AddTempFile(TTempFile::kDirectory, dir + kStagingFolder);
    AddTempFile(TTempFile::kWildcard, dir + "ORG.*");
    AddTempFile(TTempFile::kDirectory, WithoutSlash(dir));
  }
  // This object is destroyed before it could run its queue, so the entries move to the disk, which
  // outlives it. Without a disk they are dropped.
  std::vector<std::unique_ptr<TTempFile>> entries;
  entries.swap(tempFiles_);
  if (disk_ != nullptr) {
    for (auto& entry : entries) disk_->AddTempFile(std::move(entry));
    // The disk has to forget the organization before the memory goes. Nothing may touch a member
    // after the delete below.
    disk_->RemoveOrganization(this);
  }
  delete this;
}

// Saving ----------------------------------------------------------------------

bool TOrganization::WriteOrgDatTo(const std::string& dir) const {
  if (!LoadNodes()) return false;
  TOrgDatFile file;
  // Staged files: the commit that takes them flushes or journals them.
  file.Create(dir + "ORG.DAT", true);
  // The order of the Add calls, own record first and then the nodes, must match the order in which
  // StageOrgDat strings the records together, or its check of the built file fails.
  bool ok = file.Status() == 0 && file.Add(record_.Bytes(), TOrgNodeRec::kSize);
  // The all-nodes list is in id order: signed, ascending.
  for (TOrgNode* node : *allNodes_) {
    if (!ok) break;
    ok = file.Add(node->Record().Bytes(), TOrgNodeRec::kSize);
  }
  // Closed before the status is tested, so an error met while closing counts as a failed write
  // too.
  if (ok) file.Close();
  if (!ok || file.Status() != 0) return false;  // the destructor lets go unflushed
  file.Done();
  return true;
}

// Writes the node file without teams, schedule or statistics. Queued removals are not run and
// modified_ stays as it is, so a later Save still does its full work.
void TOrganization::WriteOrgDat() { WriteFiles(false); }

void TOrganization::Save() {
  if (!modified_) return;
  // Removals come before writing because an id can return: after the team with the highest id, say
  // 12, is deleted, the next new node gets 12 again. Run afterwards, a queued removal could take
  // away files just written under that id.
  RunTempFiles();
  if (DirPath().empty()) return;
  WriteFiles(true);
  ClearModified();
}

// Adds the changes of ORG.DAT and ORG.I00 to the transaction; nothing reaches the real files
// before its commit. True also covers the case that nothing changed, in which no write is added.
// scratchDir must end in a slash, since file names are appended to it directly.
bool TOrganization::StageOrgDat(TFileTransaction& txn, const std::string& scratchDir) {
  if (!LoadNodes()) return false;
  constexpr std::size_t kRec = TOrgNodeRec::kSize;
  std::string records(record_.Bytes(), record_.Bytes() + kRec);
  for (TOrgNode* node : *allNodes_)
    records.append(node->Record().Bytes(), node->Record().Bytes() + kRec);
  if (records == committedRecords_) return true;
  const std::string dir = WithoutSlash(DirPath());
  const std::string orgDat = ResolvePathNoCase(dir + "/ORG.DAT").string();

  // The same nodes in the file this organization built: record n + 1 of
  // ORG.DAT is node n, and ORG.I00 stays as it is.
  bool sameNodes = orgDatLayout_ && records.size() == committedRecords_.size() &&
                   FileVersion(orgDat) == orgDatVersion_;
  // The first two bytes of a record are its id. The same ids in the same places mean that the
  // index needs no change and that records can be overwritten where they stand.
  for (std::size_t at = 0; sameNodes && at < records.size(); at += kRec)
    sameNodes = records.compare(at, 2, committedRecords_, at, 2) == 0;
  bool layout = sameNodes;
  if (sameNodes) {
    // The file has one record's length in front of the first record, hence the added kRec: the
    // third record starts at 2 * 208 = 416 in `records` and at 624 in the file. Records without a
    // difference are not written.
    for (std::size_t at = 0; at < records.size(); at += kRec)
      if (records.compare(at, kRec, committedRecords_, at, kRec) != 0)
        txn.AddWrite(orgDat, static_cast<std::int64_t>(at + kRec), records.data() + at, kRec);
  } else {
    // Built in a scratch folder by the keyed file, then read back.
    namespace fs = std::filesystem;
    std::error_code ec;
    // Clears what an interrupted save may have left, so the keyed file starts in an empty folder.
    fs::remove_all(scratchDir, ec);
    fs::create_directory(scratchDir, ec);
    std::string built[2];
    bool ok = WriteOrgDatTo(scratchDir) && ReadRawFile(scratchDir + "ORG.DAT", built[0]) == 0 &&
              ReadRawFile(scratchDir + "ORG.I00", built[1]) == 0;
    // Both files are in memory by now, and their contents go out through the transaction, so the
    // folder is removed whether or not the build worked.
    fs::remove_all(scratchDir, ec);
    if (!ok) return false;
    txn.WriteWhole(orgDat, built[0]);
    txn.WriteWhole(ResolvePathNoCase(dir + "/ORG.I00").string(), built[1]);
    // Checks that the built file really is one leading block followed by the records in order. If
    // it is not, the next save with changes builds the file anew instead of writing single records
    // at computed offsets.
    layout = built[0].size() == records.size() + kRec &&
             built[0].compare(kRec, records.size(), records) == 0;
  }
  // What counts as committed changes only after a successful commit; after a failed one the old
  // state stays, and the next comparison finds the same differences again. The file version is
  // taken here because the commit itself alters the file's change time.
  txn.OnCommitted([this, records = std::move(records), layout, orgDat](bool ok) {
    if (!ok) return;
    committedRecords_ = records;
    orgDatLayout_ = layout;
    orgDatVersion_ = FileVersion(orgDat);
  });
  return true;
}

void TOrganization::WriteFiles(bool withSeason) {
  const std::string dir = DirPath();
  if (dir.empty()) return;
  namespace fs = std::filesystem;
  const fs::path orgDir = ResolvePathNoCase(WithoutSlash(dir));
  std::error_code ec;
  fs::create_directory(orgDir, ec);  // usually there already

  // An incomplete commit of an earlier save is completed first.
  if (const std::uint16_t code = RecoverJournal(orgDir.string())) {
    // Nothing new is written while the earlier commit stands unfinished, since its recovery would
    // otherwise meet files changed in between.
    ReportFileError(dir + "ORG.DAT", code);
    return;
  }
  // These two flushes run before the transaction exists and are not handed to it, so they are not
  // undone if its commit fails.
  if (withSeason) {
    if (schedule_) schedule_->FlushStatusFile();
    if (statFiles_ && seasonHooks.flushStatFiles) seasonHooks.flushStatFiles(*statFiles_);
  }
  // Every change goes in as the pages that differ, so nothing but the live
  // log is flushed.
  const fs::path staging = orgDir / kStagingFolder;
  TFileTransaction txn(orgDir.string());
  // Remembers which teams were staged, so that exactly these lose their modified mark at the end.
  // When the nodes were never loaded teams_ is null, and no team can have changed.
  std::vector<TTeam*> staged;
  if (withSeason && teams_)
    for (TOrgNode* node : *teams_) {
      auto* team = static_cast<TTeam*>(node);
      if (!team->IsModified()) continue;
      team->StageFiles(txn);
      staged.push_back(team);
    }
  if (withSeason && schedule_ && schedule_->IsModified() && !schedule_->StageInto(txn))
    ReportFileError(dir + TSchedule::kFileName, rfIOError);

  // Written even when the nodes were never read, so that a change to the
  // organization's own record (flags, name, rules) is kept.
  if (!StageOrgDat(txn, staging.string() + "/")) ReportFileError(dir + "ORG.DAT", rfIOError);
  // Before the durable point nothing changed; past it the recovery of the
  // next open completes the save from the journal.
  if (const std::uint16_t code = txn.Commit()) {
    ReportFileError(dir + "ORG.DAT", code);
    return;
  }
  // Reached after a successful commit. On failure the teams keep their modified marks.
  for (TTeam* team : staged) team->ClearModified();
}

// Players ---------------------------------------------------------------------

TPlayerCollection* TOrganization::Players() const { return disk_ ? disk_->Players() : nullptr; }

TPlayer* TOrganization::PlayerByNumber(std::uint16_t number) const {
  return disk_ ? disk_->PlayerByNumber(number) : nullptr;
}

// Built on first use from the roster of every team, which may mean reading them all; later roster
// changes arrive through IndexAdd and IndexRemove. The member is set once the index is complete.
// Roster entries of 0 are no players and are left out.
TTeamPlayerIndex* TOrganization::TeamPlayerIndex() {
  if (teamPlayerIndex_) return teamPlayerIndex_.get();
  if (!LoadNodes()) return nullptr;
  auto index = std::make_unique<TTeamPlayerIndex>();
  for (TOrgNode* node : *teams_) {
    auto* team = static_cast<TTeam*>(node);
    if (TRosterList* roster = team->Roster())
      for (std::uint16_t number : *roster)
        if (number > 0) index->Insert(TTeamPlayerIndex::Value(number, team->Id()));
  }
  teamPlayerIndex_ = std::move(index);
  return teamPlayerIndex_.get();
}

// Without an index there is nothing to update: the first request builds it from the rosters as
// they are then. Once it exists, a roster change that is not reported here or to IndexRemove
// leaves it out of date.
void TOrganization::IndexAdd(const TTeam* team, std::uint16_t player) {
  if (teamPlayerIndex_ && team != nullptr && player != 0)
    teamPlayerIndex_->Insert(TTeamPlayerIndex::Value(player, team->Id()));
}

void TOrganization::IndexRemove(const TTeam* team, std::uint16_t player) {
  if (teamPlayerIndex_ && team != nullptr && player != 0)
    teamPlayerIndex_->Remove(TTeamPlayerIndex::Value(player, team->Id()));
}

// Unlike ListOf, this answers an empty list rather than nullptr when there is nothing to show.
// RemoveNode does not clear the index, so each id is looked up again and those without a team are
// passed over.
std::unique_ptr<TNodeList> TOrganization::TeamsOfPlayer(const TPlayer* player) {
  auto list = std::make_unique<TNodeList>(30, false, nkId);
  if (player == nullptr) return list;
  TTeamPlayerIndex* index = TeamPlayerIndex();
  if (index == nullptr) return list;
  for (std::int16_t id : index->TeamsOf(player->Number()))
    if (TOrgNode* team = FindNode(nmTeam, id)) list->Insert(team);
  return list;
}

// The schedule's owner ---------------------------------------------------------

std::vector<std::int16_t> TOrganization::TeamIds() const {
  // The ids come out ascending, as signed numbers, because the teams list is sorted by id.
  std::vector<std::int16_t> ids;
  if (TNodeList* teams = ChildrenOf(ntTeam))
    for (TOrgNode* team : *teams) ids.push_back(team->Id());
  return ids;
}

bool TOrganization::TeamWithin(std::int16_t teamId, std::int16_t nodeId) const {
  // The mask admits leagues and divisions. The organization's id -1 or a team's id finds nothing,
  // and nullptr goes to IsWithin as the ancestor.
  return IsWithin(TeamById(teamId), FindNode(nmLeague | nmDivision, nodeId));
}

std::string TOrganization::TeamCityAndNickname(std::int16_t teamId) const {
  TTeam* team = TeamById(teamId);
  return team ? team->NameString(TTeam::tnCityAndNickname4) : std::string();
}

bool TOrganization::HasLineups(std::int16_t teamId) const {
  TTeam* team = TeamById(teamId);
  return team != nullptr && team->Lineups() != nullptr;
}

std::unique_ptr<TObject> TOrganization::CloneLineup(std::int16_t teamId,
                                                    std::string_view name) const {
  TTeam* team = TeamById(teamId);
  if (team == nullptr) return nullptr;
  TLineup* lineup = team->Lineups()->LineupOf(name);
  return lineup ? lineup->Clone() : nullptr;
}

void TOrganization::SaveDataDisk() {
  if (disk_ != nullptr) disk_->SaveChanges();
}

// Season records ----------------------------------------------------------------

TSchedule* TOrganization::Schedule() {
  // A failed attach is not remembered, so each call tries again until a schedule is there.
  if (!schedule_) schedule_ = TSchedule::Attach(*this);
  return schedule_.get();
}

void TOrganization::DropSchedule() { schedule_.reset(); }

TStatFiles* TOrganization::StatFiles() {
  // The pointer is raw because the files are opened, flushed, deleted and freed through the hooks
  // alone; this organization holds them until DropStatFiles.
  if (!statFiles_ && seasonHooks.openStatFiles) statFiles_ = seasonHooks.openStatFiles(*this);
  return statFiles_;
}

void TOrganization::DropStatFiles() {
  TStatFiles* files = statFiles_;
  // Cleared before the hook runs, so a call back into this organization does not meet files that
  // are being freed.
  statFiles_ = nullptr;
  if (files && seasonHooks.freeStatFiles) seasonHooks.freeStatFiles(files);
}

// TOrgFileStream --------------------------------------------------------------

TOrgFileStream::TOrgFileStream(TOrganization* org, std::string_view name, FileMode mode,
                               std::vector<int> tolerated)
    : TOrgFileStream(PathTag{}, org, org ? org->FilePath(name) : std::string(name), mode,
                     std::move(tolerated)) {}

TOrgFileStream::TOrgFileStream(PathTag, TOrganization* org, std::string path, FileMode mode,
                               std::vector<int> tolerated)
    : fileName_(std::move(path)), tolerated_(std::move(tolerated)), org_(org) {
  // An organization without a directory yields an empty path, which is passed on to Open
  // unresolved.
  if (!fileName_.empty()) fileName_ = ResolvePathNoCase(fileName_).string();
  Open(fileName_, mode);
}

// Takes the path as given, with neither the organization's directory nor ".ORG" added. The
// organization is just kept with the stream.
std::unique_ptr<TOrgFileStream> TOrgFileStream::OnPath(TOrganization* org, const std::string& path,
                                                       FileMode mode, std::vector<int> tolerated) {
  return std::unique_ptr<TOrgFileStream>(
      new TOrgFileStream(PathTag{}, org, path, mode, std::move(tolerated)));
}

void TOrgFileStream::Error(int code, int info) {
  // The base class records the error first, so a tolerated one still leaves the stream failed and
  // the caller has to test Ok(). Tolerance merely keeps back the report: with 2 (file not found)
  // in the list, opening a missing file fails quietly.
  TBufStream::Error(code, info);
  if (Ok()) return;
  // Get and put errors carry a registration number or a tag, not a DOS code.
  const bool dosCode = code != stGetError && code != stPutError;
  if (dosCode && info >= 0 && info <= 255 &&
      std::find(tolerated_.begin(), tolerated_.end(), info) != tolerated_.end())
    return;
  ReportFileError(fileName_, static_cast<std::uint16_t>(info));
}

// Unit start-up -----------------------------------------------------------------

namespace {

// On success ownership passes to the caller, who gives the organization back through the destroy
// hook. One that is not found in its file is freed here.
TOrganization* OpenExisting(TDataDisk& disk, std::uint16_t number) {
  std::unique_ptr<TOrganization> org = TOrganization::InitNew(&disk, number);
  if (!org || !org->ExistsInFile()) return nullptr;
  return org.release();
}

// Makes the organization in memory and writes nothing. The modified mark is what lets the first
// Save create the folder and ORG.DAT.
TOrganization* CreateNew(TDataDisk& disk, std::uint16_t number, std::string_view name,
                         std::string_view abbreviation) {
  TOrgNodeRec record;
  record.SetId(kOrganizationNodeId);
  record.SetParentId(0);
  record.SetOrdinal(1);
  record.SetName(name);
  record.SetAbbreviation(abbreviation.empty() ? NodeAbbreviation(name) : std::string(abbreviation));
  record.SetNodeType(ntOrganization);
  std::unique_ptr<TOrganization> org = TOrganization::Init(&disk, number, record);
  if (!org) return nullptr;
  org->MarkModified();
  return org.release();
}

}  // namespace

// Lets the data disk open, create, save and destroy organizations through function pointers. It
// has to run before any of these hooks is needed.
void OrganizationUnitInit() {
  TOrganizationHooks hooks;
  hooks.openExisting = &OpenExisting;
  hooks.createNew = &CreateNew;
  hooks.numberOf = [](const TOrganization& org) { return org.Number(); };
  hooks.save = [](TOrganization& org) { org.Save(); };
  hooks.destroy = [](TOrganization* org) { delete org; };
  SetOrganizationHooks(hooks);
}

}  // namespace kt
