#!/usr/bin/env bash
# The converter against pandas.read_csv on the same CSV file of ROWS x COLUMNS measured values
# (1,000,000 x 10 by default, about 175 MB), side by side: the best wall time of three
# interleaved runs and the peak memory of each. Ours is the whole VELKORA_converter run (read,
# write, sync); pandas' is read_csv alone, timed inside python after its start-up. Then the
# converter in one process on workbooks whose extent is the whole sheet against one of A1 alone,
# and the writer alone on their tables.
# Needs a build (scripts/bench.sh converter makes a Release one) and python3-pandas.
#   bench/converter_bench.sh [ROWS] [COLUMNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELKORA_BUILD_DIR:-$root/build}
rows=${1:-1000000}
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
read_csv='import sys, time, pandas
start = time.perf_counter()
pandas.read_csv(sys.argv[1])
print(time.perf_counter() - start)'

ours="" oursKb=0 theirs="" theirsKb=0
for _ in 1 2 3; do
    read -r seconds kb < <(timed "$build/bin/VELKORA_converter" "$work/numbers.csv" "$work/out.vsdb")
    ours=$(awk -v a="$seconds" -v b="${ours:-$seconds}" 'BEGIN { print (a < b ? a : b) }')
    oursKb=$(( kb > oursKb ? kb : oursKb ))
    read -r _ kb < <(timed /usr/bin/python3 -c "$read_csv" "$work/numbers.csv")
    seconds=$(cat "$work/out")
    theirs=$(awk -v a="$seconds" -v b="${theirs:-$seconds}" 'BEGIN { print (a < b ? a : b) }')
    theirsKb=$(( kb > theirsKb ? kb : theirsKb ))
done
printf '%-26s %8.2f s %8d MB\n' "VELKORA_converter" "$ours" $(( oursKb / 1024 )) \
    "pandas.read_csv" "$theirs" $(( theirsKb / 1024 ))
awk -v a="$ours" -v b="$theirs" -v m="$oursKb" -v f="$bytes" 'BEGIN {
    printf "CSV: %.2f of pandas.read_csv time (target below 1); peak %.2f x the file (target below 2)\n",
           a / b, m * 1024 / f
    exit !(a < b && m * 1024 < 2 * f) }' || status=1

# The fastest of twenty repetitions of each workbook, in ms of CPU time (the disk's sync waits
# vary by more than the workbooks are compared by), each workbook in a process of its own so
# that none inherits the memory another left behind.
for sheet in a1Only value mergedRange formattedBlank; do
    "$build/bin/converter_bench" --benchmark_filter="^ConvertWorkbook/$sheet" \
        --benchmark_repetitions=20 --benchmark_report_aggregates_only=true \
        --benchmark_format=csv 2>/dev/null | grep '_min"'
done | awk -F, '{ name = $1; gsub(/"|ConvertWorkbook\/|\/process_time|_min/, "", name)
                  ms[name] = $4; printf "%-26s %8.2f ms CPU %8.2f ms wall\n", name, $4, $3 }
             END { slowest = 0
                   for (n in ms) if (n != "a1Only" && ms[n] - ms["a1Only"] > slowest)
                       slowest = ms[n] - ms["a1Only"]
                   printf "workbooks: the whole-sheet extents take at most %.2f ms more than A1 alone (target at most 10)\n", slowest
                   exit !(slowest <= 10) }' || status=1

# The writer alone on each workbook's table (no reading, no disk).
"$build/bin/converter_bench" --benchmark_filter='^WriteTable/' 2>/dev/null | grep WriteTable
exit ${status:-0}
