#pragma once
// Texts the draft windows compose from the model: window titles, the state
// of an organization, the figures of a standings row and the questions
// asked before a deletion. No windows here.

#include <string>

#include "data/standings_list.h"

namespace kt {

class TDataDisk;
class TOrganization;
class TOrgNode;
class TPlayer;
class TTeam;

// "<directory> - <organization> Edit", "... Players", "<directory> - <city
// and nickname> Roster Edit" (organization and team names 35 / 50 characters).
std::string OrganizationWindowTitle(const TOrganization& org);
std::string PlayerListEditTitle(const TOrganization& org);
std::string TeamRosterTitle(const TTeam& team);

// "Protected", "Changed", "QZA", then "ILStatistics" or "Statistics", joined by ", ".
std::string OrganizationStateText(const TOrganization& org);

// W, L, PCT and GB of a team row: GB "  -" for the leader.
using TTeamRowFigures = TStandingsFigures;
TTeamRowFigures TeamRowFigures(const TTeam& team, int halfGamesBehind);

// The question before deleting an organization.
std::string DeleteOrganizationQuestion(const TOrganization& org);
inline constexpr char kDeleteOrganizationCaption[] = "Delete Organization?";
// The question and caption before deleting a league, division or team; the
// second line, about the teams that go with it, only when it holds teams.
std::string DeleteNodeQuestion(const TOrgNode& node, bool holdsTeams = true);
std::string DeleteNodeCaption(const TOrgNode& node);

// The question before drafting a player who is on exactly one other team;
// empty when there is none to ask. The question before dropping one.
std::string DraftQuestion(TTeam& team, const TPlayer& player);
std::string DropQuestion(const TTeam& team, const TPlayer& player);

// Deleting leagues, divisions and teams is refused for a protected
// organization and for one with season statistics (set by the league program
// once it applied a game).
bool MayDeleteFrom(const TOrganization* org);
// A whole organization may go unless it is protected, statistics or not.
bool MayDeleteOrganization(const TOrganization* org);

}  // namespace kt
