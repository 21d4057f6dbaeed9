# The installer's dialog driven like a user under Xvfb: the setup page, "Setup" (pressed twice),
# the progress bar advancing while the slow stand-in DPInst runs, the finish page, "Complete";
# a second installer while the dialog shows; "/a" with and without an installation; Escape
# during the run, after which the recorded uninstaller removes what the run left.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/install_common.sh"
source "$(dirname "$0")/dialog_common.sh"
ensure_display

TITLE=OrbelDownloadDlg

start_without_installation "$MAIN_PREFIX" dialog-install
export STANDIN_SLEEP_MS=2000

capture_trace 300 "$TAVRIX_BIN/Tavrix.exe" >"$work/trace.txt" &
installer=$!
find_dialog $TITLE 60
screenshot "$SCREENSHOTS/install-setup.png"
setup_page "$SCREENSHOTS/install-setup.png" || fail "the setup page is not shown"

# A second installer restores the minimised first one and ends; no second window appears.
run_wine 30 "$TAVRIX_DIALOG_PROBE" minimize $TITLE || fail "minimising the dialog"
expect_eq "$(run_wine 30 "$TAVRIX_DIALOG_PROBE" iconic $TITLE | tr -d '\r')" iconic "minimised"
code=$(exit_code 60 "$TAVRIX_BIN/Tavrix.exe")
expect_eq "$code" 0 "second installer's exit code"
expect_eq "$(find_windows "^$TITLE\$" | wc -l)" 1 "installer windows"
expect_eq "$(run_wine 30 "$TAVRIX_DIALOG_PROBE" iconic $TITLE | tr -d '\r')" shown \
    "the first installer's dialog after the second start"

# Two presses of "Setup"; the second must not start another run.
click_at $INSTALL_SETUP_BUTTON
sleep 0.6
click_at $INSTALL_SETUP_BUTTON
wait_until 20 shot_shows progress_page || fail "no progress page after Setup"
start_ms=$(date +%s%3N)
screenshot "$work/bar1.png"
sleep 3
screenshot "$SCREENSHOTS/install-progress.png"
elapsed_ms=$(($(date +%s%3N) - start_ms))
first=$(bar_fill "$work/bar1.png" $INSTALL_BAR)
second=$(bar_fill "$SCREENSHOTS/install-progress.png" $INSTALL_BAR)
# One hundredth of the bar's 486 pixels every 500 ms at most: the bar moves on, and never ahead
# of its timer. A loaded machine delays the timer's ticks, so fewer ticks are no fault.
expected=$((elapsed_ms * 486 / 50000))
advance=$((second - first))
[ $advance -gt 0 ] && [ $advance -le $((expected + 10)) ] ||
    fail "the bar advanced $advance pixels in $elapsed_ms ms, at most $expected expected"

wait_until 120 shot_shows finish_page || fail "no finish page"
screenshot "$SCREENSHOTS/install-finish-success.png"
expect_result_colour "$SCREENSHOTS/install-finish-success.png" success "finish page"
click_at $INSTALL_COMPLETE_BUTTON
wait_exit $installer 30
expect_eq "$EXIT_CODE" 0 "exit code after Complete"
window_gone $TITLE || fail "the window stayed after Complete"

expect_eq "$(trace_texts <"$work/trace.txt")" "InitWindow
SYSTEM_WIN10
开始安装.....
$INSTALL_TRACES_FROM_PATH" "trace texts"
expect_complete_installation
expect_eq "$(wc -l <"$work/standin.log")" 2 "stand-in runs (one installation)"

# "/a" over the installation: the window opens and the program ends without input.
unset STANDIN_SLEEP_MS
code=$(exit_code 60 "$TAVRIX_BIN/Tavrix.exe" /a)
expect_eq "$code" 0 "'/a' over an installation"

# Escape while DPInst runs ends the program at once and cleanly; DPInst runs on.
clean_installation
escape_while_dpinst_runs 0 $TITLE progress_page $INSTALL_SETUP_BUTTON "$TAVRIX_BIN/Tavrix.exe"
expect_repaired_by_recorded_uninstaller "after Escape during a DPInst run" "$work/escape.log"

# "/a" without an installation is the ordinary dialog.
clean_installation
run_wine 60 "$TAVRIX_BIN/Tavrix.exe" /a &
installer=$!
find_dialog $TITLE 60
shot_shows setup_page || fail "'/a' without an installation shows no setup page"
xdotool windowfocus --sync "$DLG_WINDOW" 2>/dev/null || true
xdotool key Escape
wait_exit $installer 10
expect_eq "$EXIT_CODE" 0 "exit code of '/a' closed with Escape"
