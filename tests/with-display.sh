#!/usr/bin/env bash
# with-display.sh [--logs FOLDER] [--window-manager] COMMAND [ARGS...]
# Runs a command on a virtual X display of its own, with a window manager if asked, as a desktop
# has one: JUCE's X11 layer needs one to place and decorate its windows. Whatever DISPLAY says is
# ignored. The server's and the window manager's output go to FOLDER (default: the temporary
# folder); when either exits before it is ready, that output is shown and the start is tried once
# more.
set -euo pipefail

logs=${TMPDIR:-/tmp}
manager=false
while [ $# -gt 0 ]; do
  case $1 in
    --logs) logs=$2; shift 2 ;;
    --window-manager) manager=true; shift ;;
    *) break ;;
  esac
done

fail() { echo "with-display.sh: $*" >&2; exit 1; }

need() { # need COMMAND PACKAGE
  command -v "$1" >/dev/null || fail "$1 is missing (Debian package $2; scripts/setup.sh installs it)"
}
need Xvfb xvfb
need flock util-linux
if $manager; then
  need openbox openbox
  need xprop x11-utils
fi
[ $# -gt 0 ] || fail "no command to run"
mkdir -p "$logs"

work=$(mktemp -d "${TMPDIR:-/tmp}/corvelle-display.XXXXXX")
server='' wm=''
stop() { # stop PID: ends it and waits, so nothing outlives the display
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
cleanup() {
  stop "$wm"     # the window manager first: it crashes when its display goes first
  stop "$server"
  rm -rf "$work"
}
trap cleanup EXIT
trap "exit 143" TERM INT HUP

# Waits for a condition while the process lives; gives up after a generous deadline.
ready() { # ready PID SECONDS CONDITION...
  local pid=$1 seconds=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    kill -0 "$pid" 2>/dev/null || return 1
    ((SECONDS < deadline)) || return 2
    sleep 0.05
  done
}

why() { # why WHAT PID LOG CODE
  local state="did not get ready within its deadline"
  if [ "$4" = 1 ]; then
    wait "$2" 2>/dev/null && state="exited" || state="exited with status $?"
  fi
  echo "with-display.sh: $1 $state on :$n; its output ($3):" >&2
  tail -n 20 "$3" >&2 || true
}

# Starts Xvfb on the first free display from 99 up (away from a desktop's, and from :0, which
# JUCE tries when DISPLAY is unset; CORVELLE_FIRST_DISPLAY moves the start, for its own test). Tests started side by side take turns under a lock, so two
# never pick one number; a server not started by us that holds a number makes Xvfb exit, and the
# next number is tried.
start_server() {
  local numbers=0
  exec 9>"${TMPDIR:-/tmp}/corvelle-display-$(id -u).lock"
  flock 9
  n=${CORVELLE_FIRST_DISPLAY:-99}
  while :; do
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do
      n=$((n + 1))
    done
    serverlog="$logs/xvfb-$n.log"
    # -displayfd: the server writes its number there once it accepts connections.
    : >"$work/server-ready"
    Xvfb ":$n" -screen 0 1400x1000x24 -nolisten tcp -displayfd 8 8>"$work/server-ready" >"$serverlog" 2>&1 &
    server=$!
    local code=0
    ready "$server" 60 test -s "$work/server-ready" || code=$?
    if [ $code = 0 ]; then
      break
    fi
    # Taken by a server outside our lock: the next number, a few times at most.
    if [ $code = 1 ] && grep -qE "already (active|running)" "$serverlog" && ((++numbers < 20)); then
      n=$((n + 1))
      continue
    fi
    flock -u 9
    exec 9>&-
    why Xvfb "$server" "$serverlog" $code
    stop "$server"
    server=''
    return 1
  done
  flock -u 9
  exec 9>&-
  export DISPLAY=":$n"
}

has_window_manager() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# openbox with configuration and cache folders of this display's own, so that managers started
# side by side, and a user's own desktop, never share them.
start_window_manager() {
  local wmlog="$logs/openbox-$n.log"
  mkdir -p "$work/config" "$work/cache"
  XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" openbox --sm-disable >"$wmlog" 2>&1 &
  wm=$!
  local code=0
  ready "$wm" 60 has_window_manager || code=$?
  [ $code = 0 ] && return 0
  why openbox "$wm" "$wmlog" $code
  stop "$wm"
  wm=''
  return 1
}

display_up() {
  start_server || return 1
  $manager || return 0
  start_window_manager && return 0
  stop "$server"
  server=''
  return 1
}

display_up || { echo "with-display.sh: trying once more" >&2; display_up; } || fail "no display came up"
status=0
"$@" || status=$?
exit $status
