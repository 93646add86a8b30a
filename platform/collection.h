#pragma once
// Collections with the class library's semantics.
//
// TCollection<T> holds T* items (nullptr allowed) in index order, with the
// class library's limit (capacity) and delta (growth), which the stream form
// keeps. An owning collection (the default) frees its items when it is
// destroyed and in AtFree/Free/FreeAll; a non-owning one only lets go of
// them there. AtDelete/Delete/DeleteAll never free.
// An index out of range is run-time error 213.
//
// TSortedCollection<T, Key> keeps its items in the order of the virtual
// Compare(KeyOf(a), KeyOf(b)). Search(key, index) answers whether an item with
// that key is present and sets index to the first such item, or to the place
// where the key would be inserted. Insert(item): without Duplicates an item
// whose key is present is refused (Insert answers false and the item stays
// the caller's); with Duplicates it goes in before the items it equals, so
// among equal items the one inserted last comes first.
//
// Stream forms (object streams, platform/stream.h):
//   collection:          count (i16), limit (i16), delta (i16), then count
//                        items, each a stored object (registration number and
//                        fields, 0 for nullptr)
//   sorted collection:   the collection's form, then the duplicates flag (1 byte)
// Registration number 50 is TCollection<TObject>, 51 TStrCollection (a sorted
// collection of texts, each item stored as a text: 16-bit length, bytes).
// Loading keeps the stored order (sorted collections are not re-sorted).
// Malformed counts give stReadError with information 100; an item of the
// wrong type gives stGetError with its registration number.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/fatal.h"
#include "platform/stream.h"

namespace kt {

template <class T>
class TCollection : public TObject {
 public:
  explicit TCollection(int limit = 10, int delta = 10, bool ownsItems = true)
      : limit_(std::max(limit, 0)), delta_(std::max(delta, 0)), owns_(ownsItems) {}
  TCollection(const TCollection&) = delete;
  TCollection& operator=(const TCollection&) = delete;
  ~TCollection() override {
    if (owns_)
      for (T* item : items_) delete item;
  }

  int Count() const { return static_cast<int>(items_.size()); }
  int Limit() const { return limit_; }
  int Delta() const { return delta_; }
  // The capacity; never below Count().
  void SetLimit(int limit) { limit_ = std::max(limit, Count()); }
  bool OwnsItems() const { return owns_; }
  void SetOwnsItems(bool owns) { owns_ = owns; }

  T* At(int index) const { return items_[CheckIndex(index)]; }
  // Replaces the item at `index`; an owning collection frees the old one.
  void AtPut(int index, T* item) {
    T*& slot = items_[CheckIndex(index)];
    if (owns_ && slot != item) delete slot;
    slot = item;
  }
  // REQUIRES: 0 <= index <= Count(). An owning collection takes the item.
  void AtInsert(int index, T* item) {
    if (index < 0 || index > Count()) RunError(213, "collection index");
    if (Count() >= limit_) limit_ = delta_ > 0 ? limit_ + delta_ : Count() + 1;
    items_.insert(items_.begin() + index, item);
  }
  void AtInsert(int index, std::unique_ptr<T> item) { AtInsert(index, item.release()); }
  void AtDelete(int index) { items_.erase(items_.begin() + CheckIndex(index)); }
  void AtFree(int index) {
    T* item = At(index);
    AtDelete(index);
    if (owns_) delete item;
  }
  // Takes the item out and hands it to the caller.
  // REQUIRES: the collection owns its items (else run-time error 204).
  std::unique_ptr<T> Detach(int index) {
    if (!owns_) RunError(204, "Detach from a non-owning collection");
    T* item = At(index);
    AtDelete(index);
    return std::unique_ptr<T>(item);
  }

  // Plain collection: appends. Sorted collection: see the top of this file.
  // Answers whether the item went in; a refused item stays the caller's.
  bool Insert(T* item) { return InsertItem(item); }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  bool Insert(std::unique_ptr<U>&& item) {
    if (!InsertItem(item.get())) return false;
    item.release();
    return true;
  }

  // The index of the item (by identity), -1 when absent.
  virtual int IndexOf(const T* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
  }
  // Removes the item without freeing it; nothing when absent.
  void Delete(const T* item) {
    const int i = IndexOf(item);
    if (i >= 0) AtDelete(i);
  }
  // Removes the item and frees it when owning; nothing when absent.
  void Free(const T* item) {
    const int i = IndexOf(item);
    if (i >= 0) AtFree(i);
  }
  void DeleteAll() { items_.clear(); }
  void FreeAll() {
    std::vector<T*> old;
    old.swap(items_);
    if (owns_)
      for (T* item : old) delete item;
  }

  template <class F>
  void ForEach(F&& action) const {
    for (T* item : items_) action(item);
  }
  // The first / last item for which `test` is true, nullptr when none.
  template <class P>
  T* FirstThat(P&& test) const {
    for (T* item : items_)
      if (test(item)) return item;
    return nullptr;
  }
  template <class P>
  T* LastThat(P&& test) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
      if (test(*it)) return *it;
    return nullptr;
  }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  // Stream form. Store writes StoreItems; a derived persistent type that adds
  // fields overrides Store and calls StoreItems itself.
  void Store(TStream& s) const override { StoreItems(s); }
  virtual void StoreItems(TStream& s) const {
    if (Count() > 0x7FFF) {
      s.Error(stPutError, 0);
      return;
    }
    s.WriteI16(static_cast<std::int16_t>(Count()));
    s.WriteI16(static_cast<std::int16_t>(std::min(limit_, 0x7FFF)));
    s.WriteI16(static_cast<std::int16_t>(std::min(delta_, 0x7FFF)));
    for (T* item : items_) {
      if (!s.Ok()) return;
      PutItem(s, item);
    }
  }
  // Replaces the items by those of the stored form (FreeAll first); the
  // collection then owns what it read. Answers s.Ok().
  virtual bool LoadItems(TStream& s) {
    FreeAll();
    const int count = s.ReadI16();
    const int limit = s.ReadI16();
    const int delta = s.ReadI16();
    if (!s.Ok()) return false;
    if (count < 0 || limit < 0 || delta < 0) {
      s.Error(stReadError, dosReadFault);
      return false;
    }
    limit_ = std::max(limit, count);
    delta_ = delta;
    owns_ = true;
    for (int i = 0; i < count && s.Ok(); ++i) {
      std::unique_ptr<T> item = GetItem(s);
      if (!s.Ok()) break;
      items_.push_back(item.release());
    }
    return s.Ok();
  }
  // The stream factory of a plain collection.
  static std::unique_ptr<TCollection> Load(TStream& s) {
    auto c = std::make_unique<TCollection>(0, 0, true);
    if (!c->LoadItems(s)) return nullptr;
    return c;
  }

 protected:
  // How one item is stored: as an object by default.
  virtual void PutItem(TStream& s, const T* item) const {
    if constexpr (std::is_base_of_v<TObject, T>)
      s.Put(item);
    else
      RunError(211, "TCollection::PutItem");
  }
  virtual std::unique_ptr<T> GetItem(TStream& s) {
    if constexpr (std::is_base_of_v<TObject, T>)
      return s.Get<T>();
    else
      RunError(211, "TCollection::GetItem");
  }
  virtual bool InsertItem(T* item) {
    AtInsert(Count(), item);
    return true;
  }

 private:
  int CheckIndex(int index) const {
    if (index < 0 || index >= Count()) RunError(213, "collection index");
    return index;
  }
  std::vector<T*> items_;
  int limit_;
  int delta_;
  bool owns_;
};

template <class T, class Key = const T*>
class TSortedCollection : public TCollection<T> {
 public:
  explicit TSortedCollection(int limit = 10, int delta = 10, bool ownsItems = true)
      : TCollection<T>(limit, delta, ownsItems) {}

  bool Duplicates() const { return duplicates_; }
  void SetDuplicates(bool duplicates) { duplicates_ = duplicates; }

  // Negative, 0 or positive as key a sorts before, with or after key b.
  virtual int Compare(const Key& a, const Key& b) const = 0;
  // The key of an item; the base answers the item itself (Key = const T*).
  virtual Key KeyOf(const T* item) const {
    if constexpr (std::is_convertible_v<const T*, Key>)
      return item;
    else
      RunError(211, "TSortedCollection::KeyOf");
  }

  // Bisection: see the top of this file.
  virtual bool Search(const Key& key, int& index) const {
    int lo = 0;
    int hi = this->Count() - 1;
    bool found = false;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      const int c = Compare(KeyOf(this->At(mid)), key);
      if (c < 0) {
        lo = mid + 1;
      } else {
        hi = mid - 1;
        if (c == 0) {
          found = true;
          if (!duplicates_) lo = mid;
        }
      }
    }
    index = lo;
    return found;
  }

  // Searches by the item's key, then among equal items for the item itself.
  int IndexOf(const T* item) const override {
    int i = 0;
    const Key key = KeyOf(item);
    if (!Search(key, i)) return -1;
    if (duplicates_)
      while (i < this->Count() && this->At(i) != item && Compare(KeyOf(this->At(i)), key) == 0) ++i;
    return i < this->Count() && this->At(i) == item ? i : -1;
  }

  void StoreItems(TStream& s) const override {
    TCollection<T>::StoreItems(s);
    s.WriteU8(duplicates_ ? 1 : 0);
  }
  bool LoadItems(TStream& s) override {
    if (!TCollection<T>::LoadItems(s)) return false;
    duplicates_ = s.ReadU8() != 0;
    return s.Ok();
  }

 protected:
  bool InsertItem(T* item) override {
    int i = 0;
    if (Search(KeyOf(item), i) && !duplicates_) return false;
    this->AtInsert(i, item);
    return true;
  }

 private:
  bool duplicates_ = false;
};

// The class library's string collection: owned texts, sorted by byte value
// (unsigned), no duplicates; registration number 51.
class TStrCollection : public TSortedCollection<std::string, std::string_view> {
 public:
  explicit TStrCollection(int limit = 10, int delta = 10)
      : TSortedCollection(limit, delta, true) {}

  int Compare(const std::string_view& a, const std::string_view& b) const override;
  std::string_view KeyOf(const std::string* item) const override {
    return item ? std::string_view(*item) : std::string_view();
  }

  static std::unique_ptr<TStrCollection> Load(TStream& s);

 protected:
  void PutItem(TStream& s, const std::string* item) const override;
  std::unique_ptr<std::string> GetItem(TStream& s) override;
};

// A collection of any item type written as a plain collection (number 50),
// or 0 for nullptr.
template <class T>
void PutPlainCollection(TStream& s, const TCollection<T>* c) {
  if (!s.Ok()) return;
  if (c == nullptr) {
    s.WriteU16(0);
    return;
  }
  s.WriteU16(50);
  c->TCollection<T>::StoreItems(s);
}

// Reads a plain collection (number 50, or 0 for none) whose items must be T.
// Another number gives stGetError with that number.
template <class T>
std::unique_ptr<TCollection<T>> GetPlainCollection(TStream& s) {
  if (!s.Ok()) return nullptr;
  const std::uint16_t number = s.ReadU16();
  if (!s.Ok() || number == 0) return nullptr;
  if (number != 50) {
    s.Error(stGetError, number);
    return nullptr;
  }
  auto c = std::make_unique<TCollection<T>>(0, 0, true);
  if (!c->TCollection<T>::LoadItems(s)) return nullptr;
  return c;
}

}  // namespace kt
