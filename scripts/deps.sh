#!/bin/sh
# Installs the Debian packages the build needs, when any is missing; and what
# the desktop tests need: an X server (Xvfb, with xauth for xvfb-run), a small
# window manager, keys and clicks sent to windows, pictures of the screen.
set -e
PKGS="cmake g++ make qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev"
PKGS="$PKGS xvfb xauth openbox xdotool imagemagick"
missing=""
for p in $PKGS; do
  dpkg -s "$p" >/dev/null 2>&1 || missing="$missing $p"
done
if [ -n "$missing" ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q $missing
fi
