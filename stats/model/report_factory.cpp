// MakeStatReport: the constructor of each report type that is built.

#include "stats/model/club_report.h"
#include "stats/model/game_summaries_report.h"
#include "stats/model/leader_board.h"
#include "stats/model/leader_report.h"
#include "stats/model/player_fielding_report.h"
#include "stats/model/player_stats_report.h"
#include "stats/model/report_params.h"
#include "stats/model/standings_report.h"
#include "stats/model/stat_report.h"
#include "stats/model/summary_report.h"

namespace kt {

// Maps a type number to its report class. The player reports, types 3, 12, 13 and 14, load their
// data and build their tables in the constructor, so they are complete on return. The caller owns
// the result and must expect nullptr for a number without a case.
std::unique_ptr<TStatReport> MakeStatReport(int type, int subType, TOrgNode* subject,
                                            bool skipEmpty, const TLeaderBoardParams* params) {
  // The switch tests the full int, so type 257 falls to default although t would hold 1.
  const auto t = static_cast<std::uint8_t>(type);
  const auto s = static_cast<std::uint8_t>(subType);
  switch (type) {
    case 1:
      return std::make_unique<TStandingsReport>(t, s, subject, skipEmpty);
    case 2:
      return std::make_unique<TSummaryReport>(t, s, subject, skipEmpty);
    // One class serves types 3, 12 and 13, told apart by the kind record passed in.
    case 3:
      return std::make_unique<TPlayerStatsReport>(PlayerReliefKind(), t, s, subject, skipEmpty);
    case 12:
      return std::make_unique<TPlayerStatsReport>(PlayerBattingKind(), t, s, subject, skipEmpty);
    case 13:
      return std::make_unique<TPlayerStatsReport>(PlayerPitchingKind(), t, s, subject, skipEmpty);
    case 14:
      return std::make_unique<TPlayerFieldingReport>(t, s, subject, skipEmpty);
    case 4:
      return std::make_unique<TTeamVsTeamReport>(t, s, subject, skipEmpty);
    case 5:
      return std::make_unique<TClubReport>(ClubBattingKind(), t, s, subject, skipEmpty);
    case 6:
      return std::make_unique<TClubScoringReport>(t, s, subject, skipEmpty);
    case 7:
      return std::make_unique<TClubReport>(ClubPitchingKind(), t, s, subject, skipEmpty);
    case 8:
      return std::make_unique<TClubReport>(ClubFieldingKind(), t, s, subject, skipEmpty);
    case 9:
      return std::make_unique<TBattingLeadersReport>(t, s, subject, skipEmpty);
    case 10:
      return std::make_unique<TPitchingLeadersReport>(t, s, subject, skipEmpty);
    case 11:
      return std::make_unique<TFieldingLeadersReport>(t, s, subject, skipEmpty);
    case 16:
      return std::make_unique<TGameSummariesReport>(t, s, subject, skipEmpty);
    // Both numbers make the same class and differ in the t handed over. Without params the board
    // uses the struct's defaults, such as statistic 3 and topCount 20.
    case 17:
    case 18:
      return std::make_unique<TLeaderBoard>(t, s, subject, skipEmpty,
                                            params ? *params : TLeaderBoardParams{});
    case 15:
      return std::make_unique<TReliefLeadersReport>(t, s, subject, skipEmpty);
    default:
      return nullptr;
  }
}

// The cases above cover 1 to 18 without a gap, so a range test is enough. kReportTypes must not
// pass the highest case, or this would accept a type for which MakeStatReport returns nullptr.
bool ReportTypeBuilt(int type) {
  return type >= 1 && type <= kReportTypes;
}

}  // namespace kt
