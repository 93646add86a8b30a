#!/bin/bash
# TALLIVEN on a desktop, on the sample season after a day played: Select,
# Organization picks "Sample League"; Reports, Organization, Standard Reports
# displays the standings, then the batting leaders. The organization's files
# are the same afterwards (the program only reads).
#
#   talliven.sh SHOTDIR  (KT_TALLIVEN_EXE, KT_CORVA_EXE, KT_KTINSTALL_EXE and
#                         KT_SAMPLE_DIR name the programs and the sample)
. "$(dirname "$0")/desktop_lib.sh"
desktop_need_tools
desktop_start talliven "${1:-.}"

if [ -z "${DESKTOP_SETTINGS:-}" ]; then
  "$KT_KTINSTALL_EXE" --source "$KT_SAMPLE_DIR" --install-path "$KT_WINDIR/install" \
    --copy-organization "Sample League" >"$DESKTOP_WORK/ktinstall.log" 2>&1 ||
    desktop_fail "install the sample" "ktinstall failed"
  QT_QPA_PLATFORM=offscreen timeout 60 "$KT_CORVA_EXE" --play-days 1 >"$DESKTOP_WORK/play.log" 2>&1 ||
    desktop_fail "play a day" "corva --play-days 1 failed"
fi
sums() { find "$KT_WINDIR/install" -type f -exec cksum {} + | sort; }
sums >"$DESKTOP_WORK/before.txt"

desktop_run talliven.log "$KT_TALLIVEN_EXE"
TALLIVEN=$DESKTOP_LAST_PID
desktop_window "start" '^Tallowin$'
MAIN=$WIN
desktop_shot_step 1-started

desktop_menu "Select, Organization" "$MAIN" "$TALLIVEN" alt+s o
desktop_window "Select, Organization" '^Select Organization$'
desktop_shot_step 2-select-organization
desktop_keys "$WIN" alt+o
desktop_gone "choose Sample League" '^Select Organization$'

# report_pages: pixels of report pages (their background) on the screen.
report_pages() {
  desktop_shot "$DESKTOP_WORK/screen.png"
  convert "$DESKTOP_WORK/screen.png" -fill black +opaque '#FFFFC0' -fill white -opaque '#FFFFC0' \
    -format '%[fx:int(mean*w*h)]' info: 2>/dev/null
}
# show_report STEP KEYS...: in Report Selection (the focus on Standings) the
# keys move to a box, Space ticks it, Enter displays.
show_report() {
  step=$1
  desktop_window "$step: the Reports menu" '^Report Selection$'
  shift
  desktop_keys "$WIN" "$@" space
  desktop_shot_step "$step"
  desktop_keys "$WIN" Return
  desktop_gone "$step: Display" '^Report Selection$'
}
# Choosing the organization opens its Reports menu.
desktop_until "the Reports menu" sh -c "[ \$(timeout 5 xdotool search --onlyvisible --pid $TALLIVEN | wc -l) -gt 1 ]"
desktop_shot_step 3-reports-menu
desktop_keys "$MAIN" s
show_report 4-standings
end=$((SECONDS + DESKTOP_TIMEOUT))
until [ "$(report_pages)" -gt 50000 ] 2>/dev/null; do
  [ $SECONDS -ge $end ] && desktop_fail "the standings" "no report page on the screen"
  sleep 0.3
done
sleep 0.5
desktop_mark
desktop_shot_step 5-standings-shown

desktop_menu "Reports, Organization, Standard Reports" "$MAIN" "$TALLIVEN" alt+r o s
show_report 6-batting-leaders Tab Tab Tab Tab Tab Tab Tab Tab
desktop_changed "the batting leaders"
desktop_shot_step 7-batting-leaders-shown

desktop_keys "$MAIN" alt+F4
desktop_exited "exit by Alt+F4" "$TALLIVEN"
sums >"$DESKTOP_WORK/after.txt"
cmp -s "$DESKTOP_WORK/before.txt" "$DESKTOP_WORK/after.txt" ||
  desktop_fail "no file changed" "$(diff "$DESKTOP_WORK/before.txt" "$DESKTOP_WORK/after.txt")"
echo "DesktopTalliven: organization selected, standings and batting leaders shown"
