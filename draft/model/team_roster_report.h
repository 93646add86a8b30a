#pragma once
// The roster report of a team: its VORN pitching grades and ratings, the
// pitching and batting statistics of its players on the data disk (counts
// and rates) and their fielding.

#include <memory>
#include <vector>

#include "framework/report/report.h"

namespace kt {

class TFieldSource;
class TPlayer;
class TStatSortedCollection;
class TTeam;

class TTeamRosterReport : public TReport {
 public:
  explicit TTeamRosterReport(TTeam* team);
  ~TTeamRosterReport() override;

  std::unique_ptr<TReport> Clone() override;
  void Build() override;
  void Rebuild() override;
  std::string GetTitle(std::size_t maxLength) override;

 private:
  void Collect();
  void FreeContents();

  TTeam* team_;
  std::vector<TPlayer*> roster_;
  std::unique_ptr<TStatSortedCollection> battingRows_;
  std::vector<TPlayer*> pitchers_;
  std::unique_ptr<TStatSortedCollection> pitchingRows_;
  std::vector<std::unique_ptr<TFieldSource>> rows_;  // every row source the tables show
};

}  // namespace kt
