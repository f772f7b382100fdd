#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when any is missing.
# Further package names given as arguments are installed too (the benchmarks use this).
set -euo pipefail

packages=(
    g++ cmake make pkg-config clang-format
    qt6-base-dev qt6-svg-dev qt6-translations-l10n qt6-l10n-tools libqcustomplot-dev libqcustomplot2.1-qt6
    libzip-dev libexpat1-dev libfftw3-dev libpq-dev libqt6sql6-sqlite postgresql
    libhowardhinnant-date-dev
    libgtest-dev libbenchmark-dev libxlsxwriter-dev
    xvfb xauth poppler-utils
    clang libclang-rt-14-dev
    "$@"
)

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
