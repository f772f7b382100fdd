#!/usr/bin/env bash
# What `cmake --install` puts on a desktop, checked in a staging folder of its own:
#   desktop_files_test.sh BUILD_DIR layout|desktop|mime|metainfo
# layout: the programs through their links in bin/, the man pages, icons and examples;
# desktop, mime, metainfo: the validators of freedesktop.org and AppStream accept the files.
# A missing validator skips its check (exit status 77) and says which one.
set -euo pipefail
build=$1
check=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null
usr=$stage/usr

need() {
    command -v "$1" >/dev/null && return 0
    echo "SKIPPED: $1 is not installed (./test.sh installs it)"
    exit 77
}
fail() {
    echo "FAILED: $*"
    exit 1
}

case $check in
layout)
    for program in velkora VELKORA_converter Graph_making; do
        [ -L "$usr/bin/$program" ] || fail "bin/$program is not a link"
        version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$usr/bin/$program" --version)
        [ "$version" = "$program $VELKORA_VERSION" ] || fail "bin/$program --version: $version"
        [ -s "$usr/share/man/man1/$program.1" ] || fail "no man page of $program"
    done
    for file in lib/velkora/libVKD.so lib/velkora/Languages/Eng.ln lib/velkora/Languages/Rus.ln \
        "lib/velkora/Help/Eng/VELKORA system help eng.htm" \
        "lib/velkora/Help/Rus/VELKORA system help rus.htm" lib/velkora/Help/help.css \
        share/icons/hicolor/scalable/apps/velkora.svg share/doc/velkora/examples/pendulum.vsdb; do
        [ -s "$usr/$file" ] || fail "$file is missing"
    done
    for size in 16 22 24 32 48 64 128 256; do
        png=$usr/share/icons/hicolor/${size}x${size}/apps/velkora.png
        [ -s "$png" ] || fail "no ${size}x${size} icon"
        # A PNG's width and height are the big-endian words at bytes 16 and 20.
        side="0 0 $((size / 256)) $((size % 256))"
        [ "$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ')" = " $side $side" ] ||
            fail "the ${size}x${size} icon has another size"
    done
    ;;
desktop)
    need desktop-file-validate
    desktop-file-validate "$usr/share/applications/org.velkora.Velkora.desktop"
    ;;
metainfo)
    need appstreamcli
    appstreamcli validate --no-net "$usr/share/metainfo/org.velkora.Velkora.metainfo.xml"
    ;;
mime)
    need update-mime-database
    # update-mime-database checks the file against its schema and names what it rejects.
    errors=$(XDG_DATA_DIRS=$usr/share update-mime-database "$usr/share/mime" 2>&1 >/dev/null)
    [ -z "$errors" ] || fail "$errors"
    for glob in "application/x-velkora-data-base:\*.vsdb" "application/x-velkora-project:\*.vsp"; do
        grep -q ":${glob%%:*}:${glob#*:}\$" "$usr/share/mime/globs2" || fail "no glob $glob"
    done
    ;;
*)
    fail "unknown check $check"
    ;;
esac
echo "PASSED: $check"
