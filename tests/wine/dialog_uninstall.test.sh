# The uninstaller's dialog driven like a user under Xvfb: started from the install folder (the
# launcher), its temp copy shows the start page; "UnInstall" runs the removal with the progress
# bar advancing, the finish page follows, "Complete" closes it, and nothing of the installation
# is left.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/install_common.sh"
source "$(dirname "$0")/dialog_common.sh"
ensure_display

# The start and finish pages show their button at the same place; the progress page shows none.
TITLE=UnInstallDlg

start_without_installation "$MAIN_PREFIX" dialog-uninstall
install_quietly install.log

temp_copy_folders() {
    find "$(unix_path "$WINDOWS_TEMP")" -maxdepth 1 -name 'tvx*' 2>/dev/null | sort
}
copies_before=$(temp_copy_folders)
STANDIN_LOG=$(win_path "$work/uninstall.log")
export STANDIN_SLEEP_MS=400
capture_trace 300 "$TARGET_DIR/UnInstall.exe" >"$work/trace.txt" &
launcher=$!
find_dialog $TITLE 60
screenshot "$SCREENSHOTS/uninstall-start.png"
button_shown "$SCREENSHOTS/uninstall-start.png" || fail "the start page is not shown"
# A second dialog finds the first one's name taken: nothing was removed, which is no success.
expect_eq "$(exit_code 60 "$TARGET_DIR/UnInstall.exe" /u)" 1618 "a second dialog's exit code"

click_at $UNINSTALL_START_BUTTON
# The pointer leaves the button, whose tooltip would cover the page's lower edge.
xdotool mousemove 0 0
wait_until 20 shot_shows no_button || fail "no progress page after UnInstall"
screenshot "$work/bar1.png"
sleep 3
screenshot "$SCREENSHOTS/uninstall-progress.png"
first=$(bar_fill "$work/bar1.png" $UNINSTALL_BAR)
second=$(bar_fill "$SCREENSHOTS/uninstall-progress.png" $UNINSTALL_BAR)
[ "$second" -gt "$first" ] || fail "the bar did not advance: $first then $second pixels"

wait_until 120 shot_shows button_shown || fail "no finish page"
screenshot "$SCREENSHOTS/uninstall-finish-success.png"
expect_result_colour "$SCREENSHOTS/uninstall-finish-success.png" success "finish page"
click_at $UNINSTALL_START_BUTTON
wait_until 20 window_gone $TITLE || fail "the window stayed after Complete"
wait_exit $launcher 30
expect_eq "$EXIT_CODE" 0 "launcher's exit code"

expect_eq "$(trace_texts <"$work/trace.txt")" "InitWindow
OnStartUnInstall
GetInstallVersion
UnInstall
$(uninstall_traces)
UnInstall OK" "trace texts"
expect_eq "$(wc -l <"$work/uninstall.log")" 14 "DPInst removal runs"
expect_nothing_left "after the dialog"
expect_eq "$(temp_copy_folders)" "$copies_before" "copy folders in the Windows temp folder"

# Escape while DPInst removes a driver ends the dialog at once and cleanly; the recorded
# uninstaller removes the rest.
unset STANDIN_SLEEP_MS
install_quietly install2.log
cp "$TARGET_DIR/UnInstall.exe" "$work/UnInstall.exe"
# 1602, the removal cancelled: 66 in Wine's status.
escape_while_dpinst_runs 66 $TITLE no_button $UNINSTALL_START_BUTTON "$work/UnInstall.exe" /u
cat "$work/escape.log" >>"$work/install2.log"
expect_repaired_by_recorded_uninstaller "after Escape during a removal" "$work/install2.log"
