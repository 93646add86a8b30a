#pragma once
// TTeamStatusReport: the readiness and injury status of every player and
// pitcher of a team for its next game, in two tables whose first nine
// columns line up. Statuses are read from the organization's player status
// file when the report is built, so a rebuilt report shows current ones.

#include <cstddef>
#include <memory>
#include <string>

#include "framework/report/report.h"

namespace kt {

class TPlayerCollection;
class TPlayerGameStatusList;
class TStatSortedCollection;
class TTeam;

class TTeamStatusReport : public TReport {
 public:
  // `team` is not owned and may be nullptr (an empty report).
  explicit TTeamStatusReport(TTeam* team);
  ~TTeamStatusReport() override;

  std::unique_ptr<TReport> Clone() override;
  void Rebuild() override;
  // Does nothing once the collected rows have gone to the tables.
  void Build() override;
  std::string GetTitle(std::size_t maxLength) override;

  TTeam* Team() const { return team_; }
  // Rows sorted by position, play rating to date and name (non-pitchers)
  // and by pitching grade and name (pitchers). The tables own the rows.
  const TStatSortedCollection* PlayerRows() const { return playerRows_.get(); }
  const TStatSortedCollection* PitcherRows() const { return pitcherRows_.get(); }

 private:
  // Reads the team's players and statuses and sorts their rows.
  void CollectRows();
  // Frees the items (and with them the rows), then the four lists.
  void FreeContents();

  TTeam* team_;
  std::unique_ptr<TPlayerCollection> players_;
  std::unique_ptr<TPlayerGameStatusList> statuses_;
  std::unique_ptr<TStatSortedCollection> playerRows_;
  std::unique_ptr<TStatSortedCollection> pitcherRows_;
  // The rows are not yet handed to the tables (freed with the report when
  // no table took them).
  bool rowsOwned_ = false;
};

}  // namespace kt
