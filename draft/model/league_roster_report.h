#pragma once
// The team rosters of a league or division: under a heading for each league
// and division, each team's pitchers and players side by side.

#include <memory>
#include <vector>

#include "framework/report/report.h"

namespace kt {

class TOrgNode;
class TStandingsList;

class TLeagueRosterReport : public TReport {
 public:
  // `node` a league or division; its standings entries are made here.
  explicit TLeagueRosterReport(TOrgNode* node);
  ~TLeagueRosterReport() override;

  std::unique_ptr<TReport> Clone() override;
  void Build() override;
  void Rebuild() override;
  std::string GetTitle(std::size_t maxLength) override;

  // The node's own entry and those below it, in standings order.
  int EntryCount() const;
  int TeamCount() const;

 private:
  void Collect();
  std::unique_ptr<TReport> TeamTable(TOrgNode* team, bool pitchers);

  TOrgNode* node_;
  std::unique_ptr<TStandingsList> standings_;
};

}  // namespace kt
