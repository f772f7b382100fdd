#!/usr/bin/env bash
# Builds the program and starts it, optionally with a data base or project to open, installing
# first what building and running need.
#   ./run.sh [FILE]
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
"$root/scripts/create_settings.sh"
exec "${VELKORA_BUILD_DIR:-$root/build}/bin/velkora" "$@"
