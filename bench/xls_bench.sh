#!/usr/bin/env bash
# Times reading a BIFF8 workbook of a million numbers to the table: our reader (in
# bench/workbook_read_bench.cpp) against xlrd 1.2 (Debian's python3-xlrd) on the same file, side
# by side, with the peak memory of each. The workbook is written by the tests' .xls writer
# (bench/make_numbers_xls.cpp): 50,000 rows x 20 columns, as a BIFF8 sheet ends at row 65,536.
# Needs a build (scripts/bench.sh makes a Release one) and python3-xlrd.
#   bench/xls_bench.sh [ROWS] [COLUMNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELKORA_BUILD_DIR:-$root/build}
rows=${1:-50000}
columns=${2:-20}
python=/usr/bin/python3  # Debian's, which has python3-xlrd
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bin/make_numbers_xls" "$work/numbers.xls" "$rows" "$columns"
size=$(stat -c %s "$work/numbers.xls")
echo "workbook: $rows rows x $columns columns of numbers and a header row, $size bytes"

# xlrd reads the same table: every cell's value, row by row. Prints its best time of three.
cat >"$work/xlrd_read.py" <<'EOF'
import sys, time, xlrd
best = None
for _ in range(int(sys.argv[2])):
    start = time.perf_counter()
    sheet = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
    table = [sheet.row_values(r) for r in range(sheet.nrows)]
    elapsed = time.perf_counter() - start
    best = elapsed if best is None else min(best, elapsed)
print("%.1f" % (best * 1000))
EOF

# Peak resident memory (KB) of a command.
peak() {
    /usr/bin/time -f "%M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || { cat "$work/err"; exit 1; }
    cat "$work/time"
}

# Ours: the median of five repetitions of three reads each, in milliseconds per read.
export VELKORA_BENCH_WORKBOOK="$work/numbers.xls"
ours=$("$build/bin/workbook_read_bench" --benchmark_repetitions=5 --benchmark_format=json 2>/dev/null |
    "$python" -c 'import json, sys
runs = json.load(sys.stdin)["benchmarks"]
print("%.1f" % next(r["real_time"] for r in runs if r.get("aggregate_name") == "median"))')
oursKb=$(peak "$build/bin/workbook_read_bench")
theirs=$("$python" "$work/xlrd_read.py" "$work/numbers.xls" 3)
theirsKb=$(peak "$python" "$work/xlrd_read.py" "$work/numbers.xls" 1)

printf '%-28s %8s ms %8s MB\n' "VELKORA reader (median)" "$ours" "$((oursKb / 1024))" \
    "xlrd 1.2 (best of 3)" "$theirs" "$((theirsKb / 1024))"
awk -v ours="$ours" -v theirs="$theirs" -v kb="$oursKb" -v size="$size" 'BEGIN {
    printf "xlrd takes %.1f times as long (target at least 10); our peak memory is %.2f times the file (target below 3)\n",
        theirs / ours, kb * 1024 / size
    exit !(theirs >= 10 * ours && kb * 1024 < 3 * size) }'
