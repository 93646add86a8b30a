/*
 * Builds a report of scheduled games with the node's standings entries as rows and the possible
 * opponents as columns. The constructor reads the organization's standings and picks out the
 * node's entries, then Build decides how many tables are needed and BuildTables fills them. With
 * inter-league play there is one table; otherwise each league with entries of the node gets its
 * own. Rebuild makes the items again from the entries already picked.
 */
#include "league/model/schedule_summary_report.h"

#include <algorithm>

#include "data/data_disk.h"
#include "data/league.h"
#include "data/org_node.h"
#include "data/organization.h"
#include "data/standings_list.h"
#include "data/team.h"
#include "framework/report/report_table.h"
#include "framework/report/report_text.h"
#include "season/schedule.h"
#include "season/standings_record.h"

namespace kt {
namespace {

constexpr int kFieldIdentity = 463;
constexpr int kFieldAgainstTeam = 397;
constexpr int kFieldScheduledTotal = 398;
constexpr std::size_t kAbbrevMax = 7;

// Spacer and caption rows: black on white, transparent, their own style.
TLineStyle HeadingRowStyle() {
  const TReportPalette& pal = ReportPalette();
  TLineStyle s;
  s.precedence = true;
  s.textColor = s.highlightedTextColor = pal.black;
  s.bkColor = s.highlightedBkColor = pal.white;
  s.bkMode = bmTransparent;
  s.textCase = tcUnchanged;
  s.horzAlign = haLeft;
  s.vertAlign = vaBottom;
  return s;
}

// Team rows set no text colour of their own; league and division rows set one and take precedence.
TLineStyle EntryRowStyle(int kind) {
  const TReportPalette& pal = ReportPalette();
  TLineStyle s;
  s.bkColor = s.highlightedBkColor = pal.white;
  s.bkMode = bmTransparent;
  if (kind == ntLeague || kind == ntDivision) {
    s.textColor = s.highlightedTextColor = kind == ntLeague ? pal.red : pal.magenta;
    s.precedence = true;
    s.headerLine = true;
  }
  return s;
}

TLineStyle ColumnStyle(TColor text, std::uint8_t align, bool blank, std::string header = {}) {
  TLineStyle s;
  s.headerText = std::move(header);
  s.headerLine = blank;
  s.textColor = s.highlightedTextColor = text;
  s.textCase = tcUnchanged;
  s.horzAlign = align;
  s.vertAlign = vaBottom;
  return s;
}

// True when the entry's node is `node` or lies within it.
bool InNode(const TStandingsEntry& entry, const TOrgNode* node) {
  // An entry without an item, or a null node, counts as outside.
  const TOrgNode* item = entry.Item();
  return item != nullptr && node != nullptr &&
         (item->Compare(*node) == 0 || TOrgNode::IsWithin(item, node));
}

}  // namespace

// With no node or no organization the schedule and standings stay unset, and Build then adds
// nothing, so the report is empty.
TScheduleSummaryReport::TScheduleSummaryReport(TOrgNode* node)
    : TReport("Standings Report", 10, 10, bsSolid, ReportPalette().white, 0, 5, 2, 1),
      node_(node) {
  TOrganization* org = node_ ? node_->Organization() : nullptr;
  if (org != nullptr) {
    schedule_ = org->Schedule();
    interLeague_ = schedule_ != nullptr && schedule_->Settings().InterLeague();
    league_ = node_->NodeType() == ntOrganization ? nullptr : node_->League();
    // The list covers the whole organization, not just the node, because opponents from outside
    // the node need columns too. The picked entries point into it, so it has to live as long as
    // they do.
    standings_ = TStandingsList::Init(*org);
    if (standings_)
      for (const TStandingsEntry* entry : *standings_)
        if (entry && InNode(*entry, node_)) entries_.push_back(entry);
  }
  Build();
}

TScheduleSummaryReport::~TScheduleSummaryReport() { FreeAll(); }

// Starts again from the node, so the copy reads the standings and the inter-league setting anew.
std::unique_ptr<TReport> TScheduleSummaryReport::Clone() {
  return std::make_unique<TScheduleSummaryReport>(node_);
}

// Keeps the standings, the entries and the inter-league flag read by the constructor; a change to
// those needs a new report.
void TScheduleSummaryReport::Rebuild() {
  FreeAll();
  Build();
}

std::string TScheduleSummaryReport::GetTitle(std::size_t maxLength) {
  TOrganization* org = node_ ? node_->Organization() : nullptr;
  if (org == nullptr) return TReport::GetTitle(maxLength);
  std::string name;
  node_->NameText(name, TOrgNode::kMaxText, node_->NodeType() == ntTeam ? 4 : 1);
  const std::string disk = org->DataDisk() ? org->DataDisk()->DirName() : "(None)";
  // A short `maxLength` cuts from the end, so the disk and node names survive longest.
  return (disk + " - " + name + " - Schedule Summary").substr(0, maxLength);
}

void TScheduleSummaryReport::Build() {
  if (!standings_ || schedule_ == nullptr) return;
  int groups = 1;
  // The minimum of 1 still gives a table to an organization without leagues.
  if (!interLeague_) groups = std::max(1, node_->Organization()->CountOf(ntLeague));
  BuildTables(groups);
}

void TScheduleSummaryReport::BuildTables(int groups) {
  const TReportPalette& pal = ReportPalette();
  // With a single group the list stays null and so does `league` below, which switches off the
  // league filters for rows and columns.
  std::unique_ptr<TNodeList> leagues;
  if (groups > 1) leagues = node_->Organization()->ListOf(ntLeague);

  Insert(std::make_unique<TReportText>(this, TLogBrush{bsNone, 0, 0}, pal.black, ikFlow,
                                       "Scheduled Games : Home - Away", pal.white, pal.blue,
                                       crDefault, bmOpaque, crNone, rpNone, tcUnchanged, haCentre,
                                       vaCentre, 1.0, 0));

  for (int i = 1; i <= groups; ++i) {
    const TOrgNode* league =
        leagues && i <= leagues->Count() ? leagues->At(i - 1) : nullptr;
    // The two rows beyond the entries are the spacer and the caption.
    auto table = std::make_unique<TReportTable>(this, TLogBrush{bsNone, 0, 0}, crNone, ikFlow,
                                                static_cast<int>(entries_.size()) + 2,
                                                standings_->Count() + 1, false);
    bool first = true;
    for (const TStandingsEntry* entry : entries_) {
      if (league != nullptr && !InNode(*entry, league)) continue;
      // The heading rows wait for the first entry that belongs to the league, so `first` still
      // being true after the loop means the table has no rows.
      if (first) {
        if (i >= 2)
          table->AddRow(new TBlankFieldSource(),
                        std::make_unique<TTableColumn>(table.get(), 0.75, 0, 0, HeadingRowStyle()));
        table->AddRow(new TCaptionSource(false),
                      std::make_unique<TTableColumn>(table.get(), i == 1 ? 1.5 : 1.0, 0, 1,
                                                     HeadingRowStyle()));
        first = false;
      }
      table->AddRow(new TStandingsRecord(entry, schedule_, false, false, true),
                    std::make_unique<TTableColumn>(table.get(), 1.0, 0, 0,
                                                   EntryRowStyle(StandingsEntryKind(*entry))));
    }
    // A league none of the node's entries belongs to gets no table.
    if (first) continue;

    table->AddColumn(TFieldRequest(sdNone, kFieldIdentity),
                     std::make_unique<TTableColumn>(table.get(), 1.0, -1, 0,
                                                    ColumnStyle(pal.black, haLeft, false, " ")));
    table->AddColumn(TFieldRequest(sdNone, kFieldScheduledTotal),
                     std::make_unique<TTableColumn>(table.get(), 1.0, -2, 0,
                                                    ColumnStyle(pal.red, haRight, true)));
    // Opponent columns carry on after the -1 and -2 of the two fixed columns, as -3, -4 and so on.
    int group = 3;
    // Walks the full standings rather than the picked entries, so a report on one division still
    // has columns for teams outside it. For two leagues of four teams without inter-league play,
    // each table gets four opponent columns; with it, the single table gets eight.
    for (const TStandingsEntry* opponent : *standings_) {
      TTeam* team = opponent ? StandingsEntryTeam(*opponent) : nullptr;
      if (team == nullptr) continue;
      if (!interLeague_ && league != nullptr && !InNode(*opponent, league)) continue;
      std::string abbrev;
      team->AbbrevText(abbrev, kAbbrevMax, 0);
      table->AddColumn(TFieldRequest(sdNone, kFieldAgainstTeam, team->Id()),
                       std::make_unique<TTableColumn>(table.get(), 1.0, -group, 0,
                                                      ColumnStyle(pal.blue, haRight, true, abbrev)));
      ++group;
    }
    Insert(std::move(table));
  }
}

}  // namespace kt
