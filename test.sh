#!/usr/bin/env bash
# Installs what the build needs, then builds and runs every test: once in Release (with a short
# smoke run of the benchmarks); once with clang under AddressSanitizer and UndefinedBehaviorSanitizer,
# where the fuzz targets run as tests too; and the concurrency tests (change queue, states loaded
# during playback) under ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")"

scripts/setup.sh

run() { # run BUILD_DIR BUILD_TYPE [cmake arguments...]
  local dir=$1 type=$2
  shift 2
  echo "== $dir"
  scripts/configure.sh "$dir" "$type" "$@"
  cmake --build "$dir"
  (cd "$dir" && ctest --output-on-failure -j "$(nproc)")
}

run build/release Release
echo "== benchmarks (smoke run; figures are indicative only)"
build/release/bench/corvelle_bench --benchmark_min_time=0.05
tests/with-display.sh --logs build/release/display-logs build/release/bench/corvelle_editor_bench --benchmark_min_time=0.05
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run build/asan RelWithDebInfo -DCORVELLE_SANITIZE=address,undefined -DCORVELLE_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
TSAN_OPTIONS=halt_on_error=1 \
  run build/tsan RelWithDebInfo -DCORVELLE_SANITIZE=thread -DCORVELLE_ONLY_CONCURRENCY_TESTS=ON
