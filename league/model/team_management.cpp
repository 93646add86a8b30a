/*
 * Holds an editable copy of a team's manager choice, rotation and two lineup lists until StoreInto
 * writes to the schedule. Reset fills the copy from the caller's objects; RefreshLineups rereads
 * just the stored lineups. The three lists are plain pointers into two owners: availableOwned_,
 * the cloned stored lineups, and temporary_, the lineups made or copied here. Replacing either
 * owner leaves the lists dangling, so Refill must run for all three before they are read again.
 */
#include "league/model/team_management.h"

#include <algorithm>

#include "data/lineup_list.h"
#include "data/player.h"
#include "data/team.h"
#include "season/game_lineup.h"
#include "season/manager_file.h"
#include "season/schedule.h"

namespace kt {

TTeamManagement::TTeamManagement(const TGameLineup& gameLineup, const TCopiedCollection* rotation,
                                 const TCopiedCollection* vsRight, const TCopiedCollection* vsLeft)
    : source_(gameLineup), sourceLists_{rotation, vsRight, vsLeft} {
  // The count of left-out entries is not kept here; a caller who wants it can call Reset once
  // more.
  Reset();
}

// Defined here because the header just forward-declares types that its unique_ptr members must
// destroy.
TTeamManagement::~TTeamManagement() = default;

bool TTeamManagement::IsUsable(const TLineup& lineup) const {
  if (Analyze(lineup).dh != source_.DesignatedHitterAllowed()) return false;
  for (int s = 1; s <= kLineupSlots; ++s) {
    const std::uint16_t player = lineup.Slot(s).player;
    int index = -1;
    // An empty slot (player 0) passes, so a lineup need not be full.
    if (player != 0 && !source_.FindRosterIndex(player, 0, index)) return false;
  }
  return true;
}

void TTeamManagement::ReadPitchers() {
  pitchers_.clear();
  for (int i = 0; i < source_.RosterCount(); ++i) {
    TPlayer* p = source_.RosterPlayer(i);
    if (p && (p->PositionCode() == 1 || p->PositionCode() == 8)) pitchers_.push_back(p);
  }
  // Higher starting grade first, then higher relief grade, then name: grades 15 and 5 come before
  // 12 and 9. Full ties keep roster order.
  std::stable_sort(pitchers_.begin(), pitchers_.end(), [](const TPlayer* a, const TPlayer* b) {
    const TPlayerRec& x = a->Record();
    const TPlayerRec& y = b->Record();
    if (x.startGrade != y.startGrade) return x.startGrade > y.startGrade;
    if (x.reliefGrade != y.reliefGrade) return x.reliefGrade > y.reliefGrade;
    return x.lastName + x.firstName < y.lastName + y.firstName;
  });
}

void TTeamManagement::ReadAvailable() {
  TTeam* team = source_.Team();
  TLineupList* lineups = team ? team->Lineups() : nullptr;
  availableOwned_ = lineups ? lineups->Clone() : std::make_unique<TLineupList>();
  available_.clear();
  for (int i = 0; i < availableOwned_->Count(); ++i)
    if (TLineup* l = availableOwned_->At(i); l && IsUsable(*l)) available_.push_back(l);
}

std::vector<const TLineup*> TTeamManagement::Entries(const TCopiedCollection* list) const {
  std::vector<const TLineup*> entries;
  if (list)
    for (int i = 0; i < list->Count(); ++i) entries.push_back(list->At(i));
  return entries;
}

int TTeamManagement::Refill(TTeamList which, const std::vector<const TLineup*>& from) {
  std::vector<TLineup*>& list = lists_[which];
  list.clear();
  int dropped = 0;
  for (const TLineup* entry : from) {
    TLineup* kept = nullptr;
    // A temporary lineup is cloned along; others are looked up by name and so take on the newly
    // stored content. A lineup found by name may still be unusable, hence the second search in
    // available_.
    if (entry != nullptr && entry->IsTemporary()) {
      if (IsUsable(*entry)) {
        temporary_.push_back(entry->Clone());
        kept = temporary_.back().get();
      }
    } else if (TLineup* named = availableOwned_->LineupOf(entry->Name());
               named && std::find(available_.begin(), available_.end(), named) != available_.end()) {
      kept = named;
    }
    if (kept) list.push_back(kept);
    else ++dropped;
  }
  return dropped;
}

int TTeamManagement::Reset() {
  working_ = source_.Clone();
  ReadPitchers();
  ReadAvailable();
  temporary_.clear();
  int dropped = 0;
  for (int w = 0; w < 3; ++w)
    dropped += Refill(static_cast<TTeamList>(w), Entries(sourceLists_[w]));
  return dropped;
}

// Unlike Reset, this leaves working_ and pitchers_ alone, so a manager choice made meanwhile
// survives.
int TTeamManagement::RefreshLineups() {
  // Copies first: the entries point into what is about to be replaced.
  std::vector<std::unique_ptr<TLineup>> copies[3];
  std::vector<const TLineup*> entries[3];
  for (int w = 0; w < 3; ++w)
    for (const TLineup* l : lists_[w]) {
      copies[w].push_back(l->Clone());
      entries[w].push_back(copies[w].back().get());
    }
  ReadAvailable();
  temporary_.clear();
  int dropped = 0;
  for (int w = 0; w < 3; ++w) dropped += Refill(static_cast<TTeamList>(w), entries[w]);
  return dropped;
}

const std::vector<TLineup*>& TTeamManagement::List(TTeamList which) const {
  // An out-of-range list number is clamped here, while AddLineup and Drop ignore it.
  return lists_[std::clamp(static_cast<int>(which), 0, 2)];
}

int TTeamManagement::AddPitcher(const TPlayer& pitcher, int at) {
  auto lineup = std::make_unique<TLineup>();
  const int slot = source_.DesignatedHitterAllowed() ? kLineupSlots : 9;
  lineup->SetSlot(slot, pitcher.Number(), 1);
  std::vector<TLineup*>& list = lists_[tlRotation];
  // In a list of 3, -1 or 4 becomes 3, the end. The answer is one past the new entry, here 4, so
  // feeding it back as the next position keeps additions in order.
  const int index = at < 0 || at > static_cast<int>(list.size()) ? static_cast<int>(list.size()) : at;
  list.insert(list.begin() + index, lineup.get());
  temporary_.push_back(std::move(lineup));
  return index + 1;
}

int TTeamManagement::AddLineup(TTeamList which, const TLineup& lineup, int at) {
  if (which < tlRotation || which > tlVsLeft) return -1;
  TLineup* entry = nullptr;
  // Matched by address, so the lineup must be one that Available() has held since the last reread;
  // an equal copy is rejected. The same lineup may stand in several lists, or twice in one.
  for (TLineup* a : available_)
    if (a == &lineup) entry = a;
  if (entry == nullptr) return -1;
  if (which == tlRotation && Analyze(*entry).pitcher == 0) return -1;
  std::vector<TLineup*>& list = lists_[which];
  const int index = at < 0 || at > static_cast<int>(list.size()) ? static_cast<int>(list.size()) : at;
  list.insert(list.begin() + index, entry);
  return index + 1;
}

void TTeamManagement::Drop(TTeamList which, int index) {
  if (which < tlRotation || which > tlVsLeft) return;
  std::vector<TLineup*>& list = lists_[which];
  // Just the pointer goes; the lineup stays with its owner, since other entries may still point to
  // it.
  if (index >= 0 && index < static_cast<int>(list.size())) list.erase(list.begin() + index);
}

void TTeamManagement::SetManagerChoice(const TManagerFile* manager, bool automatic) {
  working_->SetManager(manager);
  working_->SetManagerUse(automatic ? kManagerUseComputer : kManagerUseManual);
}

std::unique_ptr<TCopiedCollection> TTeamManagement::Result(TTeamList which) const {
  auto result = std::make_unique<TCopiedCollection>(10, 10);
  for (const TLineup* l : List(which)) result->Insert(l->Clone().release());
  return result;
}

void TTeamManagement::StoreInto(TSchedule& schedule) const {
  TTeam* team = source_.Team();
  if (team == nullptr) return;
  const TManagerFile* manager = working_->Manager();
  // The schedule gets clones, so later edits here do not reach it until the next call.
  schedule.SetTeamLists(team->Id(), manager ? manager->Clone() : nullptr, Result(tlRotation),
                        Result(tlVsRight), Result(tlVsLeft));
}

}  // namespace kt
