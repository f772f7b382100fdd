#!/usr/bin/env bash
# Builds the project and runs the whole test suite (core and GUI tests, GUI offscreen, and each
# fuzz target a few seconds over its seeds when clang is installed), installing first what
# building, running, the tests and the benchmarks need.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh" --tests
fuzz=OFF
command -v clang++ >/dev/null && fuzz=ON
"$root/scripts/build.sh" -DVELKORA_FUZZ=$fuzz -DVELKORA_REQUIRE_TESTS=ON
cd "${VELKORA_BUILD_DIR:-$root/build}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "${VELKORA_JOBS:-$(nproc)}" --timeout 300
