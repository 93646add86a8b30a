#pragma once
// The custom leader boards: the leading players (type 17) or teams (type
// 18) of the subject in one statistic chosen in the leader-board dialog,
// in the chosen order, as many as the top count, with the tie rule of the
// leader reports.

#include <memory>
#include <string>

#include "stats/model/report_params.h"
#include "stats/model/stat_report.h"

namespace kt {

class TCaptionSource;
class TLeaderList;
class TPlayer;

class TLeaderBoard : public TStatReport {
 public:
  TLeaderBoard(std::uint8_t type, std::uint8_t subType, TOrgNode* subject, bool skipEmpty,
               const TLeaderBoardParams& params);
  ~TLeaderBoard() override;

  std::unique_ptr<TReport> Clone() override;
  void Build() override;
  std::string GetTitle(std::size_t maxLength) override;

  bool Teams() const { return ReportType() == 18; }
  const TLeaderBoardParams& Params() const { return params_; }
  const TLeaderList& Leaders() const { return *leaders_; }
  // The companion column: the catalogue's, with team games for the games
  // fields on the team board; 0 when the statistic has none (no column).
  std::uint16_t Companion() const { return companion_; }
  // "   Most Home Runs   ".
  std::string Heading() const;
  TColor Theme() const;

 private:
  void ConsiderPlayer(const TPlayer* player, int position);
  void ConsiderTeam(TOrgNode* team);

  TLeaderBoardParams params_;
  std::uint16_t companion_ = 0;
  std::unique_ptr<TLeaderList> leaders_;
  std::unique_ptr<TCaptionSource> captions_;
};

// The position set of a fielding board: {position + 1}, outfield {7, 8, 9};
// 0 for a position outside 0..9.
std::uint16_t BoardPositionMask(std::uint16_t position);

}  // namespace kt
