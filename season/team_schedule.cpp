// The parts of a season's schedule that belong to one team: the settings
// block, a team's day list and lists, and the sorted list of team schedules
// (stored forms in schedule.h).

#include <algorithm>
#include <ctime>

#include "data/named_list.h"
#include "platform/binary.h"
#include "season/manager_file.h"
#include "season/schedule.h"
#include "season/schedule_owner.h"

namespace kt {

namespace {

// Holds one team's season as a list of days, each empty or owning a game slot, beside the team's
// manager and lineup lists, and loads team schedules into a list ordered by team id. Days are
// zero-based and games within a day count from 1. PutGame and RemoveGame renumber the slots, and
// StarterFor and LineupFor turn those numbers into list positions, so the numbering decides who
// plays. Modulo wraps such a position into 0 to n - 1 even for a negative a, as in Modulo(-1, 5) =
// 4; n must be above zero, which callers ensure by testing for empty lists.
int Modulo(int a, int n) { return ((a % n) + n) % n; }

}  // namespace
// ---- TScheduleSettings ----

TScheduleSettings TScheduleSettings::Defaults() {
  TScheduleSettings s;
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  // tm_mon counts from 0 and tm_year from 1900, so 3 and 100 mean April 2000. If the local time
  // cannot be obtained, the start date keeps its initial value.
  if (::localtime_r(&now, &tm) != nullptr)
    s.SetStartDate(MakeDate(tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900));
  s.SetGamesPerTeam(162);
  s.SetRoleBaseGames(162);
  return s;
}

// The settings live in a raw byte block, and each accessor pair must use the same offset. The
// field at 7 is not aligned, hence the byte-wise load and store.
std::uint16_t TScheduleSettings::SeasonLength() const { return LoadU16(&bytes[4]); }
void TScheduleSettings::SetSeasonLength(std::uint16_t days) { StoreU16(&bytes[4], days); }
std::uint16_t TScheduleSettings::GamesPerTeam() const { return LoadU16(&bytes[7]); }
void TScheduleSettings::SetGamesPerTeam(std::uint16_t v) { StoreU16(&bytes[7], v); }
std::uint16_t TScheduleSettings::RoleBaseGames() const { return LoadU16(&bytes[12]); }
void TScheduleSettings::SetRoleBaseGames(std::uint16_t v) { StoreU16(&bytes[12], v); }

// ---- TTeamSchedule ----

TTeamSchedule::TTeamSchedule(std::int16_t teamId) : teamId_(teamId) { days_.reserve(100); }

TTeamSchedule::~TTeamSchedule() = default;

std::unique_ptr<TTeamSchedule> TTeamSchedule::Load(TStream& s) {
  // The reads must follow the order of the writes in Store. Days are not part of this form, so a
  // loaded schedule has none until PutGame adds them.
  auto ts = std::make_unique<TTeamSchedule>(s.ReadI16());
  ts->manager_ = s.Get<TManagerFile>();
  ts->rotation_ = s.Get<TLineupCollection>();
  ts->vsRight_ = s.Get<TLineupCollection>();
  ts->vsLeft_ = s.Get<TLineupCollection>();
  // The stream is tested once after all reads; on failure the partly filled schedule is freed
  // here.
  if (!s.Ok()) return nullptr;
  return ts;
}

void TTeamSchedule::Store(TStream& s) const {
  s.WriteI16(teamId_);
  s.Put(manager_.get());
  s.Put(rotation_.get());
  s.Put(vsRight_.get());
  s.Put(vsLeft_.get());
}

TGameSlot* TTeamSchedule::EntryAt(int day) const {
  // Null means either a day outside the list or a day without a game. The slot stays owned by the
  // list, so the pointer ends with RemoveGame.
  if (day < 0 || day >= DayCount()) return nullptr;
  return days_[static_cast<std::size_t>(day)].get();
}

TGame* TTeamSchedule::GameAt(bool& isReference, std::int16_t& gameNumber, int day) const {
  // Both outputs are set first so that a day without a slot still reports false and -1.
  isReference = false;
  gameNumber = -1;
  TGameSlot* entry = EntryAt(day);
  return entry ? entry->GetGame(isReference, gameNumber) : nullptr;
}

const TManagerFile* TTeamSchedule::ManagerFor(int day, int g) const {
  const TGameSlot* entry = EntryAt(day);
  // A day without a slot yields no manager at all, even when the team has one.
  if (entry == nullptr) return nullptr;
  if (const TManagerFile* m = entry->ManagerOverride(g)) return m;
  return manager_.get();
}

const TObject* TTeamSchedule::LineupOverride(int day, int g) const {
  const TGameSlot* entry = EntryAt(day);
  return entry ? entry->LineupOverride(g) : nullptr;
}

TObject* TTeamSchedule::StarterFor(int day, int g) const {
  const TGameSlot* entry = EntryAt(day);
  if (entry == nullptr || !rotation_ || rotation_->Count() == 0) return nullptr;
  // With game number 7 and five starters, game 1 takes index (1 + 7 - 1) % 5 = 2 and a second game
  // that day takes index 3.
  return rotation_->At(Modulo(g + entry->GameNumber() - 1, rotation_->Count()));
}

TObject* TTeamSchedule::LineupFor(int hand, int day, int g) const {
  const TGameSlot* entry = EntryAt(day);
  if (entry == nullptr) return nullptr;
  auto hasItems = [](const std::unique_ptr<TLineupCollection>& list) {
    return list && list->Count() > 0;
  };
  const TLineupCollection* list = nullptr;
  // A nonzero hand prefers the list against left-handers, zero the one against right-handers. If
  // the preferred list is missing or empty the other is used, and it may be empty too, so it is
  // tested again below.
  if (hand != 0)
    list = hasItems(vsLeft_) ? vsLeft_.get() : vsRight_.get();
  else
    list = hasItems(vsRight_) ? vsRight_.get() : vsLeft_.get();
  if (list == nullptr || list->Count() == 0) return nullptr;
  return list->At(Modulo(g + entry->GameNumber() - 1, list->Count()));
}

std::uint8_t TTeamSchedule::GameStatus(int day, int g) const {
  const TGameSlot* entry = EntryAt(day);
  return entry ? entry->GetStatus(g) : gsNone;
}

void TTeamSchedule::SetGameStatus(int day, int g, std::uint8_t status) {
  if (TGameSlot* entry = EntryAt(day)) entry->SetStatus(g, status);
}

TGameResult* TTeamSchedule::GameResult(int day, int g) const {
  const TGameSlot* entry = EntryAt(day);
  return entry ? entry->GetResult(g) : nullptr;
}

bool TTeamSchedule::PutGame(int day, std::unique_ptr<TGameSlot> entry) {
  // A refused entry is destroyed, since the parameter owns it. An occupied day is also refused, so
  // RemoveGame must come first to replace a game.
  if (!entry || day < 0) return false;
  if (day >= DayCount()) days_.resize(static_cast<std::size_t>(day) + 1);
  if (days_[static_cast<std::size_t>(day)]) return false;
  days_[static_cast<std::size_t>(day)] = std::move(entry);
  Renumber(day);
  return true;
}

void TTeamSchedule::RemoveGame(int day) {
  if (day < 0 || day >= DayCount()) return;
  // The day becomes empty but the list keeps its length, so later days do not shift.
  days_[static_cast<std::size_t>(day)].reset();
  Renumber(day);
}

void TTeamSchedule::Renumber(int day) {
  auto numbersTaken = [](TGameSlot* entry) {
    bool isRef = false;
    std::int16_t number = 0;
    TGame* game = entry->GetGame(isRef, number);
    // A doubleheader uses up two numbers, any other slot one. The game is fetched through GetGame
    // so that a slot that only refers to a game is counted in the same way.
    return game && game->IsDoubleheader() ? 2 : 1;
  };
  int next = 0;
  int from = 0;
  // Looks back for the nearest numbered slot before the changed day and continues from it, leaving
  // earlier numbers alone. If that slot is a doubleheader with number 5, the next slot gets 7.
  // With none found, numbering restarts at 0 from the first day.
  for (int d = std::min(day, DayCount()) - 1; d >= 0; --d) {
    TGameSlot* entry = days_[static_cast<std::size_t>(d)].get();
    if (entry != nullptr && entry->GameNumber() >= 0) {
      next = entry->GameNumber() + numbersTaken(entry);
      from = d + 1;
      break;
    }
  }
  for (int d = from; d < DayCount(); ++d) {
    TGameSlot* entry = days_[static_cast<std::size_t>(d)].get();
    if (entry == nullptr) continue;
    entry->SetGameNumber(static_cast<std::int16_t>(next));
    next += numbersTaken(entry);
  }
}

int TTeamSchedule::CountOpenFrom(int day) const {
  if (day < 0) return 0;
  int count = 0;
  for (int d = day; d < DayCount(); ++d) {
    // Only slots that are themselves a TGame count; other kinds of slot are passed over.
    auto* game = dynamic_cast<TGame*>(days_[static_cast<std::size_t>(d)].get());
    if (game == nullptr) continue;
    for (int g = 1; g <= (game->IsDoubleheader() ? 2 : 1); ++g) {
      const std::uint8_t s = game->GetStatus(g);
      const TGameResult* result = game->GetResult(g);
      // A game stays open until its result exists and has been applied, whatever its status says.
      // A doubleheader can add 2.
      if (s == gsUnplayed || s == gsWaiting || s == gsInProgress ||
          result == nullptr || !result->Applied())
        ++count;
    }
  }
  return count;
}

int TTeamSchedule::DaysInUse() const {
  // The list can end in empty days after RemoveGame, so its length is no measure. With slots on
  // days 0 and 4 the answer is 5; with none it is 1, not 0.
  for (int d = DayCount() - 1; d >= 0; --d)
    if (days_[static_cast<std::size_t>(d)]) return d + 1;
  return 1;
}

void TTeamSchedule::SetLists(std::unique_ptr<TManagerFile> manager,
                             std::unique_ptr<TLineupCollection> rotation,
                             std::unique_ptr<TLineupCollection> vsRight,
                             std::unique_ptr<TLineupCollection> vsLeft) {
  // The schedule takes ownership and frees its former lists, so pointers to them must not be kept.
  // A null argument leaves that list unset.
  manager_ = std::move(manager);
  rotation_ = std::move(rotation);
  vsRight_ = std::move(vsRight);
  vsLeft_ = std::move(vsLeft);
}

void TTeamSchedule::ClearAllResults() {
  for (auto& entry : days_)
    if (entry) entry->ClearResults();
}

void TTeamSchedule::ResolveLists(const TScheduleOwner& owner) {
  // If the owner has no lineups for this team, the lists stay as they are instead of being
  // emptied.
  if (!owner.HasLineups(teamId_)) return;
  for (TLineupCollection* list : {rotation_.get(), vsRight_.get(), vsLeft_.get()}) {
    if (list == nullptr) continue;
    for (int i = 0; i < list->Count(); ++i) {
      const auto* named = dynamic_cast<const TNamedObject*>(list->At(i));
      // Items without a name, and those whose name starts with '$', are not looked up and stay in
      // place.
      if (named == nullptr || named->Name().empty() || named->Name()[0] == '$') continue;
      std::unique_ptr<TObject> fresh = owner.CloneLineup(teamId_, named->Name());
      auto* lineup = dynamic_cast<TLineup*>(fresh.get());
      // The copy is released only when the list will own it; otherwise fresh still frees it.
      if (list->OwnsItems() && lineup != nullptr) {
        fresh.release();
        list->AtPut(i, lineup);
      } else {
        // A name that no longer gives a lineup leaves a null in its place, so the following items
        // keep their turn. StarterFor and LineupFor can then return null.
        list->AtPut(i, nullptr);
      }
    }
  }
}

// ---- TTeamScheduleList ----

TTeamSchedule* TTeamScheduleList::Find(std::int16_t teamId) const {
  int i = 0;
  return Search(teamId, i) ? At(i) : nullptr;
}

std::unique_ptr<TTeamScheduleList> TTeamScheduleList::Load(TStream& s) {
  auto loaded = std::make_unique<TTeamScheduleList>();
  if (!loaded->LoadItems(s)) return nullptr;
  // The stored order is taken again by key, so that a damaged file cannot
  // leave the list out of order; a second schedule of one team is dropped.
  auto list = std::make_unique<TTeamScheduleList>();
  while (loaded->Count() > 0) {
    // Detach passes ownership out and shortens the list, which is what ends the loop.
    std::unique_ptr<TTeamSchedule> ts = loaded->Detach(0);
    if (ts) list->Insert(std::move(ts));
  }
  return list;
}

}  // namespace kt
