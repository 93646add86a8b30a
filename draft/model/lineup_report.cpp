/*
 * Lays out a team's lineups as report tables: the cards, a comparison, batting with benches, and
 * the pitching staff. The constructor and Rebuild() first fill the list of position players, then
 * call Build(), which picks each lineup's bench from it. Group rows are given pointers to player
 * collections that the report itself keeps, so the tables have to be freed before those
 * collections. The lists only refer to the roster's players, which is why they are emptied with
 * DeleteAll() before they go.
 */
#include "draft/model/lineup_report.h"

#include <algorithm>
#include <cctype>

#include "data/data_disk.h"
#include "data/lineup.h"
#include "data/lineup_list.h"
#include "data/player.h"
#include "data/player_list.h"
#include "data/team.h"
#include "draft/model/report_support.h"
#include "framework/report/report_colors.h"
#include "framework/report/report_table.h"
#include "framework/report/report_text.h"
#include "framework/report/table_line.h"
#include "framework/stats/group_stats.h"
#include "framework/stats/player_stat_row.h"

namespace kt {
namespace {

// Bit n stands for code n: 4 + 8 + 16 + 32 + 64 + 128 = 252.
constexpr std::uint16_t kPositionPlayers = 252;  // codes 2..7
// The same scheme: 2 for code 1 and 256 for code 8.
constexpr std::uint16_t kPitchers = 258;         // codes 1 and 8

// One column as AddColumns() takes it; a null `heading` leaves the header text as TLineStyle sets
// it.
struct TColumn {
  int field;
  int width;
  std::int16_t parameter;
  const char* heading;
};

TLineStyle Style(TColor text, std::uint8_t align = 2) {
  TLineStyle s;
  s.textColor = text;
  s.horzAlign = align;
  return s;
}

std::unique_ptr<TTableColumn> Line(const void* owner, TLineStyle s, int width = 0, std::uint8_t flags = 0) {
  return std::make_unique<TTableColumn>(owner, 1.0, width, flags, s);
}

// A caption row: white on dark grey, repeated on every page.
std::unique_ptr<TTableColumn> CaptionLine(const void* owner) {
  TLineStyle s = Style(ReportPalette().white);
  s.precedence = true;
  s.bkColor = ReportPalette().darkGrey;
  s.bkMode = ReportPalette().opaque;
  return Line(owner, s, 0, 1);
}

// The first column names the row, so it is black with alignment 0 whatever `colour` is; the others
// take `colour` and alignment 2.
void AddColumns(TReportTable& t, const std::vector<TColumn>& columns, TColor colour) {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const TColumn& c = columns[i];
    TLineStyle s = Style(i == 0 ? ReportPalette().black : colour, i == 0 ? 0 : 2);
    if (c.heading) s.headerText = c.heading;
    t.AddColumn(TFieldRequest(sdDataDisk, c.field, c.parameter), Line(&t, s, c.width));
  }
}

}  // namespace

// Without a team the player list stays null and Build() returns at once, giving an empty report.
// The call to Build() here runs this class's own version, even when a derived object is being
// constructed.
TLineupReport::TLineupReport(TDataDisk* disk, TTeam* team)
    : TReport("Lineup Report", 10, 10, bsSolid, ReportPalette().white, 0, 5, 2, 1),
      disk_(disk),
      team_(team) {
  if (team_) {
    positionPlayers_ = std::make_unique<TPlayerList>(30, skPositionRating, skName);
    team_->FilterRoster(kPositionPlayers, *positionPlayers_);
  }
  Build();
}

// Tables go first, so that no group row is left pointing at a collection that has been emptied or
// destroyed.
TLineupReport::~TLineupReport() {
  FreeAll();
  for (auto& c : collections_) c->DeleteAll();
  if (positionPlayers_) positionPlayers_->DeleteAll();
}

// The order follows the destructor: tables, then collections. The position players are filtered
// again before Build(), so roster changes reach the bench rows.
void TLineupReport::Rebuild() {
  FreeAll();
  for (auto& c : collections_) c->DeleteAll();
  collections_.clear();
  if (positionPlayers_) {
    positionPlayers_->DeleteAll();
    team_->FilterRoster(kPositionPlayers, *positionPlayers_);
  }
  Build();
}

// Builds a new report from the same disk and team instead of copying tables, so the clone shows
// the lineups as they are when it is made and has its own collections.
std::unique_ptr<TReport> TLineupReport::Clone() { return std::make_unique<TLineupReport>(disk_, team_); }

std::string TLineupReport::GetTitle(std::size_t maxLength) {
  if (!disk_ || !team_) return TReport::GetTitle(maxLength);
  return ReportTitle(*disk_, team_->NameString(TTeam::tnCityAndNickname), " Lineup Report", maxLength);
}

// The collection lives on the heap behind a unique_ptr, so the returned pointer stays valid when
// the vector grows. It ends with the next Rebuild() or with the report.
TCollection<TPlayer>* TLineupReport::NewPlayers() {
  collections_.push_back(std::make_unique<TCollection<TPlayer>>(20, 10, false));
  return collections_.back().get();
}

// REQUIRES: a team and an `index` from 0 to the lineup count less one. The card is a small report
// of its own, which Build() nests in a table column.
std::unique_ptr<TReport> TLineupReport::Card(int index) {
  const TLineup* lineup = team_->Lineups()->At(index);
  auto card = std::make_unique<TReport>("", 0, 0, bsSolid, ReportPalette().lightYellow, 0, 0, 0, 0);
  card->Insert(std::make_unique<TReportText>(card.get(), TLogBrush{bsNone, 0, 0}, crNone, ikFlow,
                                             lineup->Name(), ReportPalette().black, ReportPalette().cyan,
                                             crDefault, bmOpaque, crNone, rpNone, tcUnchanged, haCentre,
                                             vaCentre, 1.0, 0));
  auto slots = std::make_unique<TReportTable>(card.get(), TLogBrush{bsNone, 0, 0}, crNone, ikFlow, 10, 2, false);
  for (int s = 1; s <= kLineupSlots; ++s) {
    const kt::TLineupSlot& slot = lineup->Slot(s);
    // A player no longer on the roster gets index -1 and is shown like an empty slot. The blank
    // row is still added, so row s keeps standing for slot s.
    const int at = slot.player ? team_->RosterIndex(slot.player) : -1;
    TPlayer* p = at >= 0 ? team_->RosterPlayer(at) : nullptr;
    // The cast gives both branches of the conditional one pointer type; the two row classes have
    // no common type otherwise.
    TFieldSource* row = p ? static_cast<TFieldSource*>(new TPlayerStatRow(
                                sdNone, static_cast<std::int8_t>(slot.position), 0, 0.0, p, nullptr,
                                nullptr, nullptr, nullptr, 11))
                          : new TBlankFieldSource;
    slots->AddRow(row, Line(slots.get(), Style(ReportPalette().black, 0)));
  }
  slots->AddColumn(TFieldRequest(sdNone, 318), Line(slots.get(), Style(ReportPalette().blue, 0), 4));
  slots->AddColumn(TFieldRequest(sdNone, 463), Line(slots.get(), Style(ReportPalette().black, 0), 30));
  card->Insert(std::move(slots));
  return card;
}

void TLineupReport::Build() {
  TLineupList* lineups = team_ ? team_->Lineups() : nullptr;
  // With no lineups even the pitching table is left out, though it does not depend on them.
  if (!lineups || lineups->Count() == 0) return;
  const TReportPalette& pal = ReportPalette();
  const int n = lineups->Count();

  // Lineup cards, three a row, with blank columns between them.
  for (int first = 0; first < n; first += 3) {
    // Five columns are three cards and the two gaps between them. Seven lineups give three tables,
    // with the cards 0..2, 3..5 and 6.
    auto cards = std::make_unique<TReportTable>(this, TLogBrush{bsNone, 0, 0}, crNone, ikFlow, 1, 5, false);
    // The single row has a blank source because the content comes from the cards nested in its
    // columns.
    cards->AddRow(new TBlankFieldSource, Line(cards.get(), Style(pal.black, 0)));
    for (int i = first; i < std::min(first + 3, n); ++i) {
      if (i > first) cards->AddColumn(TFieldRequest(sdNone, 449), Line(cards.get(), Style(pal.black, 0), 6));
      cards->AddColumn(TFieldRequest(sdNone, 449), std::make_unique<TNestedTableLine>(cards.get(), Card(i)));
    }
    Insert(std::move(cards));
  }

  // Comparison: one line per lineup.
  auto compare = std::make_unique<TReportTable>(this, TLogBrush{bsNone, 0, 0}, crNone, ikFlow, n + 1, 15, false);
  // The caption takes the extra row of the n + 1 the table is sized for.
  compare->AddRow(new TCaptionSource(false), CaptionLine(compare.get()));
  for (int i = 0; i < n; ++i)
    compare->AddRow(new TLineupGroupStats(sdDataDisk, team_, lineups->At(i), 0), Line(compare.get(), Style(pal.blue)));
  AddColumns(*compare,
             {{463, -1, 0, "LINEUP"}, {298, 0, 0, "Plat R"}, {297, 0, 0, "Plat L"}, {26, 0, -1, nullptr},
              {27, 0, -1, nullptr}, {28, 0, -1, nullptr}, {33, 0, 0, nullptr}, {8, 0, 0, nullptr},
              {301, 0, -1, "Speed"}, {49, 0, 0, nullptr}, {50, 0, 0, nullptr}, {52, 0, 0, nullptr},
              {320, 0, 0, "Inf Def"}, {319, 0, 0, "Tot Def"}, {310, 0, 0, nullptr}},
             pal.blue);
  Insert(std::move(compare));

  // Batting: each lineup, its bench and a blank row.
  auto batting = std::make_unique<TReportTable>(this, TLogBrush{bsNone, 0, 0}, crNone, ikFlow, 3 * n + 1, 14, false);
  // One caption and three rows per lineup: four lineups make 3 * 4 + 1 = 13 rows.
  batting->AddRow(new TCaptionSource(false), CaptionLine(batting.get()));
  for (int i = 0; i < n; ++i) {
    const TLineup* l = lineups->At(i);
    batting->AddRow(new TLineupGroupStats(sdDataDisk, team_, l, 0), Line(batting.get(), Style(pal.blue)));
    TCollection<TPlayer>* bench = NewPlayers();
    for (int k = 0; positionPlayers_ && k < positionPlayers_->Count(); ++k) {
      TPlayer* p = positionPlayers_->At(k);
      const int slot = l->SlotOfPlayer(p->Number());
      // Slot 10 does not bat, so a position player there counts with the bench, just like one for
      // whom 0 comes back.
      if (slot == 0 || slot == 10) bench->Insert(p);
    }
    batting->AddRow(new TGroupStats(sdDataDisk, 0, bench, "Bench"), Line(batting.get(), Style(pal.blue)));
    batting->AddRow(new TBlankFieldSource, Line(batting.get(), Style(pal.blue)));
  }
  AddColumns(*batting,
             {{463, -1, 0, "LINEUP"}, {289, 0, 0, nullptr}, {288, 0, 0, nullptr}, {290, 0, 0, nullptr},
              {26, 0, 0, nullptr}, {27, 0, 0, nullptr}, {28, 0, 0, nullptr}, {33, 0, 0, nullptr},
              {8, 0, 0, nullptr}, {9, 0, 0, nullptr}, {301, 0, -1, "Speed"}, {49, 0, 0, nullptr},
              {50, 0, 0, nullptr}, {52, 0, 0, nullptr}},
             pal.blue);
  Insert(std::move(batting));

  // The pitching staff: the first five and the rest.
  TPlayerList pitchers(20, skPositionRating, skName);
  // A local list used only to put the pitchers in order, by position rating and name, before they
  // are split.
  team_->FilterRoster(kPitchers, pitchers);
  TCollection<TPlayer>* top = NewPlayers();
  TCollection<TPlayer>* pen = NewPlayers();
  // With twelve pitchers the first five go to `top` and seven to `pen`. With five or fewer `pen`
  // stays empty, but its row is added all the same.
  for (int k = 0; k < pitchers.Count(); ++k) (k < 5 ? top : pen)->Insert(pitchers.At(k));
  // Empties the local list before it is destroyed; the players are still needed through `top` and
  // `pen`.
  pitchers.DeleteAll();
  auto staff = std::make_unique<TReportTable>(this, TLogBrush{bsNone, 0, 0}, crNone, ikFlow, 3, 14, false);
  staff->AddRow(new TCaptionSource(false), CaptionLine(staff.get()));
  staff->AddRow(new TGroupStats(sdDataDisk, 0, top, "Top 5"), Line(staff.get(), Style(pal.red)));
  staff->AddRow(new TGroupStats(sdDataDisk, 0, pen, "BullPen"), Line(staff.get(), Style(pal.red)));
  AddColumns(*staff,
             {{463, -1, 0, "PITCHING"}, {293, 0, 0, nullptr}, {292, 0, 0, nullptr}, {97, 0, 0, nullptr},
              {98, 0, 0, nullptr}, {146, 0, 0, nullptr}, {138, 0, 0, nullptr}, {101, 0, 0, nullptr},
              {124, 0, 0, nullptr}, {129, 0, 0, nullptr}, {132, 0, 0, nullptr}, {134, 0, 0, nullptr},
              {133, 0, 0, nullptr}, {131, 0, 0, nullptr}},
             pal.red);
  Insert(std::move(staff));
}

}  // namespace kt
