#pragma once
// TGameSummariesReport (report type 16): the finished games of the
// subject's teams, most recent first, each a small line score of both
// teams; at most the days that hold the last 170 games.

#include <memory>

#include "stats/model/stat_report.h"

namespace kt {

class TGameSummariesReport : public TStatReport {
 public:
  static constexpr int kMostGames = 170;

  TGameSummariesReport(std::uint8_t type, std::uint8_t subType, TOrgNode* subject,
                       bool skipEmpty);
  ~TGameSummariesReport() override;

  std::unique_ptr<TReport> Clone() override;
  void Build() override;

  int GamesShown() const { return shown_; }
  bool CutShort() const { return cutShort_; }

 private:
  int shown_ = 0;
  bool cutShort_ = false;
};

}  // namespace kt
