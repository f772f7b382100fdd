#!/usr/bin/env bash
# Creates the user's settings file with the design defaults when it does not exist yet, as an
# installer would; an existing file is left as it is. The program itself never creates it.
#   scripts/create_settings.sh [DEFAULTS_FILE]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
defaults=${1:-$root/settings/default_settings.ini}
store="${XDG_CONFIG_HOME:-$HOME/.config}/SoftWare/Velkora System.ini"
[ -e "$store" ] && exit 0
mkdir -p "$(dirname "$store")"
cp "$defaults" "$store"
echo "Created the settings file $store"
