#!/usr/bin/env bash
# Proves the Debian package on a clean Debian 12: installs it in a chroot made by debootstrap,
# runs the programs from it, purges it and checks that the system is file for file as before.
#   sudo scripts/check_package.sh DEB [CHROOT]
# CHROOT (default /tmp/velkora-package-check) is made when it does not exist yet (debootstrap,
# minbase, from deb.debian.org) and is left for the next run. Needs root.
set -euo pipefail
deb=$(realpath "$1")
root=${2:-/tmp/velkora-package-check}
[ "$(id -u)" -eq 0 ] || { echo "check_package.sh needs root (debootstrap, chroot)"; exit 1; }
if [ ! -x "$root/usr/bin/apt-get" ]; then
    command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap
    debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The programs find their folder, and libVKD.so in it, through /proc as on a running system.
mount -t proc proc "$root/proc"
trap 'umount "$root/proc"' EXIT
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"; }
export DEBIAN_FRONTEND=noninteractive

# What the package depends on, and the desktop's caches that react to its files, come first:
# the check is about what the package itself leaves behind.
in_root apt-get update -qq
in_root apt-get install -y -qq shared-mime-info desktop-file-utils \
    $(dpkg-deb -f "$deb" Depends | sed 's/([^)]*)//g; s/,/ /g')
in_root dpkg --purge velkora >/dev/null  # left by an earlier run that failed
# Every file outside the kernel's folders, with its checksum.
snapshot() {
    in_root sh -c 'find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /tmp \
        -o -path /var/log -o -path /var/cache -o -path /var/lib/apt \) -prune -o -print0 |
        sort -z | xargs -0 md5sum 2>/dev/null | grep -v " /var/lib/dpkg/status-old$"; find / -xdev -path /proc -prune -o -type d -print |
        grep -v "^/\(proc\|sys\|dev\|tmp\|var/log\|var/cache\|var/lib/apt\)" | sort'
}
snapshot >"$root/tmp/before"

cp "$deb" "$root/tmp/velkora.deb"
in_root dpkg -i /tmp/velkora.deb
in_root velkora --version
in_root VELKORA_converter --version
in_root Graph_making --version
in_root VELKORA_converter /usr/share/doc/velkora/examples/temperature.txt /tmp/temperature.vsdb
head -c 20 "$root/tmp/temperature.vsdb" | od -c | head -2
grep -q "x-velkora-data-base:\*.vsdb" "$root/usr/share/mime/globs2"
grep -q "org.velkora.Velkora.desktop" "$root/usr/share/applications/mimeinfo.cache"
in_root man -w velkora 2>/dev/null || ls "$root/usr/share/man/man1/velkora.1"
rm -f "$root/tmp/temperature.vsdb"
# The window comes up with an example and keeps running until it is stopped.
status=0
in_root env QT_QPA_PLATFORM=offscreen VELKORA_NO_SPLASH=1 timeout 5 \
    velkora /usr/share/doc/velkora/examples/pendulum.vsdb || status=$?
[ "$status" -eq 124 ] || { echo "FAILED: the window ended with status $status"; exit 1; }

in_root dpkg --purge velkora
rm -f "$root/tmp/velkora.deb"
snapshot >"$root/tmp/after"
if ! diff "$root/tmp/before" "$root/tmp/after"; then
    echo "FAILED: the purged package left the differences above"
    exit 1
fi
echo "PASSED: installed, ran and purged without a trace"
