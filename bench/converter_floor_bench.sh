#!/usr/bin/env bash
# The converter on a CSV file of ROWS x COLUMNS measured values (10,000,000 x 10 by default,
# about 1.7 GB) side by side with its floor, copying the file with cat (also followed by a sync
# of the copy, as the converter syncs what it writes), and with pandas.read_csv + to_csv of the
# same file. cat and the converter run three times interleaved (the best wall time of each and
# the converter's peak memory); pandas, which takes minutes, once. Needs a build and Debian's
# python3-pandas; the files go to a temporary folder (TMPDIR) and are removed at the end.
#   bench/converter_floor_bench.sh [ROWS] [COLUMNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELKORA_BUILD_DIR:-$root/build}
rows=${1:-10000000}
columns=${2:-10}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bin/converter_bench" --make-csv "$work/numbers.csv" "$rows" "$columns"
bytes=$(stat -c %s "$work/numbers.csv")
echo "CSV: $rows rows x $columns columns, $bytes bytes"

# Runs a command under /usr/bin/time; prints its wall time (s) and peak RSS (KB).
timed() {
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$work/out" 2>"$work/err" ||
        { cat "$work/err"; exit 1; }
    cat "$work/time"
}
least() { awk -v a="$1" -v b="${2:-$1}" 'BEGIN { print (a < b ? a : b) }'; }

cat="" synced="" ours="" oursKb=0
for _ in 1 2 3; do
    read -r seconds _ < <(timed sh -c 'cat "$1" >"$2"' - "$work/numbers.csv" "$work/copy.csv")
    cat=$(least "$seconds" "$cat")
    rm -f "$work/copy.csv"
    read -r seconds _ < <(timed sh -c 'cat "$1" >"$2" && sync "$2"' - "$work/numbers.csv" \
        "$work/copy.csv")
    synced=$(least "$seconds" "$synced")
    rm -f "$work/copy.csv"
    read -r seconds kb < <(timed "$build/bin/VELKORA_converter" "$work/numbers.csv" \
        "$work/out.vsdb")
    ours=$(least "$seconds" "$ours")
    oursKb=$(( kb > oursKb ? kb : oursKb ))
    rm -f "$work/out.vsdb"
done

pandas_code='import sys, time, pandas
start = time.perf_counter()
pandas.read_csv(sys.argv[1]).to_csv(sys.argv[2], index=False)
print(time.perf_counter() - start)'
read -r _ theirsKb < <(timed /usr/bin/python3 -c "$pandas_code" "$work/numbers.csv" \
    "$work/pandas.csv")
theirs=$(cat "$work/out")
rm -f "$work/pandas.csv"

printf '%-34s %8.2f s\n' "cat to a file" "$cat" "cat to a file, then sync" "$synced"
printf '%-34s %8.2f s %8d MB\n' "VELKORA_converter" "$ours" $(( oursKb / 1024 )) \
    "pandas.read_csv + to_csv" "$theirs" $(( theirsKb / 1024 ))
awk -v o="$ours" -v c="$cat" -v s="$synced" -v p="$theirs" -v m="$oursKb" -v f="$bytes" 'BEGIN {
    printf "converter: %.2f x cat (target at most 1.2), %.2f x cat and sync\n", o / c, o / s
    printf "converter: %.1f x faster than pandas (target at least 5)\n", p / o
    printf "converter: peak memory %.2f x the file (target below 1.5)\n", m * 1024 / f
    exit !(o <= 1.2 * c && p >= 5 * o && m * 1024 < 1.5 * f) }'
