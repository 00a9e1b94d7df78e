#!/usr/bin/env bash
# stress-windows.sh BUILD_DIR [RUNS]
# Runs every test that opens windows or menus (real-window and desktop tests) RUNS times in a
# row while every core is kept busy by stress-ng, and counts the runs that failed: these tests
# must pass on a loaded machine too. Each run's output is kept in BUILD_DIR/stress-runs/.
set -euo pipefail
dir=$(cd "$1" && pwd)
runs=${2:-10}
command -v stress-ng >/dev/null || { echo "stress-windows.sh: stress-ng is missing (scripts/setup.sh installs it)" >&2; exit 1; }

mkdir -p "$dir/stress-runs"
stress-ng --cpu "$(nproc)" --timeout 0 >/dev/null 2>&1 &
load=$!
trap 'kill $load 2>/dev/null || true; wait $load 2>/dev/null || true' EXIT

failed=0
for run in $(seq "$runs"); do
  log="$dir/stress-runs/run-$run.log"
  start=$SECONDS
  if (cd "$dir" && ctest -V -j "$(nproc)" -R '^(EditorWindow|SettingsMenuTest|DesktopDrawing)\.' --output-on-failure) >"$log" 2>&1; then
    result=passed
  else
    result=FAILED
    failed=$((failed + 1))
  fi
  echo "run $run: $result in $((SECONDS - start)) s; load $(cut -d' ' -f1 /proc/loadavg); $(grep -ho 'showed the change after [0-9.]* ms' "$log" | tr '\n' ' ')"
done
echo "$failed of $runs runs failed"
[ "$failed" = 0 ]
