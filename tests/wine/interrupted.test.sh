# Runs that end half-way leave nothing stuck (in the 32-bit prefix; the kill series, make
# kill-series, covers both at many more moments): "Tavrix.exe /q" ended as TerminateProcess ends
# it during the extraction and while its first DPInst run sleeps, and "UnInstall.exe /q" during
# its DPInst runs, are each repaired by the uninstaller that the record names; the installer's
# dialog closed on its progress page by the close button (at once, and during the second DPInst
# run) ends with 0 and leaves an installation that the recorded uninstaller removes; without a
# Start-menu Programs folder both quiet runs end with 0 and leave nothing.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/install_common.sh"
source "$(dirname "$0")/dialog_common.sh"
ensure_display

start_without_installation "$MAIN_PREFIX" interrupted

start_quiet "$TAVRIX_BIN/Tavrix.exe" "$work/extraction.log" 3000
kill_when "$INSTALLER" test -e "$TARGET_DIR/General"
expect_eq "$KILLED" yes "the installer ended before its extraction was seen"
expect_repaired_by_recorded_uninstaller "installer ended during the extraction" \
    "$work/extraction.log"

start_quiet "$TAVRIX_BIN/Tavrix.exe" "$work/first-dpinst.log" 3000
kill_when "$INSTALLER" dpinst_started 1
expect_eq "$KILLED" yes "the installer ended before its first DPInst run"
# The DPInst run went on to its end.
expect_eq "$(grep -c '/PATH' "$work/first-dpinst.log")" 1 "DPInst runs of the ended installer"
expect_repaired_by_recorded_uninstaller "installer ended during its first DPInst run" \
    "$work/first-dpinst.log"

# Two of the fourteen removals logged after the installation's two runs: the third one sleeps
# when the uninstaller is ended, and runs to its end. (Its process must be up a moment: Wine
# leaves a process half-made, for good, when its starter is killed inside CreateProcess.)
install_quietly uninstall.log
start_quiet "$TARGET_DIR/UnInstall.exe" "$work/uninstall.log" 2000
third_removal_sleeps() {
    dpinst_started 3 && log_lines 4 "$work/uninstall.log" && sleep 0.3
}
kill_when "$UNINSTALLER" third_removal_sleeps
expect_eq "$KILLED" yes "the uninstaller ended by itself before its third removal"
expect_eq "$(grep -c ' /u ' "$work/uninstall.log")" 3 "removals of the ended uninstaller"
expect_repaired_by_recorded_uninstaller "uninstaller ended during its DPInst runs" \
    "$work/uninstall.log"

# close_during WHAT COMMAND...: the installer's dialog with a stand-in that takes 3 s a run;
# "Setup", then the close button on the progress page once COMMAND is true (polled every 0.5 s).
close_during() {
    local what=$1 installer
    shift
    STANDIN_LOG=$(win_path "$work/$what.log")
    DPINST_SEEN=" "
    STANDIN_SLEEP_MS=3000 run_wine 120 "$TAVRIX_BIN/Tavrix.exe" &
    installer=$!
    find_dialog OrbelDownloadDlg 60
    click_at $INSTALL_SETUP_BUTTON
    wait_until 30 "$@" || fail "$what: $* was not seen"
    click_at $INSTALL_CLOSE_BUTTON
    wait_exit $installer 10
    expect_eq "$EXIT_CODE" 0 "$what: exit code after the close button"
    window_gone OrbelDownloadDlg || fail "$what: the window stayed"
    wait_for_end "$DPINST_PROGRAMS" 30 || fail "$what: DPInst runs on"
    expect_repaired_by_recorded_uninstaller "$what" "$work/$what.log"
}
close_during closed-at-once shot_shows progress_page
close_during closed-in-second-dpinst dpinst_started 2

# A profile without a Start-menu Programs folder, for the installation and for the removal (the
# folder the installer may have made again goes too).
programs_dir=$(unix_path "$PROGRAMS")
put_programs_back() {
    if [ -e "$programs_dir.away" ]; then
        rm -rf "$programs_dir" && mv "$programs_dir.away" "$programs_dir"
    fi
}
mv "$programs_dir" "$programs_dir.away"
on_exit put_programs_back
install_quietly no-programs.log
rm -rf "$programs_dir"
code=$(exit_code 300 "$TARGET_DIR/UnInstall.exe" /q)
expect_eq "$code" 0 "removal without a Start-menu Programs folder"
expect_nothing_left "removal without a Start-menu Programs folder"
expect_eq "$(unremoved_drivers "$work/no-programs.log")" "" \
    "drivers left without a Start-menu Programs folder"
put_programs_back
