#pragma once
// The private messages of the draft program, its command ids and the
// records passed by address in messages (always sent, never posted).

#include "framework/framework_messages.h"
#include "platform/qt/messages.h"

namespace kt {

class TOrgNode;
class TPlayer;
class TTeam;
class TCollectionBase;

// Messages between the draft windows and the main window.
inline constexpr UINT wm_OpenDataDisk = WM_USER + 301;        // lParam TDataDisk*
inline constexpr UINT wm_DataDiskSaved = WM_USER + 302;       // lParam TDataDisk*
inline constexpr UINT wm_PlayerListChanged = WM_USER + 303;   // wParam storing window or 0, lParam TNamedPlayerList*
inline constexpr UINT wm_DataChanged = WM_USER + 310;         // wParam kind, lParam TOrgNode*
inline constexpr UINT wm_LeagueRosterReport = WM_USER + 311;  // lParam league or division
inline constexpr UINT wm_OpenOrganization = WM_USER + 320;    // lParam TOrganization*
inline constexpr UINT wm_ViewPlayers = WM_USER + 321;         // lParam TOrganization*
inline constexpr UINT wm_OpenTeamRoster = WM_USER + 330;      // lParam TTeam*
inline constexpr UINT wm_OpenTeamLineup = WM_USER + 331;      // lParam TTeam*
inline constexpr UINT wm_OpenHalvic = WM_USER + 332;          // lParam HalvicRequest*
inline constexpr UINT wm_TeamRosterReport = WM_USER + 333;    // lParam TTeam*
inline constexpr UINT wm_TeamLineupReport = WM_USER + 334;    // lParam TTeam*
inline constexpr UINT wm_TeamStatusReport = WM_USER + 335;    // lParam TTeam*
inline constexpr UINT wm_RosterChanged = WM_USER + 340;       // wParam 1 dropped / 2 acquired, lParam PlayerTeamMessage*
inline constexpr UINT wm_PlayerReport = WM_USER + 341;        // lParam PlayerTeamMessage*
inline constexpr UINT wm_ArrangeChildren = WM_USER + 392;

// Kinds of wm_DataChanged.
enum TDataChange : int {
  dcAboutToDelete = 1,
  dcAdded = 2,
  dcRenamed = 3,
  dcLineupsChanged = 4,
  dcRosterChanged = 5,
};

// wm_RosterChanged wParam.
inline constexpr int rcDropped = 1;
inline constexpr int rcAcquired = 2;

// A team (or, without one, an organization) and a player.
struct PlayerTeamMessage {
  TOrgNode* node = nullptr;
  TPlayer* player = nullptr;
};

// The lineup being optimised: its team and the ten lineup entries (the
// lineup editor's collection).
struct HalvicRequest {
  TTeam* team = nullptr;
  void* entries = nullptr;
};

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
inline constexpr int cm_AnnouncePlayer = 231;
inline constexpr int cm_DeletePlayer = 234;
inline constexpr int cm_NewList = 301;
inline constexpr int cm_LoadList = 302;
inline constexpr int cm_SaveList = 303;
inline constexpr int cm_SaveListAs = 304;
inline constexpr int cm_DeleteList = 305;
inline constexpr int cm_PrintList = 306;
inline constexpr int cm_SortFirst = 330;  // 330..343: the sort commands
inline constexpr int cm_SortLast = 343;
inline constexpr int cm_RemoveFromList = 360;
inline constexpr int cm_FindPlayer = 371;
inline constexpr int cm_NextGroup = 372;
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

// The help file of the program (without extension).
inline constexpr char kDraftHelpFile[] = "BRAVELTO";

}  // namespace kt
