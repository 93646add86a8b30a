#!/bin/bash
# BRAVELTO on a desktop: Select, Load Data Disk, Install Data Disk installs a
# generated season source (walked to through the folder list), then the
# installed disk's organization and a team's roster open; the settings list
# the installed disk afterwards.
#
#   bravelto.sh SHOTDIR  (KT_BRAVELTO_EXE and KT_KTSAMPLE_EXE name the programs)
. "$(dirname "$0")/desktop_lib.sh"
desktop_need_tools
desktop_start bravelto "${1:-.}"

SOURCE="$DESKTOP_WORK/source"
"$KT_KTSAMPLE_EXE" --out "$SOURCE" --seed 2 >"$DESKTOP_WORK/ktsample.log" 2>&1 ||
  desktop_fail "generate a source" "ktsample failed"

desktop_run bravelto.log "$KT_BRAVELTO_EXE"
BRAVELTO=$DESKTOP_LAST_PID
desktop_window "start" '^Selvane$'
MAIN=$WIN

desktop_menu "Select, Load Data Disk" "$MAIN" "$BRAVELTO" alt+s d
# No disk installed yet: the program says so first.
desktop_window "no data disk message" '^Important !$'
desktop_keys "$WIN" Return
desktop_window "Select, Load Data Disk" '^Select Data Disk$'
SELECT=$WIN
desktop_keys "$SELECT" alt+i
desktop_window "Install Data Disk" '^Install Data Disk$'
INSTALL=$WIN
# From the root down to the source: each folder found by typing its name in
# the list, opened by a double click; the source itself only selected.
path=${SOURCE#/}
while [ -n "$path" ]; do
  part=${path%%/*}
  [ "$part" = "$path" ] && path="" || path=${path#*/}
  desktop_type "$INSTALL" "[$part]"
  [ -n "$path" ] && desktop_click_selected "$INSTALL" "open folder $part"
done
desktop_shot_step 1-install-data-disk
desktop_keys "$INSTALL" Return
desktop_gone "Begin Install" '^Install Data Disk$'
# The new disk is listed; Down chooses it.
desktop_keys "$SELECT" Down
desktop_shot_step 2-installed
desktop_mark
desktop_keys "$SELECT" Return
desktop_gone "open the data disk" '^Select Data Disk$'
desktop_changed "the data disk's window"
desktop_shot_step 3-data-disk

# Enter opens the organization; Down to a team's line, Enter its roster.
desktop_keys "$MAIN" Return
desktop_changed "open the organization"
desktop_shot_step 4-organization
desktop_keys "$MAIN" Down Down Down Return
desktop_changed "open a team's roster"
desktop_shot_step 5-roster

desktop_keys "$MAIN" alt+F4
desktop_exited "exit by Alt+F4" "$BRAVELTO"
# The disk's files and its organization are there, and the settings list it.
DISK="$KT_WINDIR/install/SAMPLE94.WDD"
[ -f "$DISK/PLAYERS.DAT" ] && [ -f "$DISK/ORG00001/ORG.DAT" ] ||
  desktop_fail "the disk installed" "no players or organization in $DISK"
sed -n '/^\[Data Disks\]/,/^\[/p' "$KT_WINDIR/KT_BB.INI" | grep -q '^1994=.*,SAMPLE94,' ||
  desktop_fail "the disk listed" "SAMPLE94 is not in section Data Disks of KT_BB.INI"
echo "DesktopBravelto: a source installed, its organization and a team's roster opened"
