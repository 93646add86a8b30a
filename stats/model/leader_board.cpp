/*
 * Ranks the players or teams of a subject by one chosen statistic and lays the result out as a
 * heading, a table and, when needed, a tie line. The constructor does all the work in a fixed
 * order: it derives columns and sort keys from the statistic, offers candidates to the leader
 * list, trims ties, and only then lays out the page. Candidate rows are reference counted; the
 * list takes over one share of a row and gives it back through a release function that must match
 * the row's class.
 */
#include "stats/model/leader_board.h"

#include <vector>

#include "data/organization.h"
#include "data/player_collection.h"
#include "data/team.h"
#include "framework/report/report_table.h"
#include "framework/report/report_text.h"
#include "framework/stats/field_attributes.h"
#include "framework/stats/stat_sorted_collection.h"
#include "season/player_totals.h"
#include "season/stat_files.h"
#include "stats/model/leader_list.h"
#include "stats/model/report_lines.h"
#include "stats/model/shared_player_row.h"
#include "stats/model/team_stat_row.h"

namespace kt {

namespace {

// Indexed by the board's position, which counts from 0: 5 is Shortstop and 9 stands for the three
// outfield positions together.
const char* const kPositionNames[] = {"Pitcher",   "Catcher",    "Firstbase",    "Secondbase",
                                      "Thirdbase", "Shortstop",  "Left Field",   "Center Field",
                                      "Right Field", "Outfield"};
// Indexed by category in GetTitle, so the order must follow the category values.
const char* const kSuffixes[] = {" - Batting Leaders",           " - Baserunning Leaders",
                                 " - Pitching Leaders",          " - Starting Pitching Leaders",
                                 " - Relief Pitching Leaders",   " - Fielding Leaders",
                                 " - Team Leaders"};

bool IsGamesField(int id) { return id == 1 || id == 67 || id == 102 || id == 166 || id == 214; }

// These statistics are measured against a league ERA, so the constructor builds the league figures
// before it considers a player.
bool NeedsReferenceEra(int id) { return id == 125 || id == 189 || id == 237; }

// The blocks a category reads.
struct TBlocks {
  bool read = false;
  bool teamBlock = false;
  bool offense = false;
  std::uint16_t mask = 0;
  std::uint8_t role = prNoRole;
  bool relief = false;
  int tested = 0;  // 0 offense, 1 pitching, 2 defense, 3 team block
};

// Picks what to load, and which loaded flag decides emptiness, from the category. Team statistics
// on a player board and fielding with a position above 9 leave read false, and such a board takes
// in no rows.
TBlocks BlocksOf(const TLeaderBoardParams& p, bool teams) {
  TBlocks b;
  switch (p.category) {
    case lcBatting:
    case lcBaserunning:
      b = {true, teams, true, 0, prNoRole, false, 0};
      break;
    case lcPitching:
    case lcStarting:
    case lcRelief:
      b = {true, teams, false, 0, prAnyRole, true, 1};
      break;
    case lcFielding:
      b = {BoardPositionMask(p.position) != 0, teams, false, BoardPositionMask(p.position), prNoRole,
           false, 2};
      break;
    case lcTeam:
      if (teams) b = {true, true, true, kAllPositionsMask, prAnyRole, false, 3};
      break;
    default:
      break;
  }
  return b;
}

void ReleasePlayerRow(TStatSource* row) { static_cast<TSharedPlayerRow*>(row)->Release(); }
void ReleaseTeamRow(TStatSource* row) { static_cast<TTeamStatRow*>(row)->Release(); }

}  // namespace

// Board positions count from 0 but mask bits from 1: third base is 3 here, giving 1 << 4 = 16. The
// outfield is handled first, since 9 would otherwise select bit 10.
std::uint16_t BoardPositionMask(std::uint16_t position) {
  if (position == 9) return kOutfieldMask;
  if (position > 9) return 0;
  return static_cast<std::uint16_t>(1u << (position + 1));
}

TLeaderBoard::TLeaderBoard(std::uint8_t type, std::uint8_t subType, TOrgNode* subject,
                           bool skipEmpty, const TLeaderBoardParams& params)
    : TStatReport("Player Leader Board", type, subType, subject, skipEmpty), params_(params) {
  const TFieldAttributes& a = FieldAttributes(params_.statistic);
  companion_ = a.Companion();
  if (Teams() && IsGamesField(companion_)) companion_ = 257;
  const bool descending = params_.order == 1;
  // By default ties go the opposite way to the statistic: under a descending statistic the smaller
  // companion value comes first, unless the field's attributes fix a direction or ask for the same
  // one.
  bool companionDescending = !descending;
  if (a.companionOrder == coDescending) companionDescending = true;
  if (a.companionOrder == coAscending) companionDescending = false;
  if (a.companionOrder == coSame) companionDescending = descending;
  // A statistic without a companion has no companion column and no second key.
  std::vector<TFieldRequest> columns = {TFieldRequest(sdSeason, params_.statistic)};
  std::vector<TSortKey> keys = {TSortKey{0, static_cast<std::uint8_t>(descending)}};
  if (companion_ != 0) {
    columns.emplace_back(sdSeason, companion_);
    keys.push_back(TSortKey{1, static_cast<std::uint8_t>(companionDescending)});
  }
  columns.emplace_back(sdSeason, 463);
  // The last column breaks the remaining ties in ascending order. Its index is 2 with a companion
  // and 1 without, so it is taken from the size after the column is added.
  keys.push_back(TSortKey{static_cast<std::int16_t>(columns.size() - 1), 0});
  // A top count of 0 becomes 1 and 5000 becomes 1000, so the list has at least one place.
  const int top = std::clamp<int>(params_.topCount, 1, 1000);
  leaders_ = std::make_unique<TLeaderList>(top, columns, keys, 0,
                                           Teams() ? ReleaseTeamRow : ReleasePlayerRow);
  captions_ = std::make_unique<TCaptionSource>(false);

  TOrganization* org = Organization();
  if (org != nullptr) {
    if (Teams()) {
      std::unique_ptr<TNodeList> teams = subject->ListOf(ntTeam);
      if (teams)
        for (TOrgNode* team : *teams) ConsiderTeam(team);
    } else if (TPlayerCollection* players = org->Players()) {
      if (NeedsReferenceEra(params_.statistic)) BuildLeagueEras();
      // Qualification takes one position counted from 1: 5 becomes 6, and the outfield, loaded as
      // a group, is judged as 7.
      const int position = params_.category == lcFielding
                               ? (params_.position == 9 ? 7 : params_.position + 1)
                               : 0;
      for (const TPlayer* player : *players) ConsiderPlayer(player, position);
    }
    if (TStatFiles* files = org->StatFiles()) files->CloseAll();
  }
  // Must precede Build, which prints the rows and the tie count as they stand.
  leaders_->TrimTies();
  Build();
}

TLeaderBoard::~TLeaderBoard() {
  // The table inside the report was given pointers to the list's rows, so it goes before the list
  // releases them.
  FreeAll();
  leaders_.reset();
}

std::unique_ptr<TReport> TLeaderBoard::Clone() {
  return std::make_unique<TLeaderBoard>(ReportType(), SubType(), Selection(), SkipEmpty(), params_);
}

std::string TLeaderBoard::GetTitle(std::size_t maxLength) {
  if (Organization() == nullptr) return TReport::GetTitle(maxLength);
  std::string title = BaseTitle();
  if (params_.category < std::size(kSuffixes)) title += kSuffixes[params_.category];
  return title.substr(0, maxLength);
}

TColor TLeaderBoard::Theme() const {
  const TReportPalette& pal = ReportPalette();
  switch (params_.category) {
    case lcBatting:
    case lcBaserunning:
      return pal.blue;
    case lcPitching:
    case lcStarting:
    case lcRelief:
      return pal.red;
    case lcFielding:
      return pal.magenta;
    default:
      return RGB(64, 0, 128);
  }
}

std::string TLeaderBoard::Heading() const {
  const TFieldAttributes& a = FieldAttributes(params_.statistic);
  std::string text = "   " + std::string(TitleWord(a.titleWords, params_.order == 1)) + " " +
                     FieldCaption(params_.statistic, true);
  // Decided by the statistic's group, not by the category. Position 3 gives "at Thirdbase", 6 "in
  // Left Field" and 9 "in the Outfield".
  if (a.group == sgFielding && params_.position <= 9) {
    text += params_.position <= 5 ? " at " : params_.position <= 8 ? " in " : " in the ";
    text += kPositionNames[params_.position];
  }
  return text + "   ";
}

void TLeaderBoard::ConsiderPlayer(const TPlayer* player, int position) {
  const TBlocks b = BlocksOf(params_, false);
  if (player == nullptr || !b.read) return;
  auto totals =
      std::make_unique<TPlayerTotals>(player, Selection(), b.offense, b.mask, b.role, b.relief, true);
  const bool loaded = b.tested == 0   ? totals->offenseLoaded
                      : b.tested == 1 ? totals->pitchingLoaded
                                      : totals->defenseLoaded;
  if (SkipEmpty() && !loaded) return;
  std::unique_ptr<TNodeList> teams = Organization()->TeamsOfPlayer(player);
  // The first team listed supplies both the reference ERA and the games played; for a player
  // without a team, null is passed on.
  const TTeam* team =
      teams && teams->Count() > 0 ? static_cast<const TTeam*>(teams->At(0)) : nullptr;
  const double era = NeedsReferenceEra(params_.statistic) ? PlayerReferenceEra(team) : 0.0;
  auto* row = new TSharedPlayerRow(std::move(totals), era);
  // This share keeps the row alive through Insert, which may drop it at once when it falls below
  // the last place.
  row->AddRef();
  if (row->Qualifies(params_.statistic, TeamGamesPlayed(team), position)) {
    row->AddRef();
    leaders_->Insert(row);
  }
  row->Release();
}

// Unlike players, teams face no qualification test. The single share goes to the list, so the row
// must not be touched after Insert.
void TLeaderBoard::ConsiderTeam(TOrgNode* team) {
  const TBlocks b = BlocksOf(params_, true);
  if (!b.read) return;
  auto totals = std::make_unique<TTeamTotals>(team, b.teamBlock, b.offense, b.mask, b.role, b.relief,
                                              true);
  const bool loaded = b.tested == 0   ? totals->offenseLoaded
                      : b.tested == 1 ? totals->pitchingLoaded
                      : b.tested == 2 ? totals->defenseLoaded
                                      : totals->teamBlockLoaded;
  if (SkipEmpty() && !loaded) return;
  auto* row = new TTeamStatRow(sdSeason, 0, 0.0, std::move(totals), tlTeam, true);
  row->AddRef();
  leaders_->Insert(row);
}

void TLeaderBoard::Build() {
  const TReportPalette& pal = ReportPalette();
  Insert(std::make_unique<TReportText>(this, TLogBrush{bsSolid, Theme(), 0}, crNone, ikFlow,
                                       Heading(), pal.white, Theme(), crDefault, bmOpaque, crNone,
                                       rpNone, tcUnchanged, haCentre, vaCentre, 1.0, 0));
  const TStatSortedCollection& rows = leaders_->Rows();
  // One row more than the leaders, for the captions; five columns is the fullest case, a player
  // board with league and companion.
  auto table = std::make_unique<TReportTable>(this, LightYellowBrush(), crNone, ikFlow,
                                              rows.Count() + 1, 5, true);
  table->AddRow(captions_.get(), CaptionRowLine(table.get(), 1.5));
  for (TStatSource* row : rows) table->AddRow(row, RowLine(table.get()));
  const bool leagueColumn = !Teams() && ShowsLeagueColumn();
  // The heading counts the tied rows left out as well: 8 listed and 4 tied give 12.
  table->AddColumn(TFieldRequest(sdSeason, 463),
                   ColumnLine(table.get(), 0, pal.black, haLeft,
                              TopHeading(rows.Count() + leaders_->Tied(), !Teams())));
  if (!Teams()) {
    table->AddColumn(TFieldRequest(sdSeason, 371), ColumnLine(table.get(), 0, pal.black, haLeft));
    if (leagueColumn)
      table->AddColumn(TFieldRequest(sdSeason, 363), ColumnLine(table.get(), 0, pal.black, haLeft));
  }
  table->AddColumn(TFieldRequest(sdSeason, params_.statistic),
                   ColumnLine(table.get(), 0, Theme(), haRight));
  if (companion_ != 0)
    table->AddColumn(TFieldRequest(sdSeason, companion_),
                     ColumnLine(table.get(), 0, pal.black, haRight));
  Insert(std::move(table));
  if (leaders_->Tied() != 0)
    Insert(std::make_unique<TReportText>(
        this, kNoBrush, crNone, ikFlow, TiedHeading(leaders_->Tied(), !Teams(), leaders_->CutOff()),
        Theme(), crDefault, crDefault, bmTransparent, crNone, rpNone, tcUnchanged, haLeft, vaCentre,
        1.0, 0));
}

}  // namespace kt
