#!/usr/bin/env bash
# Configures and builds the project in build/ (or $VELKORA_BUILD_DIR), on $VELKORA_JOBS jobs
# (all cores by default), through ccache when it is installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELKORA_BUILD_DIR:-$root/build}
jobs=${VELKORA_JOBS:-$(nproc)}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELKORA_WERROR=ON "${launcher[@]}" "$@" >/dev/null
cmake --build "$build" -j "$jobs"
