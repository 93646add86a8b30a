#!/bin/bash
# CORVA on a desktop: plays a day by Select, Play Automatic Games (and
# Shutdown Auto-Games at End of Day), opens the schedule summary and a
# boxscore, ends by Alt+F4; then the first day's games are final.
#
#   corva.sh SHOTDIR     (KT_CORVA_EXE, KT_KTINSTALL_EXE, KT_KTREPORT_EXE,
#                         KT_SAMPLE_DIR name the programs and the sample)
. "$(dirname "$0")/desktop_lib.sh"
desktop_need_tools
desktop_start corva "${1:-.}"

if [ -z "${DESKTOP_SETTINGS:-}" ]; then
  "$KT_KTINSTALL_EXE" --source "$KT_SAMPLE_DIR" --install-path "$KT_WINDIR/install" \
    --copy-organization "Sample League" >"$DESKTOP_WORK/ktinstall.log" 2>&1 ||
    desktop_fail "install the sample" "ktinstall failed"
fi

desktop_run corva.log "$KT_CORVA_EXE"
CORVA=$DESKTOP_LAST_PID
desktop_window "start" '^Pennwick$'
MAIN=$WIN
desktop_shot_step 1-started

desktop_menu "Select" "$MAIN" "$CORVA" alt+s -
desktop_shot_step 2-select-menu
desktop_keys "$MAIN" a
desktop_until "the game program starts" pgrep -s "$CORVA" -x moxal
desktop_menu "Select, Shutdown Auto-Games at End of Day" "$MAIN" "$CORVA" alt+s d
desktop_shot_step 3-playing
# The game program ends after the day.
DESKTOP_TIMEOUT=60 desktop_until "the day is played" sh -c "! pgrep -s $CORVA -x moxal"
sleep 1
desktop_shot_step 4-day-played

desktop_menu "Reports, Schedule Summary" "$MAIN" "$CORVA" alt+r s
desktop_window "schedule summary" 'Schedule Summary'
SUMMARY=$WIN
desktop_shot_step 5-schedule-summary
desktop_keys "$SUMMARY" alt+F4
desktop_gone "close the schedule summary" 'Schedule Summary'

# The first game of the day before the current one.
desktop_keys "$MAIN" Left
desktop_menu "Reports, Scheduled Box score" "$MAIN" "$CORVA" alt+r b
desktop_window "boxscore" ' at '
BOX=$WIN
desktop_shot_step 6-boxscore
desktop_keys "$BOX" alt+F4
desktop_gone "close the boxscore" ' at '

desktop_keys "$MAIN" alt+F4
desktop_exited "exit by Alt+F4" "$CORVA"

# Every game of the first day (14 in the sample season) is final.
"$KT_KTREPORT_EXE" --type 16 >"$DESKTOP_WORK/games.txt" 2>&1 ||
  desktop_fail "read the games" "ktreport failed"
played=$(grep -c '^04/04/94' "$DESKTOP_WORK/games.txt")
[ "$played" = 14 ] || desktop_fail "the day's games final" "$played of 14 games of 4 April final"
echo "DesktopCorva: a day played, schedule summary and boxscore shown, ended by Alt+F4"
