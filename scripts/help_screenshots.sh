#!/usr/bin/env bash
# Takes the help pages' pictures again (help/Eng/images, help/Rus/images) on a private X server:
# the main window with the examples opened and graphs built on every tab, the Options window
# and the converter's window, in English and in Russian. Run it after the windows change and
# commit the pictures it writes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELKORA_BUILD_DIR:-$root/build}
"$root/scripts/setup.sh" fonts-dejavu-core
"$root/scripts/build.sh" >/dev/null

work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }

# A settings file of the design defaults instead of the user's: the windows as designed.
mkdir -p "$work/config/SoftWare"
cp "$root/settings/default_settings.ini" "$work/config/SoftWare/Velkora System.ini"
# The Phase portrait of a noisy measured column comes from the real cases, where they are.
cases=${VELKORA_CASES_DIR:-$root/../shared/cases}
[ -d "$cases/timeseries" ] || { echo "no cases at $cases: the noisy portrait is not taken" >&2; cases=; }
for language in Eng Rus; do
    DISPLAY=":$(cat "$work/display")" XDG_CONFIG_HOME="$work/config" LANG=C.UTF-8 \
        QT_QPA_PLATFORM=xcb "$build/bin/help_screenshots" "$root/help/$language/images" \
        "$language" "$root/examples" ${cases:+"$cases"}
done
