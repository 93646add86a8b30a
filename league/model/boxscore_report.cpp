/*
 * Builds the boxscore of one game as a sequence of report items. Build inserts them in reading
 * order: the line score, the visitor's block, the home team's block and the game data. A table
 * joins row sources with columns that are field numbers, and a cell is the answer of its row's
 * source to its column's field, given by TLineScoreFields, TPlayerStatRow or TGameTotalsRow. These
 * sources point into the boxscore, so it has to stay alive as long as the items do.
 */
#include "league/model/boxscore_report.h"

#include <algorithm>
#include <array>
#include <strings.h>
#include <vector>

#include "data/data_disk.h"
#include "data/organization.h"
#include "data/team.h"
#include "framework/report/report_table.h"
#include "framework/report/report_text.h"
#include "framework/stats/player_stat_row.h"
#include "season/boxscore.h"
#include "season/game_info_fields.h"
#include "season/game_player_status.h"
#include "season/rules.h"

namespace kt {
namespace {

// A longer game is split over several line-score tables of at most this many innings.
constexpr int kInningsPerTable = 12;
constexpr std::size_t kNameMax = 127;
constexpr std::size_t kHomeNameMax = 63;
// Player lines with this slot are left out of the batting table, though the totals row still adds
// them up.
constexpr int kSlotWithoutBatting = 10;
constexpr int kPitcher = 1;

// Rows and columns of the tables, named as in the layout of the report.
enum TStyle { stLC, stLT, stBC, stPC, stBP, stPP, stBT, stLN };

// Builds the style shared by rows and line-score columns. `blank` goes into headerLine, the same
// flag AddPlayerColumns sets on the fielding columns. Properties a case doesn't assign keep the
// defaults of TLineStyle; stLN, for one, leaves the background alone.
TLineStyle LineStyle(TStyle style, bool blank) {
  const TReportPalette& pal = ReportPalette();
  TLineStyle s;
  s.headerLine = blank;
  s.vertAlign = vaBottom;
  switch (style) {
    case stLC:
      s.precedence = true;
      s.textColor = s.highlightedTextColor = pal.black;
      s.bkColor = s.highlightedBkColor = pal.white;
      s.ruleColor = pal.black;
      s.rulePosition = rpBottom;
      s.textCase = tcUnchanged;
      s.horzAlign = haRight;
      break;
    case stLT:
    case stPP:
      s.textColor = s.highlightedTextColor = pal.darkGrey;
      s.bkColor = s.highlightedBkColor = pal.white;
      s.textCase = tcUnchanged;
      s.horzAlign = haLeft;
      break;
    case stBC:
    case stPC:
      s.precedence = true;
      s.textColor = pal.black;
      s.highlightedTextColor = pal.white;
      s.bkColor = s.highlightedBkColor = pal.white;
      s.bkMode = bmOpaque;
      s.ruleColor = pal.black;
      s.rulePosition = rpBottomShort;
      s.textCase = tcUpper;
      s.horzAlign = haRight;
      break;
    case stBP:
      s.textColor = pal.black;
      s.highlightedTextColor = pal.white;
      s.bkColor = s.highlightedBkColor = pal.white;
      s.textCase = tcUnchanged;
      s.horzAlign = haLeft;
      break;
    case stBT:
      s.textColor = pal.black;
      s.highlightedTextColor = pal.white;
      s.bkColor = s.highlightedBkColor = pal.white;
      s.ruleColor = pal.black;
      s.rulePosition = rpTopShort;
      s.textCase = tcUpper;
      s.horzAlign = haLeft;
      break;
    case stLN:
      s.textColor = pal.blue;
      s.textCase = tcUpper;
      s.horzAlign = haRight;
      break;
  }
  return s;
}

double RowHeight(TStyle style) {
  switch (style) {
    case stBC: return 1.25;
    case stPC: return 1.5;
    default: return 1.0;
  }
}

// Rows and columns share the type TTableColumn: a row passes its height and width 0, a column
// passes height 1.0 and its width. The two caption rows of the player tables also pass 1 as the
// fourth argument, where other rows pass 0.
std::unique_ptr<TTableColumn> Row(TReportTable& table, TStyle style, bool blank) {
  const bool repeated = style == stBC || style == stPC;
  return std::make_unique<TTableColumn>(&table, RowHeight(style), 0, repeated ? 1 : 0,
                                        LineStyle(style, blank));
}

std::unique_ptr<TTableColumn> Column(TReportTable& table, int width, TLineStyle style) {
  return std::make_unique<TTableColumn>(&table, 1.0, width, 0, std::move(style));
}

// Cuts the text at kMaxText before storing it, so a long team name is shortened. `kind` and
// `decimals` are reset because the value may come in holding a number.
void SetTextValue(TFieldValue& value, std::string_view text, TValueStatus status) {
  value.kind = vkText;
  value.decimals = 0;
  value.StoreTextValue(status, text.substr(0, TFieldValue::kMaxText));
}

// Empty when the team can't be found, which callers show as a bare heading or replace themselves,
// as GetTitle does.
std::string TeamName(const TBoxscore& boxscore, int side, std::size_t max) {
  TTeam* team = BoxscoreTeam(boxscore, side);
  if (team == nullptr) return {};
  std::string name;
  team->NameText(name, max, TTeam::tnCityAndNickname4);
  return name;
}

// An empty text item 0.75 high that serves as a gap; the caller's kind decides how it takes part
// in the page flow.
std::unique_ptr<TReportText> Spacer(TReport* report, TItemKind kind) {
  return std::make_unique<TReportText>(report, TLogBrush{bsNone, 0, 0}, crNone, kind, "",
                                       crDefault, crDefault, crDefault, bmDefault, crNone, rpNone,
                                       tcDefault, haDefault, vaDefault, 0.75, 0);
}

std::unique_ptr<TReportText> Note(TReport* report, std::string_view text, TColor colour,
                                  std::uint8_t textCase, std::uint8_t vert, double spacing) {
  return std::make_unique<TReportText>(report, TLogBrush{bsNone, 0, 0}, crNone, ikFlow, text,
                                       colour, crDefault, crDefault, bmDefault, crNone, rpNone,
                                       textCase, haLeft, vert, spacing, 0);
}

// The columns of a batting (pitching) table after the name and fatigue.
struct TStatColumn {
  // Column width; the positive widths here differ from the negative ones given to the name and
  // fatigue columns.
  int width;
  // Field number asked for when the table shows batting.
  int batting;
  // Field number asked for when the table shows pitching.
  int pitching;
};
// One entry describes the same column position in both tables, which keeps them aligned. The first
// entry, {6, 3, 101}, is a column of width 6 that asks for field 3 in the batting table and field
// 101 in the pitching table. From index 17 on both numbers are equal, since fielding doesn't
// depend on the form.
constexpr std::array<TStatColumn, 22> kStatColumns = {{
    {6, 3, 101},  {4, 5, 103},  {4, 4, 106},  {5, 9, 107},  {4, 6, 104},  {4, 7, 105},
    {4, 8, 108},  {5, 18, 114}, {4, 10, 110}, {4, 11, 109}, {5, 14, 115}, {6, 12, 111},
    {5, 13, 116}, {5, 15, 117}, {5, 49, 112}, {4, 50, 113}, {6, 23, 150}, {5, 69, 69},
    {4, 70, 70},  {4, 71, 71},  {4, 72, 72},  {4, 76, 76},
}};
constexpr std::size_t kFirstFieldingColumn = 17;  // PO

// Adds the name column, the fatigue column if wanted and the 22 entries of kStatColumns, so 23 or
// 24 columns. BuildSide creates its tables with these same counts, so a new entry in the array
// means changing them too.
void AddPlayerColumns(TReportTable& table, bool pitching, bool fatigue) {
  const TReportPalette& pal = ReportPalette();
  TLineStyle name;
  name.textColor = name.highlightedTextColor = pal.black;
  name.textCase = tcUnchanged;
  name.horzAlign = haLeft;
  table.AddColumn(TFieldRequest(sdNone, 347), Column(table, -1, name));
  if (fatigue) {
    TLineStyle ft = name;
    ft.textCase = tcUpper;
    table.AddColumn(TFieldRequest(sdNone, 424), Column(table, -2, ft));
  }
  for (std::size_t i = 0; i < kStatColumns.size(); ++i) {
    TLineStyle s;
    s.textColor = s.highlightedTextColor = pal.blue;
    s.textCase = tcUpper;
    s.horzAlign = haRight;
    s.vertAlign = vaBottom;
    // Flags the fielding columns, index 17 and up, with the same property that Row sets through
    // `blank`.
    s.headerLine = i >= kFirstFieldingColumn;
    const TStatColumn& c = kStatColumns[i];
    table.AddColumn(TFieldRequest(sdNone, pitching ? c.pitching : c.batting),
                    Column(table, c.width, s));
  }
}

// Looks in the set of positions played instead of the line's single Position(), so that a player
// who pitched for part of the game can be found too. Position n is bit n of the set, so the
// pitcher's bit has the value 2.
bool PlayedPitcher(const TPlayerLine* line) {
  std::uint16_t set = 0;
  TPositionList list;
  PositionsPlayed(true, set, list, line);
  return (set & (1u << kPitcher)) != 0;
}

// Field 347 of a player's line in the pitching form; empty when the line
// has no player.
std::string NoteName(const TLineRef& ref) {
  if (ref.Player() == nullptr) return {};
  // Layout 5 is the one the pitching table uses for its rows, so the notes write a name the same
  // way.
  TPlayerStatRow row(sdGame, 0, 0, 0.0, ref.Player(), nullptr, nullptr, ref.Line(), ref.Status(),
                     0, 5);
  TFieldValue value;
  row.GetField(value, TFieldRequest(sdGame, 347));
  return std::string(value.TextValue());
}

}  // namespace

// Looks the team up by the identity stored in the boxscore, from disk to organization to team. The
// boxscore itself holds no pointer to the team, so the answer depends on which data disks are
// present now.
TTeam* BoxscoreTeam(const TBoxscore& boxscore, int side) {
  const TBoxscoreSide* s = boxscore.Side(side);
  TDataDiskList* disks = s ? DataDisks() : nullptr;
  if (disks == nullptr) return nullptr;
  for (int i = 0; i < disks->Count(); ++i) {
    TDataDisk* disk = disks->At(i);
    // Directory names are compared without regard to case.
    if (disk == nullptr || strcasecmp(disk->DirName().c_str(), s->Team().diskName.c_str()) != 0)
      continue;
    TOrganizationList* orgs = disk->Organizations();
    TOrganization* org = orgs ? orgs->Search(s->Team().orgNumber) : nullptr;
    // The first disk with a matching name settles the search: if it lacks the organization, later
    // disks are not tried.
    return org ? org->TeamById(s->TeamId()) : nullptr;
  }
  return nullptr;
}

// ---- TLineScoreFields -------------------------------------------------------

TLineScoreFields::TLineScoreFields(const TBoxscore* boxscore, int side)
    : TFieldSource(sdNone), boxscore_(boxscore), side_(side) {}

void TLineScoreFields::GetField(TFieldValue& value, const TFieldRequest& request) {
  const int id = request.fieldId;
  if (id == 449) {
    GetBlank(value, request);
    return;
  }
  if (id == 463) {
    SetTextValue(value, TeamName(*boxscore_, side_, kNameMax), vsValid);
    return;
  }
  if (id == 337) {
    InningRuns(value, request.parameter);
    return;
  }
  // A field number this row doesn't know leaves `value` as it came in.
  if (id < 338 || id > 343) return;
  const TBoxscoreTeamLine* line = boxscore_->TeamLineOf(side_);
  // Without a team line the cell is cleared instead of showing a zero that was never recorded.
  if (line == nullptr) {
    value.ClearValue();
    return;
  }
  int n = 0;
  switch (id) {
    case 338: n = line->Runs(); break;
    case 339: n = line->Hits(); break;
    case 340: n = line->Errors(); break;
    case 341: n = line->LeftOnBase(); break;
    case 342: n = line->DoublePlays(); break;
    case 343: n = line->TriplePlays(); break;
  }
  value.SetIntValue(vsValid, n);
}

// Writes the runs of one inning, or a blank if the inning wasn't played. The blank is stored
// first, so each early return below leaves it in place.
void TLineScoreFields::InningRuns(TFieldValue& value, int inning) const {
  SetTextValue(value, " ", vsValid);
  const int n = boxscore_->InningCount();
  // The table has at least nine inning columns, so a game of six innings leaves columns 7 to 9
  // blank here.
  if (inning < 1 || inning > n) return;
  const TInningLine* line = boxscore_->Innings()->At(inning - 1);
  // An inning without a stored line counts as 0 runs.
  const int runs = line ? line->Runs(side_) : 0;
  // The last inning may be incomplete, so a 0 there has to be told from a half that wasn't played.
  // With LastHalf() 1 the home cell stays blank, and with 2 both sides can have a number. When
  // FirstByte() is 3, a scoreless closing half is blank as well: the visitor's for 1, the home
  // team's for 2.
  if (inning == n) {
    const bool closingHalf = boxscore_->FirstByte() == 3 && runs == 0;
    switch (boxscore_->LastHalf()) {
      case 1:
        if (side_ == 2 || closingHalf) return;
        break;
      case 2:
        if (side_ == 2 && closingHalf) return;
        break;
      default: break;
    }
  }
  std::string text = std::to_string(runs);
  // Pads to two characters so that single digits line up with tens: 3 becomes " 3", while 12 stays
  // as it is.
  if (text.size() < 2) text.insert(0, 2 - text.size(), ' ');
  SetTextValue(value, text, vsValid);
}

// ---- TGameTotalsRow ---------------------------------------------------------

TGameTotalsRow::TGameTotalsRow(TSourceOfData source, const TBoxscoreSide* side,
                               std::uint8_t flag)
    : TGroupStats(source, flag, nullptr, "Game Totals"), side_(side) {}

// Sums one field over the side by building a temporary TPlayerStatRow per player line and asking
// it for that field. It walks the unfiltered batting order, so the total covers lines the tables
// skip: slot 10 in the batting table, and players who didn't pitch in the pitching table.
TValueStatus TGameTotalsRow::AggregateField(TFieldValue& value, TSourceOfData source, int id,
                                            std::int16_t parameter) {
  if (side_ == nullptr) return vsEmpty;
  TFieldValue sum;
  sum.InitIntValue();
  const TFieldRequest request(source, id, parameter);
  for (const TLineRef& ref : side_->Order()) {
    TPlayerStatRow row(source, 2, Flag(), ReferenceNumber(), ref.Player(), nullptr, nullptr,
                       ref.Line(), nullptr, 0, 0);
    TFieldValue answer;
    row.GetField(answer, request);
    // An undefined answer joins the sum as a valid one, so that one player without a value for the
    // field doesn't spoil the total.
    if (answer.status == vsUndefined) answer.status = vsValid;
    sum.AddValues(sum, answer);
  }
  value = sum;
  return value.status;
}

// Answers the text columns itself, because names, numbers and positions can't be added up. Other
// fields go to the base class.
TValueStatus TGameTotalsRow::GetRawField(int id, TFieldValue& value,
                                         const TFieldRequest& request) {
  switch (id) {
    case 344:
    case 345:
    case 346:
    case 348:
      value.InitEmptyText();
      return value.status;
    case 347:
      value.InitEmptyText();
      // Without a side the label is left empty too, like the rest of the row.
      if (side_ != nullptr) SetTextValue(value, "Totals", vsValid);
      return value.status;
    default: return TGroupStats::GetRawField(id, value, request);
  }
}

// ---- TBoxscoreReport --------------------------------------------------------

TBoxscoreReport::TBoxscoreReport(TBoxscore* boxscore, bool ownsBoxscore,
                                 const TGameResultRec& result, const TDate& gameDate,
                                 bool resultKnown, std::int16_t visitorGameNumber,
                                 std::int16_t homeGameNumber)
    : TReport("VORN Boxscore", 8, 8, bsSolid, ReportPalette().white, 0, 5, 2, 1),
      boxscore_(boxscore),
      ownsBoxscore_(ownsBoxscore),
      result_(result),
      gameDate_(gameDate),
      resultKnown_(resultKnown),
      visitorGameNumber_(visitorGameNumber),
      homeGameNumber_(homeGameNumber) {
  // During construction a virtual call reaches this class's own Build, even for an object of a
  // derived class. The members it reads are initialized by now.
  Build();
}

TBoxscoreReport::~TBoxscoreReport() {
  // The items' row sources point into the boxscore, so they have to go before it is deleted.
  FreeAll();
  if (ownsBoxscore_) delete boxscore_;
}

std::unique_ptr<TReport> TBoxscoreReport::Clone() {
  // The constructor of the copy builds its own items; just the boxscore is shared.
  return std::make_unique<TBoxscoreReport>(boxscore_, false, result_, gameDate_, resultKnown_,
                                           visitorGameNumber_, homeGameNumber_);
}

void TBoxscoreReport::Rebuild() {
  // Build appends to what is there, so without this the report would hold its items twice.
  FreeAll();
  Build();
}

std::string TBoxscoreReport::GetTitle(std::size_t maxLength) {
  if (boxscore_ == nullptr) return TReport::GetTitle(maxLength);
  std::string visitor = TeamName(*boxscore_, 1, maxLength);
  std::string home = TeamName(*boxscore_, 2, kHomeNameMax);
  if (BoxscoreTeam(*boxscore_, 1) == nullptr) visitor = "??";
  if (BoxscoreTeam(*boxscore_, 2) == nullptr) home = "??";
  return (visitor + " at " + home).substr(0, maxLength);
}

void TBoxscoreReport::Build() {
  if (boxscore_ == nullptr) return;
  BuildLineScore();
  // Carried from the visitor's block into the home team's, so the order of the two calls matters.
  std::int16_t lastSlot = 0;
  BuildSide(1, lastSlot);
  BuildSide(2, lastSlot);
  BuildGameData();
}

void TBoxscoreReport::BuildLineScore() {
  // At least nine innings are shown, even for a shortened game. The division rounds up: 9 innings
  // give (9 + 11) / 12 = 1 table, and 13 give 24 / 12 = 2.
  const int innings = std::max(9, boxscore_->InningCount());
  const int tables = (innings + kInningsPerTable - 1) / kInningsPerTable;
  // Added up over both sides, because the column belongs to both rows: one triple play by either
  // team makes it appear.
  int triplePlays = 0;
  for (int side = 1; side <= 2; ++side)
    if (const TBoxscoreTeamLine* line = boxscore_->TeamLineOf(side)) triplePlays += line->TriplePlays();

  // With 13 innings, the first table takes innings 1 to 12 and the second takes inning 13 and the
  // game totals.
  for (int t = 1; t <= tables; ++t) {
    auto table = std::make_unique<TReportTable>(this, TLogBrush{bsSolid, ReportPalette().white, 0},
                                                crNone, ikFlow, 3, 10, false);
    table->AddRow(new TCaptionSource(false), Row(*table, stLC, true));
    table->AddRow(new TLineScoreFields(boxscore_, 1), Row(*table, stLT, false));
    table->AddRow(new TLineScoreFields(boxscore_, 2), Row(*table, stLT, false));

    TLineStyle team;
    team.headerText = "Team";
    team.textColor = team.highlightedTextColor = ReportPalette().black;
    team.textCase = tcUnchanged;
    team.horzAlign = haLeft;
    // The team names are repeated in each table, so a continued line score can be read alone.
    table->AddColumn(TFieldRequest(sdNone, 463), Column(*table, -1, team));
    const int last = std::min(innings, kInningsPerTable * t);
    for (int k = (t - 1) * kInningsPerTable + 1; k <= last; ++k)
      table->AddColumn(TFieldRequest(sdNone, 337, k), Column(*table, 5, LineStyle(stLN, false)));
    // The totals belong to the whole game, so they follow the last inning. Field 449 is a blank
    // column that sets runs, hits and errors apart from the rest.
    if (t == tables) {
      for (const auto& [field, width] : std::vector<std::pair<int, int>>{
               {338, 7}, {339, 7}, {340, 7}, {449, 3}, {341, 5}, {342, 5}})
        table->AddColumn(TFieldRequest(sdNone, field),
                         Column(*table, width, LineStyle(stLN, field == 449)));
      if (triplePlays > 0)
        table->AddColumn(TFieldRequest(sdNone, 343), Column(*table, 5, LineStyle(stLN, false)));
    }
    Insert(std::move(table));
    // The gap goes between tables; after the last one BuildSide adds its own.
    if (t < tables) Insert(Spacer(this, ikFlow));
  }
}

// Inserts a gap, a heading, the batting table, the pitching table and the notes for one side. A
// missing side adds nothing and leaves `lastSlot` unchanged.
void TBoxscoreReport::BuildSide(int sideNumber, std::int16_t& lastSlot) {
  const TBoxscoreSide* side = boxscore_->Side(sideNumber);
  if (side == nullptr) return;
  const TReportPalette& pal = ReportPalette();
  Insert(Spacer(this, sideNumber == 1 ? ikFlow : ikKeepTogether));

  std::string heading = TeamName(*boxscore_, sideNumber, kNameMax);
  // Stored numbers count from 0, so 4 is shown as "(Game 5)". The -1 of an unscheduled game
  // becomes 0 and leaves the heading without a number.
  const int number = (sideNumber == 1 ? visitorGameNumber_ : homeGameNumber_) + 1;
  if (number > 0) heading += " (Game " + std::to_string(number) + ")";
  const TColor band = sideNumber == 1 ? pal.cyan : pal.red;
  Insert(std::make_unique<TReportText>(this, TLogBrush{bsNone, 0, 0}, pal.black, ikFlow, heading,
                                       pal.black, band, crDefault, bmOpaque, crNone, rpNone,
                                       tcUnchanged, haCentre, vaCentre, 1.0, 0));

  const TRules* rules = boxscore_->Rules();
  // Fatigue is shown just when the game's own rules include injuries; a boxscore without rules has
  // no such column.
  const bool fatigue = rules != nullptr && rules->Block().InjuryRules() != 0;
  // Two more than the side's count, for the caption row and the totals row.
  const int rows = side->Count() + 2;
  const int columns = fatigue ? 24 : 23;

  auto batting = std::make_unique<TReportTable>(this, TLogBrush{bsSolid, pal.white, 0}, crNone,
                                                ikFlow, rows, columns, false);
  batting->AddRow(new TCaptionSource(false), Row(*batting, stBC, false));
  for (const TLineRef& ref : side->Order()) {
    const TPlayerLine* line = ref.Line();
    if (line == nullptr || line->Rec().Slot() == kSlotWithoutBatting) continue;
    const std::int16_t slot = line->Rec().Slot();
    // A line with the same slot as the one before it is a later player in that place of the order
    // and gets layout 4. Slots 1, 2, 2, 3 thus give layouts 3, 3, 4, 3.
    const std::int8_t layout = slot == lastSlot ? 4 : 3;
    if (layout == 3) lastSlot = slot;
    // The last argument flags the row when the player's position is pitcher.
    batting->AddRow(new TPlayerStatRow(sdGame, 0, 0, 0.0, ref.Player(), nullptr, nullptr, line,
                                       ref.Status(), 0, layout),
                    Row(*batting, stBP, line->Rec().Position() == kPitcher));
  }
  batting->AddRow(new TGameTotalsRow(sdGame, side, 1), Row(*batting, stBT, true));
  AddPlayerColumns(*batting, false, fatigue);
  Insert(std::move(batting));

  auto pitching = std::make_unique<TReportTable>(this, TLogBrush{bsSolid, pal.white, 0}, crNone,
                                                 ikFlow, rows, columns, false);
  pitching->AddRow(new TCaptionSource(false), Row(*pitching, stPC, true));
  // The side's index, when it has one, sets the order of the pitchers; otherwise they appear in
  // batting order.
  const std::vector<TLineRef>& order = side->Index().empty() ? side->Order() : side->Index();
  for (const TLineRef& ref : order) {
    const TPlayerLine* line = ref.Line();
    if (line == nullptr || !PlayedPitcher(line)) continue;
    pitching->AddRow(new TPlayerStatRow(sdGame, 0, 0, 0.0, ref.Player(), nullptr, nullptr, line,
                                        ref.Status(), 0, 5),
                     Row(*pitching, stPP, false));
  }
  pitching->AddRow(new TGameTotalsRow(sdGame, side, 1), Row(*pitching, stBT, false));
  AddPlayerColumns(*pitching, true, fatigue);
  Insert(std::move(pitching));

  BuildNotes(*side);
}

// Gathers ejected and injured players in one pass and writes at most one line for each group. A
// player's single state puts him in one list or the other. Injuries read like "A (1 day), B (12
// days)".
void TBoxscoreReport::BuildNotes(const TBoxscoreSide& side) {
  std::string ejections;
  std::string injuries;
  bool anyEjected = false;
  bool anyInjured = false;
  for (const TLineRef& ref : side.Order()) {
    const TPlayerGameStatus* status = ref.Status();
    if (status == nullptr) continue;
    if (status->state == psEjected) {
      if (anyEjected) ejections += ", ";
      ejections += NoteName(ref);
      anyEjected = true;
    } else if (status->state == psInjured) {
      if (anyInjured) injuries += ", ";
      const std::string name = NoteName(ref);
      if (!name.empty()) {
        injuries += name + " (" + std::to_string(status->injuryDays) + " day" +
                    (status->injuryDays == 1 ? "" : "s") + ")";
      }
      anyInjured = true;
    }
  }
  const TColor red = ReportPalette().red;
  // The flags, not the texts, decide whether a note appears, and a game without such events gets
  // none.
  if (anyEjected)
    Insert(Note(this, "EJECTIONS :   " + ejections, red, tcUnchanged, vaBottom, 1.5));
  if (anyInjured)
    Insert(Note(this, "INJURIES  :   " + injuries, red, tcUnchanged, vaBottom, 1.5));
}

// Writes the closing heading and two lines, with the wording taken from TGameInfoFields over the
// stored result record.
void TBoxscoreReport::BuildGameData() {
  const TReportPalette& pal = ReportPalette();
  Insert(Note(this, "Game Data", pal.black, tcUpper, vaBottom, 1.75));
  TGameInfoFields info(&result_, nullptr, 0, 0, gameDate_);
  auto text = [&](int id, TValueStatus* status = nullptr) {
    TFieldValue value;
    // Starts from empty text, so a field that gets no answer adds nothing to the line.
    value.InitEmptyText();
    info.GetField(value, TFieldRequest(sdNone, id));
    if (status) *status = value.status;
    return std::string(value.TextValue());
  };
  std::string first = "  " + text(414);
  // The date is added only when the result is known; otherwise the line ends after field 414.
  if (resultKnown_) first += " played on " + text(412);
  Insert(Note(this, first, pal.blue, tcUnchanged, vaCentre, 1.0));
  TValueStatus status = vsEmpty;
  const std::string statusText = text(415, &status);
  std::string second;
  // Without a valid status the line begins directly with the time.
  if (status == vsValid) second = "  " + statusText + ",";
  second += "  Time: " + text(413);
  Insert(Note(this, second, pal.blue, tcUnchanged, vaCentre, 1.0));
}

}  // namespace kt
