/*
 * Supplies what the statistics reports share: titles made from the subject and the type table,
 * headings for leader lists, and reference ERAs. BuildLeagueEras fills a sorted list with one ERA
 * per league, or one for the whole organization, and the reference ERA methods then look up the
 * league of a team or of the subject in it. They have to be called after BuildLeagueEras, since an
 * empty list makes their lookups give 0.0.
 */
#include "stats/model/stat_report.h"

#include <algorithm>
#include <array>

#include "data/data_disk.h"
#include "data/league.h"
#include "data/organization.h"
#include "data/str_utils.h"
#include "data/team.h"
#include "framework/report/report_colors.h"
#include "framework/stats/field_value.h"
#include "season/stat_files.h"
#include "stats/model/team_totals.h"

namespace kt {

namespace {

// Indexed by type minus one, so the order of these rows decides which type gets which title.
constexpr std::array<TReportTypeInfo, kReportTypes> kTypes = {{
    {"&Standings", " - Standings"},
    {"&Summary Report", " - Summary"},
    {"&Player Relief Pitching Report", " - Player Relief Pitching"},
    {"&Team vs Team Report", " - Team vs Team"},
    {"&Club Batting Report", " - Club Batting"},
    {"&Club Scoring Report", " - Club Scoring"},
    {"&Club Pitching Report", " - Club Pitching"},
    {"&Club Fielding Report", " - Club Fielding"},
    {"&Batting Leaders Report", " - Batting Leaders"},
    {"&Pitching Leaders Report", " - Pitching Leaders"},
    {"&Fielding Leaders Report", " - Fielding Leaders"},
    {"&Player Batting Report", " - Player Batting"},
    {"&Player Pitching Report", " - Player Pitching"},
    {"&Player Fielding Report", " - Player Fielding"},
    {"&Relief Pitching Leaders Report", " - Relief Leaders"},
    {"&Game Summaries Report", " - Game Summaries"},
    {"&Player Leader Board", " - Player Leader Board"},
    {"&Team Leader Board", " - Team Leader Board"},
}};

// A clone passes its already normalized sub-type through here again and gets it back unchanged.
// Type 14 with sub-type 9 keeps 9, with 10 it gets 1.
std::uint8_t NormalSubType(std::uint8_t type, std::uint8_t subType) {
  if (type == 12 && (subType == 1 || subType == 2)) return subType;
  if (type == 14 && subType >= 1 && subType <= 9) return subType;
  return 1;
}

// The two plural rules differ only for counts below 1: for 0 the flag gives " players" when true
// and " player" when false.
std::string Plural(int count, bool players, bool pluralWhenNotOne) {
  std::string noun = players ? " player" : " team";
  if (pluralWhenNotOne ? count != 1 : count > 1) noun += "s";
  return noun;
}

}  // namespace

const TReportTypeInfo* ReportTypeInfo(int type) {
  if (type < 1 || type > kReportTypes) return nullptr;
  return &kTypes[static_cast<std::size_t>(type - 1)];
}

std::string ReportClassName(int type) {
  // The cut at 63 is a bound that no int reaches, since the longest result has 23 characters.
  return ("JQType" + std::to_string(type) + "Report").substr(0, 63);
}

// The subject is kept as a plain pointer and read again by the title and ERA methods, so it has to
// outlive the report.
TStatReport::TStatReport(std::string_view title, std::uint8_t type, std::uint8_t subType,
                         TOrgNode* subject, bool skipEmpty)
    : TReport(title, type >= 17 ? 25 : 10, 10, bsSolid, ReportPalette().lightYellow, 0, 5, 2, 1),
      type_(type),
      subType_(NormalSubType(type, subType)),
      subject_(subject),
      skipEmpty_(skipEmpty) {}

int TStatReport::SelectionLevel() const { return subject_ ? subject_->NodeType() : 0; }

TOrganization* TStatReport::Organization() const {
  return subject_ ? subject_->Organization() : nullptr;
}

bool TStatReport::HasInterleagueGames() const {
  TOrganization* org = Organization();
  return org != nullptr && org->HasILStatistics();
}

bool TStatReport::ShowsLeagueColumn() const {
  // A report without a subject also shows the column.
  return !(subject_ != nullptr && subject_->NodeType() == ntOrganization &&
           subject_->CountOf(ntLeague) == 0);
}

std::string TStatReport::DiskTitle() const {
  TOrganization* org = Organization();
  if (org == nullptr || org->DataDisk() == nullptr) return "(None)";
  return org->DataDisk()->DirName();
}

std::string TStatReport::BaseTitle() const {
  std::string name;
  if (subject_)
    subject_->NameText(name, TOrgNode::kMaxText, subject_->NodeType() == ntTeam ? 4 : 1);
  // Without a subject this gives "(None) - " with nothing after it.
  return DiskTitle() + " - " + name;
}

std::string TStatReport::GetTitle(std::size_t maxLength) {
  const TReportTypeInfo* info = ReportTypeInfo(type_);
  if (Organization() == nullptr || info == nullptr) return TReport::GetTitle(maxLength);
  // The cut takes characters from the end, so a tight limit costs the type's suffix before the
  // name.
  return (BaseTitle() + std::string(info->suffix)).substr(0, maxLength);
}

void TStatReport::BuildLeagueEras() {
  leagueEras_.clear();
  TOrganization* org = Organization();
  if (org == nullptr) return;
  auto add = [this](const TOrgNode* node) {
    const TTeamTotals totals(node, false, false, 0, prAnyRole, false, true);
    const std::int32_t outs = totals.pitching.c[TPitchingTotals::kOutsPitched];
    // Earned runs per 27 outs, that is per nine innings: 60 earned runs in 540 outs give 27 * 60 /
    // 540 = 3.0. No outs give 0.0, which avoids a division by zero.
    const double era =
        outs > 0 ? 27.0 * totals.pitching.c[TPitchingTotals::kEarnedRuns] / outs : 0.0;
    TLeagueEra entry{node->Id(), era};
    // Finds the place that keeps the list ascending by unsigned key, so a key of -1 counts as
    // 65535 and goes last. For a key already in the list, the first entry stays.
    auto at = std::lower_bound(leagueEras_.begin(), leagueEras_.end(), entry,
                               [](const TLeagueEra& a, const TLeagueEra& b) {
                                 return static_cast<std::uint16_t>(a.key) <
                                        static_cast<std::uint16_t>(b.key);
                               });
    if (at == leagueEras_.end() || at->key != entry.key) leagueEras_.insert(at, entry);
  };
  // With fewer than two leagues the only entry carries the organization's id. A lookup by league
  // id then finds no match and falls back to that entry, which is the figure wanted.
  std::unique_ptr<TNodeList> leagues = org->CountOf(ntLeague) >= 2 ? org->ListOf(ntLeague) : nullptr;
  if (leagues == nullptr) {
    add(org);
  } else {
    for (TOrgNode* league : *leagues) add(league);
  }
  if (TStatFiles* files = org->StatFiles()) files->CloseAll();
}

double TStatReport::EraOf(std::int16_t key) const {
  for (const TLeagueEra& e : leagueEras_)
    if (e.key == key) return e.era;
  // The front entry is the one with the lowest unsigned key.
  return leagueEras_.empty() ? 0.0 : leagueEras_.front().era;
}

double TStatReport::PlayerReferenceEra(const TTeam* team) const {
  const TOrgNode* league = nullptr;
  if (team != nullptr) league = team->League();
  if (league == nullptr) return leagueEras_.empty() ? 0.0 : leagueEras_.front().era;
  return EraOf(league->Id());
}

double TStatReport::SelectionReferenceEra() const {
  // The -1.0 sets "no reference" apart from 0.0, which can be a computed ERA.
  if (subject_ == nullptr || subject_->NodeType() == ntOrganization) return -1.0;
  const TOrgNode* league = subject_;
  if (subject_->NodeType() != ntLeague) league = subject_->League();
  if (league == nullptr) return leagueEras_.empty() ? 0.0 : leagueEras_.front().era;
  return EraOf(league->Id());
}

std::string TopHeading(int count, bool players) {
  return "Top " + IntToText(count) + Plural(count, players, true);
}

std::string TiedHeading(int count, bool players, const TFieldValue& value) {
  std::string text = IntToText(count) + Plural(count, players, false) + " tied at ";
  if (value.kind == vkInteger)
    text += IntToText(value.IntValue());
  else if (value.kind == vkReal)
    text += ShownRealText(value.RealValue(), value.decimals);
  return text;
}

std::int32_t TeamGamesPlayed(const TTeam* team) {
  if (team == nullptr) return 0;
  std::uint16_t wins = 0, losses = 0;
  team->WonLost(wins, losses);
  // Both operands are promoted to int before the addition, so the sum can't wrap at 16 bits.
  return wins + losses;
}

}  // namespace kt
