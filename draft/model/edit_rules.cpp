/*
 * Answers from node types and tree position whether an edit is allowed or a team is about to
 * disappear. The three Add rules first refuse a missing or protected organization; with no node
 * selected, leagues and teams may still be added, but divisions may not.
 */
#include "draft/model/edit_rules.h"

#include "data/organization.h"
#include "data/team.h"
#include "draft/model/draft_commands.h"

namespace kt {

bool MayAddLeague(const TOrganization* org, const TOrgNode* node) {
  if (!org || org->IsProtected()) return false;
  if (!node || node->NodeType() == ntLeague) return true;
  return node->NodeType() == ntTeam && node->Parent() && node->Parent()->NodeType() == ntOrganization;
}

bool MayAddDivision(const TOrganization* org, const TOrgNode* node) {
  if (!org || org->IsProtected()) return false;
  return node && (node->NodeType() == ntLeague || node->NodeType() == ntDivision);
}

bool MayAddTeam(const TOrganization* org, const TOrgNode* node) {
  if (!org || org->IsProtected()) return false;
  if (!node || node->NodeType() == ntDivision || node->NodeType() == ntTeam) return true;
  // A league takes teams directly while it has no division; a single division is enough to refuse.
  return node->NodeType() == ntLeague && node->CountOf(ntDivision) <= 0;
}

bool MayAcquire(TTeam& team, const TPlayer* player) {
  return player && !team.OnRoster(player) && team.Organization() &&
         !team.Organization()->IsProtected();
}

bool TeamAboutToGo(const TTeam* team, int kind, const TOrgNode* node) {
  // Nodes of another organization are ruled out here, before the tree is searched.
  if (!team || !node || kind != dcAboutToDelete || node->Organization() != team->Organization())
    return false;
  return node == team || TOrgNode::IsWithin(team, node);
}

}  // namespace kt
