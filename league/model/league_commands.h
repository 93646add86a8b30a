#pragma once
// The command ids of the league program's main menu (MNXZMAIN), its
// doubleheader popup and its keys, shared by the main window and the menu
// rules of the model.

#include "platform/help_commands.h"

namespace kt {

// Select.
inline constexpr int cm_LoadOrganization = 101;
inline constexpr int cm_SaveOrganization = 102;
inline constexpr int cm_PlayAutomatic = 110;
inline constexpr int cm_PlayManual = 111;
inline constexpr int cm_CancelGames = 120;
inline constexpr int cm_ShutdownEndOfGame = 121;
inline constexpr int cm_ShutdownEndOfDay = 122;
inline constexpr int cm_Exit = 130;
// Rules.
inline constexpr int cm_OrganizationRules = 200;
inline constexpr int cm_LeagueRules = 210;
inline constexpr int cm_DivisionRules = 220;
inline constexpr int cm_GameRules = 230;
// Schedule, Reports and Options.
inline constexpr int cm_ScheduleOptions = 301;
inline constexpr int cm_AddGames = 302;
inline constexpr int cm_ScheduledBoxscore = 303;
inline constexpr int cm_TeamStatus = 304;
inline constexpr int cm_ScheduleSummary = 305;
inline constexpr int cm_ToggleDetail = 311;
inline constexpr int cm_ToggleUnscheduled = 312;
inline constexpr int cm_DeleteGame = 321;
inline constexpr int cm_NextDay = 325;
inline constexpr int cm_NextIncompleteDay = 326;
inline constexpr int cm_InitializeSchedule = 331;
inline constexpr int cm_ResetStatistics = 332;
// Lineups.
inline constexpr int cm_TeamLineups = 401;
inline constexpr int cm_GameLineups = 402;
// The unscheduled games.
inline constexpr int cm_AddUnscheduled = 501;
inline constexpr int cm_AssignUnscheduled = 502;
inline constexpr int cm_DeleteUnscheduled = 503;
inline constexpr int cm_UnscheduledBoxscore = 511;
// Q.Z.A.
inline constexpr int cm_InitialPlayerStatus = 601;
inline constexpr int cm_CurrentPlayerStatus = 602;
inline constexpr int cm_Preferences = 701;
// The doubleheader popup: the first or the second game.
inline constexpr int cm_PopupGame1 = 820;
inline constexpr int cm_PopupGame2 = 821;
// Help.
// cm_HelpIndex and cm_HelpOnHelp: platform/help_commands.h.
inline constexpr int cm_HelpGlossary = 902;
inline constexpr int cm_HelpHowDoI = 903;
inline constexpr int cm_HelpTopic = 910;
inline constexpr int cm_About = 999;

}  // namespace kt
