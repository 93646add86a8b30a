#pragma once
// TTeamStatRow: the statistics row of a TTeamTotals. It answers the
// counting fields from the summed blocks, a few team fields of its own
// (team games, runs by inning, the scoring lines' texts, name and club
// abbreviations), and every other derived statistic by the base formulas.
// Rows are shared by the report's holders through a share count; the last
// Release frees the totals and the row.

#include <cstdint>
#include <memory>

#include "framework/stats/stat_source.h"
#include "stats/model/team_totals.h"

namespace kt {

// Line kinds of the scoring report.
enum TTeamLineKind : std::uint16_t {
  tlPlain = 0,
  tlTeam = 1,           // the team's own line
  tlOpponents = 2,      // the opponents' line
  tlTeamPercent = 3,    // the team's percentage line
  tlOpponentPercent = 4 // the opponents' percentage line
};

class TTeamStatRow : public TStatSource {
 public:
  TTeamStatRow(TSourceOfData defaultSource, std::uint8_t flag, double referenceEra,
               std::unique_ptr<TTeamTotals> totals, std::uint16_t lineKind, bool highlight);

  void AddRef() { ++shareCount_; }
  // Frees the row (and its totals) when the last share goes.
  void Release();
  int ShareCount() const { return shareCount_; }

  const TTeamTotals* Totals() const { return totals_.get(); }
  std::uint16_t LineKind() const { return lineKind_; }
  bool Highlight() const { return highlight_; }

  TValueStatus GetRunsPerGame(TFieldValue& value, const TFieldRequest& request) override;
  TValueStatus GetTotalChancesPerGame(TFieldValue& value, const TFieldRequest& request) override;
  TValueStatus GetGamesFinishedPercentage(TFieldValue& value,
                                          const TFieldRequest& request) override;
  TValueStatus GetIdentity(TFieldValue& value, const TFieldRequest& request) override;

 protected:
  TValueStatus GetRawField(int id, TFieldValue& value, const TFieldRequest& request) override;

 private:
  bool Answers(const TFieldRequest& request) const {
    return request.sourceOfData == sdSeason && totals_ != nullptr;
  }
  // A quotient of `numerator` over team games (257), `decimals` shown.
  TValueStatus PerTeamGame(TFieldValue& value, const TFieldRequest& request, double factor,
                           const TFieldValue& numerator, int decimals);
  TValueStatus ScoringField(int id, TFieldValue& value, const TFieldRequest& request);
  // Runs of the line's side in innings first..last (1-based, 10 = tenth and later).
  std::int32_t SideRuns(int first, int last) const;

  std::unique_ptr<TTeamTotals> totals_;
  std::uint16_t lineKind_;
  bool highlight_;
  int shareCount_ = 0;
};

// Holds one share of a team row for as long as it lives.
class TTeamRowRef {
 public:
  TTeamRowRef() = default;
  explicit TTeamRowRef(TTeamStatRow* row) : row_(row) {
    if (row_) row_->AddRef();
  }
  TTeamRowRef(const TTeamRowRef& other) : TTeamRowRef(other.row_) {}
  TTeamRowRef& operator=(TTeamRowRef other) {
    std::swap(row_, other.row_);
    return *this;
  }
  ~TTeamRowRef() {
    if (row_) row_->Release();
  }
  TTeamStatRow* get() const { return row_; }
  TTeamStatRow* operator->() const { return row_; }

 private:
  TTeamStatRow* row_ = nullptr;
};

}  // namespace kt
