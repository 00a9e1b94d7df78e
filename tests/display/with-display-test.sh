#!/usr/bin/env bash
# What tests/with-display.sh does with what a machine may throw at it: DISPLAY unset or naming a
# display that is gone, a stale X lock file, a display number held by a server outside our lock,
# a missing Xvfb, and a window manager that dies at start. Each case either gets a working display
# of its own or fails with a line that names what is missing.
set -uo pipefail
script="$(cd "$(dirname "$0")/.." && pwd)/with-display.sh"
work=$(mktemp -d)
first=$((400 + RANDOM % 400)) # numbers of this test's own, away from those the other tests use
foreign=''
trap '[ -n "$foreign" ] && kill $foreign 2>/dev/null; rm -rf "$work" "/tmp/.X$first-lock"' EXIT
failures=0

check() { # check NAME CONDITION...
  if "$@"; then echo "ok: $name"; else echo "FAILED: $name: $*"; failures=$((failures + 1)); fi
}

# The display the command saw, and whether it answered there.
probe='echo "$DISPLAY"; xdpyinfo >/dev/null && echo answered'

name="DISPLAY unset"
out=$(env -u DISPLAY CORVELLE_FIRST_DISPLAY=$first "$script" --logs "$work" sh -c "$probe" 2>&1)
check grep -q answered <<<"$out"

name="DISPLAY names a display that is gone"
out=$(DISPLAY=:4321 CORVELLE_FIRST_DISPLAY=$first "$script" --logs "$work" sh -c "$probe" 2>&1)
check grep -qx ":$first" <<<"$out"
check grep -q answered <<<"$out"

name="a stale lock file of a server long gone"
echo "     999999" >"/tmp/.X$first-lock"
out=$(CORVELLE_FIRST_DISPLAY=$first "$script" --logs "$work" sh -c "$probe" 2>&1)
check grep -qx ":$((first + 1))" <<<"$out"
check grep -q answered <<<"$out"
rm -f "/tmp/.X$first-lock"

name="a number held by a server that keeps no lock file"
Xvfb ":$first" -nolock -nolisten tcp >/dev/null 2>&1 &
foreign=$!
for _ in $(seq 200); do [ -e "/tmp/.X11-unix/X$first" ] && break; sleep 0.05; done
rm -f "/tmp/.X11-unix/X$first" # as a server started elsewhere shows nothing to look for
out=$(CORVELLE_FIRST_DISPLAY=$first "$script" --logs "$work" sh -c "$probe" 2>&1)
check grep -qx ":$((first + 1))" <<<"$out"
check grep -q answered <<<"$out"
kill $foreign; wait $foreign 2>/dev/null; foreign=''

# A PATH with every tool the script needs but the one left out, or a fake in its place.
tools() { # tools FOLDER LEFT_OUT
  mkdir -p "$1"
  for tool in bash sh env mkdir mktemp rm tail grep cat sleep id flock kill Xvfb openbox xprop xdpyinfo echo; do
    [ "$tool" = "$2" ] || ln -sf "$(command -v "$tool")" "$1/$tool"
  done
}

name="no Xvfb"
tools "$work/no-xvfb" Xvfb
out=$(PATH="$work/no-xvfb" CORVELLE_FIRST_DISPLAY=$first "$script" --logs "$work" sh -c "$probe" 2>&1)
code=$?
check test "$code" -ne 0
check test "$(wc -l <<<"$out")" -eq 1
check grep -q "Xvfb is missing (Debian package xvfb" <<<"$out"

name="a window manager that dies at start"
tools "$work/dying-wm" openbox
printf '#!/bin/sh\necho "openbox: cannot start here" >&2\nexit 3\n' >"$work/dying-wm/openbox"
chmod +x "$work/dying-wm/openbox"
out=$(PATH="$work/dying-wm" CORVELLE_FIRST_DISPLAY=$first "$script" --logs "$work" --window-manager sh -c "$probe" 2>&1)
code=$?
check test "$code" -ne 0
check grep -q "openbox exited with status 3" <<<"$out"
check grep -q "openbox: cannot start here" <<<"$out"
check grep -q "trying once more" <<<"$out"
check grep -q "no display came up" <<<"$out"
check test "$(grep -c 'openbox exited' <<<"$out")" -eq 2

echo "$failures failed"
[ "$failures" = 0 ]
