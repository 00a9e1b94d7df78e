#!/usr/bin/env bash
# with-window-manager.sh COMMAND [ARGS...]
# Runs a command on a fresh virtual X display with a window manager, as a desktop has one:
# JUCE's X11 layer needs one to place and decorate its windows.
set -euo pipefail
dir=$(mktemp -d)
cleanup() {
  kill ${wm:-} ${server:-} 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT

# The server takes a free display itself and names it once it accepts clients, so that tests
# started side by side never race for one.
Xvfb -displayfd 3 -screen 0 1400x1000x24 -nolisten tcp 3>"$dir/display" 2>"$dir/server.log" &
server=$!
for _ in $(seq 600); do
  [ -s "$dir/display" ] && break
  sleep 0.1
done
[ -s "$dir/display" ] || { echo "no virtual display came up" >&2; cat "$dir/server.log" >&2; exit 1; }
export DISPLAY=":$(tr -d '[:space:]' < "$dir/display")"

openbox >/dev/null 2>&1 &
wm=$!
# A loaded machine can take seconds to start it; JUCE's windows fail on a display without one.
for _ in $(seq 600); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || { echo "no window manager came up" >&2; exit 1; }
"$@"
