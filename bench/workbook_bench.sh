#!/usr/bin/env bash
# Times reading a workbook of ROWS rows x COLUMNS columns of numbers (1,000,000 x 10 unless
# given) against the floor, unzip inflating its worksheet to nowhere, in interleaved rounds: the
# reader alone to the table (bench/workbook_read_bench.cpp) and VELKORA_converter writing .vsdb.
# Debian's xlsx2csv, the peer, runs once. Prints the median and the best time and the peak
# memory of each, the size of the finished table, and the targets for the reader and the
# converter: within 1.3 x the floor (medians), peak below 2 x the table.
# Needs a build (scripts/build.sh, or VELKORA_BUILD_DIR) and xlsx2csv.
#   bench/workbook_bench.sh [ROWS] [COLUMNS] [DECIMALS]   (numbers at full precision unless
#   DECIMALS is given)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELKORA_BUILD_DIR:-$root/build}
rows=${1:-1000000}
columns=${2:-10}
decimals=${3:-}
rounds=${VELKORA_BENCH_ROUNDS:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cc -O2 "$root/bench/make_numbers_xlsx.c" -o "$work/make_numbers_xlsx" \
    $(pkg-config --cflags --libs xlsxwriter) -lm
book=$work/numbers.xlsx
"$work/make_numbers_xlsx" "$book" "$rows" "$columns" $decimals
echo "workbook: $rows rows x $columns columns, $(stat -c %s "$book") bytes"

# Runs the command once; prints its wall time (s) and peak RSS (MB).
measure() {
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$work/out" 2>"$work/err" ||
        { cat "$work/err"; exit 1; }
    read -r seconds kb <"$work/time"
    echo "$seconds $(( kb / 1024 ))"
}

# The reader alone: its own time (without starting the program) and counters.
read_table() {
    VELKORA_BENCH_WORKBOOK=$book "$build/bin/workbook_read_bench" --benchmark_format=csv \
        2>/dev/null | awk -F, '
        /^name,/ { for (i = 1; i <= NF; ++i) column[$i] = i; next }
        /readWorkbookFile/ { printf "%.3f %d %.1f\n", $column["real_time"] / 1000,
                             $column["\"peak_rss_MB\""], $column["\"table_MB\""] }'
}

# The median and the smallest of a list of numbers.
median() { printf '%s\n' $1 | sort -g | awk '{ v[NR] = $1 } END {
    print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
best() { printf '%s\n' $1 | sort -g | head -1; }
floors="" converters="" readers=""
converterMb=0 readerMb=0
for round in $(seq "$rounds"); do
    read -r floor _ < <(measure sh -c "unzip -p '$book' xl/worksheets/sheet1.xml >/dev/null")
    read -r converter mb < <(measure "$build/bin/VELKORA_converter" "$book" "$work/out.vsdb")
    converterMb=$(( mb > converterMb ? mb : converterMb ))
    read -r reader mb tableMb < <(read_table)
    readerMb=$(( mb > readerMb ? mb : readerMb ))
    echo "round $round: floor $floor s, converter $converter s, reader $reader s; load $(cut -d' ' -f1 /proc/loadavg)"
    floors+=" $floor" converters+=" $converter" readers+=" $reader"
done
read -r peer peerMb < <(measure xlsx2csv "$book" "$work/out.csv")

floor=$(median "$floors") converter=$(median "$converters") reader=$(median "$readers")
printf '%-34s %8s s (best %s) %6s MB\n' \
    "unzip -p of the sheet (floor)" "$floor" "$(best "$floors")" "-" \
    "VELKORA_converter to .vsdb" "$converter" "$(best "$converters")" "$converterMb" \
    "reader to the table" "$reader" "$(best "$readers")" "$readerMb"
printf '%-34s %8s s %6s MB\n' "xlsx2csv (peer)" "$peer" "$peerMb"
echo "finished table: $tableMb MB (cell texts and their ends); medians of $rounds interleaved rounds"
awk -v f="$floor" -v c="$converter" -v r="$reader" -v cm="$converterMb" -v rm="$readerMb" \
    -v t="$tableMb" -v p="$peer" 'BEGIN {
    printf "converter: %.2f x the floor, peak %.2f x the table\n", c / f, cm / t
    printf "reader:    %.2f x the floor, peak %.2f x the table\n", r / f, rm / t
    printf "converter against xlsx2csv: %.3f of its time\n", c / p
    printf "targets (1.3 x floor, peak below 2 x table): reader %s, converter %s\n",
           (r > 1.3 * f || rm >= 2 * t) ? "missed" : "met",
           (c > 1.3 * f || cm >= 2 * t) ? "missed" : "met" }'
