#pragma once
// An organization: the root node of its tree and the owner of everything in
// its directory "<disk dir>ORGnnnnn/" (nnnnn: its number in five digits):
// ORG.DAT and ORG.I00 with every node, the teams' roster and lineup files,
// and the season files (schedule, statistics, player status) that season/
// attaches.
//
// Nodes are read from ORG.DAT on the first node query and kept; Save writes
// what changed in the organization's files. Removals of files wait in a list
// until the next save.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_disk.h"
#include "data/org_node.h"
#include "platform/stream.h"
#include "season/schedule_owner.h"

namespace kt {

class TDivision;
class TLeague;
class TPlayer;
class TPlayerCollection;
class TSchedule;   // season/
class TStatFiles;  // season/
class TTeam;
class TFileTransaction;

// Every player on a team of the organization, as player number << 16 | team
// id (low word, unsigned), sorted as signed 32-bit values, each once.
class TTeamPlayerIndex {
 public:
  TTeamPlayerIndex() { values_.reserve(800); }
  static std::int32_t Value(std::uint16_t player, std::int16_t teamId) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(player) << 16) |
                                     static_cast<std::uint16_t>(teamId));
  }
  void Insert(std::int32_t value);
  void Remove(std::int32_t value);
  int Count() const { return static_cast<int>(values_.size()); }
  // The team ids of the player, ascending (unsigned).
  std::vector<std::int16_t> TeamsOf(std::uint16_t player) const;

 private:
  std::vector<std::int32_t> values_;
};

// What the organization asks of the statistics files it attaches; season/
// installs these at its start-up. Without them an organization has no
// statistics files.
struct TSeasonHooks {
  TStatFiles* (*openStatFiles)(TOrganization& org) = nullptr;
  void (*flushStatFiles)(TStatFiles& files) = nullptr;
  // Queues the five statistics files for removal on the organization.
  void (*deleteStatFiles)(TStatFiles& files) = nullptr;
  void (*freeStatFiles)(TStatFiles* files) = nullptr;
};

void SetSeasonHooks(const TSeasonHooks& hooks);
const TSeasonHooks& SeasonHooks();

class TOrganization : public TOrgNode, public TScheduleOwner {
 public:
  // nullptr without disk. Run-time error 252 when the record is not an
  // organization's. Not owning the disk; nothing loaded.
  static std::unique_ptr<TOrganization> Init(TDataDisk* disk, std::uint16_t number,
                                             const TOrgNodeRec& record);
  // A blank record with id -1, to be filled by ExistsInFile.
  static std::unique_ptr<TOrganization> InitNew(TDataDisk* disk, std::uint16_t number);
  // The other's record and number; no disk, nothing loaded.
  static std::unique_ptr<TOrganization> InitCopy(const TOrganization& other);
  // Stream form: the data disk's stream form, then the number (u16). The
  // organization read owns a private read-only copy of the disk; nullptr
  // when the disk is not installed or ORG.DAT lacks the organization.
  static std::unique_ptr<TOrganization> Load(TStream& s);
  void Store(TStream& s) const override;

  ~TOrganization() override;

  // Node operations.
  TOrganization* Organization() const override { return const_cast<TOrganization*>(this); }
  TLeague* League() const override { return nullptr; }
  TDivision* Division() const override { return nullptr; }
  TOrgNode* Parent() const override { return nullptr; }
  bool ContainsTeam(std::int16_t teamId) const override;
  int CountOf(int nodeType) const override;
  std::unique_ptr<TNodeList> ListOf(int nodeType) const override;
  // Queues every file of the organization on its disk, takes it out of the
  // disk's list and destroys it. Nothing is removed before the disk is saved.
  void Delete() override;
  TRules* Rules() override;
  void SetRules(const TRules* rules) override;
  // Marks the disk changed (run-time error 255 on a read-only copy), then
  // the organization modified.
  void MarkModified() override;
  std::unique_ptr<TOrgNode> Clone() const override;
  // A clone with a private read-only copy of the disk, which reads its
  // nodes from the same ORG.DAT; nullptr when the disk cannot be copied.
  virtual std::unique_ptr<TOrganization> CloneDeep() const;

  TDataDisk* DataDisk() const override { return disk_; }
  std::uint16_t Number() const override { return number_; }
  bool IsModified() const { return modified_; }
  void ClearModified() { modified_ = false; }

  std::uint16_t Flags() const { return record_.Flags(); }
  bool IsProtected() const { return (Flags() & ofProtected) != 0; }
  bool HasStatistics() const { return (Flags() & ofStatistics) != 0; }
  bool HasILStatistics() const { return (Flags() & ofILStatistics) != 0; }
  bool UsesInjuryManagement() const { return (Flags() & ofInjuryManagement) != 0; }
  // Neither marks the organization modified.
  void SetFlags(std::uint16_t bits) override { record_.SetFlagsWord(Flags() | bits); }
  void ClearFlags(std::uint16_t bits) override {
    record_.SetFlagsWord(static_cast<std::uint16_t>(Flags() & ~bits));
  }

  // "<disk dir>ORGnnnnn/"; empty for number 0 or without disk.
  std::string DirPath() const override;
  // DirPath + name + ".ORG"; empty without directory.
  std::string FilePath(std::string_view name) const;

  // Removals waiting for the next save.
  void AddTempFile(std::uint8_t kind, std::string path) override;
  const std::vector<std::unique_ptr<TTempFile>>& TempFiles() const { return tempFiles_; }
  void RunTempFiles();

  // Reads the nodes from ORG.DAT once (a missing file gives none). Record
  // types that do not match end the program (252 to 255).
  bool LoadNodes() const;
  bool NodesLoaded() const { return allNodes_ != nullptr; }
  // For a reader: reads the records of the loaded nodes (won-lost, games
  // behind) from ORG.DAT again, in place, sets aside a schedule whose file
  // has changed since and closes statistics files held open, so that what
  // follows reads them all from the files as they are now (within one
  // TJournalReadSession: one committed state).
  // False, changing nothing, for a modified organization or when ORG.DAT
  // cannot be read.
  bool ReadSeasonAgain();
  // The organization's own list of leagues, divisions or teams (not a
  // copy); nullptr for other types.
  TNodeList* ChildrenOf(int nodeType) const;
  // nullptr for id 0, for a type outside the mask or an unknown id.
  TOrgNode* FindNode(std::uint8_t mask, std::int16_t id) const;
  TTeam* TeamById(std::int16_t id) const;
  // Takes the node out of the lists (not freed); marks modified.
  void RemoveNode(TOrgNode* node);
  // The largest id in 0..32766 plus 1 (1 without nodes), and the highest
  // ordinal among nodes of `nodeType`. 0 when the nodes cannot be loaded.
  std::int16_t NextNodeId(std::int16_t& highestOrdinal, int nodeType) const;

  // New nodes, marked modified; nullptr when no id can be had. The first
  // league adopts every division and the teams under the organization; a
  // new division adopts the teams without division under its league.
  TLeague* AddLeague(std::optional<std::string_view> name, std::string_view ignored,
                     std::string_view abbreviation);
  TDivision* AddDivision(TLeague* league, std::string_view name, std::string_view ignored,
                         std::string_view abbreviation);
  TTeam* AddTeam(TOrgNode* parent, std::string_view nickname, std::string_view city,
                 std::string_view abbreviation);

  // When modified: pending removals, then the teams' files, the schedule,
  // the statistics files and ORG.DAT with ORG.I00, each as the pages that
  // changed. The organization's own files land together in one journaled
  // commit: a crash leaves the old set or the new one.
  void Save();
  // Rewrites ORG.DAT and ORG.I00 (loading the nodes first when needed).
  void WriteOrgDat();
  // Writes ORG.DAT and ORG.I00 as they stand in memory into `dir` (a
  // staging folder, ending in '/'), for a commit of the caller's.
  bool WriteOrgDatTo(const std::string& dir) const;
  // Adds what changed in ORG.DAT and ORG.I00 to `txn`: nothing when the
  // records are as this organization last committed them; the changed
  // records when the nodes are the same and the file is still the one it
  // committed; else the pages that differ of both files, built in the
  // scratch folder `scratchDir` (ending in '/'). False when they cannot be
  // built.
  bool StageOrgDat(TFileTransaction& txn, const std::string& scratchDir);

  TPlayerCollection* Players() const;
  TPlayer* PlayerByNumber(std::uint16_t number) const;

  // Built from every roster on first use.
  TTeamPlayerIndex* TeamPlayerIndex();
  // Only while the index exists.
  void IndexAdd(const TTeam* team, std::uint16_t player);
  void IndexRemove(const TTeam* team, std::uint16_t player);
  // A new non-owning list (limit 30, by id) of the teams holding the player.
  std::unique_ptr<TNodeList> TeamsOfPlayer(const TPlayer* player);

  // What the schedule asks of its organization.
  std::vector<std::int16_t> TeamIds() const override;
  bool HasTeam(std::int16_t teamId) const override { return TeamById(teamId) != nullptr; }
  bool TeamWithin(std::int16_t teamId, std::int16_t nodeId) const override;
  std::string OrganizationName() const override { return NameString(0); }
  std::string TeamCityAndNickname(std::int16_t teamId) const override;
  bool HasLineups(std::int16_t teamId) const override;
  std::unique_ptr<TObject> CloneLineup(std::int16_t teamId, std::string_view name) const override;
  void SaveDataDisk() override;

  // SCHEDULE.ORG, read on first use (a new schedule when it is missing).
  TSchedule* Schedule();
  bool HasSchedule() const { return schedule_ != nullptr; }
  // Frees the attached schedule (the next Schedule() reads it again).
  void DropSchedule();
  // Attached on first use; nullptr without season hooks.
  TStatFiles* StatFiles();
  bool HasStatFiles() const { return statFiles_ != nullptr; }
  void DropStatFiles();

 private:
  TOrganization(TDataDisk* disk, std::uint16_t number, const TOrgNodeRec& record);

  void FreeNodeLists();
  // Stages the changed teams' files (withSeason: and the schedule, after the
  // statistics and status files are flushed), then ORG.DAT and ORG.I00, and
  // commits them together.
  void WriteFiles(bool withSeason);

  TDataDisk* disk_ = nullptr;
  std::unique_ptr<TDataDisk> ownedDisk_;  // a private read-only copy
  std::uint16_t number_ = 0;
  std::vector<std::unique_ptr<TTempFile>> tempFiles_;
  bool modified_ = false;
  mutable std::unique_ptr<TNodeList> leagues_;
  mutable std::unique_ptr<TNodeList> divisions_;
  mutable std::unique_ptr<TNodeList> teams_;
  mutable std::unique_ptr<TNodeList> allNodes_;  // owns the nodes
  std::unique_ptr<TTeamPlayerIndex> teamPlayerIndex_;
  std::unique_ptr<TSchedule> schedule_;
  // Schedules let go by ReadSeasonAgain: reports made from them still
  // point into them.
  std::vector<std::unique_ptr<TSchedule>> earlierSchedules_;
  TStatFiles* statFiles_ = nullptr;
  // The records as ORG.DAT was last committed by this organization, whether
  // that file holds them in order after its header, and its version then.
  std::string committedRecords_;
  bool orgDatLayout_ = false;
  std::array<std::int64_t, 4> orgDatVersion_{};
};

// The buffered file stream on a file of an organization's directory. Stored
// players and rosters find their data disk through it. An error whose DOS
// code is not tolerated ends the program through ReportFileError.
class TOrgFileStream : public TBufStream, public TDataDiskBinding {
 public:
  // The file is org's FilePath(name) ("<dir><name>.ORG"), or `name` itself
  // without organization.
  TOrgFileStream(TOrganization* org, std::string_view name, FileMode mode,
                 std::vector<int> tolerated);
  // A stream on `path` bound to org's disk (staging files of a save).
  static std::unique_ptr<TOrgFileStream> OnPath(TOrganization* org, const std::string& path,
                                                FileMode mode, std::vector<int> tolerated);

  void Error(int code, int info) override;
  TDataDisk* BoundDataDisk() const override { return org_ ? org_->DataDisk() : nullptr; }
  const std::string& FileName() const { return fileName_; }
  TOrganization* Owner() const { return org_; }

 private:
  struct PathTag {};
  TOrgFileStream(PathTag, TOrganization* org, std::string path, FileMode mode,
                 std::vector<int> tolerated);

  std::string fileName_;
  std::vector<int> tolerated_;
  TOrganization* org_;
};

// Installs the organization hooks of the data disks (their directory scan,
// NewOrganization, saving and freeing).
void OrganizationUnitInit();

}  // namespace kt
