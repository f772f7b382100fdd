#!/usr/bin/env bash
# The import of measured text against pandas.read_csv(..., parse_dates=[0]) on the same CSV of
# ROWS rows ("2024-01-01 00:00:00.000" and ten values; 1,000,000 by default, about 110 MB), side
# by side: the best of three interleaved runs, each timed inside its process after start-up, and
# the peak memory of each process. Then the import window's preview work on a 2 GB file.
# Needs a build (scripts/bench.sh measured makes a Release one) and python3-pandas.
#   bench/measured_bench.sh [ROWS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELKORA_BUILD_DIR:-$root/build}
rows=${1:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bin/measured_bench" --make-csv "$work/measured.csv" "$rows"
bytes=$(stat -c %s "$work/measured.csv")
echo "CSV: $rows rows x 11 columns, $bytes bytes"

timed() {
    /usr/bin/time -f "%M" -o "$work/time" "$@" >"$work/out" 2>"$work/err" ||
        { cat "$work/err"; exit 1; }
    echo "$(cut -d' ' -f1 "$work/out") $(cat "$work/time")"
}
read_csv='import sys, time, pandas
start = time.perf_counter()
pandas.read_csv(sys.argv[1], parse_dates=[0])
print(time.perf_counter() - start)'

ours="" oursKb=0 theirs="" theirsKb=0
for _ in 1 2 3; do
    read -r seconds kb < <(timed "$build/bin/measured_bench" --import "$work/measured.csv")
    ours=$(awk -v a="$seconds" -v b="${ours:-$seconds}" 'BEGIN { print (a < b ? a : b) }')
    oursKb=$(( kb > oursKb ? kb : oursKb ))
    read -r seconds kb < <(timed /usr/bin/python3 -c "$read_csv" "$work/measured.csv")
    theirs=$(awk -v a="$seconds" -v b="${theirs:-$seconds}" 'BEGIN { print (a < b ? a : b) }')
    theirsKb=$(( kb > theirsKb ? kb : theirsKb ))
done
printf '%-34s %8.2f s %8d MB\n' "import (guess and read)" "$ours" $(( oursKb / 1024 )) \
    "pandas.read_csv(parse_dates=[0])" "$theirs" $(( theirsKb / 1024 ))
status=0
awk -v a="$ours" -v b="$theirs" -v m="$oursKb" -v f="$bytes" 'BEGIN {
    printf "import: %.2f x faster than pandas (target 2 or more); peak %.2f x the file (target below 2)\n",
           b / a, m * 1024 / f
    exit !(b >= 2 * a && m * 1024 < 2 * f) }' || status=1

# A file of 2 GB: the CSV repeated. Only its head is read for the preview.
big=$work/big.csv
: >"$big"
while [ "$(stat -c %s "$big")" -lt 2000000000 ]; do cat "$work/measured.csv" >>"$big"; done
ms=$("$build/bin/measured_bench" --preview "$big")
echo "preview of a $(( $(stat -c %s "$big") / 1000000 )) MB file: $ms ms (target within 200 ms)"
awk -v ms="$ms" 'BEGIN { exit !(ms < 200) }' || status=1
exit $status
