#!/usr/bin/env bash
# Installs the Debian packages that building and running need, when any is missing; with
# --tests also those the tests and benchmarks need.
# Further package names given as arguments are installed too (the benchmarks use this).
#   scripts/setup.sh [--tests] [PACKAGE...]
set -euo pipefail

packages=(
    g++ cmake make pkg-config help2man
    qt6-base-dev qt6-svg-dev qt6-translations-l10n qt6-l10n-tools libqcustomplot-dev
    libqcustomplot2.1-qt6 libzip-dev libexpat1-dev libfftw3-dev libpq-dev libqt6sql6-sqlite
    libhowardhinnant-date-dev
)
test_packages=(
    clang-format libgtest-dev libbenchmark-dev libxlsxwriter-dev
    xvfb xauth poppler-utils
    desktop-file-utils appstream shared-mime-info
    clang libclang-rt-14-dev postgresql
)
if [ "${1:-}" = "--tests" ]; then
    shift
    packages+=("${test_packages[@]}")
fi
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
