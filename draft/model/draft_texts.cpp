/*
 * Composes window titles, state texts, standings figures and questions from the organization tree,
 * and holds the two tests for whether a deletion is allowed. The functions return strings or
 * values and leave showing them to the caller. Titles are cut to 127 characters. An empty result
 * from DraftQuestion is a signal that there is nothing to ask, not a text to show.
 */
#include "draft/model/draft_texts.h"

#include "data/data_disk.h"
#include "data/org_node.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/team.h"
#include "data/str_utils.h"

namespace kt {

namespace {

std::string Cut(std::string text, std::size_t max) {
  if (text.size() > max) text.resize(max);
  return text;
}

std::string FullName(const TPlayer& p) { return p.Record().firstName + " " + p.Record().lastName; }

// Without a data disk the directory is empty, and a title built from it starts with " - ".
std::string DirOf(const TOrganization& org) {
  return org.DataDisk() ? org.DataDisk()->DirName() : std::string();
}

}  // namespace

std::string OrganizationWindowTitle(const TOrganization& org) {
  return Cut(DirOf(org) + " - " + org.NameString(0, 35) + " Edit", 127);
}

std::string PlayerListEditTitle(const TOrganization& org) {
  // The parts are cut before joining so that the closing word survives: at most 50 + 3 + 50 + 8 =
  // 111 characters, within the limit of 127.
  return Cut(Cut(DirOf(org), 50) + " - " + org.NameString(0, 50) + " Players", 127);
}

std::string TeamRosterTitle(const TTeam& team) {
  std::string dir = team.Organization() ? DirOf(*team.Organization()) : std::string();
  return Cut(Cut(dir, 50) + " - " + team.NameString(TTeam::tnCityAndNickname4, 50) + " Roster Edit",
             127);
}

std::string OrganizationStateText(const TOrganization& org) {
  std::string text;
  auto add = [&text](const char* piece) {
    if (!text.empty()) text += ", ";
    text += piece;
  };
  if (org.IsProtected()) add("Protected");
  if (org.IsModified()) add("Changed");
  if (org.UsesInjuryManagement()) add("QZA");
  // The two statistics words exclude each other: when both tests hold, ILStatistics is shown
  // alone.
  if (org.HasILStatistics()) add("ILStatistics");
  else if (org.HasStatistics()) add("Statistics");
  return text;
}

TTeamRowFigures TeamRowFigures(const TTeam& team, int halfGamesBehind) {
  std::uint16_t wins = 0, losses = 0;
  team.WonLost(wins, losses);
  TTeamRowFigures out = StandingsFigures(wins, losses, halfGamesBehind);
  // Replaces the figure from StandingsFigures. A team tied for the lead is also zero half games
  // behind and gets the same dash.
  if (halfGamesBehind == 0) out.gamesBehind = "  -";
  return out;
}

std::string DeleteOrganizationQuestion(const TOrganization& org) {
  return "Delete entire organization \r" + org.NameString(0) + "?";
}

std::string DeleteNodeQuestion(const TOrgNode& node, bool holdsTeams) {
  std::string text = "Delete " + node.NameString(1) + " ?";
  // Without teams the question stays on one line, whatever the node's type.
  if (!holdsTeams) return text;
  text += "\r";
  switch (node.NodeType()) {
    case ntLeague: return text + "All team's included in this league will be DELETED!";
    case ntDivision: return text + "All team's included in this division will be DELETED!";
    // Reached for a team, and also for a node type that has no case of its own.
    default: return text + "This team's roster and lineups will be LOST!";
  }
}

std::string DeleteNodeCaption(const TOrgNode& node) {
  switch (node.NodeType()) {
    case ntLeague: return "Delete League?";
    case ntDivision: return "Delete Division?";
    default: return "Delete Team?";
  }
}

std::string DraftQuestion(TTeam& team, const TPlayer& player) {
  TOrganization* org = team.Organization();
  auto teams = org ? org->TeamsOfPlayer(&player) : nullptr;
  // The question names a single other team, so a player on none or on several gets the empty
  // string, as does a team without an organization.
  if (!teams || teams->Count() != 1) return {};
  auto* other = static_cast<TTeam*>(teams->At(0));
  return FullName(player) + " is already on " + other->CityAndNickname() + ".\rDraft " +
         FullName(player) + " onto " + team.CityAndNickname() + " ?";
}

std::string DropQuestion(const TTeam& team, const TPlayer& player) {
  return "Drop " + FullName(player) + " from " + team.CityAndNickname() + " ?";
}

bool MayDeleteFrom(const TOrganization* org) {
  // Null is tested first, so a missing organization simply gives false.
  return org && !org->IsProtected() && !org->HasStatistics();
}

bool MayDeleteOrganization(const TOrganization* org) { return org && !org->IsProtected(); }

}  // namespace kt
