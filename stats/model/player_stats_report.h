#pragma once
// The player statistics reports: batting (type 12), pitching (13) and
// relief pitching (3) list every player of the subject with a line of
// statistics, in name order (at team level by the key statistic), and a
// totals line for the subject, in two tables of columns.

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "framework/stats/field_request.h"
#include "framework/stats/stat_sorted_collection.h"
#include "stats/model/stat_report.h"
#include "stats/model/team_stat_row.h"

namespace kt {

class TBlankFieldSource;
class TCaptionSource;
class TSharedPlayerRow;
class TStatSortedCollection;

struct TPlayerReportKind {
  std::string_view word;  // " Player", " Pitcher", " Reliever"
  bool offense;
  std::uint8_t role;
  bool relief;
  bool pitchingTested;  // else the offense
  bool referenceEra;
  std::span<const int> teamSort;  // at team level, with the keys below
  std::span<const TSortKey> teamKeys;
  std::span<const int> table1;
  std::span<const int> table2;
  TColor colour;
};

const TPlayerReportKind& PlayerBattingKind();
const TPlayerReportKind& PlayerPitchingKind();
const TPlayerReportKind& PlayerReliefKind();

class TPlayerStatsReport : public TStatReport {
 public:
  TPlayerStatsReport(const TPlayerReportKind& kind, std::uint8_t type, std::uint8_t subType,
                     TOrgNode* subject, bool skipEmpty);
  ~TPlayerStatsReport() override;

  std::unique_ptr<TReport> Clone() override;
  void Build() override;

  const TStatSortedCollection& Players() const { return *players_; }
  TTeamStatRow* Totals() const { return totals_.get(); }

 private:
  void CollectPlayers();

  const TPlayerReportKind& kind_;
  std::unique_ptr<TStatSortedCollection> players_;
  TTeamRowRef totals_;
  std::unique_ptr<TBlankFieldSource> blank_;
  std::unique_ptr<TCaptionSource> captions_;
};

}  // namespace kt
