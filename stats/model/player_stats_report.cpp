/*
 * Lists a subject's players with their batting, pitching or relief figures; a TPlayerReportKind
 * record picks the variant, so one class serves all three. The constructor chooses the sort order,
 * CollectPlayers loads a totals object per player and wraps it in a counted row, and Build lays
 * the same rows out in one or two tables. Statistics are loaded while collecting, before Build
 * runs. The report holds the rows through their share count, and the tables merely point at them.
 */
#include "stats/model/player_stats_report.h"

#include <array>

#include "data/organization.h"
#include "data/player_collection.h"
#include "data/team.h"
#include "framework/report/report_table.h"
#include "framework/stats/stat_sorted_collection.h"
#include "season/player_totals.h"
#include "season/stat_files.h"
#include "stats/model/report_lines.h"
#include "stats/model/shared_player_row.h"

namespace kt {

namespace {

constexpr int kBatting1[] = {26, 1, 3, 5, 4, 6, 7, 8, 18, 9, 10, 11, 51, 49, 50, 52, 23};
constexpr int kBatting2[] = {26, 27, 28, 31, 30, 29, 32, 34, 21, 33, 17, 14, 12, 13, 15};
constexpr int kPitching1[] = {97, 98, 138, 146, 124, 102, 166, 139, 140,
                              141, 101, 103, 106, 107, 108, 110, 109};
constexpr int kPitching2[] = {143, 130, 124, 128, 129, 132, 134, 133, 131,
                              125, 136, 114, 121, 115, 111, 112, 113};
constexpr int kRelief1[] = {97, 98, 124, 146, 148, 149, 102, 147, 101, 103, 106, 107, 108, 110, 109, 135};
constexpr int kRelief2[] = {130, 124, 128, 129, 132, 134, 133, 131, 125, 136, 152, 157, 150, 151, 156};
constexpr int kBattingSort[] = {26, 17, 463};
constexpr int kPitchingSort[] = {124, 100, 463};
// The first numbers index the matching sort array: batting sorts on field 26, then 17, then 463.
constexpr TSortKey kBattingKeys[] = {{0, 1}, {1, 1}, {2, 0}};
constexpr TSortKey kPitchingKeys[] = {{0, 0}, {1, 1}, {2, 0}};

void ReleaseRow(TStatSource* row) { static_cast<TSharedPlayerRow*>(row)->Release(); }

}  // namespace

// Made on the first call and kept for the life of the program, which the reports rely on because
// they store a reference to the kind. Its spans point at the constant arrays above.
const TPlayerReportKind& PlayerBattingKind() {
  static const TPlayerReportKind kind{" Player",  true,         prNoRole,     false,
                                      false,      false,        kBattingSort, kBattingKeys,
                                      kBatting1,  kBatting2,    ReportPalette().blue};
  return kind;
}

const TPlayerReportKind& PlayerPitchingKind() {
  static const TPlayerReportKind kind{" Pitcher",  false,         prAnyRole,     true,
                                      true,        true,          kPitchingSort, kPitchingKeys,
                                      kPitching1,  kPitching2,    ReportPalette().red};
  return kind;
}

// Relievers are picked by the role prRelieving, while the relief flag stays false. The sort fields
// and keys are the pitching ones.
const TPlayerReportKind& PlayerReliefKind() {
  static const TPlayerReportKind kind{" Reliever", false,         prRelieving,   false,
                                      true,        true,          kPitchingSort, kPitchingKeys,
                                      kRelief1,    kRelief2,      ReportPalette().red};
  return kind;
}

TPlayerStatsReport::TPlayerStatsReport(const TPlayerReportKind& kind, std::uint8_t type,
                                       std::uint8_t subType, TOrgNode* subject, bool skipEmpty)
    : TStatReport("Player Statistics", type, subType, subject, skipEmpty), kind_(kind) {
  TOrganization* org = Organization();
  TPlayerCollection* players = org ? org->Players() : nullptr;
  const bool teamLevel = subject != nullptr && subject->NodeType() == ntTeam;
  int capacity = 1;
  if (players) {
    // With 1000 players, a pitching report on one of two leagues gets 1000 / 2 / 2 = 250 and a
    // batting report 500.
    capacity = teamLevel ? 50 : players->Count() / (kind.offense ? 1 : 2);
    if (subject && subject->NodeType() == ntLeague) capacity /= std::max(1, org->CountOf(ntLeague));
    if (subject && subject->NodeType() == ntDivision)
      capacity /= std::max(1, org->CountOf(ntDivision));
    capacity = std::max(1, capacity);
  }
  std::vector<TFieldRequest> columns;
  std::vector<TSortKey> keys;
  if (teamLevel) {
    for (int id : kind.teamSort) columns.emplace_back(sdSeason, id);
    keys.assign(kind.teamKeys.begin(), kind.teamKeys.end());
  } else {
    // Above team level the list has one sort column, field 463, and the key's index 0 refers to
    // it.
    columns.emplace_back(sdSeason, 463);
    keys.push_back({0, 0});
  }
  players_ = std::make_unique<TStatSortedCollection>(capacity, columns, keys);
  blank_ = std::make_unique<TBlankFieldSource>();
  captions_ = std::make_unique<TCaptionSource>(false);
  // Build reads players_, totals_, blank_ and captions_, so the rows must be collected and both
  // sources made before it runs.
  CollectPlayers();
  Build();
}

// FreeAll comes first because the tables still hold pointers to the rows. A row carries just the
// reference taken in CollectPlayers, so Release frees it here.
TPlayerStatsReport::~TPlayerStatsReport() {
  FreeAll();
  for (TStatSource* row : *players_) ReleaseRow(row);
  players_->DeleteAll();
}

// The copy runs the full constructor and collects its own rows, so it shares none with this
// report.
std::unique_ptr<TReport> TPlayerStatsReport::Clone() {
  return std::make_unique<TPlayerStatsReport>(kind_, ReportType(), SubType(), Selection(),
                                              SkipEmpty());
}

void TPlayerStatsReport::CollectPlayers() {
  TOrganization* org = Organization();
  TPlayerCollection* players = org ? org->Players() : nullptr;
  if (players == nullptr) return;
  if (kind_.referenceEra) BuildLeagueEras();
  for (const TPlayer* player : *players) {
    if (player == nullptr) continue;
    auto totals = std::make_unique<TPlayerTotals>(player, Selection(), kind_.offense, 0, kind_.role,
                                                  kind_.relief, true);
    // Empty means no pitching loaded for the two pitching kinds and no offense loaded for batting.
    // With SkipEmpty off such players stay in the list.
    const bool loaded = kind_.pitchingTested ? totals->pitchingLoaded : totals->offenseLoaded;
    if (SkipEmpty() && !loaded) continue;
    double era = 0.0;
    if (kind_.referenceEra) {
      // The first team in the list sets the reference figure; a player without a team passes
      // nullptr.
      std::unique_ptr<TNodeList> teams = org->TeamsOfPlayer(player);
      const TTeam* team =
          teams && teams->Count() > 0 ? static_cast<const TTeam*>(teams->At(0)) : nullptr;
      era = PlayerReferenceEra(team);
    }
    auto* row = new TSharedPlayerRow(std::move(totals), era);
    row->AddRef();
    players_->Insert(row);
  }
  // An empty list gets no totals, and totals_ stays null.
  if (players_->Count() > 0) {
    auto totals = std::make_unique<TTeamTotals>(Selection(), false, kind_.offense, 0, kind_.role,
                                                kind_.relief, true);
    totals_ = TTeamRowRef(new TTeamStatRow(
        sdSeason, 0, kind_.referenceEra ? SelectionReferenceEra() : 0.0, std::move(totals), tlPlain,
        false));
  }
  if (TStatFiles* files = org->StatFiles()) files->CloseAll();
}

void TPlayerStatsReport::Build() {
  TOrganization* org = Organization();
  if (org == nullptr) return;
  const TReportPalette& pal = ReportPalette();
  const bool leagueColumn = ShowsLeagueColumn();
  const bool teamLevel = Selection()->NodeType() == ntTeam;
  std::vector<int> shown;
  // Batting above team level splits its two halves over the sub-types: 2 shows the second table,
  // any other value the first.
  if (kind_.offense && !teamLevel)
    shown.push_back(SubType() == 2 ? 2 : 1);
  else
    shown = {1, 2};
  const int count = players_->Count();
  const std::string heading =
      std::to_string(count) + std::string(kind_.word) + (count == 1 ? "" : "s");
  for (int t : shown) {
    const std::span<const int> values = t == 1 ? kind_.table1 : kind_.table2;
    // Leaves room for a spacer, the caption and the totals besides the players, and for up to
    // three columns before the figures.
    auto table = std::make_unique<TReportTable>(this, kNoBrush, crNone, ikFlow, count + 3,
                                                static_cast<int>(values.size()) + 3, true);
    // The gap separates a second table from the first; table 2 on its own starts at the caption.
    if (t == 2 && shown.size() == 2)
      table->AddRow(blank_.get(), SpacerRowLine(table.get(), 0.75));
    table->AddRow(captions_.get(), CaptionRowLine(table.get()));
    for (TStatSource* row : *players_) table->AddRow(row, RowLine(table.get()));
    // Without a totals row the line has no cells.
    table->AddRow(totals_.get(), TotalRowLine(table.get()));
    table->AddColumn(TFieldRequest(sdSeason, 463), ColumnLine(table.get(), 0, pal.black, haLeft, heading));
    table->AddColumn(TFieldRequest(sdSeason, 371), ColumnLine(table.get(), 0, pal.black, haLeft));
    if (leagueColumn)
      table->AddColumn(TFieldRequest(sdSeason, 363), ColumnLine(table.get(), 0, pal.black, haLeft));
    for (int id : values)
      table->AddColumn(TFieldRequest(sdSeason, id), ColumnLine(table.get(), 0, kind_.colour, haRight));
    Insert(std::move(table));
  }
}

}  // namespace kt
