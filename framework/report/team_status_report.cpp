/*
 * Pairs a team's players with their game statuses, sorts them into a list of pitchers and a list
 * of the others, and shows each list as a table under the team's name. The constructor and Rebuild
 * both run CollectRows, which makes the rows, and then Build, which hands them to the tables.
 * rowsOwned_ records who frees the rows: the report while it is true, the tables afterwards. The
 * rows are made from pointers to the entries of players_ and statuses_, so those two lists must
 * outlive them.
 */
#include "framework/report/team_status_report.h"

#include <array>
#include <string_view>
#include <vector>

#include "data/organization.h"
#include "data/player.h"
#include "data/player_collection.h"
#include "data/team.h"
#include "framework/report/report_table.h"
#include "framework/report/report_text.h"
#include "framework/stats/player_stat_row.h"
#include "framework/stats/stat_sorted_collection.h"
#include "season/game_player_status.h"
#include "season/game_preparation.h"

namespace kt {

namespace {

constexpr int kRowCapacity = 50;
constexpr int kPitcherPosition = 1;
constexpr int kIdentityLastNameInitial = 10;

const std::array<TFieldRequest, 4> kPlayerSortColumns = {
    TFieldRequest(sdDataDisk, 322), TFieldRequest(sdDataDisk, 428),
    TFieldRequest(sdDataDisk, 429), TFieldRequest(sdDataDisk, 463)};
const std::array<TSortKey, 4> kPlayerSortKeys = {
    TSortKey{0, 0}, TSortKey{1, 1}, TSortKey{2, 1}, TSortKey{3, 0}};
const std::array<TFieldRequest, 2> kPitcherSortColumns = {TFieldRequest(sdDataDisk, 325),
                                                          TFieldRequest(sdDataDisk, 463)};
const std::array<TSortKey, 2> kPitcherSortKeys = {TSortKey{0, 1}, TSortKey{1, 0}};

// One column of a status table.
struct TStatusColumn {
  int field;
  // Passed to TTableColumn as its width: a negative number is an automatic column shared across
  // the report, 0 fits the column's own text. Both lists have -1 to -8 at the same places, so a
  // number changed in one must be changed in the other to keep the tables aligned.
  int width;
  std::uint8_t align;
  bool rowColour;  // the table's colour instead of black
};

// Build passes the column count 11 as a literal, and 14 for the pitchers, so adding or removing an
// entry means changing that number too.
const std::vector<TStatusColumn> kPlayerColumns = {
    {463, -1, haLeft, false}, {313, -2, haLeft, true},   {449, 0, haLeft, false},
    {422, -3, haLeft, false}, {423, -4, haLeft, false},  {430, -5, haRight, true},
    {433, -6, haRight, true}, {427, -7, haRight, true},  {432, -8, haRight, true},
    {425, 0, haRight, false}, {442, 0, haRight, false}};

const std::vector<TStatusColumn> kPitcherColumns = {
    {463, -1, haLeft, false},  {275, -2, haRight, true},  {323, 0, haLeft, false},
    {422, -3, haLeft, false},  {423, -4, haLeft, false},  {430, -5, haRight, true},
    {433, -6, haRight, true},  {434, -7, haRight, true},  {436, -8, haRight, true},
    {438, 0, haRight, true},   {439, 0, haRight, true},   {441, 0, haRight, true},
    {425, 0, haRight, false},  {442, 0, haRight, false}};

// precedence stays false, so the column's style wins over this one where the two differ.
TLineStyle RowStyle(TColor text) {
  TLineStyle s;
  s.textColor = text;
  s.highlightedTextColor = ReportPalette().lightYellow;
  s.horzAlign = haLeft;
  return s;
}

// Column headings: repeated on every page the table continues on.
std::unique_ptr<TTableColumn> CaptionRowLine(const void* owner, double factor) {
  TLineStyle s;
  // Lets the right alignment below win over the columns' own, so the headings of left-aligned
  // columns are right-aligned as well.
  s.precedence = true;
  s.ruleColor = ReportPalette().black;
  s.rulePosition = rpBottom;
  s.horzAlign = haRight;
  return std::make_unique<TTableColumn>(owner, factor, 0, 1, s);
}

// Adds an "s" to every count but one: 0 gives "0 Players", 1 gives "1 Player", 12 gives "12
// Players".
std::string CountText(int count, std::string_view noun) {
  std::string text = std::to_string(count) + " " + std::string(noun);
  if (count != 1) text += "s";
  return text;
}

void AddColumns(TReportTable& table, const std::vector<TStatusColumn>& columns,
                TColor tableColour, const std::string& identityHeader) {
  for (const TStatusColumn& column : columns) {
    TLineStyle s;
    s.textColor = column.rowColour ? tableColour : ReportPalette().black;
    s.highlightedTextColor = ReportPalette().lightYellow;
    s.horzAlign = column.align;
    // The heading of this column is the row count, such as "12 Pitchers"; the others leave
    // headerText empty and keep their captions.
    if (column.field == 463) s.headerText = identityHeader;
    table.AddColumn(TFieldRequest(sdNone, column.field),
                    std::make_unique<TTableColumn>(&table, 1.0, column.width, 0, s));
  }
}

// Hands the rows of `rows` to `table`, in sorted order.
void AddRows(TReportTable& table, const TStatSortedCollection& rows, TColor colour) {
  // The collection keeps its pointer too, so list and table refer to the same row object and just
  // one side may delete it.
  for (TStatSource* row : rows)
    table.AddRow(row, std::make_unique<TTableColumn>(&table, 1.0, 0, 0, RowStyle(colour)));
}

}  // namespace

TTeamStatusReport::TTeamStatusReport(TTeam* team)
    : TReport("QZA Team Status Report", 10, 10, bsSolid, ReportPalette().lightYellow, 0, 5, 2, 1),
      team_(team) {
  CollectRows();
  Build();
}

TTeamStatusReport::~TTeamStatusReport() { FreeContents(); }

// The order matters. FreeAll removes the tables with the rows they took; rows that no table took
// are deleted next, while the collections can still be walked. The statuses and players go last
// because the rows were built on them. Clearing rowsOwned_ prevents a second delete when the
// destructor runs after Rebuild.
void TTeamStatusReport::FreeContents() {
  FreeAll();
  if (rowsOwned_) {
    for (auto* rows : {playerRows_.get(), pitcherRows_.get()})
      if (rows)
        for (TStatSource* row : *rows) delete row;
    rowsOwned_ = false;
  }
  playerRows_.reset();
  pitcherRows_.reset();
  statuses_.reset();
  players_.reset();
}

// Replaces both collections, so rows still owned by the report must have been freed before. The
// collections exist even when the team, organization or schedule is missing, which leaves them
// empty instead of null.
void TTeamStatusReport::CollectRows() {
  playerRows_ = std::make_unique<TStatSortedCollection>(kRowCapacity, kPlayerSortColumns,
                                                        kPlayerSortKeys);
  pitcherRows_ = std::make_unique<TStatSortedCollection>(kRowCapacity, kPitcherSortColumns,
                                                         kPitcherSortKeys);
  rowsOwned_ = true;
  if (team_ == nullptr || team_->Organization() == nullptr) return;
  TSchedule* schedule = team_->Organization()->Schedule();
  if (schedule == nullptr) return;
  TTeamStatuses found = TeamStatuses(*schedule, team_, true);
  players_ = std::move(found.players);
  statuses_ = std::move(found.statuses);
  if (!players_ || !statuses_) return;
  // Player and status are matched by index: with 30 players and 28 statuses, the last two players
  // are left out.
  for (int i = 0; i < players_->Count(); ++i) {
    const TPlayer* player = players_->At(i);
    // A player without a status entry gets no row.
    const TPlayerGameStatus* status = i < statuses_->Count() ? statuses_->At(i) : nullptr;
    if (player == nullptr || status == nullptr) continue;
    const int position = player->Record().position;
    auto row = std::make_unique<TPlayerStatRow>(
        sdNone, static_cast<std::int8_t>(position), 0, 0.0, player, nullptr, nullptr, nullptr,
        status, kIdentityLastNameInitial, 0);
    (position == kPitcherPosition ? pitcherRows_ : playerRows_)->Insert(row.release());
  }
}

void TTeamStatusReport::Build() {
  // The rows go to the tables once; Rebuild collects new ones.
  if (!playerRows_ || !pitcherRows_ || !rowsOwned_) return;
  if (team_ == nullptr || team_->Organization() == nullptr ||
      team_->Organization()->Schedule() == nullptr)
    return;
  const TReportPalette& pal = ReportPalette();

  std::string name;
  team_->NameText(name, 255, TTeam::tnCityAndNickname4);
  Insert(std::make_unique<TReportText>(this, TLogBrush{bsNone, 0, 0}, pal.black, ikFlow, name,
                                       pal.white, pal.blue, crDefault, bmOpaque, crNone, rpNone,
                                       tcUnchanged, haCentre, vaCentre, 1.0, 0));

  // Room for one caption row besides the players; the pitchers' table below needs two more, for
  // its blank row and its caption, so 12 pitchers make 14 rows.
  auto players = std::make_unique<TReportTable>(this, TLogBrush{bsNone, 0, 0}, crNone, ikFlow,
                                                playerRows_->Count() + 1, 11, false);
  players->AddRow(new TCaptionSource(false), CaptionRowLine(players.get(), 1.5));
  AddRows(*players, *playerRows_, pal.blue);
  AddColumns(*players, kPlayerColumns, pal.blue, CountText(playerRows_->Count(), "Player"));
  Insert(std::move(players));

  auto pitchers = std::make_unique<TReportTable>(this, TLogBrush{bsNone, 0, 0}, crNone, ikFlow,
                                                 pitcherRows_->Count() + 2, 14, false);
  // An empty first row, which separates this table from the players' table above.
  pitchers->AddRow(new TBlankFieldSource,
                   std::make_unique<TTableColumn>(pitchers.get(), 1.0, 0, 0, RowStyle(pal.black)));
  pitchers->AddRow(new TCaptionSource(false), CaptionRowLine(pitchers.get(), 1.0));
  AddRows(*pitchers, *pitcherRows_, pal.red);
  AddColumns(*pitchers, kPitcherColumns, pal.red, CountText(pitcherRows_->Count(), "Pitcher"));
  Insert(std::move(pitchers));
  // From here the tables free the rows. The early returns above leave the flag true, so
  // FreeContents still deletes rows that were never handed over.
  rowsOwned_ = false;
}

// Makes a new report for the same team instead of copying rows, so the copy reads the statuses
// again and owns its own rows.
std::unique_ptr<TReport> TTeamStatusReport::Clone() {
  return std::make_unique<TTeamStatusReport>(team_);
}

void TTeamStatusReport::Rebuild() {
  // Must come first: it drops the old tables and rows, and CollectRows then sets rowsOwned_ again,
  // without which Build would return at once.
  FreeContents();
  CollectRows();
  Build();
}

std::string TTeamStatusReport::GetTitle(std::size_t maxLength) {
  if (team_ == nullptr) return TReport::GetTitle(maxLength);
  const std::string title = "Medivor Status Report";
  // Cuts the title to the caller's limit; a limit beyond its length returns it whole.
  return title.substr(0, maxLength);
}

}  // namespace kt
