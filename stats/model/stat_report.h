#pragma once
// TStatReport: the base of the statistics program's eighteen report types.
// It knows its type, sub-type and subject (an organization, league,
// division or team), makes the titles, the headings of leader lists and the
// reference earned run averages by league. MakeStatReport builds a report
// of a type; types not built give none.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/report/report.h"

namespace kt {

class TFieldValue;
class TOrganization;
class TOrgNode;
class TTeam;
struct TLeaderBoardParams;

inline constexpr int kReportTypes = 18;

// The table entry of a report type.
struct TReportTypeInfo {
  std::string_view name;    // the window's Help item caption ("&Standings")
  std::string_view suffix;  // the title's suffix (" - Standings")
};

// nullptr for a type outside 1..18.
const TReportTypeInfo* ReportTypeInfo(int type);
inline std::uint16_t ReportHelpContext(int type) { return static_cast<std::uint16_t>(49500 + type); }
// "JQType" + type + "Report".
std::string ReportClassName(int type);

// The reference ERA of a league (or of the organization, for fewer than
// two leagues).
struct TLeagueEra {
  std::int16_t key = 0;
  double era = 0.0;
};

class TStatReport : public TReport {
 public:
  // The sub-type is kept for type 12 when 1 or 2 and for type 14 when 1
  // to 9, 1 otherwise.
  TStatReport(std::string_view title, std::uint8_t type, std::uint8_t subType, TOrgNode* subject,
              bool skipEmpty);

  std::uint8_t ReportType() const { return type_; }
  std::uint8_t SubType() const { return subType_; }
  TOrgNode* Selection() const { return subject_; }
  // The subject's node type (1 organization .. 4 team), 0 without subject.
  int SelectionLevel() const;
  bool SkipEmpty() const { return skipEmpty_; }
  TOrganization* Organization() const;
  bool HasInterleagueGames() const;
  // Player lists show a league column unless the subject is an
  // organization without leagues.
  bool ShowsLeagueColumn() const;

  // The data disk's directory name, "(None)" without one.
  std::string DiskTitle() const;
  // DiskTitle, " - " and the subject's name.
  std::string BaseTitle() const;
  // BaseTitle and the type's suffix when the subject has an organization,
  // else the report's own title.
  std::string GetTitle(std::size_t maxLength) override;

  // Sums the pitching of the organization, or of each league, into the
  // list of reference ERAs.
  void BuildLeagueEras();
  const std::vector<TLeagueEra>& LeagueEras() const { return leagueEras_; }
  double PlayerReferenceEra(const TTeam* team) const;
  // -1.0 (no reference) for an organization subject.
  double SelectionReferenceEra() const;

 protected:
  // The ERA of `key`, else the first entry's, else 0.
  double EraOf(std::int16_t key) const;

 private:
  std::uint8_t type_;
  std::uint8_t subType_;
  TOrgNode* subject_;
  bool skipEmpty_;
  std::vector<TLeagueEra> leagueEras_;  // ascending by key, unsigned
};

// "Top 10 players", "Top 1 team".
std::string TopHeading(int count, bool players);
// "2 players tied at .300": an integer as its number, a real with its
// decimals, any other value as nothing.
std::string TiedHeading(int count, bool players, const TFieldValue& value);
// Wins plus losses of the team; 0 without one.
std::int32_t TeamGamesPlayed(const TTeam* team);

// The report of `type` for `subject`, nullptr for a type not built or
// outside 1..18. Types 17 and 18 take `params`.
std::unique_ptr<TStatReport> MakeStatReport(int type, int subType, TOrgNode* subject,
                                            bool skipEmpty, const TLeaderBoardParams* params);
bool ReportTypeBuilt(int type);

}  // namespace kt
