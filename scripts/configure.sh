#!/usr/bin/env bash
# configure.sh BUILD_DIR BUILD_TYPE [extra cmake arguments...]
set -euo pipefail
dir=$1; type=$2; shift 2
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S "$(dirname "$0")/.." -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${launcher[@]}" "$@" >/dev/null
