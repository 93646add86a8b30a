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
  TStandingsReport(std::uint8_t type, std::uint8_t subType, TOrgNode* subject, bool skipEmpty)
      : TStandingsReport(false, type, subType, subject, skipEmpty) {}
  ~TStandingsReport() override;

  std::unique_ptr<TReport> Clone() override;
  void Build() override;

  // The entries of the organization's standings within the subject.
  const std::vector<const TStandingsEntry*>& KeptEntries() const { return kept_; }
  int TableCount() const { return tables_; }

 protected:
  // headToHead: a column per team with each row's record against it, in
  // place of the won-lost figures (the team against team report).
  TStandingsReport(bool headToHead, std::uint8_t type, std::uint8_t subType, TOrgNode* subject,
                   bool skipEmpty);

 private:
  bool headToHead_;
  std::unique_ptr<TStandingsList> standings_;
  std::vector<const TStandingsEntry*> kept_;
  bool interleague_ = false;
  int tables_ = 0;
};

// TTeamVsTeamReport (report type 4): the standings rows with each row's
// won-lost record against every team.
class TTeamVsTeamReport : public TStandingsReport {
 public:
  TTeamVsTeamReport(std::uint8_t type, std::uint8_t subType, TOrgNode* subject, bool skipEmpty)
      : TStandingsReport(true, type, subType, subject, skipEmpty) {}
  std::unique_ptr<TReport> Clone() override {
    return std::make_unique<TTeamVsTeamReport>(ReportType(), SubType(), Selection(), SkipEmpty());
  }
};

}  // namespace kt
