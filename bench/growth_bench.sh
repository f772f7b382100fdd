#!/usr/bin/env bash
# Each step of bench/growth_bench.cpp at 1 M, 10 M and (with --huge) 100 M rows, each in a
# process of its own, so that each peak memory is that step's (with what the step needs before
# it). The 100 M file (about 1 GB in the temporary folder) is removed at the end.
#   bench/growth_bench.sh [--huge]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELKORA_BUILD_DIR:-$root/build}
sizes=(1000000 10000000)
huge=()
if [ "${1:-}" = --huge ]; then
    sizes+=(100000000)
    huge=(--huge)
    trap 'rm -f "${TMPDIR:-/tmp}/velkora_growth_100000000.vsdb"' EXIT
fi
printf '%-28s %10s %12s %10s\n' step rows ms peak_MB
for step in ReadFileAndFindLines ReadUnclearedAndFindLines OpenVsdb FromCharsOnAColumn \
            ColumnToSeries ConstructNo; do
    for rows in "${sizes[@]}"; do
        "$build/bin/growth_bench" "${huge[@]}" --benchmark_filter="^$step/$rows/" \
            --benchmark_format=csv 2>/dev/null | grep "^\"$step/" |
            awk -F, -v step="$step" -v rows="$rows" '{
                # name,iterations,real_time,cpu_time,time_unit,...,peak_MB last
                printf "%-28s %10d %12.1f %10.0f\n", step, rows, $3, $NF }'
    done
done
