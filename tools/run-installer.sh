#!/usr/bin/env bash
# Starts the built installer under Wine in a private prefix (build/windows/wine-run). Without a
# display it runs under Xvfb, saves a screenshot after a few seconds (RUN_SCREENSHOT_DELAY,
# default 6) and says where; the installer is then ended. Builds nothing: `make run` does.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/windows/bin"
[ -x "$bin/Tavrix.exe" ] || { echo "no $bin/Tavrix.exe: run make build first" >&2; exit 1; }

export TAVRIX_WINE_ROOT="$root/build/windows/wine-run"
export TAVRIX_BIN="$bin"
source "$root/tests/wine/lib.sh"

use_prefix win64
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "creating the Wine prefix $WINEPREFIX (about 10 s)"
    make_prefix
fi

# The prefix's server goes when this script does.
on_exit 'wineserver -k 2>/dev/null'

if [ -n "${DISPLAY:-}" ]; then
    wine "$bin/Tavrix.exe" "$@"
    exit 0
fi

ensure_display
screenshot_file="$root/build/windows/run-installer.png"
wine "$bin/Tavrix.exe" "$@" &
installer=$!
sleep "${RUN_SCREENSHOT_DELAY:-6}"
screenshot "$screenshot_file"
wineserver -k 2>/dev/null || true
wait "$installer" 2>/dev/null || true
echo "screenshot: $screenshot_file"
