/*
 * Builds the club reports from one totals object per team. For batting, pitching and fielding, a
 * TClubReportKind says what to sum, sort and print; TClubRows makes the rows and TClubReport lays
 * them out in a single table. TClubScoringReport makes four rows for each team instead and gives
 * each team a table of its own. Both gather their rows in the constructor, close the statistics
 * files and only then call Build, whose tables point to rows the report owns.
 */
#include "stats/model/club_report.h"

#include <array>

#include "data/organization.h"
#include "framework/report/report_table.h"
#include "season/stat_files.h"
#include "stats/model/report_lines.h"

namespace kt {

namespace {

// Field 463 is the Identity column; Build in TClubReport tests for that id to give it its own
// colour, alignment and heading.
constexpr int kBattingColumns[] = {463, 26, 27, 28, 257, 3,  4,   6,  7,
                                   8,   5,  35, 10, 11,  262, 49, 50, 52};
constexpr int kPitchingColumns[] = {463, 124, 257, 139, 140, 141, 146, 101, 103,
                                    106, 107, 108, 110, 109, 111, 112, 113, 136};
constexpr int kFieldingColumns[] = {463, 81, 257, 69, 70, 71, 259, 260,
                                    76,  77, 78,  79, 258, 85, 123, 127};
// Sort columns first: key statistic, second statistic, Identity.
constexpr int kBattingSort[] = {26, 17, 463};
constexpr int kPitchingSort[] = {124, 100, 463};
constexpr int kFieldingSort[] = {81, 75, 463};
// Each key is an index into the sort fields above, not into the printed columns, and a direction:
// 1 puts the most first, 0 the least. Batting thus sorts on 26 and then 17, most first, and
// settles ties by 463 ascending.
constexpr TSortKey kBattingKeys[] = {{0, 1}, {1, 1}, {2, 0}};
// Pitching differs in its key statistic: the lowest 124 leads.
constexpr TSortKey kPitchingKeys[] = {{0, 0}, {1, 1}, {2, 0}};
constexpr TSortKey kFieldingKeys[] = {{0, 1}, {1, 1}, {2, 0}};

// Tells whether the block of statistics this report is about was loaded; a block other than 0 or 1
// means defense.
bool Kept(const TTeamTotals& t, int block) {
  return block == 0 ? t.offenseLoaded : block == 1 ? t.pitchingLoaded : t.defenseLoaded;
}

// Teams and the whole subject go through the same arguments, so the total row is summed on the
// same terms as the rows above it.
std::unique_ptr<TTeamTotals> Totals(const TOrgNode* node, const TClubReportKind& kind) {
  return std::make_unique<TTeamTotals>(node, true, kind.offense, kind.positionMask, kind.role,
                                       false, true);
}

std::string TeamsHeading(int count) {
  // Gives "1 Team", but "0 Teams" and "12 Teams".
  return std::to_string(count) + " Team" + (count == 1 ? "" : "s");
}

// Does nothing when the node, its organization or the organization's statistics files are absent.
void CloseStatFiles(const TOrgNode* node) {
  TOrganization* org = node ? node->Organization() : nullptr;
  if (TStatFiles* files = org ? org->StatFiles() : nullptr) files->CloseAll();
}

}  // namespace

const TClubReportKind& ClubBattingKind() {
  // Built on the first call, so the palette is not asked for during static initialization. It
  // lives to the end of the program, which lets reports keep a reference to it.
  static const TClubReportKind kind{"Club Batting", true, prNoRole, 0, 0, tlTeam,
                                    kBattingSort, kBattingKeys, kBattingColumns, ReportPalette().blue};
  return kind;
}

const TClubReportKind& ClubPitchingKind() {
  static const TClubReportKind kind{"Club Pitching", false, prAnyRole, 0, 1, tlPlain,
                                    kPitchingSort, kPitchingKeys, kPitchingColumns, ReportPalette().red};
  return kind;
}

const TClubReportKind& ClubFieldingKind() {
  static const TClubReportKind kind{"Club Fielding", false, prAnyRole, kAllPositionsMask, 2,
                                    tlPlain, kFieldingSort, kFieldingKeys, kFieldingColumns,
                                    ReportPalette().magenta};
  return kind;
}

TClubRows::TClubRows(const TOrgNode* subject, bool skipEmpty, const TClubReportKind& kind) {
  // No subject means no rows and no total, and Build then has only captions to show.
  if (subject == nullptr) return;
  std::unique_ptr<TNodeList> teams = subject->ListOf(ntTeam);
  const int count = teams ? teams->Count() : 0;
  std::vector<TFieldRequest> columns;
  for (int id : kind.sortFields) columns.emplace_back(sdSeason, id);
  // The size is kept at 1 or more even when there are no teams.
  TStatSortedCollection sorted(std::max(1, count), columns, kind.keys);
  for (int i = 0; i < count; ++i) {
    auto totals = Totals(teams->At(i), kind);
    // A skipped team's totals are freed here, before a row is made for them.
    if (skipEmpty && !Kept(*totals, kind.keptBlock)) continue;
    // held_ owns the row, while the sorted collection and ordered_ only point to it. The pointers
    // stay good when held_ grows, since the row itself does not move.
    held_.emplace_back(new TTeamStatRow(sdSeason, 0, 0.0, std::move(totals), kind.lineKind, false));
    sorted.Insert(held_.back().get());
  }
  // A team subject keeps its one row as it is.
  if (subject->NodeType() == ntTeam) {
    for (const TTeamRowRef& row : held_) ordered_.push_back(row.get());
  } else {
    for (TStatSource* row : sorted) ordered_.push_back(static_cast<TTeamStatRow*>(row));
  }
  // The rows live on in held_, so the collection lets go of them only after ordered_ has its
  // pointers.
  sorted.DeleteAll();
  // With a single row, a total would only repeat it.
  if (ordered_.size() > 1)
    total_ = TTeamRowRef(
        new TTeamStatRow(sdSeason, 0, 0.0, Totals(subject, kind), kind.lineKind, true));
  // Left until the totals of the teams and of the subject have all been made.
  CloseStatFiles(subject);
}

TClubReport::TClubReport(const TClubReportKind& kind, std::uint8_t type, std::uint8_t subType,
                         TOrgNode* subject, bool skipEmpty)
    : TStatReport(kind.title, type, subType, subject, skipEmpty), kind_(kind) {
  // Build reads both the rows and the captions, so they must exist before it is called.
  rows_ = std::make_unique<TClubRows>(subject, skipEmpty, kind);
  captions_ = std::make_unique<TCaptionSource>(false);
  Build();
}

// The destructor body runs before the members are destroyed, so FreeAll works while the rows and
// captions the tables point to still exist.
TClubReport::~TClubReport() { FreeAll(); }

// Gathers the statistics again from the same selection instead of sharing rows with this report.
std::unique_ptr<TReport> TClubReport::Clone() {
  return std::make_unique<TClubReport>(kind_, ReportType(), SubType(), Selection(), SkipEmpty());
}

void TClubReport::Build() {
  const TReportPalette& pal = ReportPalette();
  const std::vector<TTeamStatRow*>& rows = rows_->Rows();
  // The two extra rows are for the captions and the total.
  auto table = std::make_unique<TReportTable>(this, LightYellowBrush(), crNone, ikFlow,
                                              static_cast<int>(rows.size()) + 2,
                                              static_cast<int>(kind_.columns.size()), true);
  table->AddRow(captions_.get(), CaptionRowLine(table.get()));
  for (TTeamStatRow* row : rows) table->AddRow(row, RowLine(table.get()));
  if (TTeamStatRow* total = rows_->Total()) table->AddRow(total, TotalRowLine(table.get()));
  for (int id : kind_.columns) {
    // The Identity heading counts the rows listed, so teams left out as empty are not in it.
    const bool identity = id == 463;
    table->AddColumn(TFieldRequest(sdSeason, id),
                     ColumnLine(table.get(), 0, identity ? pal.black : kind_.colour,
                                identity ? haLeft : haRight,
                                identity ? TeamsHeading(static_cast<int>(rows.size())) : ""));
  }
  Insert(std::move(table));
}

TClubScoringReport::TClubScoringReport(std::uint8_t type, std::uint8_t subType, TOrgNode* subject,
                                       bool skipEmpty)
    : TStatReport("Club Scoring", type, subType, subject, skipEmpty) {
  blank_ = std::make_unique<TBlankFieldSource>();
  captions_ = std::make_unique<TCaptionSource>(false);
  std::unique_ptr<TNodeList> teams = subject ? subject->ListOf(ntTeam) : nullptr;
  const int count = teams ? teams->Count() : 0;
  // Each kind's lines in the order of the teams' runs, most first.
  const std::array<TFieldRequest, 1> columns = {TFieldRequest(sdSeason, 5)};
  const std::array<TSortKey, 1> keys = {TSortKey{0, 1}};
  static constexpr std::uint16_t kKinds[4] = {tlTeam, tlTeamPercent, tlOpponents,
                                              tlOpponentPercent};
  // A kind's value less one is its index in lines_, so these constants must stay within 1 to 4.
  for (std::uint16_t kind : kKinds) {
    TStatSortedCollection sorted(std::max(1, count), columns, keys);
    std::vector<TTeamStatRow*> inOrder;
    for (int i = 0; i < count; ++i) {
      // Each row takes over its totals, so a team's totals are made anew for each of the four
      // kinds.
      auto totals = std::make_unique<TTeamTotals>(teams->At(i), true, true, 0, prNoRole, false, true);
      // The same test in each pass keeps the four lists equally long. Build takes one index from
      // all four for a team's table.
      if (skipEmpty && !totals->offenseLoaded) continue;
      held_.emplace_back(new TTeamStatRow(sdSeason, 0, 0.0, std::move(totals), kind, false));
      sorted.Insert(held_.back().get());
      inOrder.push_back(held_.back().get());
    }
    std::vector<TTeamStatRow*>& lines = lines_[kind - 1];
    if (subject->NodeType() == ntTeam)
      lines = inOrder;
    else
      for (TStatSource* row : sorted) lines.push_back(static_cast<TTeamStatRow*>(row));
    sorted.DeleteAll();
  }
  // The total table has only the runs and their shares, with no opponents' lines, and is needed
  // only for two teams or more.
  if (lines_[0].size() > 1) {
    totalRuns_ = TTeamRowRef(new TTeamStatRow(
        sdSeason, 0, 0.0, std::make_unique<TTeamTotals>(subject, true, true, 0, prNoRole, false, true),
        tlTeam, false));
    totalShare_ = TTeamRowRef(new TTeamStatRow(
        sdSeason, 0, 0.0, std::make_unique<TTeamTotals>(subject, true, true, 0, prNoRole, false, true),
        tlTeamPercent, false));
  }
  CloseStatFiles(subject);
  Build();
}

TClubScoringReport::~TClubScoringReport() { FreeAll(); }

std::unique_ptr<TReport> TClubScoringReport::Clone() {
  return std::make_unique<TClubScoringReport>(ReportType(), SubType(), Selection(), SkipEmpty());
}

void TClubScoringReport::Build() {
  const TReportPalette& pal = ReportPalette();
  const int n = static_cast<int>(lines_[0].size());
  if (n == 0) return;
  const bool leagueColumn = Selection()->CountOf(ntLeague) != 0;
  // One table a team and one for the totals: 3 teams make 4 tables, a single team just 1.
  const int tables = n == 1 ? 1 : n + 1;
  for (int t = 0; t < tables; ++t) {
    // Six rows are enough for the spacer, the captions and the four lines of a team.
    auto table = std::make_unique<TReportTable>(this, kNoBrush, crNone, ikFlow, 6, 20, true);
    if (t > 0) table->AddRow(blank_.get(), SpacerRowLine(table.get(), 0.75));
    table->AddRow(captions_.get(), CaptionRowLine(table.get()));
    if (t < n) {
      // Runs, opponents' runs, percentages, opponents' percentages.
      for (int kind : {1, 2, 3, 4})
        if (t < static_cast<int>(lines_[kind - 1].size()))
          table->AddRow(lines_[kind - 1][static_cast<std::size_t>(t)], RowLine(table.get()));
    } else {
      if (totalRuns_.get()) table->AddRow(totalRuns_.get(), RowLine(table.get()));
      if (totalShare_.get()) table->AddRow(totalShare_.get(), RowLine(table.get()));
    }
    int group = 1;
    // Adds a column under the next group number, passed as a negative width. Counting restarts at
    // 1 in each table and the league column is in all tables or none, so a column has the same
    // number in each of them.
    auto shared = [&](int id, TColor colour, std::uint8_t align, std::string_view heading = {}) {
      table->AddColumn(TFieldRequest(sdSeason, id),
                       ColumnLine(table.get(), -group, colour, align, heading));
      ++group;
    };
    shared(371, pal.black, haLeft, " ");
    if (leagueColumn) shared(363, pal.black, haLeft, " ");
    shared(266, pal.black, haLeft);
    // One field serves the ten inning columns, told apart by the inning in the request. Their
    // width is a fixed 6, so they use up no group number.
    for (int inning = 1; inning <= 10; ++inning)
      table->AddColumn(TFieldRequest(sdSeason, 265, inning),
                       ColumnLine(table.get(), 6, pal.blue, haRight));
    for (int id : {267, 268, 269, 270, 271}) shared(id, pal.blue, haRight);
    Insert(std::move(table));
  }
}

}  // namespace kt
