# A second quiet run of a program while one runs ends at once with 1618 and does nothing: the
# machine-wide lock is held by the first one; the first one completes with 0. Installer and
# uninstaller exclude each other in the same way.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/install_common.sh"
# "Tavrix.exe /q" makes a window (never shown) before it installs.
ensure_display

# first_run LOG PROGRAM ARGS...: starts a quiet run in the background, its full exit code going to
# $work/LOG.code, and waits until its first DPInst stand-in runs (each one takes a few seconds).
first_run() {
    local log=$1
    shift
    # A stand-in of the run before may not have left the process list yet.
    wait_for_end "$DPINST_PROGRAMS" 30 || fail "a DPInst run of the step before runs on"
    DPINST_SEEN=" "
    ( exit_code 300 "$@" >"$work/$log.code" ) &
    FIRST=$!
    until dpinst_started 1; do
        kill -0 $FIRST 2>/dev/null ||
            fail "the first $(basename "$1") ended before its first DPInst run"
        sleep 0.1
    done
}

start_without_installation "$MAIN_PREFIX" single-instance
export STANDIN_SLEEP_MS=3000

# The installer.
# Both write to one log, which keeps every line of both.
shared_log=$(win_path "$work/shared.log")
STANDIN_LOG=$(win_path "$work/install.log")
first_run install "$TAVRIX_BIN/Tavrix.exe" /q /log "$shared_log"
STANDIN_LOG=$(win_path "$work/second-install.log")
traced_run 60 "$TAVRIX_BIN/Tavrix.exe" /q /log "$shared_log"
kill -0 $FIRST 2>/dev/null || fail "the first installer ended before the second was done"
expect_eq "$CODE" 1618 "second installer's exit code"
# It says why and stops before the first step.
expect_eq "$(trace_texts <<<"$TRACE")" "InitWindow
SYSTEM_WIN10
开始安装.....
另一个安装或卸载程序正在运行" "second installer's trace"
wait $FIRST || fail "the first installer did not finish"
expect_eq "$(cat "$work/install.code")" 0 "first installer's exit code"
expect_eq "$(grep -c 'Tavrix.exe /q /log' "$work/shared.log")" 2 "first lines in the shared log"
expect_eq "$(grep -c 'outcome: .*(exit code 1618)' "$work/shared.log")" 1 "the second's last line"
expect_eq "$(grep -c 'outcome: .*(exit code 0)' "$work/shared.log")" 1 "the first's last line"
[ ! -e "$work/second-install.log" ] || fail "the second installer ran DPInst"
expect_eq "$(grep -c . "$work/install.log")" 2 "DPInst runs of the first installer"
expect_complete_installation

# The uninstaller; the second one is a copy, since the first removes the installed one.
STANDIN_LOG=$(win_path "$work/uninstall.log")
export STANDIN_SLEEP_MS=1000
cp "$TARGET_DIR/UnInstall.exe" "$work/UnInstall.exe"
first_run uninstall "$TARGET_DIR/UnInstall.exe" /q
traced_run 60 "$work/UnInstall.exe" /q
kill -0 $FIRST 2>/dev/null || fail "the first uninstaller ended before the second was done"
expect_eq "$CODE" 1618 "second uninstaller's exit code"
expect_eq "$(trace_texts <<<"$TRACE")" "Another installation or removal is running" \
    "second uninstaller's trace"
wait $FIRST || fail "the first uninstaller did not finish"
expect_eq "$(cat "$work/uninstall.code")" 0 "first uninstaller's exit code"
expect_eq "$(grep -c . "$work/uninstall.log")" 14 "DPInst runs of both uninstallers"
expect_nothing_left "after the first uninstaller"

# An installer started while the uninstaller runs, and an uninstaller (the copy) started while
# the installer runs.
install_quietly install-before-uninstall.log
first_run uninstall-beside-installer "$TARGET_DIR/UnInstall.exe" /q
STANDIN_LOG=$(win_path "$work/installer-beside.log")
code=$(exit_code 60 "$TAVRIX_BIN/Tavrix.exe" /q)
kill -0 $FIRST 2>/dev/null || fail "the uninstaller ended before the installer was done"
expect_eq "$code" 1618 "installer started during an uninstall"
wait $FIRST || fail "the uninstaller beside an installer did not finish"
expect_eq "$(cat "$work/uninstall-beside-installer.code")" 0 \
    "uninstaller's exit code beside an installer"
[ ! -e "$work/installer-beside.log" ] || fail "the installer ran DPInst beside the uninstaller"
expect_nothing_left "after an uninstallation with an installer started during it"

STANDIN_LOG=$(win_path "$work/install-beside-uninstaller.log")
export STANDIN_SLEEP_MS=3000
first_run install-beside-uninstaller "$TAVRIX_BIN/Tavrix.exe" /q
STANDIN_LOG=$(win_path "$work/uninstaller-beside.log")
code=$(exit_code 60 "$work/UnInstall.exe" /q)
kill -0 $FIRST 2>/dev/null || fail "the installer ended before the uninstaller was done"
expect_eq "$code" 1618 "uninstaller started during an installation"
wait $FIRST || fail "the installer beside an uninstaller did not finish"
expect_eq "$(cat "$work/install-beside-uninstaller.code")" 0 \
    "installer's exit code beside an uninstaller"
[ ! -e "$work/uninstaller-beside.log" ] || fail "the uninstaller ran DPInst beside the installer"
expect_complete_installation
