#pragma once
// TScheduleSummaryReport: how many games each team of an organization is
// scheduled to play at home and away against every other team. One cross
// table per league (a single one when inter-league play is allowed): a row
// per league, division and team within the node, a column per opposing
// team, each cell the home-away count of the team's standings record.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "framework/report/report.h"

namespace kt {

class TOrgNode;
class TSchedule;
class TStandingsEntry;
class TStandingsList;

class TScheduleSummaryReport : public TReport {
 public:
  // `node` (an organization, league, division or team; not owned) may be
  // nullptr: an empty report.
  explicit TScheduleSummaryReport(TOrgNode* node);
  ~TScheduleSummaryReport() override;

  std::unique_ptr<TReport> Clone() override;
  void Rebuild() override;
  void Build() override;
  // "<disk> - <node name> - Schedule Summary"; the report title without an
  // organization.
  std::string GetTitle(std::size_t maxLength) override;

  TOrgNode* Node() const { return node_; }
  bool InterLeague() const { return interLeague_; }
  // The standings entries of the node, in standings order.
  const std::vector<const TStandingsEntry*>& Entries() const { return entries_; }

 private:
  void BuildTables(int groups);

  TOrgNode* node_;
  TSchedule* schedule_ = nullptr;
  std::unique_ptr<TStandingsList> standings_;
  std::vector<const TStandingsEntry*> entries_;
  TOrgNode* league_ = nullptr;
  bool interLeague_ = false;
};

}  // namespace kt
