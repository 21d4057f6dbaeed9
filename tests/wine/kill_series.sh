# The kill series (make kill-series): "Tavrix.exe /q" and "UnInstall.exe /q" ended at once, as
# TerminateProcess ends them, at moments spread over their whole runs and at the events that
# divide them, in a 32-bit and a 64-bit prefix of its own (build/windows/wine-kill/), each moment
# on a fresh machine (the uninstaller's with a complete installation). The DPInst runs that the
# ended program started run on to their ends; then the uninstaller that the record names,
# "UnInstall.exe /q", must end with 0 and leave nothing: no install folder, record or Start-menu
# folder, and a removal for every driver that DPInst installed. A record that names a missing
# uninstaller (the installer ended right after it began its record) is counted apart and
# repaired by "Tavrix.exe /q" first. Prints one line per moment and a summary per program and
# prefix; exits with 1 when a moment failed.
#   KILL_MOMENTS   moments spread over a run, besides the events (default 30)
#   KILL_SLEEP_MS  how long the stand-in DPInst sleeps in each run (default 300)
#   KILL_PREFIXES  the prefixes (default: $PREFIXES)
#   TAVRIX_ARCH    the build: x86 (build/windows), or x64 (build/windows-x64, in a 64-bit prefix
#                  only), which is the default where 32-bit Wine cannot run
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tools/windows-build.sh" "$(cd "$here/../.." && pwd)"
build=$WINDOWS_BUILD
export TAVRIX_BIN=$build/bin TAVRIX_WINE_ROOT=$build/wine-kill
export TAVRIX_PROBE=$build/tests/wine/platform_probe.exe
source "$here/lib.sh"
source "$here/install_common.sh"
ensure_display

moments=${KILL_MOMENTS:-30}
sleep_ms=${KILL_SLEEP_MS:-300}
series_start_ms=$(now_ms)
bash "$here/setup_prefixes.sh"
on_exit 'bash "$here/stop_prefixes.sh"'

# event NAME: true once NAME has come: folder, uninstaller, drivers-folder, file-list and shortcut
# (these are there), NAME-gone (one of them is gone), dpinst-N (the Nth DPInst run is running),
# logged-N (the stand-in logged N runs of this moment); never: not before the program's end.
event() {
    case "$1" in
        folder) test -d "$TARGET_DIR" ;;
        uninstaller) test -e "$TARGET_DIR/UnInstall.exe" ;;
        drivers-folder) test -d "$TARGET_DIR/General" ;;
        file-list) test -e "$TARGET_DIR/SeupFileList.Data" ;;
        shortcut) test -d "$(unix_path "$PROGRAMS\\Nuvaro")" ;;
        *-gone) ! event "${1%-gone}" ;;
        dpinst-*) dpinst_started "${1#dpinst-}" ;;
        logged-*) log_lines "${1#logged-}" "$MOMENT_LOG" ;;
        never) false ;;
        *) fail "no event $1" ;;
    esac
}

# record_state: none, unfinished (no "Version" yet) or complete.
record_state() {
    local values
    if ! values=$(wine reg query "$RECORD_KEY" /reg:32 2>/dev/null); then
        echo none
    elif grep -qE '^ +Version +REG_' <<<"${values//$'\r'/}"; then
        echo complete
    else
        echo unfinished
    fi
}

# moment PROGRAM NAME COMMAND...: PROGRAM (install or uninstall) ended once COMMAND is true,
# then repaired; one line.
moment() {
    local program=$1 name=$2 state kind verdict
    shift 2
    MOMENT_LOG="$work/$program-$name.log"
    clean_installation
    rm -rf "$MOMENT_LOG" "$XDG_DATA_HOME/Trash"
    if [ "$program" = uninstall ]; then
        install_quietly "$(basename "$MOMENT_LOG")"
        start_quiet "$TARGET_DIR/UnInstall.exe" "$MOMENT_LOG" "$sleep_ms"
        kill_when "$UNINSTALLER" "$@"
    else
        start_quiet "$TAVRIX_BIN/Tavrix.exe" "$MOMENT_LOG" "$sleep_ms"
        kill_when "$INSTALLER" "$@"
    fi
    state=$(record_state)
    repair_interrupted "$MOMENT_LOG"
    wait_for_end "$OUR_PROGRAMS" 60 ||
        PROBLEMS+="${PROBLEMS:+; }programs still run: $(our_pids "$OUR_PROGRAMS")"
    case "$REPAIR" in
        repaired) kind=repaired verdict="repaired by the recorded uninstaller" ;;
        reinstalled) kind=reinstalled verdict="no recorded uninstaller: reinstalled, repaired" ;;
        "no record") kind=none verdict="nothing recorded" ;;
        *) kind=failed verdict="FAIL: $REPAIR" ;;
    esac
    if [ -n "$PROBLEMS" ]; then
        kind=failed
        verdict="FAIL: $REPAIR; ${PROBLEMS//$'\n'/; }"
    fi
    counts[all]=$((counts[all] + 1))
    counts[$kind]=$((counts[$kind] + 1))
    if [ "$KILLED" = yes ]; then KILLED=killed; else KILLED="ran to end"; fi
    printf '%s %-9s %-20s %-10s %6d ms  record %-10s %s\n' "$WINEARCH" "$program" "$name" \
        "$KILLED" "$KILL_MS" "$state" "$verdict"
}

# series PROGRAM EVENT...: a whole run (its length spreads the moments), the moments spread from
# its start to a tenth past its end, and the events.
series() {
    local program=$1 name span i t
    shift
    declare -gA counts=([all]=0 [failed]=0 [repaired]=0 [reinstalled]=0 [none]=0)
    moment "$program" whole-run event never
    span=$((KILL_MS * 11 / 10))
    for ((i = 0; i < moments; i++)); do
        t=$((i * span / (moments > 1 ? moments - 1 : 1)))
        moment "$program" "t=${t}ms" past $t
    done
    for name in "$@"; do moment "$program" "$name" event "$name"; done
    {
        printf '%s %s: %d moments: %d repaired by the recorded uninstaller, ' "$WINEARCH" \
            "$program" "${counts[all]}" "${counts[repaired]}"
        printf '%d by a reinstall first (the record named no uninstaller), ' \
            "${counts[reinstalled]}"
        printf '%d with nothing recorded, %d failed\n' "${counts[none]}" "${counts[failed]}"
    } | tee -a "$summary"
    failures=$((failures + counts[failed]))
}

failures=0
summary="$TAVRIX_WINE_ROOT/work/summary.txt"
mkdir -p "$TAVRIX_WINE_ROOT/work"
: >"$summary"
for prefix in ${KILL_PREFIXES:-$PREFIXES}; do
    start_without_installation "$prefix" "kill-series-$prefix"
    series install folder uninstaller drivers-folder file-list shortcut dpinst-1 dpinst-2 logged-2
    series uninstall dpinst-1 dpinst-7 dpinst-14 logged-16 drivers-folder-gone file-list-gone \
        shortcut-gone uninstaller-gone folder-gone
done
echo "kill series: $(( ($(now_ms) - series_start_ms) / 1000 )) s"
cat "$summary"
[ $failures -eq 0 ]
