/*
 * Lays out a team's roster as seven tables: pitching ratings, everyone's ratings, pitching counts
 * and rates, batting counts and rates, and defense. Collect gathers the rosters and the sorted
 * statistics rows, and Build turns them into tables, so Collect has to run first. The member rows_
 * owns every row source, captions and blank rows included, while tables and sorted collections
 * only point to them. FreeContents therefore deals with tables and collections before it clears
 * rows_.
 */
#include "draft/model/team_roster_report.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "data/data_disk.h"
#include "data/player.h"
#include "data/player_stats.h"
#include "data/team.h"
#include "draft/model/report_support.h"
#include "framework/report/report_colors.h"
#include "framework/report/report_table.h"
#include "framework/report/table_line.h"
#include "framework/stats/player_stat_row.h"
#include "framework/stats/stat_sorted_collection.h"

namespace kt {
namespace {

// The sum of bits 1 to 8: 2 + 4 + ... + 256 = 510.
constexpr std::uint16_t kAllPlayers = 510;  // codes 1..8
// 2 + 256, the bits of the two pitcher codes.
constexpr std::uint16_t kPitchers = 258;    // codes 1 and 8

// The first number of a sort key is the place of its field in the request array, so requests and
// keys must be changed together. The name, 463, comes last and settles ties.
const std::array<TFieldRequest, 3> kBattingSort = {TFieldRequest(sdDataDisk, 26), TFieldRequest(sdDataDisk, 17),
                                                   TFieldRequest(sdDataDisk, 463)};
const std::array<TSortKey, 3> kBattingKeys = {TSortKey{0, 1}, TSortKey{1, 1}, TSortKey{2, 0}};
const std::array<TFieldRequest, 3> kPitchingSort = {TFieldRequest(sdDataDisk, 124), TFieldRequest(sdDataDisk, 100),
                                                    TFieldRequest(sdDataDisk, 463)};
const std::array<TSortKey, 3> kPitchingKeys = {TSortKey{0, 0}, TSortKey{1, 1}, TSortKey{2, 0}};

// A null heading leaves the header text of the column style unset.
struct TColumn {
  int field;
  int width;  // characters; 0 the engine's default, -1 automatic
  const char* heading;
};

// True for a player at any position who has a start or a relief grade, so it also finds fielders
// who can pitch.
bool HasGrade(const TPlayer& p) { return p.Record().startGrade > 0 || p.Record().reliefGrade > 0; }

}  // namespace

// A null team is allowed: Collect then leaves the rosters empty and Build adds no table.
TTeamRosterReport::TTeamRosterReport(TTeam* team)
    : TReport("Roster Report", 10, 10, bsSolid, RGB(255, 255, 128), 0, 5, 2, 1), team_(team) {
  Collect();
  Build();
}

// The explicit call is needed because members are destroyed before the base class. Without it
// rows_ would be gone while tables held by the base still pointed to its rows.
TTeamRosterReport::~TTeamRosterReport() { FreeContents(); }

void TTeamRosterReport::FreeContents() {
  FreeAll();
  // The collections let go of their rows first, since clearing rows_ below destroys the row
  // objects.
  if (battingRows_) battingRows_->DeleteAll();
  if (pitchingRows_) pitchingRows_->DeleteAll();
  rows_.clear();
  roster_.clear();
  pitchers_.clear();
}

void TTeamRosterReport::Collect() {
  // Created before the team is checked, so neither collection pointer is null once Collect has
  // run.
  battingRows_ = std::make_unique<TStatSortedCollection>(30, kBattingSort, kBattingKeys);
  pitchingRows_ = std::make_unique<TStatSortedCollection>(15, kPitchingSort, kPitchingKeys);
  if (!team_) return;
  roster_ = SortedRoster(*team_, kAllPlayers);
  pitchers_ = SortedRoster(*team_, kPitchers);
  for (TPlayer* p : roster_) {
    TPlayerStats* stats = p->Stats();
    // Such a player gets no statistics row but stays in the rosters, and so still appears in the
    // ratings tables.
    if (!stats) continue;
    // Makes a new row on each call, so a player who belongs in both collections has a separate row
    // in each. The returned pointer stays valid as rows_ grows, because the vector moves its
    // unique_ptrs and not the rows themselves.
    auto row = [&] {
      rows_.push_back(std::make_unique<TPlayerStatRow>(sdDataDisk, static_cast<std::int8_t>(p->Record().position), 0,
                                                       0.0, p, stats, nullptr, nullptr, nullptr, 11));
      return static_cast<TPlayerStatRow*>(rows_.back().get());
    };
    // The two tests are independent: batting needs a game played, pitching needs only a grade,
    // even with no outs pitched. A player can pass both or neither.
    if (stats->Batting().gamesPlayed != 0) battingRows_->Insert(row());
    if (HasGrade(*p)) pitchingRows_->Insert(row());
  }
}

// Reads the roster again, so players added or dropped since the last Collect are taken into
// account.
void TTeamRosterReport::Rebuild() {
  FreeContents();
  Collect();
  Build();
}

// The copy collects from the team itself, so it shows the roster as it is now, which may differ
// from what this report shows.
std::unique_ptr<TReport> TTeamRosterReport::Clone() { return std::make_unique<TTeamRosterReport>(team_); }

std::string TTeamRosterReport::GetTitle(std::size_t maxLength) {
  // Both the team and its disk are needed for the title; without either the base class title is
  // used.
  if (!team_ || !team_->DataDisk()) return TReport::GetTitle(maxLength);
  return ReportTitle(*team_->DataDisk(), team_->NameString(TTeam::tnCityAndNickname), " Roster Report", maxLength);
}

void TTeamRosterReport::Build() {
  // With no players there are no tables at all, not even captions.
  if (!team_ || roster_.empty()) return;
  const TReportPalette& pal = ReportPalette();
  // Builds one table and inserts it into the report: caption, one row per source, an optional
  // blank row, then the columns. A capacity of 0 means the number of columns listed.
  auto table = [&](TItemKind kind, int rows, const std::vector<TColumn>& columns, TColor colour,
                   const std::vector<TFieldSource*>& sources, bool blankRow, int capacity = 0) {
    // The two extra rows are the caption and the blank row; the count is the same when the blank
    // row is left out.
    auto t = std::make_unique<TReportTable>(this, TLogBrush{bsNone, 0, 0}, crNone, kind, rows + 2,
                                            capacity ? capacity : static_cast<int>(columns.size()), true);
    TLineStyle caption;
    caption.precedence = true;
    caption.textColor = pal.white;
    caption.bkColor = pal.darkGrey;
    caption.bkMode = pal.opaque;
    caption.horzAlign = 2;
    // Goes into rows_ like the player rows, so it lives as long as the table that points to it.
    rows_.push_back(std::make_unique<TCaptionSource>(false));
    t->AddRow(rows_.back().get(), std::make_unique<TTableColumn>(t.get(), 1.0, 0, 1, caption));
    TLineStyle row;
    row.textColor = colour;
    row.horzAlign = 2;
    for (TFieldSource* s : sources) t->AddRow(s, std::make_unique<TTableColumn>(t.get(), 1.0, 0, 0, row));
    if (blankRow) {
      rows_.push_back(std::make_unique<TBlankFieldSource>());
      t->AddRow(rows_.back().get(), std::make_unique<TTableColumn>(t.get(), 1.0, 0, 0, row));
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
      TLineStyle s;
      // The name column is left-aligned, the others right-aligned.
      s.horzAlign = i == 0 ? 0 : 2;
      if (columns[i].heading) s.headerText = columns[i].heading;
      t->AddColumn(TFieldRequest(sdDataDisk, columns[i].field),
                   std::make_unique<TTableColumn>(t.get(), 1.0, columns[i].width, 0, s));
    }
    Insert(std::move(t));
  };
  // Makes rows in the order given. Unlike Collect it also takes players without statistics,
  // passing their null pointer on.
  auto playerRows = [&](const std::vector<TPlayer*>& players) {
    std::vector<TFieldSource*> out;
    for (TPlayer* p : players) {
      rows_.push_back(std::make_unique<TPlayerStatRow>(sdDataDisk, static_cast<std::int8_t>(p->Record().position), 0,
                                                       0.0, p, p->Stats(), nullptr, nullptr, nullptr, 11));
      out.push_back(rows_.back().get());
    }
    return out;
  };
  // Copies the pointers in sorted order without making rows. Each result feeds a counts table and
  // a rates table, so both list the same players in the same order.
  auto sorted = [](const TStatSortedCollection& c) {
    std::vector<TFieldSource*> out;
    for (TStatSource* r : c) out.push_back(r);
    return out;
  };

  // 1. VORN pitching: the pitchers, then other players with a grade.
  std::vector<TPlayer*> graded = pitchers_;
  // The position test keeps pitchers already taken from pitchers_ from appearing twice. The added
  // players follow the pitchers, in roster order.
  for (TPlayer* p : roster_)
    if (p->Record().position != 1 && HasGrade(*p)) graded.push_back(p);
  table(ikKeepTogether, static_cast<int>(graded.size()),
        {{463, -1, "VORN Pitching"}, {291, 4, nullptr}, {275, 0, nullptr}, {323, 1, nullptr}, {281, 0, nullptr},
         {282, 0, nullptr}, {283, 0, nullptr}, {285, 0, nullptr}, {286, 0, nullptr}, {284, 0, nullptr},
         {278, 0, nullptr}, {323, 1, nullptr}},
        pal.red, playerRows(graded), true);
  // 2. VORN ratings of every player.
  const std::vector<TPlayer*>& all = roster_;
  // Covers the whole roster, so pitchers appear here as well as in the table above.
  table(ikFlow, static_cast<int>(all.size()),
        {{463, -1, "VORN Ratings"}, {313, 4, nullptr}, {314, 0, nullptr}, {287, 0, nullptr}, {296, 0, nullptr},
         {299, 0, nullptr}, {301, 0, nullptr}, {304, 0, nullptr}, {308, 0, nullptr}, {305, 0, nullptr},
         {317, 0, nullptr}, {311, 0, nullptr}, {449, 2, " "}, {316, 0, nullptr}},
        pal.blue, playerRows(all), true);
  // 3, 4. Pitching counts and rates.
  const auto pitching = sorted(*pitchingRows_);
  // The capacity of 19 is the number of columns here; the rates table below passes the same figure
  // though it lists only 12.
  table(ikKeepTogether, static_cast<int>(pitching.size()),
        {{463, -1, "Pitching"}, {291, 4, "T"}, {124, 0, nullptr}, {97, 0, nullptr}, {98, 0, nullptr},
         {138, 0, nullptr}, {146, 0, nullptr}, {102, 0, nullptr}, {166, 0, nullptr}, {101, 0, nullptr},
         {103, 0, nullptr}, {106, 0, nullptr}, {107, 0, nullptr}, {108, 0, nullptr}, {110, 0, nullptr},
         {109, 0, nullptr}, {111, 0, nullptr}, {112, 0, nullptr}, {113, 0, nullptr}},
        pal.red, pitching, true, 19);
  table(ikFlow, static_cast<int>(pitching.size()),
        {{463, -1, "Pitching"}, {291, 4, "T"}, {124, 0, nullptr}, {130, 0, nullptr}, {121, 0, nullptr},
         {129, 0, nullptr}, {132, 0, nullptr}, {134, 0, nullptr}, {133, 0, nullptr}, {131, 0, nullptr},
         {135, 0, nullptr}, {127, 0, nullptr}},
        pal.red, pitching, true, 19);
  // 5, 6. Batting counts and rates.
  const auto batting = sorted(*battingRows_);
  // Again 19 columns, and the rates table after it passes 19 for its 15.
  table(ikKeepTogether, static_cast<int>(batting.size()),
        {{463, -1, "Batting"}, {313, 4, nullptr}, {1, 0, nullptr}, {17, 0, nullptr}, {3, 0, nullptr},
         {4, 0, nullptr}, {6, 0, nullptr}, {7, 0, nullptr}, {8, 0, nullptr}, {18, 0, nullptr}, {5, 0, nullptr},
         {9, 0, nullptr}, {10, 0, nullptr}, {11, 0, nullptr}, {14, 0, nullptr}, {12, 0, nullptr},
         {13, 0, nullptr}, {15, 0, nullptr}, {23, 0, nullptr}},
        pal.blue, batting, true, 19);
  table(ikFlow, static_cast<int>(batting.size()),
        {{463, -1, "Batting"}, {313, 4, nullptr}, {26, 0, nullptr}, {27, 0, nullptr}, {28, 0, nullptr},
         {31, 0, nullptr}, {30, 0, nullptr}, {29, 0, nullptr}, {32, 0, nullptr}, {21, 0, nullptr},
         {33, 0, nullptr}, {51, 0, nullptr}, {49, 0, nullptr}, {50, 0, nullptr}, {52, 0, nullptr}},
        pal.blue, batting, true, 19);
  // 7. Defense: players who fielded, flagged when rated at another position
  // (a relief grade not counting) that is 2B, 3B, SS or OF.
  std::vector<TFieldSource*> fielders;
  for (TPlayer* p : all) {
    TPlayerStats* stats = p->Stats();
    // Games in the field are tested, not games played, so someone who only batted is left out.
    if (!stats || stats->Batting().fieldGames == 0) continue;
    // The same mask as in PlayerRowTexts: own position and bit 8 are removed. Position 6 with
    // flags 6 and 8 is 64 + 256 = 320 and leaves 0.
    const std::uint16_t others = p->PositionFlags() & ~(1u << p->Record().position) & ~(1u << 8);
    const bool flag = others != 0 && (p->PositionFlags() & ((1u << 4) | (1u << 5) | (1u << 6) | (1u << 7))) != 0;
    rows_.push_back(std::make_unique<TPlayerStatRow>(sdDataDisk, static_cast<std::int8_t>(p->Record().position),
                                                     flag ? 1 : 0, 0.0, p, stats, nullptr, nullptr, nullptr, 11));
    fielders.push_back(rows_.back().get());
  }
  // The one table without a blank row at its end, as nothing follows it.
  table(ikKeepTogether, static_cast<int>(fielders.size()),
        {{463, -1, "Defense"}, {313, 4, nullptr}, {67, 0, nullptr}, {75, 0, nullptr}, {74, 0, nullptr},
         {69, 0, nullptr}, {70, 0, nullptr}, {71, 0, nullptr}, {72, 0, nullptr}, {81, 0, nullptr},
         {82, 0, nullptr}, {83, 0, nullptr}},
        pal.magenta, fielders, false);
}

}  // namespace kt
