#!/usr/bin/env bash
# with-window-manager.sh COMMAND [ARGS...]
# Runs a command on a fresh virtual X display with a window manager, as a desktop has one:
# JUCE's X11 layer needs one to place and decorate its windows.
set -euo pipefail
if [ -z "${CORVELLE_INSIDE_X:-}" ]; then
  exec env CORVELLE_INSIDE_X=1 xvfb-run -a -s "-screen 0 1400x1000x24" "$0" "$@"
fi
openbox >/dev/null 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true' EXIT
# A loaded machine can take seconds to start it; JUCE's windows fail on a display without one.
for _ in $(seq 600); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || { echo "no window manager came up" >&2; exit 1; }
"$@"
