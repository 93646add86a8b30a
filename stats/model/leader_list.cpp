/*
 * Keeps the best rows sorted as they arrive: each insertion updates the cut-off and then drops the
 * surplus row; TrimTies belongs after the last Insert.
 */
#include "stats/model/leader_list.h"

namespace kt {

TLeaderList::TLeaderList(int top, std::span<const TFieldRequest> columns,
                         std::span<const TSortKey> keys, int valueColumn, TRelease release)
    : top_(top),
      valueColumn_(valueColumn),
      release_(std::move(release)),
      rows_(std::make_unique<TStatSortedCollection>(top + 1, columns, keys)) {
  cutOff_.SetRealValue(vsValid, 3, -999.999);
}

TLeaderList::~TLeaderList() {
  while (rows_->Count() > 0) DropLast();
}

const TFieldValue& TLeaderList::ValueOf(int index) const {
  return (*rows_->KeyOf(rows_->At(index)))[static_cast<std::size_t>(valueColumn_)];
}

void TLeaderList::DropLast() {
  TStatSource* row = rows_->At(rows_->Count() - 1);
  rows_->AtDelete(rows_->Count() - 1);
  if (release_) release_(row);
}

void TLeaderList::Insert(TStatSource* row) {
  rows_->Insert(row);
  if (rows_->Count() <= top_) return;
  if (top_ > 0) {
    const TFieldValue& last = ValueOf(top_ - 1);
    // A new cut-off makes earlier ties obsolete, so the count restarts.
    if (last.CompareValues(cutOff_) != 0) {
      cutOff_ = last;
      tied_ = 0;
    }
  }
  if (ValueOf(top_).CompareValues(cutOff_) == 0) ++tied_;
  DropLast();
}

// With top 3 and values 9, 8, 7, 7, Insert leaves one tied; here the listed 7 goes too, leaving 9
// and 8 with two tied.
void TLeaderList::TrimTies() {
  if (tied_ == 0) return;
  while (rows_->Count() > 0 && ValueOf(rows_->Count() - 1).CompareValues(cutOff_) == 0) {
    ++tied_;
    DropLast();
  }
}

}  // namespace kt
