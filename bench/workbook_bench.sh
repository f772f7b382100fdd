#!/usr/bin/env bash
# Times reading a workbook of 100,000 rows x 10 columns of numbers: VELKORA_converter (our
# reader, writing .vsdb; and the reader alone, bench/workbook_read_bench.cpp) against Debian's xlsx2csv (writing CSV) on the same file, side by side,
# with the peak memory of each. Needs a build (scripts/build.sh) and xlsx2csv.
#   bench/workbook_bench.sh [ROWS] [COLUMNS] [DECIMALS]   (numbers at full precision unless
#   DECIMALS is given)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELKORA_BUILD_DIR:-$root/build}
rows=${1:-100000}
columns=${2:-10}
decimals=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cc -O2 "$root/bench/make_numbers_xlsx.c" -o "$work/make_numbers_xlsx" \
    $(pkg-config --cflags --libs xlsxwriter) -lm
"$work/make_numbers_xlsx" "$work/numbers.xlsx" "$rows" "$columns" $decimals
echo "workbook: $rows rows x $columns columns, $(stat -c %s "$work/numbers.xlsx") bytes"

# Prints the best wall time (s) of three runs and the largest peak RSS (MB) of the command.
measure() {
    local best="" peak=0
    for _ in 1 2 3; do
        /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" ||
            { cat "$work/err"; exit 1; }
        read -r seconds kb <"$work/time"
        best=$(awk -v a="$seconds" -v b="${best:-$seconds}" 'BEGIN { print (a < b ? a : b) }')
        peak=$(( kb > peak ? kb : peak ))
    done
    echo "$best $(( peak / 1024 ))"
}

read -r ours oursMb < <(measure "$build/bin/VELKORA_converter" "$work/numbers.xlsx" "$work/out.vsdb")
read -r theirs theirsMb < <(measure xlsx2csv "$work/numbers.xlsx" "$work/out.csv")
printf '%-22s %8s s %8s MB\n' "VELKORA_converter" "$ours" "$oursMb" "xlsx2csv" "$theirs" "$theirsMb"
# The reader alone, as the program opens a workbook (no .vsdb written).
VELKORA_BENCH_WORKBOOK="$work/numbers.xlsx" "$build/bin/workbook_read_bench" 2>/dev/null | tail -n 1
awk -v a="$ours" -v b="$theirs" -v m="$oursMb" 'BEGIN {
    printf "ratio: %.3f of xlsx2csv time (target at most 0.2); memory target below 200 MB\n", a / b
    exit !(a <= b / 5 && m < 200) }'
