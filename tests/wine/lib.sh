# Shell library for the tests that run Windows programs under Wine. Source it; it expects
#   TAVRIX_BIN        build/windows/bin (Tavrix.exe, UnInstall.exe, standin.exe, tracecap.exe,
#                     exitcode.exe)
#   TAVRIX_WINE_ROOT  folder for the prefixes and everything Wine writes (build/windows/wine)
#   TAVRIX_ARCH       x86 or x64, the build under test
# and offers: PREFIXES, MAIN_PREFIX, use_prefix win32|win64, make_prefix, run_wine, exit_code,
# traced_run, in_chinese_locale, reg_value, win_path, ensure_display, screenshot, visible_windows,
# and small checks (fail, expect_eq, expect_match).

set -euo pipefail

# TAVRIX_ARCH is the build under test: x86 (the product) or x64. The x86 programs run in a 32-bit
# and a 64-bit prefix; the x64 programs only in a 64-bit one, where they stand for the x86 programs
# on 64-bit Windows. MAIN_PREFIX is the prefix of the tests that need only one.
TAVRIX_ARCH=${TAVRIX_ARCH:-x86}
case "$TAVRIX_ARCH" in
    x86)
        # Wine starts 32-bit programs through its 32-bit loader, which needs a kernel that runs
        # 32-bit Linux programs and wine32:i386. Without them every x86 test ends as skipped
        # (exit 77, which CTest reports as such), never as passed; the x64 build is tested then.
        WINE32_MISSING=$(bash "$(dirname "${BASH_SOURCE[0]}")/../../tools/wine32-reason.sh")
        if [ -n "$WINE32_MISSING" ]; then
            echo "SKIP: $WINE32_MISSING" >&2
            exit 77
        fi
        PREFIXES="win32 win64"
        MAIN_PREFIX=win32
        ;;
    x64)
        PREFIXES=win64
        MAIN_PREFIX=win64
        ;;
    *)
        echo "FAIL: unknown TAVRIX_ARCH $TAVRIX_ARCH" >&2
        exit 1
        ;;
esac

: "${TAVRIX_WINE_ROOT:?TAVRIX_WINE_ROOT is not set}"
TAVRIX_BIN=${TAVRIX_BIN:-}

# Wine's own behaviour, the same for every test: no debug channels, no Mono or Gecko prompts,
# no desktop menu entries, and Unix-side text in UTF-8 whatever the caller's locale.
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LANG=C.UTF-8
unset LC_ALL LANGUAGE

# on_exit COMMAND: runs COMMAND when the script ends, after those registered before it.
EXIT_ACTIONS=()
on_exit() {
    EXIT_ACTIONS+=("$1")
    trap 'for action in "${EXIT_ACTIONS[@]}"; do eval "$action" || true; done' EXIT
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# expect_eq ACTUAL EXPECTED WHAT
expect_eq() {
    [ "$1" == "$2" ] || fail "$3: expected [$2], got [$1]"
}

# expect_match TEXT REGEX WHAT
expect_match() {
    [[ "$1" =~ $2 ]] || fail "$3: [$1] does not match /$2/"
}

# use_prefix win32|win64: points Wine at that prefix; the shell's trash and menu files of the
# prefix stay under TAVRIX_WINE_ROOT too.
use_prefix() {
    case "$1" in
        win32) export WINEARCH=win32 ;;
        win64) export WINEARCH=win64 ;;
        *) fail "unknown prefix kind $1" ;;
    esac
    export WINEPREFIX="$TAVRIX_WINE_ROOT/$1"
    export XDG_DATA_HOME="$TAVRIX_WINE_ROOT/xdg-$1"
    export XDG_CONFIG_HOME="$TAVRIX_WINE_ROOT/xdg-config-$1"
    mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
}

# make_prefix: a fresh prefix for the current use_prefix, with a wineserver that stays up until
# stop_prefix, so that later runs do not wait for one to start.
make_prefix() {
    # A server left from an earlier run would outlive its deleted prefix.
    stop_prefix
    rm -rf "$WINEPREFIX" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
    mkdir -p "$WINEPREFIX" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
    wineboot -i </dev/null >/dev/null 2>&1 || fail "wineboot failed for $WINEPREFIX"
    # Prefix creation leaves its server and services in a state where the RPC service cannot
    # start (each COM use then waits 10 s for it); start both afresh. The server stays up
    # until stop_prefix; server and services live in a session of their own, away from the
    # caller's output and process group, which a test runner waits for or ends.
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    setsid -w wineserver -p </dev/null >/dev/null 2>&1 || fail "wineserver for $WINEPREFIX"
    setsid -w wineboot </dev/null >/dev/null 2>&1 || fail "wineboot failed for $WINEPREFIX"
    link_cjk_font
}

# link_cjk_font: Windows draws characters a font lacks (the skins' full-width colon in Arial)
# from the fonts linked to it; a prefix links none that has them. Links Debian's WenQuanYi Micro
# Hei (fonts-wqy-microhei, which Wine finds through fontconfig) to the faces the skins and
# dialogs use, so screenshots show what Windows shows.
link_cjk_font() {
    local face link='wqy-microhei.ttc,WenQuanYi Micro Hei'
    [ -f /usr/share/fonts/truetype/wqy/wqy-microhei.ttc ] || fail "fonts-wqy-microhei is missing"
    for face in Arial Tahoma 'Microsoft Sans Serif' 'MS Shell Dlg' 'MS Shell Dlg 2' \
        'Segoe UI' 'DejaVu Sans'; do
        wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
            /v "$face" /t REG_MULTI_SZ /d "$link" /f >/dev/null 2>&1 ||
            fail "font link for $face in $WINEPREFIX"
    done
}

stop_prefix() {
    if [ -d "$WINEPREFIX" ]; then wineserver -k 2>/dev/null || true; fi
}

# run_wine SECONDS PROGRAM [ARGS...]: runs a Windows program, killed after SECONDS; its exit
# code is the program's (124 after the time-out).
run_wine() {
    local seconds=$1
    shift
    timeout -k 5 "$seconds" wine "$@"
}

# exit_code SECONDS PROGRAM [ARGS...]: runs a Windows program and prints its full 32-bit exit
# code (the Unix status of "wine" keeps only its low byte). A program still running after
# SECONDS is ended with everything it started, and the test fails. Use as
# `code=$(exit_code ...)`, so that a failure ends the script.
exit_code() {
    local seconds=$1 out status=0
    shift
    out=$(EXITCODE_TIMEOUT_MS=$((seconds * 1000)) \
        run_wine $((seconds + 30)) "$TAVRIX_BIN/exitcode.exe" "$@") || status=$?
    out=$(tr -d '\r' <<<"$out" | tail -n 1)
    [ "$out" != "exit=timeout" ] || fail "$1 still running after $seconds s"
    [ $status -eq 0 ] || fail "exitcode.exe $1: status $status"
    [[ "$out" =~ ^exit=[0-9]+$ ]] || fail "exitcode.exe $1: no exit code"
    echo "${out#exit=}"
}

# traced_run SECONDS PROGRAM [ARGS...]: runs PROGRAM as capture_trace does; sets TRACE to its
# debugger lines and CODE to its full exit code. Fails the test after SECONDS, as exit_code.
traced_run() {
    local seconds=$1 out status=0
    shift
    out=$(EXITCODE_TIMEOUT_MS=$((seconds * 1000)) in_chinese_locale \
        run_wine $((seconds + 30)) "$TAVRIX_BIN/exitcode.exe" "$TAVRIX_BIN/tracecap.exe" "$@") ||
        status=$?
    CODE=$(tail -n 1 <<<"$out" | tr -d '\r')
    [ "$CODE" != "exit=timeout" ] || fail "$1 still running after $seconds s"
    [ $status -eq 0 ] || fail "exitcode.exe tracecap.exe $1: status $status"
    [[ "$CODE" =~ ^exit=[0-9]+$ ]] || fail "exitcode.exe tracecap.exe $1: no exit code"
    CODE=${CODE#exit=}
    TRACE=$(sed '$d' <<<"$out")
}

# A compiled zh_CN.UTF-8 locale when the system has none: Wine derives the ANSI code page from
# LC_ALL's name (936 for zh_CN) but converts Unix text (arguments, file names) with the C
# library's locale, which must exist for that.
CHINESE_LOCALE_DIR="$TAVRIX_WINE_ROOT/locale"

prepare_chinese_locale() {
    if locale -a 2>/dev/null | grep -qix 'zh_CN.utf8'; then return 0; fi
    if [ -e "$CHINESE_LOCALE_DIR/zh_CN.UTF-8/LC_CTYPE" ]; then return 0; fi
    if [ ! -e /usr/share/i18n/locales/zh_CN ]; then
        echo "note: no zh_CN locale source (package locales); Unix-side text stays ASCII" >&2
        return 0
    fi
    mkdir -p "$CHINESE_LOCALE_DIR"
    localedef -i zh_CN -f UTF-8 "$CHINESE_LOCALE_DIR/zh_CN.UTF-8" 2>/dev/null ||
        [ -e "$CHINESE_LOCALE_DIR/zh_CN.UTF-8/LC_CTYPE" ] ||
        fail "localedef zh_CN.UTF-8 failed"
}

# in_chinese_locale COMMAND...: runs COMMAND with the Chinese locale (ANSI code page 936), as
# trace capture needs: Wine hands debuggers OutputDebugStringW text in the ANSI code page.
in_chinese_locale() {
    (
        if [ -e "$CHINESE_LOCALE_DIR/zh_CN.UTF-8/LC_CTYPE" ]; then
            export LOCPATH="$CHINESE_LOCALE_DIR"
        fi
        export LC_ALL=zh_CN.UTF-8 2>/dev/null
        "$@"
    )
}

# capture_trace SECONDS PROGRAM [ARGS...]: the debugger strings of PROGRAM and the programs it
# starts, one UTF-8 line each, under the Chinese locale; exit code as PROGRAM's.
capture_trace() {
    local seconds=$1
    shift
    in_chinese_locale run_wine "$seconds" "$TAVRIX_BIN/tracecap.exe" "$@"
}

# unix_path 'C:\dir\file': where a Windows path of the current prefix lies on the Unix side
# (drive C: in the prefix, Z: the Unix root). Windows names are not case-sensitive: a part that
# is not there as spelled is the entry that differs only in case ("Temp" for Wine's "temp").
unix_path() {
    local path=${1//\\//} unix part entry
    case "$path" in
        [cC]:*) unix="$WINEPREFIX/drive_c" ;;
        [zZ]:*) unix="" ;;
        *) fail "unix_path: no drive in $1" ;;
    esac
    path=${path:2}
    while [ -n "$path" ]; do
        path=${path#/}
        part=${path%%/*}
        [ "$part" != "$path" ] && path=${path#*/} || path=""
        if [ -n "$part" ] && [ ! -e "$unix/$part" ] && [ -d "$unix/" ]; then
            entry=$(find "$unix/" -mindepth 1 -maxdepth 1 -iname "$part" -printf '%f\n' \
                2>/dev/null | head -n 1)
            [ -z "$entry" ] || part=$entry
        fi
        unix="$unix/$part"
    done
    [[ "$1" != *\\ ]] || unix="$unix/"
    echo "$unix"
}

# program_files: the Program Files folder a 32-bit program gets in the current prefix.
program_files() {
    if [ "$WINEARCH" = win64 ]; then echo 'C:\Program Files (x86)'; else echo 'C:\Program Files'; fi
}

# win_path UNIX_PATH: the same file as Wine's Z: drive names it.
win_path() {
    local path
    path=$(realpath -m "$1")
    echo "Z:${path//\//\\}"
}

# reg_value KEY VALUE: the data of a registry value as a 32-bit program sees it (on a 64-bit
# prefix, HKLM\SOFTWARE is redirected to Wow6432Node). Fails when it is missing.
reg_value() {
    local line
    line=$(wine reg query "$1" /v "$2" /reg:32 2>/dev/null | tr -d '\r' |
        grep -E "^ +$2 +REG_" | head -n 1) || return 1
    # "    NAME    TYPE    DATA"
    line=${line#*"$2"    }
    line=${line#*    }
    echo "$line"
}

# reg_has_value KEY VALUE: true when the value exists (in the 32-bit view).
reg_has_value() {
    wine reg query "$1" /v "$2" /reg:32 >/dev/null 2>&1
}

# ensure_display: uses $DISPLAY when set, otherwise starts Xvfb on a free display number (trying
# further numbers when another test took the same one at the same moment) and stops it when the
# script ends. Its screen is 1024x768x24 unless XVFB_SCREEN says otherwise.
ensure_display() {
    if [ -n "${DISPLAY:-}" ]; then return 0; fi
    local n=$((100 + $$ % 100)) attempt tries
    for attempt in 1 2 3 4 5; do
        while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
        Xvfb ":$n" -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp >/dev/null 2>&1 &
        XVFB_PID=$!
        tries=0
        while [ ! -e "/tmp/.X11-unix/X$n" ] && kill -0 "$XVFB_PID" 2>/dev/null; do
            tries=$((tries + 1))
            [ $tries -le 100 ] || break
            sleep 0.1
        done
        if [ -e "/tmp/.X11-unix/X$n" ] && kill -0 "$XVFB_PID" 2>/dev/null; then
            on_exit 'kill "$XVFB_PID" 2>/dev/null'
            export DISPLAY=":$n"
            return 0
        fi
        kill "$XVFB_PID" 2>/dev/null || true
        n=$((n + 1))
    done
    fail "no X server could be started"
}

# find_windows NAME_REGEX: the ids of the windows whose name matches, one per line, empty when
# there are none. xdotool gives up when a window vanishes while it searches (Wine makes and drops
# windows of its own at start-up), so a failed search is tried again.
find_windows() {
    local ids tries=0
    until ids=$(xdotool search --name "$1" 2>/dev/null); do
        tries=$((tries + 1))
        [ $tries -le 10 ] || return 0
        sleep 0.1
    done
    echo "$ids"
}

# wait_for_window TITLE SECONDS: waits until a window with TITLE is on the display.
wait_for_window() {
    local tries=0
    until xdotool search --name "$1" >/dev/null 2>&1; do
        tries=$((tries + 1))
        [ $tries -le $(($2 * 10)) ] || return 1
        sleep 0.1
    done
}

# visible_windows: one line "ID SIZE NAME" for each top-level window on the display that is
# mapped (of any program, named or not, however small), nothing when there is none. Wine keeps
# windows of its own at the top level too, but unmapped.
visible_windows() {
    local id info
    for id in $(xwininfo -root -children 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
        # A window that goes while it is looked at is not shown any more.
        info=$(xwininfo -id "$id" 2>/dev/null) || continue
        grep -q 'Map State: IsViewable' <<<"$info" || continue
        echo "$id $(sed -n 's/^ *Width: //p' <<<"$info")x$(sed -n 's/^ *Height: //p' <<<"$info")" \
            "$(sed -n 's/^xwininfo: Window id: 0x[0-9a-f]* //p' <<<"$info")"
    done
}

# watch_windows: starts recording the windows on the display, five times a second, until
# expect_no_window; fails when a window is shown already.
watch_windows() {
    local shown
    shown=$(visible_windows)
    [ -z "$shown" ] || fail "a window is on the display already: $shown"
    WINDOW_LOG="$TAVRIX_WINE_ROOT/work/windows-$$.txt"
    : >"$WINDOW_LOG"
    (
        set +e
        while :; do
            visible_windows >>"$WINDOW_LOG"
            sleep 0.2
        done
    ) &
    WINDOW_WATCH=$!
    on_exit 'kill "$WINDOW_WATCH" 2>/dev/null'
}

# expect_no_window WHAT: ends the recording a second later; fails when any window was on the
# display while it ran or is there now.
expect_no_window() {
    sleep 1
    kill "$WINDOW_WATCH" 2>/dev/null || true
    wait "$WINDOW_WATCH" 2>/dev/null || true
    visible_windows >>"$WINDOW_LOG"
    [ ! -s "$WINDOW_LOG" ] ||
        fail "$1: windows on the display: $(sort -u "$WINDOW_LOG" | tr '\n' ';')"
    rm -f "$WINDOW_LOG"
}

# screenshot FILE: the whole screen as an image (ImageMagick).
screenshot() {
    import -window root "$1"
}
