#pragma once
// A team's named lineups. Adding, deleting and renaming through the list
// mark the owning team modified; changes made on a lineup itself do not.

#include <cstdint>
#include <memory>
#include <string_view>

#include "data/lineup.h"
#include "data/named_list.h"

namespace kt {

class TTeam;

inline constexpr std::uint16_t kRegLineupList = 1000;

// Stored form (1000): the named list's, whose items are stored lineups.
class TLineupList : public TNamedList {
 public:
  // Limit 10, delta 10.
  explicit TLineupList(TTeam* owner = nullptr);
  // A clone of each of the other's lineups, in its order; no owner.
  static std::unique_ptr<TLineupList> InitCopy(const TLineupList& other);
  virtual std::unique_ptr<TLineupList> Clone() const { return InitCopy(*this); }
  // No owner. nullptr when the stream fails or an item is not a lineup.
  static std::unique_ptr<TLineupList> Load(TStream& s);

  TTeam* Owner() const { return owner_; }
  void SetOwner(TTeam* owner) { owner_ = owner; }

  TLineup* At(int index) const { return static_cast<TLineup*>(TNamedList::At(index)); }
  TLineup* LineupOf(std::string_view name) const {
    return static_cast<TLineup*>(ItemOf(name));
  }

  // -1 for an item that is not a lineup (it stays the caller's).
  std::int16_t Add(TNamedObject* item) override;
  using TNamedList::Add;
  // False for an installed lineup: a typed name may not overwrite it.
  bool IsValidItem(const TNamedObject* item) const override;
  void Delete(TNamedObject* item) override;
  bool Rename(TNamedObject* item, std::string_view newName, bool notify) override;

 private:
  TLineupList(int limit, int delta) : TNamedList(limit, delta) {}

  TTeam* owner_ = nullptr;
};

// Clears the installed flag of every lineup of the list.
void ClearLineupFlags(TLineupList& list);

// Registers 1000, 1002 and 1001 (again does nothing).
void RegisterLineupTypes();

// Start-up of the data model: registers 200, 210, 1000, 1002, 1001, 1100
// and 1101, installs the organization hooks of the data disks and frees the
// data-disk list at exit. Runs once however often it is called.
void DataModelUnitInit();

}  // namespace kt
