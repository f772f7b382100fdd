#!/usr/bin/env bash
# Configures and builds the project in build/ (or $VELKORA_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELKORA_BUILD_DIR:-$root/build}
jobs=$(nproc)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELKORA_WERROR=ON "$@" >/dev/null
cmake --build "$build" -j "$jobs"
