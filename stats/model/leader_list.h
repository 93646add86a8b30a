#pragma once
// TLeaderList: the leading `top` rows of a leader list with the tie rule.
// Rows are kept sorted, at most top + 1 while offered; the cut-off follows
// the value of row `top` and counts the rows left out that tie with it.
// TrimTies then also leaves out the listed rows tied at the cut-off, so a
// tie for the last place is either listed whole or not at all.
//
// The list holds one share of each row; a row it lets go of is handed to
// the release function.

#include <functional>
#include <memory>
#include <span>

#include "framework/stats/field_value.h"
#include "framework/stats/stat_sorted_collection.h"

namespace kt {

class TLeaderList {
 public:
  using TRelease = std::function<void(TStatSource*)>;

  // `valueColumn`: the column whose values the cut-off compares.
  TLeaderList(int top, std::span<const TFieldRequest> columns, std::span<const TSortKey> keys,
              int valueColumn, TRelease release);
  ~TLeaderList();
  TLeaderList(const TLeaderList&) = delete;
  TLeaderList& operator=(const TLeaderList&) = delete;

  // Takes the caller's share of `row`.
  void Insert(TStatSource* row);
  void TrimTies();

  const TStatSortedCollection& Rows() const { return *rows_; }
  int Count() const { return rows_->Count(); }
  int Top() const { return top_; }
  const TFieldValue& CutOff() const { return cutOff_; }
  // Rows tied at the cut-off that are not listed.
  int Tied() const { return tied_; }
  // The cached value of the value column of row `index`.
  const TFieldValue& ValueOf(int index) const;

 private:
  void DropLast();

  int top_;
  int valueColumn_;
  TRelease release_;
  std::unique_ptr<TStatSortedCollection> rows_;
  TFieldValue cutOff_;
  int tied_ = 0;
};

}  // namespace kt
