#pragma once
// TPlayerReport: one player's ratings side by side (pitching, offense,
// defense blocks with their marks) and his data-disk, season and game
// statistics, one row per source of data.

#include <cstddef>
#include <memory>
#include <string>

#include "framework/report/report.h"

namespace kt {

class TPlayer;
class TPlayerLine;
class TPlayerStats;
class TPlayerTotals;
class TTeam;

class TPlayerReport : public TReport {
 public:
  // nullptr without a player. Nothing is owned but the season totals read
  // within `team` (none without a team); `gameLine` may be nullptr.
  static std::unique_ptr<TPlayerReport> Init(TPlayer* player, TTeam* team,
                                             const TPlayerLine* gameLine);
  ~TPlayerReport() override;

  std::unique_ptr<TReport> Clone() override;
  void Rebuild() override;
  void Build() override;
  // "FIRST LAST  (disk)"; the title without a player or data disk.
  std::string GetTitle(std::size_t maxLength) override;

  TPlayer* Player() const { return player_; }
  TTeam* Team() const { return team_; }
  const TPlayerLine* GameLine() const { return gameLine_; }
  const TPlayerStats* DiskStats() const { return diskStats_; }
  const TPlayerTotals* SeasonTotals() const { return seasonTotals_.get(); }

 private:
  TPlayerReport(TPlayer* player, TTeam* team, const TPlayerLine* gameLine);
  // The data-disk statistics and, with a team, the season totals.
  void ReadStatistics();
  void BuildRatings();
  void BuildStatistics();

  TPlayer* player_;
  TTeam* team_;
  const TPlayerStats* diskStats_ = nullptr;
  std::unique_ptr<TPlayerTotals> seasonTotals_;
  const TPlayerLine* gameLine_;
};

}  // namespace kt
