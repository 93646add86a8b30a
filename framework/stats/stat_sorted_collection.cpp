#include "framework/stats/stat_sorted_collection.h"

#include <algorithm>

namespace kt {

TStatSortedCollection::TStatSortedCollection(int limit, std::span<const TFieldRequest> columns,
                                             std::span<const TSortKey> keys)
    : TSortedCollection(limit, std::max(10, limit / 10), false),
      columns_(columns.begin(), columns.end()) {
  keys_.reserve(keys.size());
  for (const TSortKey& key : keys)
    if (key.column >= 0 && key.column < static_cast<int>(columns_.size())) keys_.push_back(key);
}

TStatSortedCollection::~TStatSortedCollection() { DeleteAll(); }

const TRowValues* TStatSortedCollection::KeyOf(const TStatSource* row) const {
  if (row == nullptr) return nullptr;
  // The cache belongs to the row; filling it does not change what it answers.
  TStatSource* source = const_cast<TStatSource*>(row);
  TRowValues& cache = source->CachedValues();
  if (!cache.empty()) return &cache;
  cache.assign(columns_.size(), TFieldValue{});
  for (std::size_t c = 0; c < columns_.size(); ++c) {
    TFieldValue& v = cache[c];
    if (columns_[c].fieldId == 0) {
      v.ClearValue();
      continue;
    }
    source->GetField(v, columns_[c]);
    if (v.status == vsUndefined) v.status = vsValid;
  }
  return &cache;
}

int TStatSortedCollection::Compare(const TRowValues* const& a, const TRowValues* const& b) const {
  if (a == nullptr) return b == nullptr ? 0 : 1;
  if (b == nullptr) return -1;
  // A row cached by a collection with fewer columns reads the missing ones
  // as empty values instead of past its cache.
  static const TFieldValue kMissing{};
  auto at = [](const TRowValues& values, std::size_t c) -> const TFieldValue& {
    return c < values.size() ? values[c] : kMissing;
  };
  int result = 0;
  for (const TSortKey& key : keys_) {
    if (result != 0) break;
    const std::size_t c = static_cast<std::size_t>(key.column);
    if (columns_[c].fieldId == 0) continue;
    result = at(*a, c).CompareValues(at(*b, c));
    if (key.descending) result = -result;
  }
  return result == 0 ? 1 : result;
}

}  // namespace kt
