/*
 * Prints the rosters below one node of an organization. The constructor takes the organization's
 * standings list, trims it to the node and what lies within it, and then walks that flat list
 * once, so the order of headings and teams on the page is the order of the list. Each team becomes
 * a heading and a one-row table whose two cells hold nested reports, each with a roster table of
 * its own. The trimmed list is the only state kept besides the node, and it has to be collected
 * before anything is built.
 */
#include "draft/model/league_roster_report.h"

#include <algorithm>
#include <cctype>

#include "data/data_disk.h"
#include "data/org_node.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/standings_list.h"
#include "data/team.h"
#include "draft/model/report_support.h"
#include "framework/report/report_colors.h"
#include "framework/report/report_table.h"
#include "framework/report/report_text.h"
#include "framework/report/table_line.h"
#include "framework/stats/player_stat_row.h"

namespace kt {
namespace {

// One roster column: the requested field, the width and alignment given to the table, and a
// heading. A null heading leaves the line style's header text as it is.
struct TColumn {
  int field;
  int width;
  std::uint8_t align;
  const char* heading;
};

}  // namespace

// Collect goes first because Build draws nothing without entries. Called from a constructor, the
// virtual Build runs as this class's own version, even for a derived class.
TLeagueRosterReport::TLeagueRosterReport(TOrgNode* node)
    : TReport("Roster Report", 10, 10, bsSolid, ReportPalette().white, 0, 5, 2, 1), node_(node) {
  Collect();
  Build();
}

TLeagueRosterReport::~TLeagueRosterReport() { FreeAll(); }

void TLeagueRosterReport::Collect() {
  standings_.reset();
  // Without a node or organization the list stays null, which EntryCount reports as 0, so Build
  // and GetTitle need no test of their own for it.
  if (!node_ || !node_->Organization()) return;
  standings_ = TStandingsList::Init(*node_->Organization());
  // Runs from the end so that a removal cannot shift an entry that is still to be tested.
  for (int i = standings_->Count() - 1; i >= 0; --i) {
    TOrgNode* item = standings_->At(i)->Item();
    if (item != node_ && !TOrgNode::IsWithin(item, node_)) standings_->AtFree(i);
  }
}

int TLeagueRosterReport::EntryCount() const { return standings_ ? standings_->Count() : 0; }

int TLeagueRosterReport::TeamCount() const {
  int n = 0;
  for (int i = 0; i < EntryCount(); ++i) n += standings_->At(i)->Item()->NodeType() == ntTeam ? 1 : 0;
  return n;
}

// Build only adds to the report, so the old contents must go first or the rosters would appear
// twice.
void TLeagueRosterReport::Rebuild() {
  FreeAll();
  Collect();
  Build();
}

// The copy collects its own entries afresh from the same node, so the node must still exist, and
// the copy shows the standings as they are now.
std::unique_ptr<TReport> TLeagueRosterReport::Clone() { return std::make_unique<TLeagueRosterReport>(node_); }

std::string TLeagueRosterReport::GetTitle(std::size_t maxLength) {
  if (!node_ || EntryCount() == 0 || !node_->Organization() || !node_->Organization()->DataDisk())
    return TReport::GetTitle(maxLength);
  return ReportTitle(*node_->Organization()->DataDisk(), node_->NameString(1), " Roster Report", maxLength);
}

// Makes one half of a team's section. The cast to TTeam is unchecked, so the node must be a team;
// Build calls this only under ntTeam.
std::unique_ptr<TReport> TLeagueRosterReport::TeamTable(TOrgNode* node, bool pitchers) {
  const TReportPalette& pal = ReportPalette();
  auto* team = static_cast<TTeam*>(node);
  const std::vector<TPlayer*> players = SortedRoster(*team, pitchers ? 258 : 252);
  auto nested = std::make_unique<TReport>("", 0, 0, bsSolid, ReportPalette().white, 0, 0, 0, 0);
  // The table gets a bare pointer to the nested report, which therefore is made first and takes
  // the table over at the end. The row count is the players plus a caption row and a closing blank
  // row: 25 players make 27.
  auto t = std::make_unique<TReportTable>(nested.get(), TLogBrush{bsNone, 0, 0}, crNone, ikFlow,
                                          static_cast<int>(players.size()) + 2, 6, false);
  TLineStyle row;
  row.horzAlign = 0;
  t->AddRow(new TCaptionSource(false), std::make_unique<TTableColumn>(t.get(), 1.0, 0, 1, row));
  for (TPlayer* p : players)
    t->AddRow(new TPlayerStatRow(sdNone, 0, 0, 0.0, p, nullptr, nullptr, nullptr, nullptr, 11),
              std::make_unique<TTableColumn>(t.get(), 1.0, 0, 0, row));
  t->AddRow(new TBlankFieldSource, std::make_unique<TTableColumn>(t.get(), 1.0, 0, 0, row));
  const std::vector<TColumn> columns =
      pitchers ? std::vector<TColumn>{{463, 0, 0, "Pitchers"}, {291, 0, 2, nullptr}, {275, 0, 2, nullptr},
                                      {323, 1, 0, nullptr}, {281, 0, 2, nullptr}, {449, 5, 2, nullptr}}
               : std::vector<TColumn>{{463, 0, 0, "Players"}, {313, 0, 0, nullptr}, {314, 0, 2, nullptr},
                                      {287, 0, 2, nullptr}, {301, 0, 2, nullptr}, {316, 15, 0, nullptr}};
  for (std::size_t i = 0; i < columns.size(); ++i) {
    TLineStyle s;
    s.horzAlign = columns[i].align;
    // The first two columns are black, and for pitchers the fourth as well; the others are red for
    // pitchers and blue for players.
    s.textColor = i < 2 || (pitchers && i == 3) ? pal.black : pitchers ? pal.red : pal.blue;
    if (columns[i].heading) s.headerText = columns[i].heading;
    t->AddColumn(TFieldRequest(sdNone, columns[i].field),
                 std::make_unique<TTableColumn>(t.get(), 1.0, columns[i].width, 0, s));
  }
  nested->Insert(std::move(t));
  return nested;
}

void TLeagueRosterReport::Build() {
  // The loop below passes over entry 0, the node's own, so fewer than two entries leave nothing to
  // print.
  if (EntryCount() < 2) return;
  const TReportPalette& pal = ReportPalette();
  auto heading = [&](TItemKind kind, const std::string& text, TColor fg, TColor bg) {
    Insert(std::make_unique<TReportText>(this, TLogBrush{bsNone, 0, 0}, crNone, kind, text, fg, bg, crDefault,
                                         bmOpaque, crNone, rpNone, tcUnchanged, haCentre, vaCentre, 1.25, 0));
  };
  auto spacer = [&] {
    Insert(std::make_unique<TReportText>(this, TLogBrush{bsNone, 0, 0}, crNone, ikFlow, "", pal.black,
                                         pal.white, crDefault, bmTransparent, crNone, rpNone, tcUnchanged, haLeft,
                                         vaTop, 1.0, 0));
  };
  for (int i = 1; i < standings_->Count(); ++i) {
    TOrgNode* item = standings_->At(i)->Item();
    switch (item->NodeType()) {
      case ntLeague:
        heading(ikFlow, item->NameString(0), pal.green, pal.black);
        spacer();
        break;
      case ntDivision:
        heading(ikFlow, item->NameString(0), pal.black, pal.cyan);
        spacer();
        break;
      case ntTeam: {
        heading(ikKeepTogether, item->NameString(TTeam::tnCityAndNickname), pal.white, pal.blue);
        // The single row has a blank source because the content comes from the columns: each holds
        // a nested report, pitchers first and so on the left.
        auto side = std::make_unique<TReportTable>(this, TLogBrush{bsNone, 0, 0}, crNone, ikFlow, 1, 2, false);
        TLineStyle s;
        side->AddRow(new TBlankFieldSource, std::make_unique<TTableColumn>(side.get(), 1.0, 0, 0, s));
        side->AddColumn(TFieldRequest(sdNone, 449), std::make_unique<TNestedTableLine>(side.get(), TeamTable(item, true)));
        side->AddColumn(TFieldRequest(sdNone, 449), std::make_unique<TNestedTableLine>(side.get(), TeamTable(item, false)));
        Insert(std::move(side));
        break;
      }
      // Another kind of node gets no heading, but teams below it are entries of their own and
      // still print.
      default:
        break;
    }
  }
}

}  // namespace kt
