# The uninstaller's dialog driven like a user under Xvfb: started from the install folder (the
# launcher), its temp copy shows the start page; "UnInstall" runs the removal with the progress
# bar advancing, the finish page follows, "Complete" closes it, and nothing of the installation
# is left.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/install_common.sh"
source "$(dirname "$0")/dialog_common.sh"
ensure_display

TITLE=UnInstallDlg
# The start and finish pages show their button at the same place; the progress page shows none.
button_shown() { is_dark "$1" 214 276; }
no_button() { ! is_dark "$1" 214 276; }

start_without_installation win32 dialog-uninstall
install_quietly install.log

STANDIN_LOG=$(win_path "$work/uninstall.log")
export STANDIN_SLEEP_MS=400
capture_trace 300 "$TARGET_DIR/UnInstall.exe" >"$work/trace.txt" &
launcher=$!
find_dialog $TITLE 60
screenshot "$SCREENSHOTS/uninstall-start.png"
button_shown "$SCREENSHOTS/uninstall-start.png" || fail "the start page is not shown"

click_at $UNINSTALL_START_BUTTON
wait_until 20 shot_shows no_button || fail "no progress page after UnInstall"
screenshot "$work/bar1.png"
sleep 3
screenshot "$SCREENSHOTS/uninstall-progress.png"
first=$(bar_fill "$work/bar1.png" $UNINSTALL_BAR)
second=$(bar_fill "$SCREENSHOTS/uninstall-progress.png" $UNINSTALL_BAR)
[ "$second" -gt "$first" ] || fail "the bar did not advance: $first then $second pixels"

wait_until 120 shot_shows button_shown || fail "no finish page"
screenshot "$SCREENSHOTS/uninstall-finish.png"
click_at $UNINSTALL_START_BUTTON
wait_until 20 window_gone $TITLE || fail "the window stayed after Complete"
wait_exit $launcher 30
expect_eq "$EXIT_CODE" 0 "launcher's exit code"

expect_eq "$(trace_texts <"$work/trace.txt")" "InitWindow
OnStartUnInstall
GetInstallVersion
UnInstall
GetUnInstallPath
$TARGET
UnRegSoftware
DrvUnInstall
IsXPSystem
UnInstallXPDirver
DelAppFile
OK
UnInstall OK" "trace texts"
expect_eq "$(wc -l <"$work/uninstall.log")" 18 "DPInst removal runs"
if wine reg query "$RECORD_KEY" /reg:32 2>/dev/null | tr -d '\r' | grep -qE '^ +[A-Za-z]+ +REG_'; then
    fail "record values left"
fi
[ ! -e "$TARGET_DIR" ] || fail "install folder left: $(ls -A "$TARGET_DIR")"
[ ! -e "$(unix_path "$PROGRAMS\\Nuvaro")" ] || fail "Start-menu folder left"

# Escape while DPInst removes a driver ends the dialog at once and cleanly.
unset STANDIN_SLEEP_MS
install_quietly install2.log
cp "$TARGET_DIR/UnInstall.exe" "$work/UnInstall.exe"
escape_while_dpinst_runs $TITLE no_button $UNINSTALL_START_BUTTON "$work/UnInstall.exe" /u
