#!/usr/bin/env bash
# Builds the project and runs the whole test suite (core and GUI tests, GUI offscreen).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
cd "${VELKORA_BUILD_DIR:-$root/build}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "${VELKORA_JOBS:-$(nproc)}" --timeout 300
