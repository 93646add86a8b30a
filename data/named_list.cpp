// Stream forms:
//   TNamedObject (200): name as a text (u16 length L, L bytes; L = 0 for no
//                       name), id (i16)
//   TNamedList (210):   count (i16), limit (i16), delta (i16), count stream
//                       objects (registration number and fields, 0 for nil),
//                       duplicates flag (u8, 0). The id list is not stored.

#include "data/named_list.h"

#include "platform/files.h"

namespace kt {

// TNamedObject ---------------------------------------------------------------

TNamedObject::TNamedObject(std::string_view name) : name_(name) {}

TNamedObject::TNamedObject(const TNamedObject& other) : TObject(), name_(other.name_) {}

void TNamedObject::LoadFields(TStream& s) {
  name_ = s.ReadText();
  id_ = s.ReadI16();
}

std::unique_ptr<TNamedObject> TNamedObject::Load(TStream& s) {
  auto obj = std::make_unique<TNamedObject>();
  obj->LoadFields(s);
  if (!s.Ok()) return nullptr;
  return obj;
}

void TNamedObject::Store(TStream& s) const {
  s.WriteText(name_);
  s.WriteI16(id_);
}

bool TNamedObject::SetName(std::string_view name, std::int16_t& error, std::int16_t& info) {
  info = 0;
  if (name.empty()) {
    error = kNameEmpty;
    return false;
  }
  name_ = std::string(name);
  error = 0;
  return true;
}

std::string TNamedObject::GetName(std::size_t max) const {
  return max < name_.size() ? name_.substr(0, max) : name_;
}

// TNamedList -------------------------------------------------------------------

TNamedList::TNamedList(int limit, int delta) : TSortedCollection(limit, delta, true) {
  ids_.reserve(static_cast<std::size_t>(std::max(limit, 0)));
}

std::unique_ptr<TNamedList> TNamedList::Load(TStream& s) {
  auto list = std::make_unique<TNamedList>(0, 0);
  if (!list->LoadItems(s)) return nullptr;
  list->RebuildIds();
  return list;
}

void TNamedList::RebuildIds() {
  ids_.clear();
  error_ = 0;
  info_ = 0;
  defaultName_.clear();
  for (TNamedObject* item : *this) {
    if (item == nullptr || item->id_ < 0) continue;
    const auto id = static_cast<std::size_t>(item->id_);
    if (ids_.size() < id + 1) ids_.resize(id + 1, nullptr);
    if (ids_[id] == nullptr) ids_[id] = item;
  }
}

int TNamedList::Compare(const std::string_view& a, const std::string_view& b) const {
  if (NameLessNoCase(a, b)) return -1;
  return NameLessNoCase(b, a) ? 1 : 0;
}

std::string_view TNamedList::KeyOf(const TNamedObject* item) const {
  return item ? std::string_view(item->name_) : std::string_view();
}

const std::string& TNamedList::DefaultName() {
  defaultName_ = "$$" + std::to_string(ids_.size());
  return defaultName_;
}

std::int16_t TNamedList::Add(TNamedObject* item) {
  if (item == nullptr) return -1;
  int index = 0;
  if (Search(KeyOf(item), index)) {
    error_ = kNameTaken;
    info_ = static_cast<std::int16_t>(index);
    return -1;
  }
  AtInsert(index, item);
  item->id_ = static_cast<std::int16_t>(ids_.size());
  ids_.push_back(item);
  return item->id_;
}

std::int16_t TNamedList::Add(std::unique_ptr<TNamedObject> item) {
  std::int16_t id = Add(item.get());
  if (id >= 0) item.release();
  return id;
}

bool TNamedList::ItemAllowsRename(const TNamedObject*, std::string_view, const TNamedObject*) const {
  return true;
}

void TNamedList::NotifyRename(TNamedObject*, std::string_view, TNamedObject*) {}

void TNamedList::Delete(TNamedObject* item) {
  if (item == nullptr) return;
  int index = IndexOf(item);
  if (index >= 0) AtDelete(index);
  if (item->id_ >= 0 && static_cast<std::size_t>(item->id_) < ids_.size() &&
      ids_[item->id_] == item)
    ids_[item->id_] = nullptr;
}

// 1. Another item holds the new name: error 200, info its index, false.
// 2. The item must be found under its current name.
// 3. Every item may veto; 4. with notify every item is told.
// 5. The new name is set (an empty one leaves error 201 and the old name).
// 6. The item moves to its place in name order; true.
bool TNamedList::Rename(TNamedObject* item, std::string_view newName, bool notify) {
  if (item == nullptr) return false;
  int holder = 0;
  if (Search(newName, holder)) {
    // Items equal to the new name; the item itself may be one of them.
    bool onlySelf = false;
    for (int i = holder; i < Count() && Compare(KeyOf(At(i)), newName) == 0; ++i)
      if (At(i) == item) onlySelf = true;
    if (!onlySelf) {
      error_ = kNameTaken;
      info_ = static_cast<std::int16_t>(holder);
      return false;
    }
  }
  int index = IndexOf(item);
  if (index < 0) return false;
  for (TNamedObject* other : *this)
    if (other != nullptr && !ItemAllowsRename(item, newName, other)) return false;
  if (notify)
    for (TNamedObject* other : *this)
      if (other != nullptr) NotifyRename(item, newName, other);
  item->SetName(newName, error_, info_);
  AtDelete(index);
  int place = 0;
  Search(KeyOf(item), place);
  AtInsert(place, item);
  return true;
}

TNamedObject* TNamedList::ItemOf(int id) const {
  if (id < 0 || static_cast<std::size_t>(id) >= ids_.size()) return nullptr;
  return ids_[id];
}

TNamedObject* TNamedList::ItemOf(std::string_view name) const {
  int index = 0;
  return Search(name, index) ? At(index) : nullptr;
}

int TNamedList::IndexOfName(std::string_view name) const {
  int index = 0;
  return Search(name, index) ? index : -1;
}

int TNamedList::IndexOfName(int id) const {
  TNamedObject* item = ItemOf(id);
  return item ? IndexOf(item) : -1;
}

void NamedListUnitInit() {
  RegisterType<TNamedObject>(kRegNamedObject);
  RegisterType<TNamedList>(kRegNamedList);
}

}  // namespace kt
