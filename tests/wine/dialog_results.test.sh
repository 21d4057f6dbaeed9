# The finish pages of both dialogs after a DPInst that asks for a restart and after one that
# refuses a package: the page comes as after a success, its result text in red only for the
# failure; "Complete" ends the program with 0. The screenshots are kept to be looked at.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/install_common.sh"
source "$(dirname "$0")/dialog_common.sh"
ensure_display

start_without_installation "$MAIN_PREFIX" dialog-results

# The installer.
TITLE=OrbelDownloadDlg
for outcome in restart:0x40000000 failure:0x80010000; do
    name=${outcome%:*}
    clean_installation
    STANDIN_LOG=$(win_path "$work/install-$name.log")
    export STANDIN_EXIT=${outcome#*:}
    run_wine 300 "$TAVRIX_BIN/Tavrix.exe" &
    installer=$!
    find_dialog $TITLE 60
    shot_shows setup_page || fail "$name: no setup page"
    click_at $INSTALL_SETUP_BUTTON
    wait_until 120 shot_shows finish_page || fail "$name: no finish page"
    sleep 0.5
    screenshot "$SCREENSHOTS/install-finish-$name.png"
    expect_result_colour "$SCREENSHOTS/install-finish-$name.png" $name "installer, $name"
    click_at $INSTALL_COMPLETE_BUTTON
    wait_exit $installer 30
    expect_eq "$EXIT_CODE" 0 "installer, $name: exit code after Complete"
done
unset STANDIN_EXIT

# The uninstaller, as the temp copy that the installed one starts.
TITLE=UnInstallDlg
for outcome in restart:0x40000000 failure:0x80010000; do
    name=${outcome%:*}
    clean_installation
    install_quietly install-for-$name.log
    cp "$TARGET_DIR/UnInstall.exe" "$work/UnInstall.exe"
    STANDIN_LOG=$(win_path "$work/uninstall-$name.log")
    export STANDIN_EXIT=${outcome#*:} STANDIN_SLEEP_MS=300
    run_wine 300 "$work/UnInstall.exe" /u &
    uninstaller=$!
    find_dialog $TITLE 60
    click_at $UNINSTALL_START_BUTTON
    # The pointer leaves the button, whose tooltip would cover the page's lower edge.
    xdotool mousemove 0 0
    wait_until 20 shot_shows no_button || fail "$name: no progress page"
    wait_until 120 shot_shows button_shown || fail "$name: no finish page"
    sleep 0.5
    screenshot "$SCREENSHOTS/uninstall-finish-$name.png"
    expect_result_colour "$SCREENSHOTS/uninstall-finish-$name.png" $name "uninstaller, $name"
    click_at $UNINSTALL_START_BUTTON
    wait_exit $uninstaller 30
    # The dialog tells whoever started it how the removal ended: 3010 or 1603, of which Wine's
    # status keeps the low byte.
    expected_code=$((3010 & 0xFF))
    [ "$name" = restart ] || expected_code=$((1603 & 0xFF))
    expect_eq "$EXIT_CODE" $expected_code "uninstaller, $name: exit code after Complete"
    unset STANDIN_EXIT STANDIN_SLEEP_MS
done
clean_installation
