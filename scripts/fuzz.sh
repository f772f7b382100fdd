#!/usr/bin/env bash
# Builds the fuzz targets of bench/fuzz with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) into build-fuzz/ (or $VELKORA_FUZZ_DIR) and runs one of them.
#   scripts/fuzz.sh TARGET [SECONDS]     TARGET: xlsx, xls, xls_compound, xml, text or project;
#                                        SECONDS defaults to 60
# Findings land in build-fuzz/findings-TARGET/; the corpus grows in build-fuzz/corpus-TARGET/,
# seeded from the real workbooks of the cases folder when it exists.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?usage: scripts/fuzz.sh xlsx|xls|xls_compound|xml|text|project [SECONDS]}
seconds=${2:-60}
build=${VELKORA_FUZZ_DIR:-$root/build-fuzz}
cases=$root/../shared/cases/workbooks
mkdir -p "$build/obj" "$build/corpus-$target" "$build/findings-$target"

sources=(number_format data_table text_file code_pages vsdb_reader data_base workbook_reader
         date_time_text cell_format xml_stream xml_scanner zip_package zip_layout xlsx_reader
         compound_file biff_records utf8 xls_text xls_reader delimited_text text_limits vsdb_writer
         atomic_file)
sources=("${sources[@]/#/data/}")
# The .xls target wraps its inputs into compound files with the tests' writer.
[ "$target" = xls ] && sources+=(tests/support/xls_writer)
[ "$target" = project ] && sources+=(project/project_file project/rebuild_plan)
flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined
       -fno-sanitize-recover=undefined -I"$root")
objects=()
for s in "${sources[@]}"; do
    obj=$build/obj/$(basename "$s").o
    if [ ! -f "$obj" ] || [ "$root/$s.cpp" -nt "$obj" ]; then
        clang++-14 "${flags[@]}" -c "$root/$s.cpp" -o "$obj"
    fi
    objects+=("$obj")
done
clang++-14 "${flags[@]/fuzzer-no-link/fuzzer}" "$root/bench/fuzz/${target}_fuzz.cpp" "${objects[@]}" \
    $(pkg-config --libs libzip expat) -o "$build/${target}_fuzz"

seeds=()
case $target in
    xlsx) [ -d "$cases" ] && seeds=("$build/seeds-xlsx") && mkdir -p "$build/seeds-xlsx" &&
              ln -sf "$cases"/*.xlsx "$build/seeds-xlsx/" ;;
    xls|xls_compound) [ -d "$cases" ] && seeds=("$build/seeds-xls") && mkdir -p "$build/seeds-xls" &&
             ln -sf "$cases"/*.xls "$build/seeds-xls/" ;;
    project)
        # Two small projects: one with every slot in use, one that builds nothing.
        seeds=("$build/seeds-project") && mkdir -p "$build/seeds-project"
        printf '%s\r\n' 2 4 3 2 1 4 1 1 0 7 2 3 0 7 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 -1 \
            2 1 5 0 1 2 7 t 0 1,5 2 x 5 6 7 >"$build/seeds-project/full.vsp"
        printf '%s\n' 1 3 $(printf -- '-1 %.0s' $(seq 31)) v 1 2 >"$build/seeds-project/plain.vsp" ;;
esac
cd "$build/findings-$target"
"$build/${target}_fuzz" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 \
    -artifact_prefix="$build/findings-$target/" "$build/corpus-$target" "${seeds[@]}"
