/*
 * Fixes the numbers by which menus, windows and the model's menu rules recognize commands and
 * change notices. DataMenuState switches on part of the command ids, and TeamAboutToGo compares a
 * notice's kind with dcAboutToDelete. The ids share one range of plain ints with the commands in
 * draft/lineup_edit_window.h, so a new id has to be free in both headers.
 */
#pragma once
// The command ids of the draft program's menus and the kinds of its change
// notices, shared by the windows and the menu rules of the model.

namespace kt {

// Kinds of wm_DataChanged.
enum TDataChange : int {
  // The node has to be intact while this notice is handled, since TeamAboutToGo reads its
  // organization and looks for the team beneath it.
  dcAboutToDelete = 1,
  dcAdded = 2,
  dcRenamed = 3,
  dcLineupsChanged = 4,
  dcRosterChanged = 5,
};

// wm_RosterChanged wParam.
inline constexpr int rcDropped = 1;
// Equal to dcAdded, so the number has a meaning only together with the message that carries it.
inline constexpr int rcAcquired = 2;

// Commands.
inline constexpr int cm_LoadDataDisk = 101;
inline constexpr int cm_SaveDataDisk = 102;
inline constexpr int cm_SelectOrganization = 103;
inline constexpr int cm_SelectTeamRoster = 104;
inline constexpr int cm_SelectTeamLineup = 105;
inline constexpr int cm_Exit = 106;
inline constexpr int cm_JumpDataDisk = 130;
inline constexpr int cm_JumpOrganization = 131;
inline constexpr int cm_JumpViewPlayers = 132;
inline constexpr int cm_JumpTeamRoster = 133;
inline constexpr int cm_JumpTeamLineup = 134;
inline constexpr int cm_AddOrganization = 201;
inline constexpr int cm_CopyOrganization = 202;
inline constexpr int cm_DeleteOrganization = 203;
inline constexpr int cm_RenameOrganization = 204;
inline constexpr int cm_AddLeague = 211;
inline constexpr int cm_AddDivision = 212;
inline constexpr int cm_AddTeam = 213;
inline constexpr int cm_DeleteNode = 214;
inline constexpr int cm_RenameNode = 215;
inline constexpr int cm_AcquirePlayer = 221;
inline constexpr int cm_DropPlayer = 222;
// The gaps around 231 and 234 are not free: the lineup editor uses 232, 233 and 235.
inline constexpr int cm_AnnouncePlayer = 231;
inline constexpr int cm_DeletePlayer = 234;
inline constexpr int cm_NewList = 301;
inline constexpr int cm_LoadList = 302;
inline constexpr int cm_SaveList = 303;
inline constexpr int cm_SaveListAs = 304;
inline constexpr int cm_DeleteList = 305;
inline constexpr int cm_PrintList = 306;
// The two bounds enclose 14 consecutive ids, so another command must not be given a number between
// them.
inline constexpr int cm_SortFirst = 330;  // 330..343: the sort commands
inline constexpr int cm_SortLast = 343;
inline constexpr int cm_RemoveFromList = 360;
inline constexpr int cm_FindPlayer = 371;
inline constexpr int cm_NextGroup = 372;
// The report ids have little room to grow, as the lineup editor's swap commands start from base
// 610 and occupy 611 to 619.
inline constexpr int cm_OrganizationRosterReport = 601;
inline constexpr int cm_PlayerReport = 602;
inline constexpr int cm_LineupReport = 603;
inline constexpr int cm_RosterReport = 604;
inline constexpr int cm_StatusReport = 606;
inline constexpr int cm_HalvicPreferences = 701;
inline constexpr int cm_Preferences = 702;
inline constexpr int cm_Cascade = 801;
inline constexpr int cm_Tile = 802;
inline constexpr int cm_ArrangeIcons = 803;
inline constexpr int cm_CloseAll = 804;
inline constexpr int cm_About = 850;
inline constexpr int cm_DraftHelpIndex = 900;
inline constexpr int cm_DraftHelpOnHelp = 901;
inline constexpr int cm_HelpGlossary = 902;
inline constexpr int cm_HelpHowDoI = 903;
inline constexpr int cm_HelpTopic = 910;
inline constexpr int cm_NextPane = 1301;
inline constexpr int cm_PrevPane = 1302;
inline constexpr int cm_Enter = 1303;

}  // namespace kt
