#pragma once
// An organization's leagues, divisions and teams in the order of a
// standings table: each league followed by its teams and divisions, each
// division by its teams, the teams of a group by their won-lost record,
// every team carrying its games behind the group's leader. A snapshot: the
// nodes belong to the organization and must outlive the list.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/collection.h"

namespace kt {

class TOrgNode;
class TOrganization;
class TTeam;

class TStandingsEntry {
 public:
  explicit TStandingsEntry(TOrgNode* item) : item_(item) {}

  TOrgNode* Item() const { return item_; }
  // League and division entries directly followed by a team entry (the
  // group's leader): lead count 1 and the lead flag set.
  std::uint16_t LeadCount() const { return leadCount_; }
  bool LeadFlag() const { return leadFlag_; }
  // Team entries: games behind the leader in half games.
  std::int16_t GamesBehind() const { return gamesBehind_; }

 private:
  friend class TStandingsList;

  TOrgNode* item_;
  std::uint16_t leadCount_ = 0;
  bool leadFlag_ = false;
  std::int16_t gamesBehind_ = 0;
};

class TStandingsList : public TSortedCollection<TStandingsEntry, const TStandingsEntry*> {
 public:
  // nullptr when the organization's teams cannot be had.
  static std::unique_ptr<TStandingsList> Init(TOrganization& org);

  int Compare(const TStandingsEntry* const& a, const TStandingsEntry* const& b) const override;

 private:
  TStandingsList(int limit, int delta) : TSortedCollection(limit, delta, true) {}
  void ComputeGamesBehind();
};

// The item's node type: 2 league, 3 division, 4 team.
int StandingsEntryKind(const TStandingsEntry& entry);
TOrganization* StandingsEntryOrganization(const TStandingsEntry& entry);
// The ordinal of the item's league (a league's own), 0 without league.
int StandingsEntryLeagueOrdinal(const TStandingsEntry& entry);
// The ordinal of the item's division, 0 without division.
int StandingsEntryDivisionOrdinal(const TStandingsEntry& entry);
TTeam* StandingsEntryTeam(const TStandingsEntry& entry);
// The line's text and indent (0..2). Team styles: 0 nickname, 1 city and
// nickname, 2 city, 3 abbreviation; other styles leave text as it was.
void StandingsEntryText(int& indent, std::string& text, std::size_t max, int style,
                        const TStandingsEntry& entry);

// The W, L, PCT (".500", no leading zero) and GB texts of a standings team
// line; GB "-" for the leader.
struct TStandingsFigures {
  std::string wins, losses, pct, gamesBehind;
};
TStandingsFigures StandingsFigures(int wins, int losses, int halfGamesBehind);

}  // namespace kt
