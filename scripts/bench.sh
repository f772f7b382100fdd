#!/usr/bin/env bash
# Builds the benchmarks in Release mode (build-release/) and runs them, or only those named.
#   scripts/bench.sh [BENCH_NAME ...]     e.g. scripts/bench.sh data_base_bench
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-release
"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)"
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
    for b in "$build"/bin/*_bench; do names+=("$(basename "$b")"); done
fi
for name in "${names[@]}"; do
    echo "== $name"
    if [ "$name" = data_base_bench ]; then "$build/bin/$name" --peak-memory; fi
    "$build/bin/$name"
done
