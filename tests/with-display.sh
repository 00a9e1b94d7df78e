#!/usr/bin/env bash
# with-display.sh [--window-manager] COMMAND [ARGS...]
# Runs a command on a fresh virtual X display, with a window manager if asked, as a desktop has
# one: JUCE's X11 layer needs one to place and decorate its windows.
set -euo pipefail
manager=false
if [ "${1:-}" = --window-manager ]; then
  manager=true
  shift
fi

cleanup() { kill ${wm:-} ${server:-} 2>/dev/null || true; }
trap cleanup EXIT

# Tests started side by side take turns to find a free display and start its server. Numbers
# start high, away from a desktop's, and from :0, which JUCE tries when DISPLAY is not set.
exec 9>"${TMPDIR:-/tmp}/corvelle-display.lock"
flock 9
n=99
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do
  n=$((n + 1))
done
Xvfb ":$n" -screen 0 1400x1000x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
export DISPLAY=":$n"
for _ in $(seq 600); do
  xdpyinfo >/dev/null 2>&1 && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
flock -u 9
exec 9>&-
xdpyinfo >/dev/null 2>&1 || { echo "no virtual display came up on $DISPLAY" >&2; exit 1; }

if $manager; then
  # A loaded machine can take seconds to start it; JUCE's windows fail on a display without one.
  openbox >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 600); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || { echo "no window manager came up" >&2; exit 1; }
fi
"$@"
