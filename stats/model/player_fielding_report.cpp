/*
 * Builds the fielding tables of one subject. The constructor loads each player's totals once per
 * wanted position, keeps them as counted rows in a sorted collection, files the catchers a second
 * time in a collection of their own, makes a totals row per position and ends by calling Build.
 * Build walks the main collection with one running index and takes as many rows per table as the
 * constructor counted, so the sort order, the counts and the table order have to agree. The tables
 * point at rows the report holds, which is why the destructor drops the tables before the rows.
 */
#include "stats/model/player_fielding_report.h"

#include "data/organization.h"
#include "data/player_collection.h"
#include "framework/report/report_table.h"
#include "framework/stats/stat_sorted_collection.h"
#include "season/player_totals.h"
#include "season/stat_files.h"
#include "stats/model/report_lines.h"
#include "stats/model/shared_player_row.h"

namespace kt {

namespace {

const std::array<TFieldRequest, 7> kColumns = {
    TFieldRequest(sdSeason, 322), TFieldRequest(sdSeason, 81), TFieldRequest(sdSeason, 75),
    TFieldRequest(sdSeason, 80),  TFieldRequest(sdSeason, 65), TFieldRequest(sdSeason, 463),
    TFieldRequest(sdSeason, 319)};
// The first number of a key is an index into kColumns, so {5, 0} sorts on field 463. Reordering
// kColumns means renumbering the keys.
const std::array<TSortKey, 1> kByName = {TSortKey{5, 0}};
// The leading key, field 322, has to group the rows by position in table order, since Build cuts
// the collection into tables by counts alone.
const std::array<TSortKey, 4> kByPosition = {TSortKey{0, 0}, TSortKey{1, 1}, TSortKey{2, 1},
                                             TSortKey{5, 0}};
const std::array<TSortKey, 3> kByStolenBases = {TSortKey{3, 0}, TSortKey{4, 1}, TSortKey{5, 0}};

// Catcher, first base .. right field, pitcher.
constexpr int kVisitOrder[9] = {2, 3, 4, 5, 6, 7, 8, 9, 1};

struct TFieldColumn {
  int field;
  int width;
};
constexpr TFieldColumn kFielding[] = {{67, 7}, {66, 10}, {75, 8}, {74, 8}, {69, 7},
                                      {70, 6}, {71, 6},  {72, 7}, {81, 7}, {84, 7}};
constexpr TFieldColumn kStolenBases[] = {{67, 7}, {66, 10}, {77, 8}, {78, 8}, {79, 8}, {80, 8}, {76, 8}};

const char* const kWords[11] = {"",          " Pitcher",    " Catcher",        " Firstbasemen",
                                " Secondbasemen", " Thirdbasemen", " Shortstop", " Left Fielder",
                                " Center Fielder", " Right Fielder", " Player"};

// Gives up one reference per row, then empties the collection because its pointers may be dangling
// by then. The cast relies on nothing but TSharedPlayerRow objects being inserted.
void ReleaseRows(TStatSortedCollection& rows) {
  for (TStatSource* row : rows) static_cast<TSharedPlayerRow*>(row)->Release();
  rows.DeleteAll();
}

// The position a table shows: 1..9, 10 all positions.
int TablePosition(int table) {
  // Tables 1 and 2 both show catchers, 3 to 9 equal their position, 10 holds the pitchers and 11
  // the team totals.
  if (table <= 2) return 2;
  if (table <= 9) return table;
  return table == 10 ? 1 : 10;
}

}  // namespace

TPlayerFieldingReport::TPlayerFieldingReport(std::uint8_t type, std::uint8_t subType,
                                             TOrgNode* subject, bool skipEmpty)
    : TStatReport("Player Statistics", type, subType, subject, skipEmpty) {
  TOrganization* org = Organization();
  TPlayerCollection* players = org ? org->Players() : nullptr;
  int capacity = 1;
  if (players) {
    // A sizing estimate: with 1600 players in two leagues, one league gets 1600 / 8 / 2 = 100, and
    // its catchers 10. The max calls keep a small organization, where 5 / 8 is 0, at one.
    capacity = TeamLevel() ? 100 : players->Count() / 8;
    if (subject->NodeType() == ntLeague) capacity /= std::max(1, org->CountOf(ntLeague));
    if (subject->NodeType() == ntDivision) capacity /= std::max(1, org->CountOf(ntDivision));
    capacity = std::max(1, capacity);
  }
  if (TeamLevel())
    players_ = std::make_unique<TStatSortedCollection>(capacity, kColumns, kByPosition);
  else
    players_ = std::make_unique<TStatSortedCollection>(capacity, kColumns, kByName);
  catchers_ = std::make_unique<TStatSortedCollection>(std::max(1, capacity / 10), kColumns,
                                                      kByStolenBases);
  blank_ = std::make_unique<TBlankFieldSource>();
  captions_ = std::make_unique<TCaptionSource>(false);

  if (players) {
    for (int p : kVisitOrder) {
      if (!TeamLevel() && p != SubType()) continue;
      // One bit per position: catcher gives 1 << 2 = 4, right field 1 << 9 = 512.
      const auto mask = static_cast<std::uint16_t>(1u << p);
      for (const TPlayer* player : *players) {
        if (player == nullptr) continue;
        auto totals = std::make_unique<TPlayerTotals>(player, subject, false, mask, prNoRole, false,
                                                      true);
        // A skipped player adds neither a row nor a count. With SkipEmpty off, a player gets a row
        // at each visited position.
        if (SkipEmpty() && !totals->defenseLoaded) continue;
        auto* row = new TSharedPlayerRow(std::move(totals), 0.0, static_cast<std::int8_t>(p));
        row->AddRef();
        players_->Insert(row);
        ++counts_[static_cast<std::size_t>(p)];
        // A catcher's row sits in both collections and carries two references, so it outlives the
        // release of either one.
        if (p == 2) {
          row->AddRef();
          catchers_->Insert(row);
        }
      }
      positionTotals_[static_cast<std::size_t>(p)] = TTeamRowRef(new TTeamStatRow(
          sdSeason, 0, 0.0,
          std::make_unique<TTeamTotals>(subject, false, false, mask, prNoRole, false, true),
          tlPlain, false));
    }
    if (TeamLevel()) {
      counts_[10] = players_->Count();
      positionTotals_[10] = TTeamRowRef(new TTeamStatRow(
          sdSeason, 0, 0.0,
          std::make_unique<TTeamTotals>(subject, false, false, kAllPositionsMask, prNoRole, false,
                                        true),
          tlPlain, false));
    }
    if (TStatFiles* files = org->StatFiles()) files->CloseAll();
  }
  Build();
}

TPlayerFieldingReport::~TPlayerFieldingReport() {
  FreeAll();
  ReleaseRows(*catchers_);
  ReleaseRows(*players_);
}

std::unique_ptr<TReport> TPlayerFieldingReport::Clone() {
  return std::make_unique<TPlayerFieldingReport>(ReportType(), SubType(), Selection(), SkipEmpty());
}

bool TPlayerFieldingReport::TeamLevel() const {
  return Selection() != nullptr && Selection()->NodeType() == ntTeam;
}

TTeamStatRow* TPlayerFieldingReport::PositionTotals(int position) const {
  if (position < 1 || position > 10) return nullptr;
  return positionTotals_[static_cast<std::size_t>(position)].get();
}

void TPlayerFieldingReport::Build() {
  TOrganization* org = Organization();
  if (org == nullptr) return;
  const TReportPalette& pal = ReportPalette();
  const bool leagueColumn = ShowsLeagueColumn();
  std::vector<int> tables;
  if (TeamLevel()) {
    for (int t = 1; t <= 11; ++t) tables.push_back(t);
  } else if (SubType() == 2) {
    tables = {1, 2};
  } else if (SubType() == 1) {
    // Sub-type 1 has to become table 10, because table 1 stands for the catchers.
    tables = {10};
  } else {
    tables = {SubType()};
  }
  int next = 0;  // the next row of the players collection
  for (int t : tables) {
    const int p = TablePosition(t);
    const int count = t == 2 ? catchers_->Count() : counts_[static_cast<std::size_t>(p)];
    // Three rows beyond the players: caption, totals and spacer. Fourteen columns is the widest
    // case: three leading ones, ten fielding figures and field 83.
    auto table = std::make_unique<TReportTable>(this, kNoBrush, crNone, ikFlow, count + 3, 14, true);
    table->AddRow(captions_.get(), CaptionRowLine(table.get()));
    if (t == 2) {
      for (TStatSource* row : *catchers_) table->AddRow(row, RowLine(table.get()));
    } else if (t != 11) {
      // With 2 catchers and 3 first basemen, table 1 takes rows 0 and 1 and table 3 takes rows 2
      // to 4. Table 2 reads catchers_ and leaves next alone.
      for (int i = 0; i < count && next < players_->Count(); ++i, ++next)
        table->AddRow(players_->At(next), RowLine(table.get()));
    }
    if (TTeamStatRow* totals = PositionTotals(p))
      table->AddRow(totals, t == 11 ? RowLine(table.get()) : TotalRowLine(table.get()));
    if (t != 11) table->AddRow(blank_.get(), SpacerRowLine(table.get(), 1.0));

    // Words 3 to 5 already read as plurals, so a count of 4 gives "4 Firstbasemen" but "4
    // Pitchers".
    const bool plural = count != 1 && !(p >= 3 && p <= 5);
    const std::string heading = std::to_string(count) + kWords[p] + (plural ? "s" : "");
    table->AddColumn(TFieldRequest(sdSeason, 463), ColumnLine(table.get(), 30, pal.black, haLeft, heading));
    table->AddColumn(TFieldRequest(sdSeason, 371), ColumnLine(table.get(), 7, pal.black, haLeft));
    if (leagueColumn)
      table->AddColumn(TFieldRequest(sdSeason, 363), ColumnLine(table.get(), 5, pal.black, haLeft));
    auto figures = [&](std::span<const TFieldColumn> columns) {
      for (const TFieldColumn& c : columns)
        table->AddColumn(TFieldRequest(sdSeason, c.field),
                         ColumnLine(table.get(), c.width, pal.magenta, haRight));
    };
    if (t == 2) {
      figures(kStolenBases);
    } else if (t == 11) {
      // The team totals table leaves off the last column, field 84.
      figures(std::span(kFielding).first(9));
    } else {
      figures(kFielding);
      if (t >= 4 && t <= 9)
        table->AddColumn(TFieldRequest(sdSeason, 83), ColumnLine(table.get(), 9, pal.magenta, haRight));
    }
    Insert(std::move(table));
  }
}

}  // namespace kt
