#!/usr/bin/env bash
# Starts the built installer under Wine in a private prefix (build/windows/wine-run;
# build/windows-x64/wine-run for the x64 build, which runs where 32-bit Wine cannot). Without a
# display it runs under Xvfb, saves a screenshot of the dialog after a few seconds
# (RUN_SCREENSHOT_DELAY, default 6) and ends it, then installs quietly ("Tavrix.exe /q") into the
# same prefix and prints what happened: exit code, install folder, the DPInst runs the stand-in
# saw, the record's values. Builds nothing: `make run` does.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# The x86 build, or the x64 build where 32-bit Wine cannot run (or TAVRIX_ARCH=x64).
source "$root/tools/windows-build.sh" "$root"
build=$WINDOWS_BUILD
bin="$build/bin"
[ -x "$bin/Tavrix.exe" ] || { echo "no $bin/Tavrix.exe: run make build first" >&2; exit 1; }

export TAVRIX_WINE_ROOT="$build/wine-run"
export TAVRIX_BIN="$bin"
source "$root/tests/wine/lib.sh"
source "$root/tests/wine/install_common.sh"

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
screenshot_file="$build/run-installer.png"
wine "$bin/Tavrix.exe" "$@" &
installer=$!
sleep "${RUN_SCREENSHOT_DELAY:-6}"
screenshot "$screenshot_file"
wineserver -k 2>/dev/null || true
wait "$installer" 2>/dev/null || true

# The quiet installation, with the stand-in (the package's DPInst) logging its runs. An earlier
# `make run` left an installation: the installer then first runs its uninstaller, whose DPInst
# removals show in the log too.
standin_log="$TAVRIX_WINE_ROOT/standin.log"
rm -f "$standin_log"
export STANDIN_LOG
STANDIN_LOG=$(win_path "$standin_log")
setsid -w wineserver -p </dev/null >/dev/null 2>&1 || true
echo "installing quietly: Tavrix.exe /q"
code=$(exit_code 300 "$bin/Tavrix.exe" /q </dev/null)
case "$code" in
    0) meaning="done" ;;
    3010) meaning="done; Windows must restart to finish" ;;
    1603) meaning="a step failed (run tracecap.exe on it to see which)" ;;
    1618) meaning="another install or uninstall was running; nothing done" ;;
    1639) meaning="invalid command line; nothing done" ;;
    *) meaning="unexpected" ;;
esac
echo "exit code: $code ($meaning)"

uninstall_string=$(reg_value "$RECORD_KEY" UninstallString || true)
uninstall_string=${uninstall_string#\"}
uninstall_string=${uninstall_string%\"}
if [ -n "$uninstall_string" ]; then
    folder=${uninstall_string%\\*}
    echo "install folder: $folder\\ ($(unix_path "$folder"))"
else
    echo "install folder: none recorded"
fi
echo "DPInst runs the stand-in saw (program, command line, current folder):"
if [ -s "$standin_log" ]; then
    tr -d '\r' <"$standin_log" | sed 's/^/  /'
else
    echo "  none"
fi
echo "record $RECORD_KEY (as 32-bit programs see it):"
wine reg query "$RECORD_KEY" /reg:32 2>/dev/null | tr -d '\r' | sed -n 's/^ \+/  /p' || true
echo "screenshot of the dialog: $screenshot_file"
