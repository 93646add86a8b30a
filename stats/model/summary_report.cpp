/*
 * Builds batting, pitching and fielding tables that break the subject down into leagues, divisions
 * or teams. The constructor picks the unit, sums one row per unit, orders the same rows three
 * ways, adds a total when there is more than one row, and only then calls Build, which lays out
 * what it finds. The report holds the rows, the total, the spacer and the caption source, and the
 * tables get plain pointers to them.
 */
#include "stats/model/summary_report.h"

#include <array>

#include "data/organization.h"
#include "framework/report/report_table.h"
#include "framework/stats/stat_sorted_collection.h"
#include "season/stat_files.h"
#include "stats/model/club_report.h"
#include "stats/model/report_lines.h"

namespace kt {

namespace {

// Each sort key below pairs an index into this list with a direction flag. In the pitching keys,
// {3, 1} means field 100, outs pitched, and it decides between units equal in field 124.
const std::array<TFieldRequest, 7> kSortColumns = {
    TFieldRequest(sdSeason, 26),  TFieldRequest(sdSeason, 17), TFieldRequest(sdSeason, 124),
    TFieldRequest(sdSeason, 100), TFieldRequest(sdSeason, 81), TFieldRequest(sdSeason, 75),
    TFieldRequest(sdSeason, 463)};
// Batting, pitching, fielding; names last, from Z to A.
const std::array<TSortKey, 3> kKeys[3] = {{{{0, 1}, {1, 1}, {6, 1}}},
                                          {{{2, 0}, {3, 1}, {6, 1}}},
                                          {{{4, 1}, {5, 1}, {6, 1}}}};

// The unit rows and the total row share this helper, so they are summed with the same options.
std::unique_ptr<TTeamTotals> Totals(const TOrgNode* node) {
  return std::make_unique<TTeamTotals>(node, true, true, kAllPositionsMask, prAnyRole, true, true);
}

}  // namespace

TSummaryReport::TSummaryReport(std::uint8_t type, std::uint8_t subType, TOrgNode* subject,
                               bool skipEmpty)
    : TStatReport("Summary", type, subType, subject, skipEmpty) {
  blank_ = std::make_unique<TBlankFieldSource>();
  captions_ = std::make_unique<TCaptionSource>(false);
  // Without a subject Build isn't called either; the rows, total and level word stay empty.
  if (subject == nullptr) return;
  int unitType = ntTeam;
  if (subject->NodeType() == ntOrganization) {
    // Takes the highest level that exists: an organization with no leagues but some divisions is
    // shown by division, one with neither by team.
    unitType = subject->CountOf(ntLeague) > 0   ? ntLeague
               : subject->CountOf(ntDivision) == 0 ? ntTeam
                                                   : ntDivision;
  } else if (subject->NodeType() == ntLeague) {
    unitType = subject->CountOf(ntDivision) == 0 ? ntTeam : ntDivision;
  }
  word_ = unitType == ntLeague ? "League" : unitType == ntDivision ? "Division" : "Team";
  teamUnits_ = unitType == ntTeam;

  std::unique_ptr<TNodeList> units = subject->ListOf(unitType);
  const int count = units ? units->Count() : 0;
  std::vector<std::unique_ptr<TStatSortedCollection>> sorted;
  for (const auto& keys : kKeys)
    sorted.push_back(std::make_unique<TStatSortedCollection>(std::max(1, count), kSortColumns, keys));
  for (int i = 0; i < count; ++i) {
    auto totals = Totals(units->At(i));
    // A unit is dropped only if none of its three blocks loaded; one that has only pitching still
    // appears in all three tables.
    if (SkipEmpty() && !totals->offenseLoaded && !totals->pitchingLoaded && !totals->defenseLoaded)
      continue;
    held_.emplace_back(new TTeamStatRow(sdSeason, 0, 0.0, std::move(totals), tlTeam, false));
    // The collections get plain pointers. Growth of held_ doesn't disturb them, because each row
    // is its own heap object.
    for (auto& s : sorted) s->Insert(held_.back().get());
  }
  for (int t = 0; t < 3; ++t) {
    if (subject->NodeType() == ntTeam) {
      for (const TTeamRowRef& row : held_) rows_[t].push_back(row.get());
    } else {
      for (TStatSource* row : *sorted[static_cast<std::size_t>(t)])
        rows_[t].push_back(static_cast<TTeamStatRow*>(row));
    }
    // The collections serve only for ordering. They are emptied after rows_ has taken the
    // pointers, and held_ keeps the rows alive.
    sorted[static_cast<std::size_t>(t)]->DeleteAll();
  }
  // With a single unit the total would only repeat that row. Over team units the total is
  // highlighted, which changes the status of its games field.
  if (rows_[0].size() > 1)
    total_ = TTeamRowRef(new TTeamStatRow(sdSeason, 0, 0.0, Totals(subject), tlTeam, teamUnits_));
  if (TStatFiles* files = Organization() ? Organization()->StatFiles() : nullptr) files->CloseAll();
  Build();
}

// The tables point at members of this class, so they must go before those members are destroyed.
TSummaryReport::~TSummaryReport() { FreeAll(); }

std::unique_ptr<TReport> TSummaryReport::Clone() {
  return std::make_unique<TSummaryReport>(ReportType(), SubType(), Selection(), SkipEmpty());
}

void TSummaryReport::Build() {
  if (Selection() == nullptr) return;
  const TReportPalette& pal = ReportPalette();
  const TClubReportKind* kinds[3] = {&ClubBattingKind(), &ClubPitchingKind(), &ClubFieldingKind()};
  const char* names[3] = {" Batting", " Pitching", " Fielding"};
  for (int t = 0; t < 3; ++t) {
    const TClubReportKind& kind = *kinds[t];
    // The three extra rows are the spacer, the caption and the total.
    auto table = std::make_unique<TReportTable>(this, LightYellowBrush(), crNone, ikFlow,
                                                static_cast<int>(rows_[t].size()) + 3, 20, true);
    if (t > 0) table->AddRow(blank_.get(), SpacerRowLine(table.get(), 0.75));
    table->AddRow(captions_.get(), CaptionRowLine(table.get()));
    for (TTeamStatRow* row : rows_[t]) table->AddRow(row, RowLine(table.get()));
    if (total_.get()) table->AddRow(total_.get(), TotalRowLine(table.get()));
    // A copy, because the club report kind is shared and field 272 is added for this table alone.
    std::vector<int> columns(kind.columns.begin(), kind.columns.end());
    if (t == 0 && !teamUnits_) columns.push_back(272);
    for (int id : columns) {
      const bool identity = id == 463;
      // Only the name column brings its own heading, such as "Division" + " Pitching"; the others
      // pass an empty text.
      table->AddColumn(TFieldRequest(sdSeason, id),
                       ColumnLine(table.get(), 0, identity ? pal.black : kind.colour,
                                  identity ? haLeft : haRight,
                                  identity ? word_ + names[t] : std::string()));
    }
    Insert(std::move(table));
  }
}

}  // namespace kt
