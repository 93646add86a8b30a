#pragma once
// TPlayerFieldingReport (report type 14): every player of the subject at a
// position (the sub-type's; at team level all nine, in the order catcher,
// first base .. right field, pitcher) with the position's totals, a second
// table of the catchers' stolen bases, and at team level the totals of all
// positions.

#include <array>
#include <memory>
#include <vector>

#include "stats/model/stat_report.h"
#include "stats/model/team_stat_row.h"

namespace kt {

class TBlankFieldSource;
class TCaptionSource;
class TStatSortedCollection;

class TPlayerFieldingReport : public TStatReport {
 public:
  TPlayerFieldingReport(std::uint8_t type, std::uint8_t subType, TOrgNode* subject,
                        bool skipEmpty);
  ~TPlayerFieldingReport() override;

  std::unique_ptr<TReport> Clone() override;
  void Build() override;

  const TStatSortedCollection& Players() const { return *players_; }
  const TStatSortedCollection& Catchers() const { return *catchers_; }
  // Rows at position 1..9; 10: every row (team level).
  int CountAt(int position) const { return counts_[static_cast<std::size_t>(position)]; }
  // The totals of position p, nullptr when it was not visited; 10 all.
  TTeamStatRow* PositionTotals(int position) const;

 private:
  bool TeamLevel() const;

  std::unique_ptr<TStatSortedCollection> players_;
  std::unique_ptr<TStatSortedCollection> catchers_;
  std::array<TTeamRowRef, 11> positionTotals_{};
  std::array<int, 11> counts_{};
  std::unique_ptr<TBlankFieldSource> blank_;
  std::unique_ptr<TCaptionSource> captions_;
};

}  // namespace kt
