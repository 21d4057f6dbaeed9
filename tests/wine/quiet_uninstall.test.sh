# "UnInstall.exe /q" and the launcher mode after a quiet installation, in both prefixes: the
# installed uninstaller removes the General and Win7 driver packages (Wine's kernel32 is version
# 10), every installed file, the install folder, the shortcut and last the record, key and all,
# and exits with 0; without arguments it copies itself to the temp folder and starts the copy
# with "/u". With nothing recorded "UnInstall.exe /q" does nothing and exits with 1605.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/install_common.sh"
# "Tavrix.exe /q" opens its window before it installs.
ensure_display

general_infs='android_winusb.inf Kv_ADB.inf Kv_cdcAcm.inf Kv_dbusb.inf Kv_Filter.inf Kv_mdm.inf
Kv_ser.inf Mtk_cdcAcm.inf qcfilter.inf qcmdm.inf qcser.inf qdbusb.inf'
win7_infs='Kv_wwan.inf qcwwan.inf'

record_value_count() {
    wine reg query "$RECORD_KEY" /reg:32 2>/dev/null | tr -d '\r' | grep -cE '^ +[A-Za-z]+ +REG_' ||
        true
}

for prefix in $PREFIXES; do
    start_without_installation $prefix quiet-uninstall-$prefix
    install_quietly install.log
    expect_eq "$(record_value_count)" 12 "$prefix: installed record"

    # Launcher mode: the installed uninstaller hands over to its temp copy and changes nothing.
    STANDIN_LOG=$(win_path "$work/launcher.log")
    # It waits for the copy and ends with its code.
    run_wine 120 "$TARGET_DIR/UnInstall.exe" &
    launcher=$!
    # The copy, in a private folder of its own below the Windows temp folder, pauses 500 ms
    # before anything else, so it is still there to be seen. Only this prefix's processes count:
    # other tests' prefixes may run uninstallers at the same time.
    tries=0
    until [ -n "$(temp_copy_processes)" ]; do
        tries=$((tries + 1))
        [ $tries -le 20 ] || fail "$prefix: the temp copy was not started with /u"
        sleep 0.05
    done
    copy=$(temp_copy_processes | head -n 1 | sed -E 's/^[0-9]+ //; s/ \/u$//')
    expect_match "$copy" '^[Cc]:\\[Ww]indows\\[Tt]emp\\tvx[0-9a-f]{24}\\UnInstall\.exe$' \
        "$prefix: place of the temp copy"
    cmp -s "$(unix_path "$copy")" "$TARGET_DIR/UnInstall.exe" || fail "$prefix: no temp copy"
    expect_eq "$(record_value_count)" 12 "$prefix: record after the launcher"
    [ ! -e "$work/launcher.log" ] || fail "$prefix: the launcher started DPInst"
    # The copy shows its dialog; Escape closes it, so the quiet run below is the only uninstaller.
    wait_for_window '^UnInstallDlg$' 30 || fail "$prefix: the temp copy showed no dialog"
    window=$(find_windows '^UnInstallDlg$' | head -n 1)
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key Escape
    tries=0
    while [ -n "$(temp_copy_processes)" ]; do
        tries=$((tries + 1))
        [ $tries -le 100 ] || fail "$prefix: the temp copy's dialog did not close"
        # An Escape that came before the dialog had the focus is sent again.
        if [ $((tries % 20)) -eq 0 ]; then
            xdotool windowfocus --sync "$window" 2>/dev/null || true
            xdotool key Escape
        fi
        sleep 0.1
    done
    # 1602, closed before it removed anything (66 in Wine's status); the copy's folder is gone.
    status=0
    wait $launcher || status=$?
    expect_eq "$status" 66 "$prefix: launcher's exit code"
    [ ! -e "$(unix_path "${copy%\\*}")" ] || fail "$prefix: the temp copy's folder is left"

    # (The reinstall test starts it in the install folder as its working folder, as the installer
    # starts an old version's uninstaller.)
    STANDIN_LOG=$(win_path "$work/uninstall.log")
    traced_run 300 "$TARGET_DIR/UnInstall.exe" /q
    expect_eq "$CODE" 0 "$prefix: exit code"
    expect_eq "$(trace_texts <<<"$TRACE")" "$(uninstall_traces)" "$prefix: trace texts"

    if [ $prefix = win64 ]; then dpinst=Dpinst_x64.exe arch=amd64; else dpinst=Dpinst_x86.exe arch=i386; fi
    expected_runs=""
    for inf in $general_infs; do
        expected_runs+="$dpinst	  /Q /D /u \"${TARGET}General\\$arch\\$inf\""$'\n'
    done
    for inf in $win7_infs; do
        expected_runs+="$dpinst	  /Q /D /u \"${TARGET}Win7\\$arch\\$inf\""$'\n'
    done
    runs=$(tr -d '\r' <"$work/uninstall.log" | cut -f1,2)
    expected_lower=${expected_runs,,}
    expect_eq "${runs,,}" "${expected_lower%$'\n'}" "$prefix: DPInst runs"

    expect_nothing_left "$prefix"

    # Nothing recorded: a quiet run (of a copy; the installed one is gone) starts no DPInst.
    STANDIN_LOG=$(win_path "$work/nothing.log")
    cp "$TAVRIX_BIN/UnInstall.exe" "$work/UnInstall.exe"
    code=$(exit_code 60 "$work/UnInstall.exe" /q)
    expect_eq "$code" 1605 "$prefix: exit code with nothing installed"
    [ ! -e "$work/nothing.log" ] || fail "$prefix: DPInst ran with nothing installed"
done
