# Quiet runs whose programs cannot be started, with no window on the display at any time: a
# record naming a missing uninstaller does not block a new installation; an old uninstaller that
# is not a program ends the installer within 10 s with 1603; a missing DPInst ends the quiet
# uninstall within 10 s with 1603, keeping the record, and a second run with DPInst back
# completes.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/install_common.sh"
source "$(dirname "$0")/dialog_common.sh"
ensure_display

start_without_installation "$MAIN_PREFIX" quiet-failures

# The window check sees a dialog that is shown (the installer's, closed with Escape).
run_wine 60 "$TAVRIX_BIN/Tavrix.exe" &
installer=$!
find_dialog OrbelDownloadDlg 60
expect_match "$(visible_windows)" '"OrbelDownloadDlg"' "windows on the display with the dialog"
xdotool windowfocus --sync "$DLG_WINDOW" 2>/dev/null || true
xdotool key Escape
wait_exit $installer 10
expect_eq "$EXIT_CODE" 0 "exit code of the dialog closed with Escape"
wait_until 10 test -z "$(visible_windows)" || fail "windows left: $(visible_windows)"

# The recorded uninstaller is gone: the installation goes ahead without removing the old one.
install_quietly install.log
rm -f "$TARGET_DIR/UnInstall.exe"
STANDIN_LOG=$(win_path "$work/missing-uninstaller.log")
watch_windows
traced_run 300 "$TAVRIX_BIN/Tavrix.exe" /q
expect_no_window "installation over a missing uninstaller"
expect_eq "$CODE" 0 "installation over a missing uninstaller"
traces=$(trace_texts <<<"$TRACE")
[[ "$traces" != *GetUnInstallPath* ]] || fail "an uninstaller ran: $traces"
expect_eq "$(tail -n "$(wc -l <<<"$INSTALL_TRACES_FROM_PATH")" <<<"$traces")" \
    "$INSTALL_TRACES_FROM_PATH" "installation over a missing uninstaller: trace texts"
expect_eq "$(cut -f2 "$work/missing-uninstaller.log" | grep -c '/PATH')" 2 \
    "installation over a missing uninstaller: DPInst runs"
expect_eq "$(grep -c '/u' "$work/missing-uninstaller.log" || true)" 0 \
    "installation over a missing uninstaller: DPInst removals"
expect_complete_installation

# The recorded uninstaller is not a program.
rm -f "$TARGET_DIR/UnInstall.exe"
printf 'not a program\r\n' >"$TARGET_DIR/UnInstall.exe"
STANDIN_LOG=$(win_path "$work/broken-uninstaller.log")
watch_windows
traced_run 10 "$TAVRIX_BIN/Tavrix.exe" /q
expect_no_window "installation over an uninstaller that cannot start"
expect_eq "$CODE" 1603 "installation over an uninstaller that cannot start"
expect_match "$TRACE" '卸载旧版本失败!!' \
    "installation over an uninstaller that cannot start: trace"
[ ! -e "$work/broken-uninstaller.log" ] || fail "DPInst ran after the old uninstaller failed"

# DPInst missing from the install folder: the removal stops before it changed anything.
clean_installation
install_quietly install2.log
mapfile -t dpinsts < <(cd "$TARGET_DIR" && ls | grep -i '^dpinst_x[0-9]*\.exe$')
expect_eq "${#dpinsts[@]}" 2 "DPInst programs installed"
for dpinst in "${dpinsts[@]}"; do rm -f "$TARGET_DIR/$dpinst"; done
watch_windows
traced_run 10 "$TARGET_DIR/UnInstall.exe" /q
expect_no_window "removal without DPInst"
expect_eq "$CODE" 1603 "removal without DPInst"
expect_eq "$(reg_value "$RECORD_KEY" UninstallString)" "\"${TARGET}Uninstall.exe\"" \
    "removal without DPInst: the record's UninstallString"
expect_eq "$(wine reg query "$RECORD_KEY" /reg:32 | tr -d '\r' | grep -cE '^ +[A-Za-z]+ +REG_')" 12 \
    "removal without DPInst: record values"
[ -e "$TARGET_DIR/UnInstall.exe" ] || fail "removal without DPInst: the uninstaller is gone"

# DPInst put back as the package has it: a second run completes.
for dpinst in "${dpinsts[@]}"; do cp "$TAVRIX_BIN/standin.exe" "$TARGET_DIR/$dpinst"; done
STANDIN_LOG=$(win_path "$work/second-uninstall.log")
code=$(exit_code 300 "$TARGET_DIR/UnInstall.exe" /q)
expect_eq "$code" 0 "removal with DPInst back"
expect_eq "$(grep -c . "$work/second-uninstall.log")" 14 "removal with DPInst back: DPInst runs"
expect_nothing_left "removal with DPInst back"
