/*
 * Finds the ten leaders in each category of a kind and prints the lists in pairs. The constructor
 * sets up one column set for all lists, then one list per category, reads the players, trims ties
 * and lays out the page; each step relies on the one before. A player's figures are loaded once
 * per pass and wrapped in one counted row, and each list offered the row gets its own share.
 * CategoryReport turns a list into a block, which Build nests beside its neighbour.
 */
#include "stats/model/leader_report.h"

#include <algorithm>

#include "data/organization.h"
#include "data/player.h"
#include "data/player_collection.h"
#include "data/team.h"
#include "framework/report/report_table.h"
#include "framework/report/report_text.h"
#include "framework/stats/stat_sorted_collection.h"
#include "season/player_totals.h"
#include "season/stat_files.h"
#include "stats/model/leader_list.h"
#include "stats/model/report_lines.h"
#include "stats/model/shared_player_row.h"

namespace kt {

namespace {

constexpr int kListed = 10;
constexpr int kIdentityField = 463;

// Follows the numbering of testedBlock in TLeaderReportKind, where 1 is defense and 2 pitching;
// other values fall to relief.
bool LoadedBlock(const TPlayerTotals& totals, int block) {
  switch (block) {
    case 0:
      return totals.offenseLoaded;
    case 1:
      return totals.defenseLoaded;
    case 2:
      return totals.pitchingLoaded;
    default:
      return totals.reliefLoaded;
  }
}

void ReleaseRow(TStatSource* row) { static_cast<TSharedPlayerRow*>(row)->Release(); }

}  // namespace

TCompanion CategoryCompanion(const TLeaderCategory& category) {
  return {category.companion, category.companionDescending};
}

std::string CategoryHeading(const TLeaderCategory& category) {
  return " " + std::string(category.heading);
}

TLeaderReport::TLeaderReport(const TLeaderReportKind& kind, std::uint8_t type,
                             std::uint8_t subType, TOrgNode* subject, bool skipEmpty)
    : TStatReport(kind.title, type, subType, subject, skipEmpty), kind_(kind) {
  const int n = CategoryCount();
  // These columns come first and keep duplicates, so category k sorts on column k: in the pitching
  // kind, 129 fills both columns 14 and 15. Fields needed besides are appended afterwards, and
  // only when absent.
  for (const TLeaderCategory& c : kind_.categories) columns_.emplace_back(sdSeason, c.sortField);
  auto need = [this](int id) {
    if (ColumnIndex(id) < 0) columns_.emplace_back(sdSeason, id);
  };
  for (const TLeaderCategory& c : kind_.categories) {
    need(c.field);
    need(CategoryCompanion(c).field);
  }
  need(kIdentityField);

  for (int k = 0; k < n; ++k) {
    const TLeaderCategory& c = kind_.categories[static_cast<std::size_t>(k)];
    const TCompanion companion = CategoryCompanion(c);
    // Statistic, then companion, then the identity field ascending. The lookups cannot give -1,
    // because these fields were added above.
    const TSortKey keys[3] = {
        {static_cast<std::int16_t>(k), static_cast<std::uint8_t>(c.descending)},
        {static_cast<std::int16_t>(ColumnIndex(companion.field)),
         static_cast<std::uint8_t>(companion.descending)},
        {static_cast<std::int16_t>(ColumnIndex(kIdentityField)), 0}};
    leaders_.push_back(std::make_unique<TLeaderList>(kListed, columns_, keys, k, ReleaseRow));
  }
  blank_ = std::make_unique<TBlankFieldSource>();
  captions_ = std::make_unique<TCaptionSource>(false);
  CollectLeaders();
  for (auto& leaders : leaders_) leaders->TrimTies();
  Build();
}

TLeaderReport::~TLeaderReport() {
  // The report's contents go first: their tables were given row pointers that the lists are about
  // to release.
  FreeAll();
  leaders_.clear();
}

std::unique_ptr<TReport> TLeaderReport::Clone() {
  return std::make_unique<TLeaderReport>(kind_, ReportType(), SubType(), Selection(),
                                         SkipEmpty());
}

int TLeaderReport::ColumnIndex(int fieldId) const {
  for (std::size_t i = 0; i < columns_.size(); ++i)
    if (columns_[i].fieldId == fieldId) return static_cast<int>(i);
  return -1;
}

// Without an organization or players the lists stay empty. League ERAs must be built before
// players are considered, and the files are closed only after the last player is read.
void TLeaderReport::CollectLeaders() {
  TOrganization* org = Organization();
  TPlayerCollection* players = org ? org->Players() : nullptr;
  if (players == nullptr) return;
  if (kind_.referenceEra) BuildLeagueEras();
  const int n = CategoryCount();
  if (!kind_.fielding) {
    for (const TPlayer* player : *players) ConsiderPlayer(player, 0, 0, n - 1);
  } else {
    // The loaded figures depend on the position, so the players are gone through once per
    // position. Second base (4) covers categories 0 to 1, pitcher (1) just 13; a position without
    // a category is skipped.
    for (std::uint8_t position = 1; position <= 9; ++position) {
      int first = -1, last = -1;
      for (int k = 0; k < n; ++k)
        if (kind_.categories[static_cast<std::size_t>(k)].position == position) {
          if (first < 0) first = k;
          last = k;
        }
      if (first < 0) continue;
      for (const TPlayer* player : *players) ConsiderPlayer(player, position, first, last);
    }
  }
  if (TStatFiles* files = org->StatFiles()) files->CloseAll();
}

void TLeaderReport::ConsiderPlayer(const TPlayer* player, std::uint8_t position,
                                   int firstCategory, int lastCategory) {
  if (player == nullptr) return;
  const std::uint16_t mask = kind_.fielding ? static_cast<std::uint16_t>(1u << position) : 0;
  auto totals = std::make_unique<TPlayerTotals>(player, Selection(), kind_.offense, mask,
                                                kind_.role, kind_.relief, true);
  if (SkipEmpty() && !LoadedBlock(*totals, kind_.testedBlock)) return;

  TOrganization* org = Organization();
  std::unique_ptr<TNodeList> teams = org->TeamsOfPlayer(player);
  const TTeam* team =
      teams && teams->Count() > 0 ? static_cast<const TTeam*>(teams->At(0)) : nullptr;
  const double era = kind_.referenceEra ? PlayerReferenceEra(team) : 0.0;
  auto* row = new TSharedPlayerRow(std::move(totals), era);
  // Held for this function, so the row survives a list that drops it at once; the Release at the
  // end leaves just the lists' shares.
  row->AddRef();
  const std::int32_t teamGames = TeamGamesPlayed(team);

  for (int k = firstCategory; k <= lastCategory; ++k) {
    const TLeaderCategory& c = kind_.categories[static_cast<std::size_t>(k)];
    // Judged per category on the shown field, not the sort field, so a player may enter some lists
    // and not others.
    if (!row->Qualifies(c.field, teamGames, position)) continue;
    row->AddRef();
    leaders_[static_cast<std::size_t>(k)]->Insert(row);
  }
  row->Release();
}

// Texts and lines are given the raw address of their report or table; moving the unique_ptr later
// leaves that address unchanged.
std::unique_ptr<TReport> TLeaderReport::CategoryReport(int k, bool leagueColumn) {
  const TLeaderCategory& c = kind_.categories[static_cast<std::size_t>(k)];
  const TLeaderList& list = *leaders_[static_cast<std::size_t>(k)];
  const TStatSortedCollection& leaders = list.Rows();
  const int tied = list.Tied();
  const TReportPalette& pal = ReportPalette();
  auto report = std::make_unique<TReport>("", 0, 0, bsSolid, pal.lightYellow, 0, 0, 0, 0);

  report->Insert(std::make_unique<TReportText>(
      report.get(), TLogBrush{bsSolid, kind_.theme, 0}, pal.black, ikFlow, CategoryHeading(c),
      pal.white, kind_.theme, crDefault, bmOpaque, crNone, rpNone, tcUnchanged, haCentre,
      vaCentre, 1.0, 0));

  // Two rows beyond the leaders: the spacer and the captions.
  auto table = std::make_unique<TReportTable>(report.get(), kNoBrush, crNone, ikFlow,
                                              leaders.Count() + 2, 5, true);
  table->AddRow(blank_.get(), SpacerRowLine(table.get(), 0.1, 1));
  table->AddRow(captions_.get(), CaptionRowLine(table.get()));
  for (TStatSource* row : leaders) table->AddRow(row, RowLine(table.get()));

  auto column = [&](int field, int width, TColor colour, std::uint8_t align,
                    std::string_view heading = {}) {
    auto line = ColumnLine(table.get(), width, colour, align, heading);
    table->AddColumn(TFieldRequest(sdSeason, field), std::move(line));
  };
  // The widths add up to 58 either way: 28 + 7 + 7 + 8 + 8 with the league column, 35 + 7 + 8 + 8
  // without, so the league takes its space from this column.
  column(kIdentityField, leagueColumn ? 28 : 35, pal.black, haLeft,
         TopHeading(leaders.Count() + tied, true));
  column(371, 7, pal.black, haLeft);
  if (leagueColumn) column(363, 7, pal.black, haLeft);
  column(c.field, 8, kind_.theme, haRight);
  column(CategoryCompanion(c).field, 8, pal.black, haRight);
  report->Insert(std::move(table));

  if (tied != 0)
    report->Insert(std::make_unique<TReportText>(
        report.get(), kNoBrush, crNone, ikFlow,
        TiedHeading(tied, true, list.CutOff()), kind_.theme, crDefault,
        crDefault, bmTransparent, crNone, rpNone, tcUnchanged, haLeft, vaCentre, 1.0, 0));
  report->Insert(std::make_unique<TReportText>(report.get(), kNoBrush, crNone, ikFlow, "",
                                               crDefault, crDefault, crDefault, bmTransparent,
                                               crNone, rpNone, tcUnchanged, haLeft, vaCentre, 1.0,
                                               0));
  return report;
}

void TLeaderReport::Build() {
  TOrganization* org = Organization();
  if (org == nullptr) return;
  const bool leagueColumn = ShowsLeagueColumn();
  // Steps by pairs: 22 categories give k = 0 to 20 and 11 outer tables. A last category without a
  // partner would not be shown, so a kind needs an even number.
  for (int k = 0; k + 1 < CategoryCount(); k += 2) {
    auto outer = std::make_unique<TReportTable>(this, LightYellowBrush(), crNone, ikKeepTogether,
                                                1, 3, true);
    // The single row only carries the layout; the content sits in the nested lines of the outer
    // columns, with a narrow column between them.
    outer->AddRow(blank_.get(), RowLine(outer.get()));
    outer->AddColumn(TFieldRequest(sdNone, kIdentityField),
                     std::make_unique<TNestedTableLine>(outer.get(), CategoryReport(k, leagueColumn)));
    outer->AddColumn(TFieldRequest(sdNone, 449), ColumnLine(outer.get(), 4, crDefault, haLeft));
    outer->AddColumn(TFieldRequest(sdNone, kIdentityField),
                     std::make_unique<TNestedTableLine>(outer.get(),
                                                        CategoryReport(k + 1, leagueColumn)));
    Insert(std::move(outer));
  }
}

}  // namespace kt
