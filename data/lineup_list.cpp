// Stored lineup list (1000): the named list's form (named_list.cpp): count,
// limit, delta (i16 each), every lineup as a stream object (1001,
// lineup.cpp), then the duplicates flag (u8, 0).

#include "data/lineup_list.h"

#include "data/data_disk.h"
#include "data/organization.h"
#include "data/player_list.h"
#include "data/team.h"
#include "platform/exit_steps.h"

namespace kt {

// Keeps a team's lineups in a name-sorted list and passes changes on to the owning team. Add,
// Delete and Rename let the base list do the work, then mark the owner if there is one. Copies and
// loaded lists start without an owner, so filling them marks no team.
TLineupList::TLineupList(TTeam* owner) : TNamedList(10, 10), owner_(owner) {}

std::unique_ptr<TLineupList> TLineupList::InitCopy(const TLineupList& other) {
  std::unique_ptr<TLineupList> copy(new TLineupList(other.Limit(), other.Delta()));
  // Ids are given afresh in name order: lineups with ids 2 and 0 become 0 and 1 in the copy.
  for (int i = 0; i < other.Count(); ++i)
    if (TLineup* lineup = other.At(i)) copy->Add(lineup->Clone());
  return copy;
}

std::unique_ptr<TLineupList> TLineupList::Load(TStream& s) {
  std::unique_ptr<TLineupList> list(new TLineupList(0, 0));
  if (!list->LoadItems(s)) return nullptr;
  // At casts without checking, so an item of another type must be refused here; nil entries pass.
  for (TNamedObject* item : *list)
    if (item != nullptr && dynamic_cast<TLineup*>(item) == nullptr) {
      s.Error(stGetError, RegistrationOf(*item));
      return nullptr;
    }
  list->RebuildIds();
  return list;
}

std::int16_t TLineupList::Add(TNamedObject* item) {
  if (dynamic_cast<TLineup*>(item) == nullptr) return -1;
  const std::int16_t id = TNamedList::Add(item);
  // A refused item, such as one with a name already taken, leaves the team unmarked.
  if (id >= 0 && owner_ != nullptr) owner_->MarkModified();
  return id;
}

bool TLineupList::IsValidItem(const TNamedObject* item) const {
  if (!TNamedList::IsValidItem(item)) return false;
  const auto* lineup = dynamic_cast<const TLineup*>(item);
  return lineup == nullptr || !lineup->IsInstalled();
}

void TLineupList::Delete(TNamedObject* item) {
  TNamedList::Delete(item);
  if (owner_ != nullptr) owner_->MarkModified();
}

bool TLineupList::Rename(TNamedObject* item, std::string_view newName, bool notify) {
  const bool renamed = TNamedList::Rename(item, newName, notify);
  if (renamed && owner_ != nullptr) owner_->MarkModified();
  return renamed;
}

void ClearLineupFlags(TLineupList& list) {
  // Once the flag is cleared, SetSlot, ClearSlot and SetExtras take effect again.
  for (int i = 0; i < list.Count(); ++i)
    if (TLineup* lineup = list.At(i)) lineup->SetInstalled(false);
}

void RegisterLineupTypes() {
  RegisterType<TLineupList>(kRegLineupList);
  RegisterType<TCopiedCollection>(kRegCopiedCollection);
  RegisterType<TLineup>(kRegLineup);
}

void DataModelUnitInit() {
  static bool done = false;
  if (done) return;
  // Set before the work, so a repeated call neither registers the types nor adds the exit step
  // twice.
  done = true;
  NamedListUnitInit();
  RegisterLineupTypes();
  PlayerListUnitInit();
  OrganizationUnitInit();
  AddExitStep(ExitStage::release, &FreeDataDisks);
}

}  // namespace kt
