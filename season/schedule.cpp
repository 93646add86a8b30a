// SCHEDULE.ORG, the stored TSchedule (1230), little-endian:
//   31 bytes  settings: +0 start date (day, month, year u16) +4 season length
//             (u16) +6 segment +7 games per team (u16) +9 injury rules
//             +10 pause bits +11 inter-league +12 role base games (u16)
//             +14 17 reserved
//   i16       current day
//   object    team schedules (1231: count, limit, delta (i16 each), items
//             1232, duplicates byte); each 1232: team id (i16), manager
//             (1500 or 0), rotation, lineups against right-handed starters,
//             lineups against left-handed starters (collections or 0)
//   u16       game count n
//   n times   day (i16), the visitor's TGameRef (1235) carrying its TGame
//             (1234); by team schedule in ascending team id, days ascending
// The file is replaced whole through a temporary file and a rename.

#include "season/schedule.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "data/named_list.h"
#include "data/open_files.h"
#include "platform/binary.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/journal.h"
#include "platform/raw_file.h"
#include "season/boxscore.h"
#include "season/manager_file.h"
#include "season/rules.h"
#include "season/schedule_game_list.h"
#include "season/schedule_owner.h"

namespace kt {

namespace {

TScheduleHooks& Hooks() {
  static TScheduleHooks hooks;
  return hooks;
}

bool IsDate(const TDate& d) {
  return d.month >= 1 && d.month <= 12 && d.year >= 1800 && d.year <= 2999 && d.day >= 1 &&
         d.day <= DaysInMonth(d.month, d.year);
}

// The memory stream SCHEDULE.ORG is read through: it knows the owner and
// reports errors other than a missing file or path, as the organization's
// file streams do.
class TScheduleStream : public TMemoryStream, public TScheduleOwnerBinding {
 public:
  TScheduleStream(std::string_view data, TScheduleOwner* owner, std::string fileName)
      : TMemoryStream(data), owner_(owner), fileName_(std::move(fileName)) {}
  TScheduleOwner* BoundScheduleOwner() const override { return owner_; }
  void Error(int code, int info) override {
    TMemoryStream::Error(code, info);
    if (!fileName_.empty() && info != dosFileNotFound && info != dosPathNotFound)
      ReportFileError(fileName_, static_cast<std::uint16_t>(info));
  }

 private:
  TScheduleOwner* owner_;
  std::string fileName_;
};

// The whole file; false with a DOS-style code when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& data, int& code) {
  // Through a raw file: a reader reads the committed state (journal.h).
  TRawFile f;
  if (const std::uint16_t e = f.Open(path, TRawFile::kRead)) {
    code = e;
    return false;
  }
  NoteFileOpened(path);
  const std::int64_t size = f.Size();
  bool failed = size < 0;
  if (!failed) {
    data.resize(static_cast<std::size_t>(size));
    const std::int64_t got = f.ReadAt(0, data.data(), data.size());
    failed = got < 0;
    data.resize(failed ? 0 : static_cast<std::size_t>(got));
  }
  f.Close();
  NoteFileClosed(path);
  if (failed) code = dosReadFault;
  return !failed;
}

}  // namespace

void SetScheduleHooks(const TScheduleHooks& hooks) { Hooks() = hooks; }
const TScheduleHooks& ScheduleHooks() { return Hooks(); }

// ---- TSchedule ----

TSchedule::TSchedule(TScheduleOwner* owner)
    : owner_(owner),
      settings_(TScheduleSettings::Defaults()),
      teams_(std::make_unique<TTeamScheduleList>()),
      unscheduled_(owner) {}

// References never touch their game when they go, so the order of freeing
// the day lists does not matter.
TSchedule::~TSchedule() = default;

std::unique_ptr<TSchedule> TSchedule::Load(TStream& s) {
  auto* binding = dynamic_cast<TScheduleOwnerBinding*>(&s);
  if (binding == nullptr || binding->BoundScheduleOwner() == nullptr) return nullptr;
  TScheduleOwner* owner = binding->BoundScheduleOwner();
  auto schedule = std::make_unique<TSchedule>(owner);
  s.Read(schedule->settings_.bytes.data(), TScheduleSettings::kSize);
  schedule->currentDay_ = s.ReadI16();
  std::unique_ptr<TTeamScheduleList> teams = s.Get<TTeamScheduleList>();
  if (!s.Ok()) return nullptr;
  if (teams) {
    for (int i = teams->Count() - 1; i >= 0; --i)
      if (!owner->HasTeam(teams->At(i)->TeamId())) teams->AtFree(i);
    schedule->teams_ = std::move(teams);
  }
  TTeamScheduleList& list = *schedule->teams_;
  const std::uint16_t count = s.ReadU16();
  for (int i = 0; i < count && s.Ok(); ++i) {
    const std::int16_t day = s.ReadI16();
    std::unique_ptr<TGameRef> ref = s.Get<TGameRef>();
    if (!s.Ok()) break;
    if (!ref) continue;
    std::unique_ptr<TGame> game = ref->TakeLoadedGame();
    if (!game) continue;
    TTeamSchedule* home = list.Find(game->HomeId());
    TTeamSchedule* visitor = list.Find(game->VisitorId());
    // Both days must be free, or the reference would outlive its game.
    if (home == nullptr || visitor == nullptr || home == visitor || day < 0 ||
        home->EntryAt(day) != nullptr || visitor->EntryAt(day) != nullptr)
      continue;
    ref->Bind(game.get());
    home->PutGame(day, std::move(game));
    visitor->PutGame(day, std::move(ref));
  }
  if (!s.Ok()) return nullptr;
  schedule->modified_ = false;
  for (TTeamSchedule* ts : list) ts->ResolveLists(*owner);
  return schedule;
}

void TSchedule::Store(TStream& s) const {
  s.Write(settings_.bytes.data(), TScheduleSettings::kSize);
  s.WriteI16(currentDay_);
  s.Put(teams_.get());
  const std::int64_t countPos = s.GetPos();
  s.WriteU16(0);
  std::uint16_t count = 0;
  for (const TTeamSchedule* ts : *teams_) {
    for (int d = 0; d < ts->DayCount() && s.Ok(); ++d) {
      const auto* ref = dynamic_cast<const TGameRef*>(ts->EntryAt(d));
      if (ref == nullptr || ref->Game() == nullptr) continue;
      s.WriteI16(static_cast<std::int16_t>(d));
      s.Put(ref);
      ++count;
    }
  }
  if (!s.Ok()) return;
  const std::int64_t end = s.GetPos();
  s.Seek(countPos);
  s.WriteU16(count);
  s.Seek(end);
}

std::string TSchedule::StoredForm() const {
  TMemoryStream s;
  s.Put(this);
  return s.Ok() ? s.TakeData() : std::string();
}

std::unique_ptr<TSchedule> TSchedule::Attach(TScheduleOwner& owner) {
  const std::string dir = owner.DirPath();
  if (!dir.empty()) {
    RecoverJournal(dir);
    const std::string path = ResolvePathNoCase(dir + kFileName).string();
    std::string data;
    int code = 0;
    if (ReadWholeFile(path, data, code)) {
      TScheduleStream s(data, &owner, path);
      std::unique_ptr<TSchedule> schedule = s.Get<TSchedule>();
      if (s.Ok() && schedule) return schedule;
    } else if (code != dosFileNotFound && code != dosPathNotFound) {
      ReportFileError(path, static_cast<std::uint16_t>(code));
    }
  }
  return std::make_unique<TSchedule>(&owner);
}

bool TSchedule::IsStoredForm(std::string_view data, TScheduleOwner& owner) {
  // The loaders end the program on values they refuse; here that is an answer.
  const FatalHandler previous = SetFatalHandler(nullptr);
  bool ok = false;
  try {
    TScheduleStream s(data, &owner, std::string());
    std::unique_ptr<TSchedule> schedule = s.Get<TSchedule>();
    ok = s.Ok() && schedule != nullptr;
  } catch (const FatalError&) {
    ok = false;
  }
  SetFatalHandler(previous);
  return ok;
}

void TSchedule::Save() {
  if (Hooks().flushStatusFile) Hooks().flushStatusFile(*this);
  if (!modified_ || owner_ == nullptr) return;
  const std::string dir = owner_->DirPath();
  if (dir.empty()) return;
  const std::string path = ResolvePathNoCase(dir + kFileName).string();
  const std::string data = StoredForm();
  if (data.empty()) ReportFileError(path, dosWriteFault);
  if (std::error_code ec = ReplaceFileAtomically(path, data))
    ReportFileError(path, static_cast<std::uint16_t>(DosCodeFromErrno(ec.value(), path, dosWriteFault)));
  modified_ = false;
}

void TSchedule::Changed() {
  if (owner_ != nullptr) owner_->MarkModified();
  modified_ = true;
}

TDate TSchedule::DateOfDay(int day) const {
  const TDate start = settings_.StartDate();
  if (!IsDate(start) || start.year > 2900 || day < -32768 || day > 32767) return TDate{};
  return AddDays(start, day);
}

TTeamSchedule* TSchedule::TeamSchedule(std::int16_t teamId) {
  if (teamId == 0) return nullptr;
  if (TTeamSchedule* ts = teams_->Find(teamId)) return ts;
  auto ts = std::make_unique<TTeamSchedule>(teamId);
  TTeamSchedule* raw = ts.get();
  teams_->Insert(std::move(ts));
  return raw;
}

TTeamSchedule* TSchedule::FindTeamSchedule(std::int16_t teamId) const {
  return teamId == 0 ? nullptr : teams_->Find(teamId);
}

TGameSlot* TSchedule::EntryFor(std::int16_t teamId, int day) const {
  const TTeamSchedule* ts = FindTeamSchedule(teamId);
  return ts ? ts->EntryAt(day) : nullptr;
}

TGame* TSchedule::GameFor(bool& isReference, std::int16_t& gameNumber, std::int16_t teamId,
                          int day) const {
  isReference = false;
  gameNumber = -1;
  const TTeamSchedule* ts = FindTeamSchedule(teamId);
  return ts ? ts->GameAt(isReference, gameNumber, day) : nullptr;
}

TGame* TSchedule::GameSides(TTeamSchedule*& home, TTeamSchedule*& visitor, std::int16_t teamId,
                            int day) const {
  home = nullptr;
  visitor = nullptr;
  bool isRef = false;
  std::int16_t number = 0;
  TGame* game = GameFor(isRef, number, teamId, day);
  if (game == nullptr) return nullptr;
  home = FindTeamSchedule(game->HomeId());
  visitor = FindTeamSchedule(game->VisitorId());
  return game;
}

bool TSchedule::OpponentOn(bool& isAway, std::int16_t& gameNumber, std::int16_t& opponentId,
                           std::int16_t& opponentGameNumber, std::uint8_t& kind,
                           std::int16_t teamId, int day) const {
  opponentId = 0;
  opponentGameNumber = -1;
  kind = 0;
  TGame* game = GameFor(isAway, gameNumber, teamId, day);
  if (game == nullptr) return false;
  kind = game->KindField();
  opponentId = isAway ? game->HomeId() : game->VisitorId();
  if (owner_ != nullptr && !owner_->HasTeam(opponentId)) return false;
  const TGameSlot* entry = EntryFor(opponentId, day);
  if (entry == nullptr) return false;
  opponentGameNumber = entry->GameNumber();
  return true;
}

std::uint8_t TSchedule::GameStatus(std::int16_t teamId, int day, int g) const {
  const TGameSlot* entry = EntryFor(teamId, day);
  return entry ? entry->GetStatus(g) : gsNone;
}

void TSchedule::SetGameStatus(std::int16_t teamId, int day, int g, std::uint8_t status) {
  TGameSlot* entry = EntryFor(teamId, day);
  if (entry == nullptr) return;
  entry->SetStatus(g, status);
  Changed();
}

TGameResult* TSchedule::GameResult(std::int16_t teamId, int day, int g) const {
  const TGameSlot* entry = EntryFor(teamId, day);
  return entry ? entry->GetResult(g) : nullptr;
}

void TSchedule::SetGameRules(std::int16_t teamId, int day, int g, const TRules* rules) {
  bool isRef = false;
  std::int16_t number = 0;
  TGame* game = GameFor(isRef, number, teamId, day);
  if (game == nullptr) return;
  game->SetRules(g, rules);
  Changed();
}

void TSchedule::SetSideOverride(std::int16_t teamId, int day, int g,
                                std::unique_ptr<TManagerFile> manager,
                                std::unique_ptr<TObject> lineup) {
  TGameSlot* entry = EntryFor(teamId, day);
  if (entry == nullptr) return;
  entry->SetOverrides(g, std::move(manager), std::move(lineup));
  Changed();
}

void TSchedule::SetTeamLists(std::int16_t teamId, std::unique_ptr<TManagerFile> manager,
                             std::unique_ptr<TLineupCollection> rotation,
                             std::unique_ptr<TLineupCollection> vsRight,
                             std::unique_ptr<TLineupCollection> vsLeft) {
  TTeamSchedule* ts = TeamSchedule(teamId);
  if (ts == nullptr) return;
  ts->SetLists(std::move(manager), std::move(rotation), std::move(vsRight), std::move(vsLeft));
  Changed();
}

const TManagerFile* TSchedule::ManagerFor(std::int16_t teamId, int day, int g) const {
  const TTeamSchedule* ts = FindTeamSchedule(teamId);
  return ts ? ts->ManagerFor(day, g) : nullptr;
}

int TSchedule::PlayMode(std::int16_t teamId, int day, int g) const {
  TTeamSchedule* home = nullptr;
  TTeamSchedule* visitor = nullptr;
  if (GameSides(home, visitor, teamId, day) == nullptr || home == nullptr || visitor == nullptr)
    return 0;
  auto useOf = [&](const TTeamSchedule* ts) {
    const TManagerFile* m = ts->ManagerFor(day, g);
    return m ? m->Use() : kManagerUseManual;
  };
  // Only two computer managers make an automatic game; codes beyond the
  // table's 0..3 play manually.
  return useOf(home) == kManagerUseComputer && useOf(visitor) == kManagerUseComputer ? 2 : 1;
}

std::vector<std::int16_t> TSchedule::TeamsWithoutGame(int day, std::int16_t nodeId) const {
  std::vector<std::int16_t> ids;
  if (owner_ == nullptr) return ids;
  for (std::int16_t id : owner_->TeamIds()) {
    if (!settings_.InterLeague() && nodeId != 0 && !owner_->TeamWithin(id, nodeId)) continue;
    if (EntryFor(id, day) == nullptr) ids.push_back(id);
  }
  return ids;
}

bool TSchedule::DayComplete() const {
  for (const TTeamSchedule* ts : *teams_) {
    const TGameSlot* entry = ts->EntryAt(currentDay_);
    if (entry == nullptr) continue;
    for (int g = 1; g <= 2; ++g) {
      const std::uint8_t s = entry->GetStatus(g);
      if (s == gsUnplayed || s == gsWaiting || s == gsInProgress) return false;
    }
  }
  return true;
}

int TSchedule::OpenGameCount() const {
  int count = 0;
  for (const TTeamSchedule* ts : *teams_) count += ts->CountOpenFrom(currentDay_);
  return count;
}

int TSchedule::LastDay() const {
  int last = 0;
  for (const TTeamSchedule* ts : *teams_) last = std::max(last, ts->DaysInUse());
  return last;
}

void TSchedule::NextDay() {
  if (static_cast<int>(settings_.SeasonLength()) - 1 <= currentDay_) return;
  auto applyDay = [this] {
    std::vector<std::int16_t> homes;
    for (const TTeamSchedule* ts : *teams_)
      if (dynamic_cast<const TGame*>(ts->EntryAt(currentDay_))) homes.push_back(ts->TeamId());
    for (std::int16_t id : homes) {
      for (int g = 1; g <= 2; ++g) {
        const TGameResult* result = GameResult(id, currentDay_, g);
        if (result != nullptr && !result->Applied()) ApplyResult(id, currentDay_, g);
      }
    }
  };
  applyDay();
  ++currentDay_;
  applyDay();
  Changed();
}

std::unique_ptr<TGameList> TSchedule::GamesOfDay(int day, std::uint16_t statusMask,
                                                 std::uint8_t modeMask) const {
  auto list = std::make_unique<TGameList>(owner_);
  const TDate date = DateOfDay(day);
  for (const TTeamSchedule* ts : *teams_) {
    bool isRef = false;
    std::int16_t homeNumber = 0;
    TGame* game = ts->GameAt(isRef, homeNumber, day);
    if (game == nullptr || isRef) continue;
    const TGameSlot* visitorEntry = EntryFor(game->VisitorId(), day);
    const std::int16_t visitorNumber = visitorEntry ? visitorEntry->GameNumber() : -1;
    for (int g = 1; g <= 2; ++g) {
      const std::uint8_t status = game->GetStatus(g);
      if (status >= 16 || !(statusMask & (1u << status))) continue;
      const int mode = PlayMode(ts->TeamId(), day, g);
      if (mode >= 8 || !(modeMask & (1u << mode))) continue;
      const int extra = g == 2 ? 1 : 0;
      list->Insert(std::make_unique<TGameListItem>(
          game->HomeId(), game->VisitorId(), static_cast<std::int16_t>(day), date,
          game->KindField(), static_cast<std::int16_t>(g),
          static_cast<std::int16_t>(visitorNumber + extra),
          static_cast<std::int16_t>(homeNumber + extra), status));
    }
  }
  return list;
}

int TSchedule::CountGamesOfDay(int day, std::uint16_t statusMask, std::uint8_t modeMask) const {
  return GamesOfDay(day, statusMask, modeMask)->Count();
}

bool TSchedule::AddGame(int day, std::int16_t homeId, std::int16_t visitorId, std::uint8_t kind) {
  if (day < 0 || day > kLastScheduleDay || kind < gkDay || kind > gkDoubleheader) return false;
  if (homeId == 0 || visitorId == 0 || homeId == visitorId) return false;
  if (owner_ != nullptr && (!owner_->HasTeam(homeId) || !owner_->HasTeam(visitorId))) return false;
  // A refused game leaves no empty team schedule behind either.
  if (EntryFor(homeId, day) != nullptr || EntryFor(visitorId, day) != nullptr) return false;
  TTeamSchedule* home = TeamSchedule(homeId);
  TTeamSchedule* visitor = TeamSchedule(visitorId);
  if (home->EntryAt(day) != nullptr || visitor->EntryAt(day) != nullptr) return false;
  auto game = std::make_unique<TGame>(homeId, visitorId, kind);
  auto ref = std::make_unique<TGameRef>(game.get());
  home->PutGame(day, std::move(game));
  visitor->PutGame(day, std::move(ref));
  settings_.SetSeasonLength(static_cast<std::uint16_t>(LastDay()));
  Changed();
  return true;
}

void TSchedule::DeleteGame(std::int16_t teamId, int day) {
  TTeamSchedule* home = nullptr;
  TTeamSchedule* visitor = nullptr;
  if (GameSides(home, visitor, teamId, day) == nullptr) return;
  if (visitor != nullptr) visitor->RemoveGame(day);
  if (home != nullptr) home->RemoveGame(day);
  settings_.SetSeasonLength(static_cast<std::uint16_t>(LastDay()));
  Changed();
}

void TSchedule::ApplySettings(const TScheduleSettings& settings) {
  const std::uint8_t oldRules = settings_.InjuryRules();
  const std::uint8_t newRules = settings.InjuryRules();
  if (oldRules != newRules && newRules == 0) {
    if (Hooks().resetStatusFile) Hooks().resetStatusFile(*this);
    statusFile_.reset();
  }
  settings_ = settings;
  if (owner_ != nullptr) {
    if (newRules != 0)
      owner_->SetFlags(kOrgFlagInjuryManagement);
    else
      owner_->ClearFlags(kOrgFlagInjuryManagement);
  }
  if (oldRules == newRules || newRules == 0) {
    Changed();
    return;
  }
  if (Hooks().openStatusFile) Hooks().openStatusFile(*this);
  Changed();
  if (owner_ != nullptr) owner_->SaveDataDisk();
}

void TSchedule::ResetToUnplayed() {
  if (settings_.InjuryRules() != 0 && Hooks().resetStatusFile) Hooks().resetStatusFile(*this);
  for (TTeamSchedule* ts : *teams_) ts->ClearAllResults();
  currentDay_ = 0;
  if (owner_ != nullptr) {
    const std::string dir = owner_->DirPath();
    if (!dir.empty()) {
      owner_->AddTempFile(1, dir + "T?????G?.???");
      owner_->AddTempFile(1, dir + "GM*.BXS");
    }
    owner_->ClearFlags(kOrgFlagStatistics | kOrgFlagILStatistics);
  }
  unscheduled_.ForgetCount();
  Changed();
}

void TSchedule::DeleteFiles() {
  if (settings_.InjuryRules() != 0 && Hooks().deleteStatusFiles) Hooks().deleteStatusFiles(*this);
  if (owner_ == nullptr) return;
  const std::string dir = owner_->DirPath();
  if (!dir.empty()) {
    owner_->AddTempFile(0, dir + kFileName);
    owner_->AddTempFile(1, dir + "T?????G?.???");
    owner_->AddTempFile(1, dir + "GM*.BXS");
  }
  owner_->ClearFlags(kOrgFlagStatistics | kOrgFlagILStatistics | kOrgFlagInjuryManagement);
}

void TSchedule::ApplyResult(std::int16_t homeTeamId, int day, int g) {
  if (Hooks().applyResult) Hooks().applyResult(*this, homeTeamId, static_cast<std::int16_t>(day), g);
}

void ScheduleUnitInit() {
  RegisterType<TSchedule>(kRegSchedule);
  RegisterType<TTeamScheduleList>(kRegTeamScheduleList);
  RegisterType<TTeamSchedule>(kRegTeamSchedule);
  GameUnitInit();
  RegisterType<TGameList>(kRegGameList);
  RegisterType<TGameListItem>(kRegGameListItem);
}

}  // namespace kt
