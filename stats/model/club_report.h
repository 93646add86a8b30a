#pragma once
// The club reports: batting (type 5), pitching (7) and fielding (8) put a
// row per team of the subject, sorted on the report's key statistic, and a
// total row for the subject in one table; scoring (6) shows each team's
// runs by inning, its opponents' and their shares, a small table a team.

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "framework/stats/stat_sorted_collection.h"
#include "stats/model/stat_report.h"
#include "stats/model/team_stat_row.h"

namespace kt {

class TBlankFieldSource;
class TCaptionSource;

// What distinguishes batting, pitching and fielding.
struct TClubReportKind {
  std::string_view title;
  bool offense;
  std::uint8_t role;          // pitching role summed (3 none)
  std::uint16_t positionMask;
  int keptBlock;              // 0 offense, 1 pitching, 2 defense loaded
  std::uint16_t lineKind;
  std::span<const int> sortFields;  // the sort keys' columns
  std::span<const TSortKey> keys;     // over the sort fields
  std::span<const int> columns;    // field ids, Identity first
  TColor colour;
};

const TClubReportKind& ClubBattingKind();
const TClubReportKind& ClubPitchingKind();
const TClubReportKind& ClubFieldingKind();

// The team rows of a subject, sorted by `keys` over `columns` when the
// subject is above a team, and the subject's total row when there are two
// teams or more.
class TClubRows {
 public:
  TClubRows(const TOrgNode* subject, bool skipEmpty, const TClubReportKind& kind);
  const std::vector<TTeamStatRow*>& Rows() const { return ordered_; }
  TTeamStatRow* Total() const { return total_.get(); }

 private:
  std::vector<TTeamRowRef> held_;
  std::vector<TTeamStatRow*> ordered_;
  TTeamRowRef total_;
};

class TClubReport : public TStatReport {
 public:
  TClubReport(const TClubReportKind& kind, std::uint8_t type, std::uint8_t subType,
              TOrgNode* subject, bool skipEmpty);
  ~TClubReport() override;

  std::unique_ptr<TReport> Clone() override;
  void Build() override;

  const TClubRows& Rows() const { return *rows_; }

 private:
  const TClubReportKind& kind_;
  std::unique_ptr<TClubRows> rows_;
  std::unique_ptr<TCaptionSource> captions_;
};

class TClubScoringReport : public TStatReport {
 public:
  TClubScoringReport(std::uint8_t type, std::uint8_t subType, TOrgNode* subject, bool skipEmpty);
  ~TClubScoringReport() override;

  std::unique_ptr<TReport> Clone() override;
  void Build() override;

  // By line kind 1 to 4 (index kind - 1), in the teams' order.
  const std::vector<TTeamStatRow*>& Lines(int kind) const { return lines_[kind - 1]; }
  TTeamStatRow* Total(int kind) const { return kind == 1 ? totalRuns_.get() : totalShare_.get(); }

 private:
  std::vector<TTeamRowRef> held_;
  std::vector<TTeamStatRow*> lines_[4];
  TTeamRowRef totalRuns_;
  TTeamRowRef totalShare_;
  std::unique_ptr<TBlankFieldSource> blank_;
  std::unique_ptr<TCaptionSource> captions_;
};

}  // namespace kt
