#pragma once
// The leader reports (types 9, 10, 11 and 15): for each of a fixed set of
// categories the ten leading players of the subject who qualify, sorted on
// the category's statistic, a companion statistic and the name. Players
// tied at the tenth value who do not all fit are left out together and
// counted in a tie line. Rows are shared by the categories.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/stats/field_request.h"
#include "framework/stats/field_value.h"
#include "stats/model/stat_report.h"

namespace kt {

class TBlankFieldSource;
class TCaptionSource;
class TPlayer;
class TSharedPlayerRow;
class TLeaderList;

// One category: the field shown, the field sorted on, the direction, the
// position (fielding), the companion that breaks ties and its direction,
// and the heading ("Highest Range at Secondbase"). The reports keep their
// own words and companions; the field catalogue serves the custom boards.
struct TLeaderCategory {
  std::uint16_t field;
  std::uint16_t sortField;
  bool descending;
  std::uint8_t position;
  std::uint16_t companion;
  bool companionDescending;
  const char* heading;
};

// The companion column of a category and its direction.
struct TCompanion {
  std::uint16_t field = 0;
  bool descending = false;
};
TCompanion CategoryCompanion(const TLeaderCategory& category);
// The heading with a leading blank: " Highest Batting Average".
std::string CategoryHeading(const TLeaderCategory& category);

// What distinguishes the four reports.
struct TLeaderReportKind {
  std::string_view title;
  std::span<const TLeaderCategory> categories;
  bool offense;
  std::uint8_t role;      // pitching role read (3 none)
  bool relief;            // the separate relief block
  bool fielding;          // one position at a time
  int testedBlock;        // 0 offense, 1 defense, 2 pitching, 3 relief
  bool referenceEra;      // rows compare with their league's ERA
  TColor theme;
};

const TLeaderReportKind& BattingLeadersKind();
const TLeaderReportKind& PitchingLeadersKind();
const TLeaderReportKind& FieldingLeadersKind();
const TLeaderReportKind& ReliefLeadersKind();

class TLeaderReport : public TStatReport {
 public:
  TLeaderReport(const TLeaderReportKind& kind, std::uint8_t type, std::uint8_t subType,
                TOrgNode* subject, bool skipEmpty);
  ~TLeaderReport() override;

  std::unique_ptr<TReport> Clone() override;
  void Build() override;

  const TLeaderReportKind& Kind() const { return kind_; }
  int CategoryCount() const { return static_cast<int>(kind_.categories.size()); }
  // Category k from 0.
  const TLeaderList& Leaders(int k) const { return *leaders_[static_cast<std::size_t>(k)]; }
  const std::vector<TFieldRequest>& Columns() const { return columns_; }
  // The first column of `fieldId`, -1 when none.
  int ColumnIndex(int fieldId) const;

 private:
  void CollectLeaders();
  void ConsiderPlayer(const TPlayer* player, std::uint8_t position, int firstCategory,
                      int lastCategory);
  std::unique_ptr<TReport> CategoryReport(int k, bool leagueColumn);

  const TLeaderReportKind& kind_;
  std::vector<TFieldRequest> columns_;
  std::vector<std::unique_ptr<TLeaderList>> leaders_;
  std::unique_ptr<TBlankFieldSource> blank_;
  std::unique_ptr<TCaptionSource> captions_;
};

// The four report types.
class TBattingLeadersReport : public TLeaderReport {
 public:
  TBattingLeadersReport(std::uint8_t type, std::uint8_t subType, TOrgNode* subject, bool skipEmpty)
      : TLeaderReport(BattingLeadersKind(), type, subType, subject, skipEmpty) {}
};
class TPitchingLeadersReport : public TLeaderReport {
 public:
  TPitchingLeadersReport(std::uint8_t type, std::uint8_t subType, TOrgNode* subject,
                         bool skipEmpty)
      : TLeaderReport(PitchingLeadersKind(), type, subType, subject, skipEmpty) {}
};
class TFieldingLeadersReport : public TLeaderReport {
 public:
  TFieldingLeadersReport(std::uint8_t type, std::uint8_t subType, TOrgNode* subject,
                         bool skipEmpty)
      : TLeaderReport(FieldingLeadersKind(), type, subType, subject, skipEmpty) {}
};
class TReliefLeadersReport : public TLeaderReport {
 public:
  TReliefLeadersReport(std::uint8_t type, std::uint8_t subType, TOrgNode* subject, bool skipEmpty)
      : TLeaderReport(ReliefLeadersKind(), type, subType, subject, skipEmpty) {}
};

}  // namespace kt
