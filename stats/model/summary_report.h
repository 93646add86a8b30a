#pragma once
// TSummaryReport (report type 2): the subject's season one level down (an
// organization by league, division or team; a league by division or team;
// a division or team by team) in a batting, a pitching and a fielding
// table, each sorted, with a total row for the subject.

#include <memory>
#include <string>
#include <vector>

#include "stats/model/stat_report.h"
#include "stats/model/team_stat_row.h"

namespace kt {

class TBlankFieldSource;
class TCaptionSource;

class TSummaryReport : public TStatReport {
 public:
  TSummaryReport(std::uint8_t type, std::uint8_t subType, TOrgNode* subject, bool skipEmpty);
  ~TSummaryReport() override;

  std::unique_ptr<TReport> Clone() override;
  void Build() override;

  // "League", "Division" or "Team".
  const std::string& LevelWord() const { return word_; }
  // Table 0 batting, 1 pitching, 2 fielding.
  const std::vector<TTeamStatRow*>& Rows(int table) const { return rows_[table]; }
  TTeamStatRow* Total() const { return total_.get(); }

 private:
  std::string word_;
  bool teamUnits_ = false;
  std::vector<TTeamRowRef> held_;
  std::vector<TTeamStatRow*> rows_[3];
  TTeamRowRef total_;
  std::unique_ptr<TBlankFieldSource> blank_;
  std::unique_ptr<TCaptionSource> captions_;
};

}  // namespace kt
