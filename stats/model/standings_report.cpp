/*
 * Turns an organization's standings list into report tables. The constructor loads the list, keeps
 * the entries that are the subject or lie within it, and calls Build at once. Build makes one
 * table per league, or a single one when interleague games exist or there are fewer than two
 * leagues. The kept entries are plain pointers into standings_, and the table records refer to the
 * same entries, so the list has to outlive both.
 */
#include "stats/model/standings_report.h"

#include "data/organization.h"
#include "data/standings_list.h"
#include "framework/report/report_table.h"
#include "season/standings_record.h"
#include "stats/model/report_lines.h"

namespace kt {

namespace {

constexpr int kFigureFields[] = {385, 386, 387, 388, 389, 390, 391, 392, 393};

}  // namespace

TStandingsReport::TStandingsReport(bool headToHead, std::uint8_t type, std::uint8_t subType,
                                   TOrgNode* subject, bool skipEmpty)
    : TStatReport(headToHead ? "Standings Report" : "Standings", type, subType, subject, skipEmpty),
      headToHead_(headToHead) {
  interleague_ = HasInterleagueGames();
  if (TOrganization* org = Organization()) standings_ = TStandingsList::Init(*org);
  if (standings_ && subject != nullptr)
    for (const TStandingsEntry* entry : *standings_) {
      TOrgNode* item = entry->Item();
      if (SameNode(item, subject) || TOrgNode::IsWithin(item, subject)) kept_.push_back(entry);
    }
  Build();
}

// Freeing has to happen here and not be left to the base destructor, which runs only after
// standings_ and its entries are gone.
TStandingsReport::~TStandingsReport() {
  // The tables' records refer to the entries.
  FreeAll();
}

std::unique_ptr<TReport> TStandingsReport::Clone() {
  return std::make_unique<TStandingsReport>(ReportType(), SubType(), Selection(), SkipEmpty());
}

void TStandingsReport::Build() {
  // A non-empty kept_ proves that standings_ was made, and so that the organization exists;
  // neither is tested again below.
  if (kept_.empty()) return;
  TOrganization* org = Organization();
  TSchedule* schedule = org->Schedule();
  const TReportPalette& pal = ReportPalette();

  std::unique_ptr<TNodeList> leagues = org->ListOf(ntLeague);
  const int leagueCount = leagues ? leagues->Count() : 0;
  const int tables = interleague_ ? 1 : std::max(1, leagueCount);
  // With a single table nothing is filtered: `within` accepts entries of any league, and `leagues`
  // is not indexed, so it may be null.
  const bool restricted = tables >= 2;
  tables_ = 0;

  for (int t = 0; t < tables; ++t) {
    TOrgNode* league = restricted ? leagues->At(t) : nullptr;
    auto within = [&](TOrgNode* item) {
      return !restricted || SameNode(item, league) || TOrgNode::IsWithin(item, league);
    };
    std::vector<const TStandingsEntry*> taken;
    for (const TStandingsEntry* entry : kept_)
      if (within(entry->Item())) taken.push_back(entry);
    // A league holding nothing of the subject gets no table. For a division in the second of two
    // leagues, pass 0 ends here and pass 1 makes the only table, with no spacer above it and
    // tables_ at 1.
    if (taken.empty()) continue;

    // Division (or team) columns: every one of the organization, or the league's.
    const int columnKind = headToHead_ ? ntTeam : ntDivision;
    std::vector<TOrgNode*> divisions;
    // Columns come from the whole list, not from kept_, so a report on one division still shows
    // its record against the league's other divisions.
    for (const TStandingsEntry* entry : *standings_)
      if (StandingsEntryKind(*entry) == columnKind && within(entry->Item()))
        divisions.push_back(entry->Item());

    const bool spacer = tables_ > 0;
    // The two extra rows are the spacer and the caption; the ten extra columns are the name and
    // the nine figures.
    auto table = std::make_unique<TReportTable>(
        this, kNoBrush, crNone, ikFlow, static_cast<int>(taken.size()) + 2,
        10 + static_cast<int>(divisions.size()), false);
    if (spacer) table->AddRow(new TBlankFieldSource, SpacerRowLine(table.get(), 0.75));
    table->AddRow(new TCaptionSource(false), CaptionRowLine(table.get()));
    for (const TStandingsEntry* entry : taken) {
      const int kind = StandingsEntryKind(*entry);
      const TColor colour = kind == ntLeague ? pal.red : kind == ntDivision ? pal.magenta : crDefault;
      table->AddRow(new TStandingsRecord(entry, schedule, !headToHead_, headToHead_, false),
                    RowLine(table.get(), colour));
    }
    table->AddColumn(TFieldRequest(sdNone, 463), ColumnLine(table.get(), -1, pal.black, haLeft, " "));
    bool first = true;
    for (int field : kFigureFields) {
      if (headToHead_) break;
      table->AddColumn(TFieldRequest(sdNone, field),
                       ColumnLine(table.get(), first ? 6 : 0, pal.blue, haRight));
      first = false;
    }
    int group = 2;
    for (TOrgNode* division : divisions) {
      table->AddColumn(TFieldRequest(sdNone, headToHead_ ? 395 : 394, division->Id()),
                       ColumnLine(table.get(), -group, pal.blue, haRight,
                                  division->AbbrevString(0, 7)));
      ++group;
    }
    Insert(std::move(table));
    ++tables_;
  }
}

}  // namespace kt
