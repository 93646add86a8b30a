/*
 * Makes a second organization on the source's data disk and fills it in stages: its own record,
 * the league, division and team records, what the nodes carry besides, and last the schedule.
 * CopyFrom drives the stages and discards the new organization if one before the schedule fails.
 * Nodes keep their source ids, so parent ids and the schedule's team ids hold in the copy without
 * translation. With injury rules off the schedule is built in place; with them on it is built
 * aside, saved and read back from its file.
 */
#include "data/org_copy.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "data/data_disk.h"
#include "data/division.h"
#include "data/league.h"
#include "data/lineup.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/player_collection.h"
#include "data/team.h"
#include "season/game.h"
#include "season/manager_file.h"
#include "season/player_status_file.h"
#include "season/player_status_rec.h"
#include "season/player_status_schedule.h"
#include "season/rules.h"
#include "season/schedule.h"
#include "season/schedule_owner.h"

namespace kt {

namespace {

// The new organization as the owner of a schedule being built for it. A
// schedule whose injury rules are switched on saves its organization's
// data disk; here only the new organization is written, so that no other
// organization of the disk is saved half way through the user's work.
class TCopyOwner : public TScheduleOwner {
 public:
  explicit TCopyOwner(TOrganization& org) : org_(org), base_(org) {}

  std::string DirPath() const override { return base_.DirPath(); }
  std::uint16_t Number() const override { return base_.Number(); }
  TDataDisk* DataDisk() const override { return base_.DataDisk(); }
  std::vector<std::int16_t> TeamIds() const override { return base_.TeamIds(); }
  bool HasTeam(std::int16_t id) const override { return base_.HasTeam(id); }
  bool TeamWithin(std::int16_t id, std::int16_t node) const override {
    return base_.TeamWithin(id, node);
  }
  std::string OrganizationName() const override { return base_.OrganizationName(); }
  std::string TeamCityAndNickname(std::int16_t id) const override {
    return base_.TeamCityAndNickname(id);
  }
  bool HasLineups(std::int16_t id) const override { return base_.HasLineups(id); }
  std::unique_ptr<TObject> CloneLineup(std::int16_t id, std::string_view name) const override {
    return base_.CloneLineup(id, name);
  }
  void MarkModified() override { base_.MarkModified(); }
  void SetFlags(std::uint16_t bits) override { base_.SetFlags(bits); }
  void ClearFlags(std::uint16_t bits) override { base_.ClearFlags(bits); }
  void AddTempFile(std::uint8_t kind, std::string path) override {
    base_.AddTempFile(kind, std::move(path));
  }
  void SaveDataDisk() override { org_.Save(); }

 private:
  // Both references name the same organization, which must outlive this object: org_ is there for
  // Save, base_ for the owner interface that the other methods forward to.
  TOrganization& org_;
  TScheduleOwner& base_;
};

std::unique_ptr<TObject> CloneOverride(const TObject* lineup) {
  if (const auto* l = dynamic_cast<const TLineup*>(lineup)) return l->Clone();
  return CloneStoredObject(lineup);
}

std::unique_ptr<TManagerFile> CloneManager(const TManagerFile* manager) {
  return manager ? manager->Clone() : nullptr;
}

template <class T>
std::unique_ptr<T> CloneList(const T* list) {
  return list ? list->Clone() : nullptr;
}

// Steps 4 and 5 of the schedule copy: the team schedules, then every game
// without a result, each reached from its visitor's entry.
void CopyTeamsAndGames(TSchedule& target, const TSchedule& source, bool copyRules,
                       bool copyLineups) {
  for (const TTeamSchedule* ts : source.TeamSchedules()) {
    if (ts->TeamId() == 0) continue;
    TTeamSchedule* copy = target.TeamSchedule(ts->TeamId());
    if (copy != nullptr && copyLineups)
      copy->SetLists(CloneManager(ts->Manager()), CloneList(ts->Rotation()),
                     CloneList(ts->LineupsVsRight()), CloneList(ts->LineupsVsLeft()));
  }
  for (const TTeamSchedule* ts : source.TeamSchedules()) {
    for (int day = 0; day < ts->DayCount(); ++day) {
      // Only the visitor's side holds a TGameRef; the home side holds the TGame itself and fails
      // the cast, so a game is copied once although two schedules list it.
      const auto* ref = dynamic_cast<const TGameRef*>(ts->EntryAt(day));
      if (ref == nullptr || ref->Game() == nullptr) continue;
      const TGame& game = *ref->Game();
      if (!LacksResult(game)) continue;
      // A copied game is unplayed: no results, the kind it was played as.
      auto gameCopy = std::make_unique<TGame>(game.HomeId(), game.VisitorId(), game.KindOf());
      // The reference keeps a plain pointer to the game. Moving gameCopy into the home schedule
      // later hands over ownership but leaves the object at its address, so the pointer stays
      // good.
      auto refCopy = std::make_unique<TGameRef>(gameCopy.get());
      for (int g = 1; g <= 2; ++g) {
        if (copyLineups) {
          gameCopy->SetOverrides(g, CloneManager(game.ManagerOverride(g)),
                                 CloneOverride(game.LineupOverride(g)));
          refCopy->SetOverrides(g, CloneManager(ref->ManagerOverride(g)),
                                CloneOverride(ref->LineupOverride(g)));
        }
        // Lineups bring the game's own rules with them, the same implication CopyFrom applies, so
        // a direct caller of CopySchedule gets it too.
        if (copyLineups || copyRules) gameCopy->SetRules(g, game.OwnRules(g));
      }
      TTeamSchedule* home = target.TeamSchedule(game.HomeId());
      TTeamSchedule* visitor = target.TeamSchedule(game.VisitorId());
      // Both days must be free, or the reference would outlive its game.
      if (home == nullptr || visitor == nullptr || home == visitor ||
          home->EntryAt(day) != nullptr || visitor->EntryAt(day) != nullptr)
        continue;
      home->PutGame(day, std::move(gameCopy));
      visitor->PutGame(day, std::move(refCopy));
    }
  }
}

// The nodes of the source in ascending id, so that each new node, created
// with the next free id and then given the source's id, keeps the
// organization's id-sorted lists in order.
std::vector<TOrgNode*> SourceNodes(TOrganization& source) {
  std::vector<TOrgNode*> nodes;
  for (int type : {ntLeague, ntDivision, ntTeam})
    if (TNodeList* list = source.ChildrenOf(type))
      for (TOrgNode* node : *list) nodes.push_back(node);
  std::stable_sort(nodes.begin(), nodes.end(),
                   [](const TOrgNode* a, const TOrgNode* b) { return a->Id() < b->Id(); });
  return nodes;
}

// Built from the source record on each call, so CopyNodes can apply it twice without adding the
// carried games twice. A team's first three counters restart at 0; the fourth survives only with
// current statuses, raised by the carried games: 20 with 162 carried gives 182. Leagues and
// divisions have a rules flag in place of counters.
TOrgNodeRec CopiedRecord(const TOrgNode& node, bool copyRules, std::uint8_t playerStatus,
                         std::uint16_t carriedGames) {
  TOrgNodeRec rec = node.Record();
  if (rec.NodeType() == ntTeam) {
    rec.SetCounter(0, 0);
    rec.SetCounter(1, 0);
    rec.SetCounter(2, 0);
    rec.SetCounter(3, playerStatus == kCopyCurrentStatus
                          ? static_cast<std::uint16_t>(rec.Counter(3) + carriedGames)
                          : 0);
  } else if (!copyRules) {
    rec.SetRulesPresent(false);
  }
  return rec;
}

// Re-sorts a list kept by a key that changed under it.
void Resort(TNodeList* list) {
  // The pointers are saved before the list is emptied; each Insert then places a node by its
  // present key, which searches rely on.
  if (list == nullptr) return;
  std::vector<TOrgNode*> nodes(list->begin(), list->end());
  list->DeleteAll();
  for (TOrgNode* node : nodes) list->Insert(node);
}

// False as soon as a node cannot be made; the nodes made until then stay in the copy, which
// CopyFrom discards as a whole.
bool CopyNodes(TOrganization& source, TOrganization& copy, bool copyRules,
               std::uint8_t playerStatus, std::uint16_t carriedGames) {
  std::vector<std::pair<TOrgNode*, TOrgNode*>> made;  // source, copy
  for (TOrgNode* node : SourceNodes(source)) {
    const std::string name = node->Record().Name();
    TOrgNode* fresh = nullptr;
    switch (node->NodeType()) {
      case ntLeague:
        fresh = copy.AddLeague(name, "", node->Record().Abbreviation());
        break;
      case ntDivision:
        // Divisions and teams are made without a parent, as in id order theirs may not exist yet;
        // the parent id arrives with the copied record.
        fresh = copy.AddDivision(nullptr, name, "", node->Record().Abbreviation());
        break;
      case ntTeam:
        fresh = copy.AddTeam(nullptr, name, node->Record().SecondName(),
                             node->Record().Abbreviation());
        break;
      default:
        break;
    }
    if (fresh == nullptr) return false;
    fresh->Record() = CopiedRecord(*node, copyRules, playerStatus, carriedGames);
    made.emplace_back(node, fresh);
  }
  // Adding leagues and divisions adopts the nodes added before them: every
  // record is set again once all exist.
  for (auto& [from, to] : made) to->Record() = CopiedRecord(*from, copyRules, playerStatus, carriedGames);
  for (int type : {ntLeague, ntDivision, ntTeam}) Resort(copy.ChildrenOf(type));
  for (auto& [from, to] : made) {
    // Contents go over only now, when all nodes stand in the copy under their final ids and in
    // sorted lists.
    from->CopyContentsTo(copy);
    to->MarkModified();
  }
  return true;
}

}  // namespace

int GameResultKey(const TGameResult* result) {
  if (result == nullptr || !result->Aux()) return -1;
  const TGameResult::TAuxBlock& aux = *result->Aux();
  // Low byte first, read as a signed word: bytes 5 and 1 give 261, while a word with the top bit
  // set comes out negative and counts as no result.
  return static_cast<std::int16_t>(aux[0] | (aux[1] << 8));
}

// A doubleheader with only its first game played still lacks a result, so CopyTeamsAndGames copies
// it whole, with both games open again.
bool LacksResult(const TGame& game) {
  auto lacks = [&](int g) { return GameResultKey(game.GetResult(g)) < 0; };
  if (lacks(1)) return true;
  return game.KindOf() == gkDoubleheader && lacks(2);
}

void ShiftStatusDays(std::uint8_t playerStatus, int days, TPlayerStatusRec& rec) {
  rec.kind = skInitial;
  // With a current day of 100 the shift is 101: day 98 becomes -3, day 100 becomes -1 and day 110
  // becomes 9. A day without a value is left alone, and the lower clamp keeps a real day from
  // turning into that marker.
  auto shift = [days](std::int16_t& day) {
    if (day == kStatusNone) return;
    // Kept clear of the "none" value.
    day = static_cast<std::int16_t>(std::clamp(day - (days + 1), kStatusNone + 1, 32767));
  };
  if (playerStatus == kCopyInitialStatus) {
    rec.lastGameDay = kStatusNone;
  } else if (playerStatus == kCopyCurrentStatus) {
    shift(rec.lastGameDay);
    shift(rec.availableDay);
  }
}

// The schedule needs an owner with a data disk, since the player list comes from there; otherwise
// nothing is written. The target file is not flushed here: CopySchedule does that.
TPlayerStatusFile* CopyPlayerStatuses(TSchedule& schedule, std::uint8_t playerStatus,
                                      TPlayerStatusFile& sourceFile) {
  TPlayerStatusFile* file = StatusFile(schedule);
  if (file == nullptr) return nullptr;
  file->SetModified();
  const bool known = playerStatus == kCopyInitialStatus || playerStatus == kCopyCurrentStatus;
  TDataDisk* disk = schedule.Owner() ? schedule.Owner()->DataDisk() : nullptr;
  if (known && disk != nullptr && file->Open(false)) {
    const int days = sourceFile.Host()->CurrentDay();
    if (TPlayerCollection* players = disk->Players()) {
      for (const TPlayer* player : *players) {
        if (player == nullptr) continue;
        std::unique_ptr<TPlayerStatus> status = sourceFile.LoadStatus(player, playerStatus, true);
        if (!status) continue;
        ShiftStatusDays(playerStatus, days, status->Record());
        file->WriteStatus(status->Record());
      }
    }
  }
  sourceFile.Close();
  return file;
}

TSchedule* CopySchedule(TOrganization& newOrg, bool copyRules, bool copyLineupsAndManagers,
                        std::uint8_t playerStatus, TSchedule& source,
                        std::uint8_t newSeasonSegment) {
  TScheduleSettings settings;
  source.GetSettings(settings);
  settings.SetSegment(newSeasonSegment);
  // Without statuses the injury rules must be off, which sends the copy down the short path below.
  // A source whose own injury rules are off takes it too, and then no statuses are copied.
  if (playerStatus == kCopyNoStatus) settings.SetInjuryRules(0);

  if (settings.InjuryRules() == 0) {
    TSchedule* schedule = newOrg.Schedule();
    if (schedule == nullptr) return nullptr;
    schedule->Changed();
    schedule->ApplySettings(settings);
    CopyTeamsAndGames(*schedule, source, copyRules, copyLineupsAndManagers);
    return schedule;
  }

  // The status file needs the organization's directory: the schedule is
  // built aside, the new organization alone is written when the injury
  // rules come on, and schedule and statuses are written after it. The
  // organization then reads its schedule from the file.
  TCopyOwner owner(newOrg);
  {
    // The inner block matters: staged is destroyed before newOrg reads the file, and owner,
    // declared outside, outlives the schedule that points to it.
    TSchedule staged(&owner);
    staged.Changed();
    staged.ApplySettings(settings);
    CopyTeamsAndGames(staged, source, copyRules, copyLineupsAndManagers);
    if (playerStatus != kCopyNoStatus)
      if (TPlayerStatusFile* sourceFile = StatusFile(source))
        CopyPlayerStatuses(staged, playerStatus, *sourceFile);
    if (auto* file = dynamic_cast<TPlayerStatusFile*>(staged.StatusFileObject())) file->Flush();
    staged.Save();
  }
  // Whatever schedule newOrg holds is let go first, so that Schedule() has to fetch the saved one
  // instead of answering with the old object.
  newOrg.DropSchedule();
  TSchedule* schedule = newOrg.Schedule();
  newOrg.MarkModified();
  return schedule;
}

TOrganization* CopyFrom(TOrganization& source, TOrgCopyOptions options) {
  // The options are brought into line first: later steps rely on lineups implying rules, and on a
  // status option being set only when a schedule is copied and the source manages injuries.
  if (options.copyLineupsAndManagers) options.copyRules = true;
  if (!options.copySchedule || !source.UsesInjuryManagement())
    options.playerStatus = kCopyNoStatus;
  // These checks come before anything is created, so a failure here leaves the disk's list as it
  // was.
  if (!source.LoadNodes()) return nullptr;
  TDataDisk* disk = source.DataDisk();
  if (disk == nullptr) return nullptr;
  TOrganization* copy =
      disk->NewOrganization(source.Record().Name(), source.Record().Abbreviation());
  if (copy == nullptr) return nullptr;

  TOrgNodeRec rec = source.Record();
  std::uint16_t flags = rec.Flags() & ~(ofProtected | ofStatistics | ofILStatistics);
  if (options.playerStatus == kCopyNoStatus) flags &= ~ofInjuryManagement;
  rec.SetFlagsWord(flags);
  if (!options.copyRules) rec.SetRulesPresent(false);
  copy->Record() = rec;

  // Taking the copy out of the disk's list before deleting it keeps the list from pointing at a
  // freed organization.
  auto discard = [&] {
    disk->RemoveOrganization(copy);
    delete copy;
    return nullptr;
  };
  if (!copy->LoadNodes()) return discard();

  std::uint16_t carried = 0;
  if (options.copySchedule && options.playerStatus == kCopyCurrentStatus)
    if (TSchedule* schedule = source.Schedule()) carried = schedule->Settings().GamesPerTeam();

  if (!CopyNodes(source, *copy, options.copyRules, options.playerStatus, carried))
    return discard();
  copy->MarkModified();

  if (options.copySchedule)
    if (TSchedule* schedule = source.Schedule())
      CopySchedule(*copy, options.copyRules, options.copyLineupsAndManagers, options.playerStatus,
                   *schedule, options.newSeasonSegment);
  return copy;
}

}  // namespace kt
