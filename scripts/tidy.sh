#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the project's own sources, on the compile
# commands of a configured build (build/ or $VELKORA_BUILD_DIR; ./test.sh or scripts/build.sh
# makes one). The fuzz targets are left out: they build with clang's own flags, not in it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELKORA_BUILD_DIR:-$root/build}
jobs=${VELKORA_JOBS:-$(nproc)}
[ -f "$build/compile_commands.json" ] || { echo "tidy.sh: no $build/compile_commands.json; build first" >&2; exit 2; }
mapfile -t sources < <(cd "$root" && git ls-files '*.cpp' | grep -v '^bench/fuzz/' | sed "s#^#$root/#")
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if run-clang-tidy-14 -quiet -p "$build" -j "$jobs" "${sources[@]}" >"$log" 2>&1; then
    echo "clang-tidy: ${#sources[@]} files clean"
else
    grep -E '(error|warning): ' "$log" | sort -u >&2 || cat "$log" >&2
    echo "clang-tidy: findings above" >&2
    exit 1
fi
