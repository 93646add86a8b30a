#pragma once
// The private messages of the draft program and the records passed by
// address in messages (always sent, never posted); the command ids and the
// kinds of change notices are in draft/model/draft_commands.h.

#include "framework/framework_messages.h"
#include "draft/model/draft_commands.h"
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

// The help file of the program (without extension).
inline constexpr char kDraftHelpFile[] = "BRAVELTO";

}  // namespace kt
