# Shared by the desktop tests and scripts/screenshots: an X server of its own
# (Xvfb) with a window manager (openbox), the programs started on a settings
# folder of their own, keys and clicks sent with xdotool, pictures of the
# screen taken with imagemagick. Every wait ends after a timeout; the programs,
# the window manager and the server are stopped at exit.
#
#   . desktop_lib.sh
#   desktop_start NAME SHOTDIR      work folder, server, window manager
#   desktop_run LOG PROGRAM ARGS    a program in the background (its group is
#                                   stopped at exit)
#   desktop_window STEP TITLE       waits for a visible window titled TITLE
#                                   (a regular expression), sets WIN to it
#   desktop_keys WINDOW KEYS...     activates WINDOW and presses the keys one
#                                   after another
#   desktop_menu STEP WINDOW PID KEYS...  the same through menus: waits for each
#                                   menu to open before the next key
#   desktop_mark, desktop_changed STEP  waits for the screen to change (a
#                                   window the toolkit draws inside the frame)
#   desktop_fail STEP TEXT          keeps the picture of the screen, says where
#                                   it is and ends with status 1
#
# With DESKTOP_SETTINGS the programs use that settings folder (already holding
# the sample season); with DESKTOP_STEP_SHOTS=1 every step leaves a picture.

DESKTOP_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
DESKTOP_TIMEOUT=${DESKTOP_TIMEOUT:-20}
DESKTOP_PAUSE=${DESKTOP_PAUSE:-0.4}
DESKTOP_PIDS=""
DESKTOP_WORK=""
DESKTOP_KEEP=0

desktop_need_tools() {
  for tool in Xvfb openbox xdotool import convert compare timeout setsid; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is missing (scripts/deps.sh installs it)"
      exit 77
    fi
  done
}

desktop_cleanup() {
  for pid in $DESKTOP_PIDS; do kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null; done
  for pid in $DESKTOP_PIDS; do
    n=0
    while kill -0 "$pid" 2>/dev/null && [ $n -lt 30 ]; do sleep 0.1; n=$((n + 1)); done
    kill -KILL -- "-$pid" 2>/dev/null || kill -KILL "$pid" 2>/dev/null
  done
  DESKTOP_PIDS=""
  if [ -n "$DESKTOP_WORK" ] && [ "$DESKTOP_KEEP" = 0 ]; then rm -rf "$DESKTOP_WORK"; fi
}

# desktop_start NAME SHOTDIR
desktop_start() {
  DESKTOP_NAME=$1
  DESKTOP_SHOTS=$2
  mkdir -p "$DESKTOP_SHOTS"
  DESKTOP_WORK=$(mktemp -d "${TMPDIR:-/tmp}/kt-desktop-$DESKTOP_NAME.XXXXXX")
  trap desktop_cleanup EXIT
  trap 'exit 1' INT TERM HUP
  mkdir -p "$DESKTOP_WORK/settings" "$DESKTOP_WORK/config" "$DESKTOP_WORK/cache"
  mkdir -m 700 "$DESKTOP_WORK/runtime"
  # DESKTOP_SETTINGS (the screenshot script): one settings folder for several roads.
  export KT_WINDIR="${DESKTOP_SETTINGS:-$DESKTOP_WORK/settings}"
  export XDG_RUNTIME_DIR="$DESKTOP_WORK/runtime"
  export XDG_CONFIG_HOME="$DESKTOP_WORK/config" XDG_CACHE_HOME="$DESKTOP_WORK/cache"
  export QT_QPA_PLATFORM=xcb
  unset KT_QUIT_AFTER_MS
  # For a sanitizer build: what the system's libraries keep at exit.
  export LSAN_OPTIONS="suppressions=$DESKTOP_LIB_DIR/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  # The server picks a free display and writes its number to the file.
  setsid Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$DESKTOP_WORK/display" >"$DESKTOP_WORK/xvfb.log" 2>&1 &
  DESKTOP_PIDS="$! $DESKTOP_PIDS"
  n=0
  until [ -s "$DESKTOP_WORK/display" ] && grep -q '[0-9]' "$DESKTOP_WORK/display"; do
    [ $n -ge $((DESKTOP_TIMEOUT * 10)) ] && { cat "$DESKTOP_WORK/xvfb.log"; echo "FAIL: Xvfb did not start"; exit 1; }
    sleep 0.1
    n=$((n + 1))
  done
  DISPLAY=":$(tr -dc 0-9 <"$DESKTOP_WORK/display")"
  export DISPLAY
  setsid openbox --sm-disable >"$DESKTOP_WORK/openbox.log" 2>&1 &
  DESKTOP_PIDS="$! $DESKTOP_PIDS"
  desktop_until "window manager" timeout 2 xdotool get_num_desktops
}

# desktop_until STEP COMMAND...: runs COMMAND until it succeeds.
desktop_until() {
  step=$1
  shift
  end=$((SECONDS + DESKTOP_TIMEOUT))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -ge $end ] && desktop_fail "$step" "not done after $DESKTOP_TIMEOUT s: $*"
    sleep 0.2
  done
}

desktop_run() {
  log=$1
  shift
  setsid "$@" >"$DESKTOP_WORK/$log" 2>&1 &
  DESKTOP_LAST_PID=$!
  DESKTOP_PIDS="$DESKTOP_LAST_PID $DESKTOP_PIDS"
}

desktop_find() { timeout 5 xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }

# desktop_window STEP TITLE: WIN = the visible window titled TITLE.
desktop_window() {
  end=$((SECONDS + DESKTOP_TIMEOUT))
  while :; do
    WIN=$(desktop_find "$2")
    [ -n "$WIN" ] && return 0
    [ $SECONDS -ge $end ] && desktop_fail "$1" "no window \"$2\" after $DESKTOP_TIMEOUT s"
    sleep 0.2
  done
}

# desktop_gone STEP TITLE: waits until no visible window is titled TITLE.
desktop_gone() {
  end=$((SECONDS + DESKTOP_TIMEOUT))
  while [ -n "$(desktop_find "$2")" ]; do
    [ $SECONDS -ge $end ] && desktop_fail "$1" "window \"$2\" still open after $DESKTOP_TIMEOUT s"
    sleep 0.2
  done
}

desktop_activate() {
  timeout 5 xdotool windowactivate --sync "$1" >/dev/null 2>&1 ||
    timeout 5 xdotool windowfocus --sync "$1" >/dev/null 2>&1 || true
}

# desktop_keys WINDOW KEY...: each key (an xdotool key name or chord) after a pause.
desktop_keys() {
  win=$1
  shift
  desktop_activate "$win"
  for k in "$@"; do
    sleep "$DESKTOP_PAUSE"
    timeout 5 xdotool key --clearmodifiers "$k"
  done
  sleep "$DESKTOP_PAUSE"
}

# desktop_windows PID: how many windows of the program are visible (menus count).
desktop_windows() { timeout 5 xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l; }

# desktop_menu STEP WINDOW PID KEY...: every key but the last opens a menu,
# waited for as a new window of the program; then the last key picks ("-":
# the menu is left open).
desktop_menu() {
  step=$1
  win=$2
  pid=$3
  shift 3
  desktop_activate "$win"
  while [ $# -gt 1 ]; do
    before=$(desktop_windows "$pid")
    timeout 5 xdotool key --clearmodifiers "$1"
    end=$((SECONDS + DESKTOP_TIMEOUT))
    until [ "$(desktop_windows "$pid")" -gt "$before" ]; do
      [ $SECONDS -ge $end ] && desktop_fail "$step" "no menu opened by $1"
      sleep 0.1
    done
    shift
  done
  sleep 0.2
  [ "$1" = - ] || timeout 5 xdotool key --clearmodifiers "$1"
  sleep "$DESKTOP_PAUSE"
}

# desktop_type WINDOW TEXT: types TEXT quickly enough for a list's search.
desktop_type() {
  desktop_activate "$1"
  timeout 10 xdotool type --delay 40 "$2"
  sleep "$DESKTOP_PAUSE"
}

# desktop_click_selected WINDOW STEP: double click on the highlighted row of WINDOW.
desktop_click_selected() {
  shot="$DESKTOP_WORK/window.png"
  timeout 10 import -window "$1" "$shot" 2>/dev/null || desktop_fail "$2" "no picture of the window"
  at=$(convert "$shot" txt:- 2>/dev/null | grep -m 1 -i '#308CC6' | cut -d: -f1)
  [ -n "$at" ] || desktop_fail "$2" "no highlighted row"
  x=$((${at%,*} + 12))
  y=$((${at#*,} + 4))
  timeout 5 xdotool mousemove --window "$1" "$x" "$y" click --repeat 2 --delay 80 1
  sleep "$DESKTOP_PAUSE"
}

# desktop_mark: the screen now is the one desktop_changed compares with.
desktop_mark() { desktop_shot "$DESKTOP_WORK/mark.png"; }

# desktop_changed STEP: waits until the screen differs from the mark in many
# pixels (a window opened) and has settled, then marks it.
desktop_changed() {
  end=$((SECONDS + DESKTOP_TIMEOUT))
  while :; do
    desktop_shot "$DESKTOP_WORK/now.png"
    n=$(compare -metric AE "$DESKTOP_WORK/mark.png" "$DESKTOP_WORK/now.png" null: 2>&1 | cut -d' ' -f1)
    [ "${n%.*}" -gt 20000 ] 2>/dev/null && break
    [ $SECONDS -ge $end ] && desktop_fail "$1" "nothing new on the screen after $DESKTOP_TIMEOUT s"
    sleep 0.3
  done
  for _ in 1 2 3 4 5; do
    sleep 0.3
    mv "$DESKTOP_WORK/now.png" "$DESKTOP_WORK/mark.png"
    desktop_shot "$DESKTOP_WORK/now.png"
    n=$(compare -metric AE "$DESKTOP_WORK/mark.png" "$DESKTOP_WORK/now.png" null: 2>&1 | cut -d' ' -f1)
    [ "${n%.*}" -lt 100 ] 2>/dev/null && break
  done
  mv "$DESKTOP_WORK/now.png" "$DESKTOP_WORK/mark.png"
}

# desktop_shot FILE: the whole screen.
desktop_shot() { timeout 20 import -window root "$1" 2>/dev/null; }

desktop_fail() {
  shot="$DESKTOP_SHOTS/$DESKTOP_NAME-$(echo "$1" | tr -c 'A-Za-z0-9\n' '-').png"
  desktop_shot "$shot" || shot="(none: the picture could not be taken)"
  echo "FAIL at step \"$1\": $2"
  echo "picture of the screen: $shot"
  for log in "$DESKTOP_WORK"/*.log; do
    [ -s "$log" ] || continue
    echo "--- $(basename "$log") (last lines)"
    tail -n 20 "$log"
  done
  DESKTOP_KEEP=1
  echo "settings folder kept: $KT_WINDIR"
  exit 1
}

# desktop_exited STEP PID: waits for the program to end; it must end with status 0.
desktop_exited() {
  end=$((SECONDS + DESKTOP_TIMEOUT))
  while kill -0 "$2" 2>/dev/null; do
    [ $SECONDS -ge $end ] && desktop_fail "$1" "the program did not end after $DESKTOP_TIMEOUT s"
    sleep 0.2
  done
  wait "$2"
  status=$?
  [ "$status" = 0 ] || desktop_fail "$1" "the program ended with status $status"
}

# desktop_shot_step NAME: with DESKTOP_STEP_SHOTS=1 (the screenshot script) the
# screen at this step, into the picture folder.
desktop_shot_step() {
  [ "${DESKTOP_STEP_SHOTS:-0}" = 1 ] || return 0
  sleep "$DESKTOP_PAUSE"
  desktop_shot "$DESKTOP_SHOTS/desktop-$DESKTOP_NAME-$1.png"
}
