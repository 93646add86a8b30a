/*
 * Decides whether a shared menu command is enabled and which text its item shows. One switch on
 * the command id tests the objects in the context, and items that name an object go through the
 * lambda `named`, which sets the text and passes the enabled state back. The group of commands
 * that need no object returns true and leaves `text` untouched. False comes back both for a
 * disabled item and for an id that is not handled here, so the result alone does not tell the two
 * apart.
 */
#include "draft/model/data_menu_state.h"

#include <cstdint>

#include "data/data_disk.h"
#include "data/lineup_list.h"
#include "data/organization.h"
#include "data/player.h"
#include "data/team.h"
#include "draft/model/draft_commands.h"

namespace kt {

namespace {

std::string Cut(std::string text, std::size_t max) {
  if (text.size() > max) text.resize(max);
  return text;
}

std::string OrgName(const TOrganization* org) { return org->NameString(0); }
std::string TeamName(const TTeam* team) { return team->NameString(TTeam::tnCityAndNickname4); }

}  // namespace

std::string PlayerMenuText(const TPlayer* player, std::size_t max) {
  if (!player) return {};
  // Last name Smith and first name John give " Smith, J"; with an empty first name the text ends
  // after the comma and blank.
  std::string text = " " + player->Record().lastName + ", ";
  const std::string& first = player->Record().firstName;
  if (!first.empty()) text += first.substr(0, 1);
  return Cut(text, max);
}

// The numbers do not follow the order of play, which runs 1, 0, 2, 3, 4 and back to 1, so adding
// one to the segment would not do. An unknown segment gives 0.
std::uint8_t NextSeasonSegment(std::uint8_t segment) {
  switch (segment) {
    case 0: return 2;  // Regular Season -> Quarter Finals
    case 1: return 0;  // Preseason -> Regular Season
    case 2: return 3;  // Quarter Finals -> Semi-Finals
    case 3: return 4;  // Semi-Finals -> Finals
    case 4: return 1;  // Finals -> Preseason
    default: return 0;
  }
}

bool DataMenuState(int command, const TDataContext& c, std::string& text, std::size_t max) {
  auto named = [&](const char* label, bool enabled, const std::string& name) {
    // The tab and name appear only on an enabled item, and the cut applies to the joined text, so
    // a long name loses its end rather than the label.
    text = Cut(enabled ? std::string(label) + "\t" + name : std::string(label), max);
    return enabled;
  };
  TTeam* team = c.team;
  switch (command) {
    case cm_LoadDataDisk: case cm_SelectOrganization: case cm_SelectTeamRoster:
    case cm_SelectTeamLineup: case cm_Exit: case cm_HalvicPreferences: case cm_Preferences:
    case cm_Cascade: case cm_Tile: case cm_ArrangeIcons: case cm_CloseAll: case cm_About:
    case cm_DraftHelpIndex: case cm_DraftHelpOnHelp: case cm_HelpGlossary: case cm_HelpHowDoI:
    case cm_HelpTopic:
      return true;
    case cm_SaveDataDisk:
      // Arguments are evaluated before `named` looks at `enabled`, so the name needs its own null
      // test here and in the cases below.
      return named("&Save Data Disk ", c.disk && c.disk->IsChanged(), c.disk ? c.disk->DirName() : "");
    case cm_JumpDataDisk:
      return named("&Data Disk", c.disk != nullptr, c.disk ? c.disk->DirName() : "");
    case cm_JumpOrganization:
      return named("&Organization ", c.org != nullptr, c.org ? OrgName(c.org) : "");
    case cm_JumpViewPlayers:
      return named("&View Players ", c.org != nullptr, c.org ? OrgName(c.org) : "");
    case cm_JumpTeamRoster:
      return named("Team &Roster ", team != nullptr, team ? TeamName(team) : "");
    case cm_JumpTeamLineup:
      return named("Team &Lineup ", team != nullptr, team ? TeamName(team) : "");
    case cm_CopyOrganization:
      return named("&Copy ", c.org != nullptr, c.org ? OrgName(c.org) : "");
    case cm_RenameOrganization:
      // A protected organization still has its name built, but the item is disabled and shows the
      // bare label.
      return named("&Rename ", c.org && !c.org->IsProtected(), c.org ? OrgName(c.org) : "");
    case cm_PlayerReport:
      return named("&Player ", c.player != nullptr, PlayerMenuText(c.player));
    case cm_LineupReport: {
      // The order matters: the team and its lineup list are tested for null before anything is
      // called on them.
      bool on = team && !team->RosterEmpty() && team->Lineups() && team->Lineups()->Count() > 0;
      return named("&Lineup ", on, team ? TeamName(team) : "");
    }
    case cm_RosterReport:
      return named("&Roster ", team && !team->RosterEmpty(), team ? TeamName(team) : "");
    case cm_StatusReport: {
      bool on = team && !team->RosterEmpty() && team->Organization() &&
                team->Organization()->UsesInjuryManagement();
      return named("&Status ", on, team ? TeamName(team) : "");
    }
    default:
      return false;
  }
}

}  // namespace kt
