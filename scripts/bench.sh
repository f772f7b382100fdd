#!/usr/bin/env bash
# Builds the benchmarks in Release mode (build-release/) and runs them, or only those named:
#   scripts/bench.sh [NAME ...]
# Names: data_base_bench numerics_bench schedule_bench workbook_read_bench project_bench
#        schedule_window_bench schedule_3d_window_bench portrait_window_bench
#        five_schedules_window_bench project_window_bench graph_making_window_bench
#        hostile_workbook_bench delay_search_bench growth_bench reading_beside_window_bench
#        follow_window_bench curve_model_bench curve_model_window_bench
#        workbook, xls, converter, converter_floor and measured (the side-by-side scripts;
#        converter_floor converts 10,000,000 x 10 beside cat and pandas) spline_scipy (the
#        spline's peer)
#        smoothers (the local smoothers beside scipy and pandas)
# The window benchmarks run in a real window under Xvfb when it is installed, else offscreen.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-release
"$root/scripts/setup.sh" --tests xlsx2csv time python3-pandas python3-scipy python3-xlrd gnuplot-nox
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DVELKORA_REQUIRE_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

names=("$@")
[ ${#names[@]} -gt 0 ] || names=(data_base_bench numerics_bench spline_scipy smoothers schedule_bench
                                 workbook xls converter measured hostile_workbook_bench
                                 schedule_window_bench schedule_3d_window_bench
                                 portrait_window_bench five_schedules_window_bench
                                 project_bench project_window_bench graph_making_window_bench
                                 delay_search_bench growth_bench reading_beside_window_bench
                                 follow_window_bench curve_model_bench curve_model_window_bench)

in_window() {
    if command -v xvfb-run >/dev/null; then
        xvfb-run -a -s "-screen 0 1600x1000x24" "$@"
    else
        QT_QPA_PLATFORM=offscreen "$@"
    fi
}

for name in "${names[@]}"; do
    echo "== $name"
    case $name in
        data_base_bench)
            "$root/bench/data_base_vs_pandas.py" "$build/bin/$name" ;;
        numerics_bench)
            "$build/bin/$name"
            "$build/bin/$name" --warm --benchmark_filter='spline|write' ;;
        smoothers)
            /usr/bin/python3 "$root/bench/smoothers_vs_scipy.py" "$build/bin/smoothers_bench" ;;
        spline_scipy)
            /usr/bin/python3 "$root/bench/spline_scipy.py" ;;  # Debian's, where python3-scipy is
        workbook)
            VELKORA_BUILD_DIR=$build "$root/bench/workbook_bench.sh" ;;
        xls)
            VELKORA_BUILD_DIR=$build "$root/bench/xls_bench.sh" ;;
        hostile_workbook_bench)
            # One process a case, so that each peak memory is that case's own.
            for case in $("$build/bin/$name" --benchmark_list_tests); do
                "$build/bin/$name" --benchmark_filter="^$case\$"
            done ;;
        converter)
            VELKORA_BUILD_DIR=$build "$root/bench/converter_bench.sh" ;;
        converter_floor)
            VELKORA_BUILD_DIR=$build "$root/bench/converter_floor_bench.sh" ;;
        growth_bench)
            VELKORA_BUILD_DIR=$build "$root/bench/growth_bench.sh" ;;
        measured)
            VELKORA_BUILD_DIR=$build "$root/bench/measured_bench.sh" ;;
        schedule_window_bench)
            for what in construct memory animate; do in_window "$build/bin/$name" "$what"; done ;;
        portrait_window_bench)
            for what in plain companion; do in_window "$build/bin/$name" "$what"; done ;;
        five_schedules_window_bench|project_window_bench|graph_making_window_bench|follow_window_bench)
            in_window "$build/bin/$name" ;;
        reading_beside_window_bench)
            # A 1,000,000 x 10 workbook of numbers, made as the workbook benchmark makes it.
            work=$(mktemp -d)
            cc -O2 "$root/bench/make_numbers_xlsx.c" -o "$work/make_numbers_xlsx" \
                $(pkg-config --cflags --libs xlsxwriter) -lm
            "$work/make_numbers_xlsx" "$work/numbers.xlsx" 1000000 10
            VELKORA_BENCH_WORKBOOK=$work/numbers.xlsx in_window "$build/bin/$name" \
                --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
            rm -rf "$work" ;;
        schedule_3d_window_bench)
            in_window "$build/bin/$name" --benchmark_repetitions=5 ;;
        curve_model_window_bench)
            # Each measurement in a process of its own, so that its peak memory is its own.
            work=$(mktemp -d)
            in_window "$build/bin/$name" make "$work"
            in_window "$build/bin/$name" open "$work"
            in_window "$build/bin/$name" no 10000000
            in_window "$build/bin/$name" spline 10000000
            rm -rf "$work" ;;
        *)
            "$build/bin/$name" ;;
    esac
done
