#pragma once
// Items held by a unique name (letter case ignored) and the sorted list that
// holds them. Besides the name order, a list gives every item it adds a
// permanent id (its number in the order of adding) that other records use
// to refer to it; a deleted item leaves its id unused for good.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/str_utils.h"
#include "platform/collection.h"

namespace kt {

inline constexpr std::uint16_t kRegNamedObject = 200;
inline constexpr std::uint16_t kRegNamedList = 210;

// Errors left in a named list by the last failed operation.
inline constexpr std::int16_t kNameTaken = 200;
inline constexpr std::int16_t kNameEmpty = 201;

// Stored form (200): the name as a text (u16 length, bytes; 0 for none),
// then the id (i16).
class TNamedObject : public TObject {
 public:
  // An empty name gives no name; id -1.
  explicit TNamedObject(std::string_view name = {});
  // The other's name; id -1 (the copy belongs to no list).
  TNamedObject(const TNamedObject& other);
  TNamedObject& operator=(const TNamedObject&) = delete;
  ~TNamedObject() override = default;

  static std::unique_ptr<TNamedObject> Load(TStream& s);
  void Store(TStream& s) const override;

  // An empty name: error 201, the old name kept, false. Else error 0, true.
  virtual bool SetName(std::string_view name, std::int16_t& error, std::int16_t& info);
  // The name cut to `max` characters, empty when there is none.
  virtual std::string GetName(std::size_t max = kNoLimit) const;

  const std::string& Name() const { return name_; }
  bool HasName() const { return !name_.empty(); }
  std::int16_t Id() const { return id_; }

 protected:
  // Reads the base fields of the stored form into this object.
  void LoadFields(TStream& s);

 private:
  friend class TNamedList;

  std::string name_;
  std::int16_t id_ = -1;
};

// Stored form (210): count (i16), limit (i16), delta (i16), count items as
// stream objects (each with its id), then the duplicates flag (1 byte, 0).
// The id list is rebuilt from the items' ids.
class TNamedList : public TSortedCollection<TNamedObject, std::string_view> {
 public:
  TNamedList(int limit, int delta);
  ~TNamedList() override = default;

  static std::unique_ptr<TNamedList> Load(TStream& s);
  // After LoadItems: rebuilds the id list from the items' ids; items with a
  // negative id, or an id held by an earlier item, stay out of it.
  void RebuildIds();

  int Compare(const std::string_view& a, const std::string_view& b) const override;
  std::string_view KeyOf(const TNamedObject* item) const override;

  std::int16_t LastError() const { return error_; }
  std::int16_t ErrorInfo() const { return info_; }

  // "$$" and the id the next added item will get; kept until the next call.
  virtual const std::string& DefaultName();
  // The item's new id, or -1 when its name is taken (error 200, info the
  // index of the holder; the item stays the caller's) or the item is nil.
  // The list takes the item.
  virtual std::int16_t Add(TNamedObject* item);
  std::int16_t Add(std::unique_ptr<TNamedObject> item);
  virtual bool IsValidItem(const TNamedObject* item) const { return item != nullptr; }
  // Asked for every other item before a rename; true in the base.
  virtual bool ItemAllowsRename(const TNamedObject* item, std::string_view newName,
                                const TNamedObject* other) const;
  // Told to every item when a rename with `notify` goes ahead.
  virtual void NotifyRename(TNamedObject* item, std::string_view newName, TNamedObject* other);

  // Takes the item out (not freed; the caller owns it then) and clears its
  // id entry.
  virtual void Delete(TNamedObject* item);
  // See the source for the steps. With an empty new name the item keeps its
  // name, the answer is true and the error is 201.
  virtual bool Rename(TNamedObject* item, std::string_view newName, bool notify);

  // By id: the id list's entry (nullptr for a deleted or unknown id).
  TNamedObject* ItemOf(int id) const;
  // By name, letter case ignored.
  TNamedObject* ItemOf(std::string_view name) const;
  TNamedObject* ItemOf(const char* name) const { return ItemOf(std::string_view(name)); }
  // Index in name order, -1 when absent (also for a deleted or unknown id).
  int IndexOfName(std::string_view name) const;
  int IndexOfName(const char* name) const { return IndexOfName(std::string_view(name)); }
  int IndexOfName(int id) const;

  // Entries of the id list (the next id to give out).
  int IdCount() const { return static_cast<int>(ids_.size()); }

 protected:
  std::int16_t error_ = 0;
  std::int16_t info_ = 0;

 private:
  std::vector<TNamedObject*> ids_;  // references only
  std::string defaultName_;
};

// Registers 200 and 210.
void NamedListUnitInit();

}  // namespace kt
