/*
 * Resolves a team reference in steps, from the disk's directory name to organization, team and
 * roster, then copies the players into a TSimTeam. A step that fails sets the error and returns
 * before the output team is touched.
 */
#include "tools/moxal/team_source.h"

#include "data/data_disk.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/player_collection.h"
#include "data/team.h"
#include "platform/files.h"

namespace kt::moxal {

bool TDataDiskTeamSource::LoadTeam(const TBoxscoreTeamRef& ref, TSimTeam& team,
                                   std::string& error) {
  TDataDisk* disk = nullptr;
  if (TDataDiskList* disks = DataDisks()) {
    for (int i = 0; i < disks->Count() && disk == nullptr; ++i)
      if (SameNameNoCase(disks->At(i)->DirName(), ref.diskName)) disk = disks->At(i);
  }
  if (disk == nullptr) {
    error = "data disk \"" + ref.diskName + "\" is not installed";
    return false;
  }
  TOrganizationList* orgs = disk->Organizations();
  TOrganization* org = orgs ? orgs->Search(ref.orgNumber) : nullptr;
  TTeam* t = org ? org->TeamById(ref.teamId) : nullptr;
  if (t == nullptr) {
    error = "team " + std::to_string(ref.teamId) + " of organization " + std::to_string(ref.orgNumber) +
            " on data disk " + ref.diskName + " is not found";
    return false;
  }
  std::unique_ptr<TPlayerCollection> players = t->RosterPlayers();
  if (!players) {
    error = "the roster of " + t->CityAndNickname() + " cannot be read";
    return false;
  }
  // The reset comes before ref is copied, so ref must not be the output team's own reference.
  team = TSimTeam{};
  team.ref = ref;
  // The search ignored case, so the disk's own spelling replaces the served one: "s94" becomes
  // "S94" when the directory is so named.
  team.ref.diskName = disk->DirName();
  team.name = t->CityAndNickname();
  for (const TPlayer* p : *players) {
    if (p == nullptr) continue;
    TSimPlayer sp;
    sp.number = p->Number();
    sp.rec = p->Record();
    // A player without statistics stays in the team with default records.
    if (const TPlayerStats* stats = p->Stats()) {
      sp.batting = stats->Batting();
      sp.pitching = stats->Pitching();
    }
    team.players.push_back(sp);
  }
  return true;
}

}  // namespace kt::moxal
