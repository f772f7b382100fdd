#!/usr/bin/env bash
# The whole local check, the same steps as CI: the test suite (./test.sh, fuzz smoke runs
# included), then the core and GUI suites again under AddressSanitizer and
# UndefinedBehaviorSanitizer (build-sanitize/), then clang-tidy.
#   scripts/check.sh [--skip-suite]   --skip-suite: the suite has just run (CI runs it first)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${VELKORA_JOBS:-$(nproc)}
[ "${1:-}" = --skip-suite ] || "$root/test.sh"

echo "== the suites under the sanitizers"
sanitize=${VELKORA_SANITIZE_DIR:-$root/build-sanitize}
VELKORA_BUILD_DIR=$sanitize "$root/scripts/build.sh" -DVELKORA_SANITIZE=ON -DVELKORA_BENCH=OFF \
    -DVELKORA_FUZZ=OFF
(cd "$sanitize" &&
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" --timeout 600)

echo "== clang-tidy"
"$root/scripts/tidy.sh"
