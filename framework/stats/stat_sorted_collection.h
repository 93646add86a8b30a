#pragma once
// TStatSortedCollection: statistics rows kept in the order of sort keys over
// field columns (batting average descending, then at-bats descending...).
// Each row's column values are computed once, the first time the collection
// needs the row's key, and kept in the row's own cache; later changes of the
// row's data do not move it.
//
// Two rows never compare equal: among rows equal in every sort key the one
// inserted last comes first. The collection refers to its rows and frees
// none of them.

#include <cstdint>
#include <span>
#include <vector>

#include "framework/stats/field_request.h"
#include "framework/stats/field_value.h"
#include "framework/stats/stat_source.h"
#include "platform/collection.h"

namespace kt {

struct TSortKey {
  std::int16_t column = 0;     // index of a column, from 0
  std::uint8_t descending = 0;  // 0 ascending, any other value descending
};

using TRowValues = std::vector<TFieldValue>;

class TStatSortedCollection : public TSortedCollection<TStatSource, const TRowValues*> {
 public:
  // Copies the columns and the keys; a key whose column is not an index of
  // `columns` is dropped. Growth step max(10, limit / 10).
  TStatSortedCollection(int limit, std::span<const TFieldRequest> columns,
                        std::span<const TSortKey> keys);
  // Lets go of the rows without freeing them.
  ~TStatSortedCollection() override;

  const std::vector<TFieldRequest>& Columns() const { return columns_; }
  const std::vector<TSortKey>& Keys() const { return keys_; }

  // The row's cached values, computed and kept in the row when it has none:
  // one per column, an undefined answer kept as valid, a column of field id
  // 0 a cleared value. nullptr for a nil row.
  const TRowValues* KeyOf(const TStatSource* row) const override;
  // By the sort keys in order; columns of field id 0 are skipped; a result
  // still 0 becomes 1. A nil key sorts after every row with values.
  int Compare(const TRowValues* const& a, const TRowValues* const& b) const override;

 private:
  std::vector<TFieldRequest> columns_;
  std::vector<TSortKey> keys_;
};

}  // namespace kt
