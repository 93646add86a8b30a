#pragma once
// Which edits of an organization the draft windows allow: adding leagues,
// divisions and teams at the selected node, drafting a player onto a team,
// and whether a change notice takes a team away. No windows here.

namespace kt {

class TOrgNode;
class TOrganization;
class TPlayer;
class TTeam;

// The Add commands of the organization window for the selected node
// (nullptr: none); none while the organization is protected. A league goes
// after a league or a team directly under the organization, a division
// into a league or after a division, a team anywhere but into a league
// that has divisions.
bool MayAddLeague(const TOrganization* org, const TOrgNode* selected);
bool MayAddDivision(const TOrganization* org, const TOrgNode* selected);
bool MayAddTeam(const TOrganization* org, const TOrgNode* selected);

// A player may be drafted onto a team that does not hold him, of an
// organization that is not protected.
bool MayAcquire(TTeam& team, const TPlayer* player);

// Whether a change notice of `kind` about `node` says that `team` is about
// to go: the team itself, or its division, league or organization, about to
// be deleted.
bool TeamAboutToGo(const TTeam* team, int kind, const TOrgNode* node);

}  // namespace kt
