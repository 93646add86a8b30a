/*
 * Puts the nodes of one organization in table order and works out the standings from that order.
 * Init inserts leagues, divisions and teams into the sorted collection, whose order comes from
 * Compare, and then runs ComputeGamesBehind once over the finished list. That pass takes the first
 * team after a heading as the leader, so it is right only while the list is sorted and complete.
 * StandingsEntryText and StandingsFigures then turn an entry and its numbers into the text of a
 * table line.
 */
#include "data/standings_list.h"

#include "data/division.h"
#include "data/league.h"
#include "data/organization.h"
#include "data/str_utils.h"
#include "data/team.h"

namespace kt {

int StandingsEntryKind(const TStandingsEntry& entry) { return entry.Item()->NodeType(); }

TOrganization* StandingsEntryOrganization(const TStandingsEntry& entry) {
  return entry.Item()->Organization();
}

int StandingsEntryLeagueOrdinal(const TStandingsEntry& entry) {
  const TLeague* league = entry.Item()->League();
  return league ? league->Ordinal() : 0;
}

int StandingsEntryDivisionOrdinal(const TStandingsEntry& entry) {
  const TDivision* division = entry.Item()->Division();
  return division ? division->Ordinal() : 0;
}

TTeam* StandingsEntryTeam(const TStandingsEntry& entry) {
  // The kind test is what makes the static_cast valid; callers get null for league and division
  // entries.
  return StandingsEntryKind(entry) == ntTeam ? static_cast<TTeam*>(entry.Item()) : nullptr;
}

namespace {

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

}  // namespace

std::unique_ptr<TStandingsList> TStandingsList::Init(TOrganization& org) {
  TNodeList* teams = org.ChildrenOf(ntTeam);
  if (teams == nullptr) return nullptr;
  // Starts with room for the teams plus 20 headings.
  std::unique_ptr<TStandingsList> list(new TStandingsList(teams->Count() + 20, 10));
  for (int type : {ntLeague, ntDivision, ntTeam})
    if (TNodeList* nodes = org.ChildrenOf(type))
      for (TOrgNode* node : *nodes) list->Insert(std::make_unique<TStandingsEntry>(node));
  list->ComputeGamesBehind();
  return list;
}

// One pass over the sorted entries. A new group starts at the first entry, at a change of
// organization and after each heading, so teams with neither league nor division form a group of
// their own.
void TStandingsList::ComputeGamesBehind() {
  const TOrganization* current = nullptr;
  bool groupStart = true;
  TStandingsEntry* header = nullptr;
  TStandingsEntry* previous = nullptr;
  int leaderWins = 0;
  int leaderLosses = 0;
  for (TStandingsEntry* entry : *this) {
    if (entry != nullptr) {
      const TOrganization* org = StandingsEntryOrganization(*entry);
      if (current == nullptr || org != current) {
        groupStart = true;
        current = org;
      }
      if (TTeam* team = StandingsEntryTeam(*entry)) {
        std::uint16_t wins = 0, losses = 0;
        team->WonLost(wins, losses);
        if (groupStart) {
          leaderWins = wins;
          leaderLosses = losses;
          // The previous entry is a team or null when a group starts without a heading; then there
          // is no line to flag.
          if (previous != nullptr && StandingsEntryKind(*previous) != ntTeam)
            previous->leadFlag_ = true;
          if (header != nullptr) ++header->leadCount_;
          groupStart = false;
        } else {
          // Counts half games: with a leader at 10-5, a team at 8-6 gets (10 - 8) + (6 - 5) = 3,
          // that is 1.5 games. The leader keeps the initial 0, and so does a team with the same
          // won-lost margin.
          entry->gamesBehind_ =
              static_cast<std::int16_t>((leaderWins - wins) + (losses - leaderLosses));
        }
      } else {
        groupStart = true;
        // A later heading replaces an earlier one, so a league followed directly by a division
        // gets no lead count; the division does.
        header = entry;
      }
    }
    previous = entry;
  }
}

// Ordinal 0 sorts teams without a league or division ahead of the numbered groups. Headings come
// before their teams because the node types rise from league to team.
int TStandingsList::Compare(const TStandingsEntry* const& a, const TStandingsEntry* const& b) const {
  if (int c = StandingsEntryOrganization(*a)->Compare(*StandingsEntryOrganization(*b))) return c;
  if (int c = Sign(StandingsEntryLeagueOrdinal(*a) - StandingsEntryLeagueOrdinal(*b))) return c;
  if (int c = Sign(StandingsEntryDivisionOrdinal(*a) - StandingsEntryDivisionOrdinal(*b))) return c;
  const int kindA = StandingsEntryKind(*a);
  const int kindB = StandingsEntryKind(*b);
  if (int c = Sign(kindA - kindB)) return c;
  if (kindA != ntTeam) return 0;
  std::uint16_t winsA = 0, lossesA = 0, winsB = 0, lossesB = 0;
  StandingsEntryTeam(*a)->WonLost(winsA, lossesA);
  StandingsEntryTeam(*b)->WonLost(winsB, lossesB);
  const int marginA = winsA - lossesA;
  const int marginB = winsB - lossesB;
  // The larger margin comes first, which keeps games behind from going negative within a group. At
  // equal margins fewer losses win: 9-7 stands before 10-8.
  if (marginA != marginB) return marginA > marginB ? -1 : 1;
  if (lossesA != lossesB) return lossesA < lossesB ? -1 : 1;
  return a->Item()->Compare(*b->Item());
}

void StandingsEntryText(int& indent, std::string& text, std::size_t max, int style,
                        const TStandingsEntry& entry) {
  const TOrgNode* item = entry.Item();
  const int leagueOrdinal = StandingsEntryLeagueOrdinal(entry);
  switch (StandingsEntryKind(entry)) {
    case ntLeague:
      indent = 0;
      item->NameText(text, max, 0);
      break;
    case ntDivision:
      indent = leagueOrdinal > 0 ? 1 : 0;
      item->NameText(text, max, 0);
      break;
    case ntTeam: {
      // One step for each level above the team: 2 for a division inside a league, 1 for only one
      // of them, 0 for neither.
      indent = (leagueOrdinal > 0 ? 1 : 0) + (StandingsEntryDivisionOrdinal(entry) > 0 ? 1 : 0);
      switch (style) {
        case 0:
          item->NameText(text, max, TTeam::tnNickname);
          break;
        case 1:
          item->NameText(text, max, TTeam::tnCityAndNickname4);
          break;
        case 2:
          item->NameText(text, max, TTeam::tnCity);
          break;
        case 3:
          item->AbbrevText(text, max, 0);
          break;
        default:
          break;
      }
      break;
    }
    default:
      break;
  }
}

TStandingsFigures StandingsFigures(int wins, int losses, int halfGamesBehind) {
  TStandingsFigures f;
  f.wins = IntToText(wins, 4);
  f.losses = IntToText(losses, 4);
  // A team without games gets 0.0 instead of a division by zero. The cast prevents integer
  // division, which would give 0 for every record with a loss.
  double pct = wins + losses == 0 ? 0.0 : static_cast<double>(wins) / (wins + losses);
  f.pct = RealToText(pct, 5, 3);
  if (std::size_t zero = f.pct.find("0."); zero != std::string::npos && f.pct.find_first_not_of(' ') == zero)
    f.pct[zero] = ' ';
  // The argument is in half games: 3 gives "1.5" and 1 gives "0.5", both padded to five
  // characters. The padding in front is why the zero of "0.5" stays.
  f.gamesBehind = halfGamesBehind == 0 ? "-" : RealToText(halfGamesBehind / 2.0, 5, 1);
  return f;
}

}  // namespace kt
