#!/usr/bin/env bash
# fuzz.sh FUZZER SEED_GENERATOR WORK_DIR SECONDS
# Runs a libFuzzer target for a bounded time from a fresh corpus of valid states. A crash, leak,
# sanitizer report, hang or broken invariant fails it and leaves the input in WORK_DIR/artifacts.
set -euo pipefail
fuzzer=$1 seeds=$2 work=$3 seconds=$4

rm -rf "$work"
mkdir -p "$work/corpus" "$work/artifacts"
"$seeds" "$work/corpus"

exec "$fuzzer" "$work/corpus" -max_total_time="$seconds" -timeout=10 -max_len=16384 \
  -print_final_stats=1 -artifact_prefix="$work/artifacts/"
