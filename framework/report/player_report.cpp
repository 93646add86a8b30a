/*
 * Builds a player's report: a band of ratings blocks side by side, then tables of pitching,
 * batting and defense statistics one below the other. The constructor reads the disk statistics
 * and season totals first, and the building methods then choose blocks, tables and rows by what
 * was found. Each table pairs row sources, which supply the data, with field requests, which
 * choose the values. Rebuild repeats the same sequence after emptying the report, so reading
 * always precedes building.
 */
#include "framework/report/player_report.h"

#include <vector>

#include "data/data_disk.h"
#include "data/player.h"
#include "data/team.h"
#include "framework/report/report_table.h"
#include "framework/report/report_text.h"
#include "framework/stats/player_stat_row.h"
#include "season/player_totals.h"

namespace kt {

namespace {

// Season totals of every fielding position (bits 1 to 9), both pitching
// roles, with the relief block apart.
constexpr std::uint16_t kAllPositions = 1022;
constexpr std::uint8_t kBothRoles = 0;
// Either bit in the player's position flags makes BuildRatings treat him as a pitcher; the
// combined mask is 2 + 256 = 258.
constexpr std::uint16_t kStartingBit = 1u << 1;
constexpr std::uint16_t kReliefBit = 1u << 8;

// `field` and `parameter` go unchanged into a TFieldRequest.
struct TRatingRow {
  int field;
  int parameter;
  const char* label;  // nullptr: the field's long caption
};

// The first of `rows` is the heading line: it shows `name` in the heading style, and its own label
// is not used.
struct TRatingsBlock {
  const char* name;
  TColor colour;
  std::vector<TRatingRow> rows;
};

// `rowLines` sets how many line styles are made, `rows` how many fields are requested. The
// pitching marks have 3 requests and 4 lines.
struct TMarksBlock {
  std::vector<TFieldRequest> rows;
  int rowLines;  // may exceed the rows
};

// `fields` lists the columns from left to right, after the leading column that carries `name`.
struct TStatisticsTable {
  const char* name;
  TColor colour;
  TColor highlightedBk;
  std::uint8_t textCase;
  std::vector<int> fields;
};

// The four colours share one type, so a swapped pair still compiles: the order is text,
// highlighted text, background, highlighted background.
TLineStyle Style(TColor text, TColor highlightedText, TColor bk, TColor highlightedBk,
                 std::uint16_t bkMode, bool precedence, std::uint8_t align,
                 std::string header = {}) {
  TLineStyle s;
  s.textColor = text;
  s.highlightedTextColor = highlightedText;
  s.bkColor = bk;
  s.highlightedBkColor = highlightedBk;
  s.bkMode = bkMode;
  s.precedence = precedence;
  s.horzAlign = align;
  s.headerText = std::move(header);
  return s;
}

// Unlike the data lines, a heading is opaque, so `bk` is really painted behind the white text;
// highlighting turns it to dark grey on pale yellow.
TLineStyle HeadingStyle(TColor bk, std::string header = {}) {
  const TReportPalette& pal = ReportPalette();
  return Style(pal.white, pal.darkGrey, bk, pal.paleYellow, bmOpaque, true, haLeft,
               std::move(header));
}

// Text, background and highlight share the paper's colour, so a cell that must exist for the
// layout shows no visible text.
TLineStyle PaleStyle() {
  const TColor pale = ReportPalette().paleYellow;
  return Style(pale, pale, pale, pale, bmTransparent, false, haLeft);
}

// A nested block: no title, offsets or margins, on pale yellow.
std::unique_ptr<TReport> BlockReport() {
  return std::make_unique<TReport>("", 0, 0, bsSolid, ReportPalette().paleYellow, 0, 0, 0, 0);
}

}  // namespace

TPlayerReport::TPlayerReport(TPlayer* player, TTeam* team, const TPlayerLine* gameLine)
    : TReport("Player Report", 10, 10, bsSolid, ReportPalette().paleYellow, 0, 5, 2, 1),
      player_(player),
      team_(team),
      gameLine_(gameLine) {
  // Build looks at diskStats_ and seasonTotals_ to decide what to show, so they must be filled
  // before it runs.
  ReadStatistics();
  Build();
}

TPlayerReport::~TPlayerReport() = default;

// A null player is turned away here because ReadStatistics calls through player_ without a test.
std::unique_ptr<TPlayerReport> TPlayerReport::Init(TPlayer* player, TTeam* team,
                                                   const TPlayerLine* gameLine) {
  if (player == nullptr) return nullptr;
  return std::unique_ptr<TPlayerReport>(new TPlayerReport(player, team, gameLine));
}

// Without a team the season totals stay null, and BuildStatistics then leaves out the season row.
// The reset drops totals from an earlier reading.
void TPlayerReport::ReadStatistics() {
  diskStats_ = player_->Stats();
  seasonTotals_.reset();
  if (team_ != nullptr)
    seasonTotals_ = std::make_unique<TPlayerTotals>(player_, team_, true, kAllPositions,
                                                    kBothRoles, true, false);
}

// The clone is built afresh from the same player, team and game line, so it reads the statistics
// as they are now instead of copying this report's tables.
std::unique_ptr<TReport> TPlayerReport::Clone() { return Init(player_, team_, gameLine_); }

// The contents go first because their season rows were given the totals object that ReadStatistics
// destroys.
void TPlayerReport::Rebuild() {
  FreeAll();
  ReadStatistics();
  Build();
}

// Only a to z are raised, and the disk's name keeps its case: "Al Fox" on disk "Abc" gives "AL FOX
// (Abc)". The cut comes last and may fall inside the disk name; a limit of 8 leaves "AL FOX  ". A
// player without a data disk gets the base title.
std::string TPlayerReport::GetTitle(std::size_t maxLength) {
  if (player_ == nullptr || player_->DataDisk() == nullptr) return TReport::GetTitle(maxLength);
  std::string name = player_->Record().firstName + " " + player_->Record().lastName;
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const std::string title = name + "  (" + player_->DataDisk()->DirName() + ")";
  return title.substr(0, maxLength);
}

void TPlayerReport::Build() {
  BuildRatings();
  BuildStatistics();
}

namespace {

// The player's row for one source of data, with only the object it needs.
TPlayerStatRow* PlayerRow(const TPlayerReport& report, TSourceOfData source) {
  // A ratings row matches none of the three tests, so it carries the player alone. Passing a
  // single object keeps a row from mixing, say, disk and season figures.
  return new TPlayerStatRow(source, 0, 1, 0.0, report.Player(),
                            source == sdDataDisk ? report.DiskStats() : nullptr,
                            source == sdSeason ? report.SeasonTotals() : nullptr,
                            source == sdGame ? report.GameLine() : nullptr, nullptr, 0, 0);
}

// The table is transposed: each requested field becomes a printed line, and each row source
// becomes a column. Ten rating rows thus give 10 lines by 2 columns, the caption on the left and
// the player's value on the right.
std::unique_ptr<TReport> RatingsBlock(const TPlayerReport& owner, const TRatingsBlock& block) {
  const TReportPalette& pal = ReportPalette();
  std::unique_ptr<TReport> report = BlockReport();
  auto table = std::make_unique<TTransposedTable>(report.get(), TLogBrush{bsNone, 0, 0}, crNone,
                                                  ikFlow, static_cast<int>(block.rows.size()), 2,
                                                  false);
  // The order of the two sources must match the column lines below: captions take the 20-wide
  // column, values the 8-wide one.
  table->AddRowSource(new TCaptionSource(true));
  table->AddRowSource(PlayerRow(owner, sdRatings));
  TLineStyle labels;
  labels.textColor = pal.black;
  table->AddColumnLine(std::make_unique<TTableColumn>(table.get(), 1.0, 20, 0, labels));
  TLineStyle values;
  values.horzAlign = haRight;
  table->AddColumnLine(std::make_unique<TTableColumn>(table.get(), 1.0, 8, 0, values));
  // Each request is paired with one row line, and only the first pair gets the heading style.
  bool heading = true;
  for (const TRatingRow& row : block.rows) {
    table->AddColumnRequest(TFieldRequest(sdNone, row.field, row.parameter));
    TLineStyle style = heading ? HeadingStyle(pal.black, block.name)
                               : Style(block.colour, pal.darkGrey, pal.paleYellow, pal.white,
                                       bmTransparent, false, haLeft, row.label ? row.label : "");
    table->AddRowLine(std::make_unique<TTableColumn>(table.get(), 1.0, 0, 0, style));
    heading = false;
  }
  report->Insert(std::move(table));
  return report;
}

// The companion of RatingsBlock: one centred column without captions, meant to stand beside the
// ratings so that its lines continue theirs.
std::unique_ptr<TReport> MarksBlock(const TPlayerReport& owner, const TMarksBlock& block) {
  const TReportPalette& pal = ReportPalette();
  std::unique_ptr<TReport> report = BlockReport();
  auto table = std::make_unique<TTransposedTable>(report.get(), TLogBrush{bsNone, 0, 0}, crNone,
                                                  ikFlow, block.rowLines, 1, false);
  table->AddRowSource(PlayerRow(owner, sdRatings));
  TLineStyle centred;
  centred.horzAlign = haCentre;
  table->AddColumnLine(std::make_unique<TTableColumn>(table.get(), 1.0, 1, 0, centred));
  for (const TFieldRequest& request : block.rows) table->AddColumnRequest(request);
  // The loop runs over `rowLines`, not the requests, so a line beyond the last request still has
  // its style.
  for (int r = 0; r < block.rowLines; ++r) {
    TLineStyle style = r == 0 ? HeadingStyle(pal.black)
                              : Style(pal.black, pal.darkGrey, pal.paleYellow, pal.white,
                                      bmTransparent, false, haLeft);
    table->AddRowLine(std::make_unique<TTableColumn>(table.get(), 1.0, 0, 0, style));
  }
  report->Insert(std::move(table));
  return report;
}

// The column contributes its width only, since the pale style hides what the field prints.
std::unique_ptr<TTableColumn> SpacerColumn(const void* owner, int width) {
  TLineStyle style = PaleStyle();
  style.textCase = tcUpper;
  style.horzAlign = haRight;
  return std::make_unique<TTableColumn>(owner, 1.0, width, 0, style);
}

// Half a text line, nothing drawn.
std::unique_ptr<TReportText> Spacer(TReport* report, std::uint16_t bkMode) {
  return std::make_unique<TReportText>(report, TLogBrush{bsNone, 0, 0}, crNone, ikFlow, "",
                                       crDefault, crDefault, crDefault, bkMode, crNone, rpNone,
                                       tcUnchanged, haLeft, vaBottom, 0.5, 0);
}

}  // namespace

// One outer table holds the blocks as its columns, under a single row source. A pitcher gets seven
// columns: pitching, its marks, a spacer, offense, a spacer, defense and its marks. Other players
// get the last four, so offense moves to the left edge.
void TPlayerReport::BuildRatings() {
  const TReportPalette& pal = ReportPalette();
  const TRatingsBlock pitching{"Pitching",
                               pal.red,
                               {{448, 0, nullptr},
                                {275, 0, "Grade"},
                                {278, 0, "Durability"},
                                {279, 0, "Strikeout"},
                                {280, 0, "Control"},
                                {282, 0, "Home Run"},
                                {283, 0, "Move To First"},
                                {284, 0, "Wild Pitch"},
                                {285, 0, "Hit Batsmen"},
                                {286, 0, "Balk"}}};
  const TRatingsBlock offense{"Offense",
                              pal.blue,
                              {{448, 0, nullptr},
                               {287, 0, "Bats"},
                               {291, 0, "Throws"},
                               {294, 0, "Type"},
                               {295, 0, "Platoon"},
                               {299, 0, "Hit and Run"},
                               {301, 0, "Speed"},
                               {302, 0, "Steal Allowance"},
                               {303, 0, "Steal Success"},
                               {305, 0, "Injury"}}};
  const TRatingsBlock defense{"Defense",
                              pal.magenta,
                              {{448, 0, nullptr},
                               {306, 1, nullptr},
                               {307, 0, nullptr},
                               {306, 3, nullptr},
                               {306, 4, nullptr},
                               {306, 5, nullptr},
                               {306, 6, nullptr},
                               {306, 7, nullptr},
                               {308, 0, nullptr},
                               {311, 0, "Passed Ball"}}};
  const TMarksBlock pitchingMarks{
      {TFieldRequest(sdNone, 449, 9), TFieldRequest(sdNone, 323), TFieldRequest(sdNone, 323)}, 4};
  TMarksBlock defenseMarks{{TFieldRequest(sdNone, 449, 8)}, 8};
  // The heading request and parameters 1 to 7 make eight requests, matching the 8 row lines given
  // above; change both together.
  for (int p = 1; p <= 7; ++p) defenseMarks.rows.emplace_back(sdNone, 312, p);

  auto table = std::make_unique<TReportTable>(this, TLogBrush{bsNone, 0, 0}, crNone, ikFlow, 10,
                                              10, false);
  table->AddRow(new TCaptionSource(false),
                std::make_unique<TTableColumn>(table.get(), 1.0, 0, 0, PaleStyle()));
  // Both lambdas reach `table` by reference, so they may run only before Insert takes it over. The
  // order of their calls is the order of the columns.
  auto block = [&](std::unique_ptr<TReport> report) {
    // The nested block fills the cell; the field request is there because AddColumn takes one for
    // each column.
    table->AddColumn(TFieldRequest(sdRatings, 448),
                     std::make_unique<TNestedTableLine>(table.get(), std::move(report)));
  };
  auto spacer = [&](int width) {
    table->AddColumn(TFieldRequest(sdRatings, 449), SpacerColumn(table.get(), width));
  };
  // One of the two bits is enough: a player with only the relief bit also gets the pitching
  // blocks.
  const bool pitcher = (player_->PositionFlags() & (kStartingBit | kReliefBit)) != 0;
  if (pitcher) {
    block(RatingsBlock(*this, pitching));
    block(MarksBlock(*this, pitchingMarks));
    spacer(4);
  }
  block(RatingsBlock(*this, offense));
  spacer(pitcher ? 5 : 4);
  block(RatingsBlock(*this, defense));
  block(MarksBlock(*this, defenseMarks));
  Insert(std::move(table));
}

// Decides for each group whether it appears, then adds its tables from a common layout. Disk
// statistics and season totals may each be missing, so the pointers are tested before use.
void TPlayerReport::BuildStatistics() {
  const TReportPalette& pal = ReportPalette();
  const TNStatRec* batting = diskStats_ ? &diskStats_->Batting() : nullptr;
  const TPStatRec* pitching = diskStats_ ? &diskStats_->Pitching() : nullptr;
  const TPlayerTotals* totals = seasonTotals_.get();
  // Games on the disk or loaded season totals are each enough to show a group. The game line plays
  // no part: it adds a row to tables that are shown but does not bring one about.
  const bool showPitching =
      (pitching && pitching->gamesPitched != 0) || (totals && totals->pitchingLoaded);
  const bool showBatting =
      (batting && batting->gamesPlayed != 0) || (totals && totals->offenseLoaded);
  const bool showDefense =
      (batting && batting->fieldGames != 0) || (totals && totals->defenseLoaded);

  // The spacer goes in before its table, so it separates the table from whatever stands above,
  // including the ratings band.
  auto add = [&](const TStatisticsTable& layout, std::uint16_t spacerMode) {
    Insert(Spacer(this, spacerMode));
    // This must agree with the rows added below: the caption and disk rows are fixed, so a player
    // with season totals and a game line has 4, one with neither has 2.
    const int rows = 2 + (totals ? 1 : 0) + (gameLine_ ? 1 : 0);
    // The extra column holds the table's name: the 17 pitching fields make 18 columns, the 10
    // defense fields 11.
    const int columns = static_cast<int>(layout.fields.size()) + 1;
    auto table = std::make_unique<TReportTable>(this, TLogBrush{bsNone, 0, 0}, crNone, ikFlow,
                                                rows, columns, false);
    table->AddRow(new TCaptionSource(false),
                  std::make_unique<TTableColumn>(table.get(), 1.0, 0, 0,
                                                 HeadingStyle(layout.colour)));
    const TLineStyle dataStyle = Style(layout.colour, pal.darkGrey, pal.paleYellow,
                                       layout.highlightedBk, bmTransparent, false, haLeft);
    auto dataRow = [&](TSourceOfData source) {
      table->AddRow(PlayerRow(*this, source),
                    std::make_unique<TTableColumn>(table.get(), 1.0, 0, 0, dataStyle));
    };
    // The disk row is added unconditionally and comes first, followed by season and game where
    // they exist.
    dataRow(sdDataDisk);
    if (totals) dataRow(sdSeason);
    if (gameLine_) dataRow(sdGame);
    // The table's name is the header of this first column, so it prints in the caption row beside
    // the field captions.
    TLineStyle first;
    first.textColor = pal.black;
    first.headerText = layout.name;
    table->AddColumn(TFieldRequest(sdNone, 448),
                     std::make_unique<TTableColumn>(table.get(), 1.0, 0, 0, first));
    // The statistics are aligned right so that figures of different length line up under each
    // other.
    for (int field : layout.fields) {
      TLineStyle style;
      style.horzAlign = haRight;
      style.textCase = layout.textCase;
      table->AddColumn(TFieldRequest(sdNone, field),
                       std::make_unique<TTableColumn>(table.get(), 1.0, 0, 0, style));
    }
    Insert(std::move(table));
  };

  if (showPitching)
    add({"Pitching", pal.red, pal.white, tcUpper,
         {124, 97, 98, 138, 146, 102, 166, 101, 103, 106, 107, 108, 110, 109, 111, 112, 113}},
        bmOpaque);
  // Batting has too many fields for one layout and is split in two under a single test, so both
  // halves appear or neither does. The first has 17 fields and leaves the text case unchanged, the
  // second has 13 in upper case.
  if (showBatting) {
    add({"Batting", pal.blue, pal.paleYellow, tcUnchanged,
         {1, 17, 3, 4, 6, 7, 8, 18, 5, 9, 10, 11, 14, 12, 13, 15, 23}},
        bmTransparent);
    add({"Batting", pal.blue, pal.paleYellow, tcUpper,
         {26, 27, 28, 31, 30, 29, 32, 22, 33, 51, 49, 50, 52}},
        bmTransparent);
  }
  // Fielding has its own game count in the batting record, so a player may show batting without
  // defense, or the reverse.
  if (showDefense)
    add({"Defense", pal.magenta, pal.paleYellow, tcUpper, {67, 75, 74, 69, 70, 71, 72, 81, 82, 76}},
        bmTransparent);
}

}  // namespace kt
