#!/bin/bash
# BRAVELTO on the sample season, as the README's "Rosters and lineups" goes:
# Select, Load Data Disk; "Sample League" opened with Enter; Enter on a team
# opens its roster; Select, Team Lineup its lineups. Run by scripts/screenshots.
#
#   bravelto_season.sh SHOTDIR   (KT_BRAVELTO_EXE; DESKTOP_SETTINGS holds the
#                                 sample season)
. "$(dirname "$0")/desktop_lib.sh"
desktop_need_tools
desktop_start bravelto-season "${1:-.}"
[ -n "${DESKTOP_SETTINGS:-}" ] || desktop_fail "settings" "DESKTOP_SETTINGS names no sample season"

desktop_run bravelto.log "$KT_BRAVELTO_EXE"
BRAVELTO=$DESKTOP_LAST_PID
desktop_window "start" '^Selvane$'
MAIN=$WIN
desktop_shot_step 1-started

desktop_menu "Select, Load Data Disk" "$MAIN" "$BRAVELTO" alt+s d
desktop_window "Select, Load Data Disk" '^Select Data Disk$'
desktop_shot_step 2-select-data-disk
desktop_mark
desktop_keys "$WIN" Return
desktop_gone "open the data disk" '^Select Data Disk$'
desktop_changed "the data disk's window"
desktop_shot_step 3-data-disk

# The second organization is the playable copy, "Sample League".
desktop_keys "$MAIN" Down Return
desktop_changed "open Sample League"
desktop_shot_step 4-organization
desktop_keys "$MAIN" Down Down Down Return
desktop_changed "open a team's roster"
desktop_shot_step 5-roster
desktop_menu "Select, Team Lineup" "$MAIN" "$BRAVELTO" alt+s l
desktop_window "Select, Team Lineup" '^Select Team$'
# Tab to the list; its third line is the first team.
desktop_keys "$WIN" Tab Down Down Down
desktop_shot_step 6-select-team
desktop_keys "$WIN" Return
desktop_gone "choose the team" '^Select Team$'
desktop_changed "the team's lineups"
desktop_shot_step 7-lineups

desktop_keys "$MAIN" alt+F4
desktop_exited "exit by Alt+F4" "$BRAVELTO"
echo "bravelto: the sample season's roster and lineups shown"
