#pragma once
// TStandingsReport (report type 1): the won-lost standings of the subject's
// leagues, divisions and teams in standings order, one table per league
// (one table for all after the first interleague game), with the records
// at home, away, in one-run and extra-inning games and against each division.

#include <memory>
#include <vector>

#include "stats/model/stat_report.h"

namespace kt {

class TStandingsEntry;
class TStandingsList;

class TStandingsReport : public TStatReport {
 public:
  TStandingsReport(std::uint8_t type, std::uint8_t subType, TOrgNode* subject, bool skipEmpty);
  ~TStandingsReport() override;

  std::unique_ptr<TReport> Clone() override;
  void Build() override;

  // The entries of the organization's standings within the subject.
  const std::vector<const TStandingsEntry*>& KeptEntries() const { return kept_; }
  int TableCount() const { return tables_; }

 private:
  std::unique_ptr<TStandingsList> standings_;
  std::vector<const TStandingsEntry*> kept_;
  bool interleague_ = false;
  int tables_ = 0;
};

}  // namespace kt
