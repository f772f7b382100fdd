#!/usr/bin/env bash
# Builds the fuzz targets of bench/fuzz with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) into build-fuzz/ (or $VELKORA_FUZZ_DIR), the same build the tests
# make, and runs one of them.
#   scripts/fuzz.sh TARGET [SECONDS]     TARGET: a name of bench/fuzz/targets.cmake;
#                                        SECONDS defaults to 60
# The corpus grows in build-fuzz/corpus-TARGET/ from the seeds of tests/fuzz-corpus/TARGET/ (and
# the real workbooks of the cases folder when it exists); findings land in
# build-fuzz/findings-TARGET/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?usage: scripts/fuzz.sh TARGET [SECONDS]}
seconds=${2:-60}
build=${VELKORA_FUZZ_DIR:-$root/build-fuzz}
cases=$root/../shared/cases/workbooks
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -DVELKORA_FUZZ_TARGETS_ONLY=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
cmake --build "$build" -j "${VELKORA_JOBS:-$(nproc)}" --target "${target}_fuzz"

mkdir -p "$build/corpus-$target" "$build/findings-$target"
seeds=("$root/tests/fuzz-corpus/$target")
case $target in
    xlsx | xls | xls_compound)
        extension=xlsx
        [ "$target" = xlsx ] || extension=xls
        if [ -d "$cases" ]; then
            mkdir -p "$build/seeds-$target"
            ln -sf "$cases"/*."$extension" "$build/seeds-$target/"
            seeds+=("$build/seeds-$target")
        fi ;;
esac
cd "$build/findings-$target"
"$build/bin/${target}_fuzz" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=20 \
    -artifact_prefix="$build/findings-$target/" "$build/corpus-$target" "${seeds[@]}"
