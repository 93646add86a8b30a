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
desktop_keys "$SELECT" Return
desktop_gone "open the data disk" '^Select Data Disk$'
sleep 1
desktop_shot "$DESKTOP_WORK/disk.png"
desktop_shot_step 3-data-disk

# Enter opens the organization; in its window the fourth line is the first
# division's first team.
desktop_keys "$MAIN" Return
sleep 1
desktop_shot "$DESKTOP_WORK/organization.png"
n=$(compare -metric AE "$DESKTOP_WORK/disk.png" "$DESKTOP_WORK/organization.png" null: 2>&1 | cut -d' ' -f1)
[ "${n%.*}" -gt 20000 ] 2>/dev/null || desktop_fail "open the organization" "no new window"
desktop_shot_step 4-organization
desktop_keys "$MAIN" Down Down Down Return
sleep 1
desktop_shot "$DESKTOP_WORK/roster.png"
n=$(compare -metric AE "$DESKTOP_WORK/organization.png" "$DESKTOP_WORK/roster.png" null: 2>&1 | cut -d' ' -f1)
[ "${n%.*}" -gt 20000 ] 2>/dev/null || desktop_fail "open a team's roster" "no new window"
desktop_shot_step 5-roster

desktop_keys "$MAIN" alt+F4
desktop_exited "exit by Alt+F4" "$BRAVELTO"
ls -d "$KT_WINDIR"/install/*.WDD >/dev/null 2>&1 || desktop_fail "the disk installed" "no disk folder"
grep -qi "^\[Data Disks\]" "$KT_WINDIR/KT_BB.INI" 2>/dev/null ||
  desktop_fail "the disk listed" "no section Data Disks in KT_BB.INI"
echo "DesktopBravelto: a source installed, its organization and a team's roster opened"
