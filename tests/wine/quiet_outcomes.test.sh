# The full exit codes of the quiet runs as DPInst answers them: a restart asked for (0x40 in the
# high byte) gives 3010 after a complete run, a package refused (0x80 in the high byte) 1603;
# the installer and the uninstaller alike. A refused removal keeps the record and the uninstaller,
# an upgrade over it ends without changing them, and a repeat once DPInst removes the package
# finishes it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/install_common.sh"
# "Tavrix.exe /q" makes a window (never shown) before it installs.
ensure_display

start_without_installation "$MAIN_PREFIX" quiet-outcomes

# "/log" with a switch where its file belongs is no command line to follow: nothing is done.
expect_eq "$(exit_code 60 "$TAVRIX_BIN/Tavrix.exe" /log /q)" 1639 "Tavrix.exe /log /q"

# Restart needed: everything is done all the same.
export STANDIN_EXIT=0x40000000
STANDIN_LOG=$(win_path "$work/restart-install.log")
code=$(exit_code 300 "$TAVRIX_BIN/Tavrix.exe" /q)
expect_eq "$code" 3010 "installation with a restart asked for"
expect_eq "$(grep -c . "$work/restart-install.log")" 2 "DPInst runs of that installation"
expect_complete_installation
STANDIN_LOG=$(win_path "$work/restart-uninstall.log")
code=$(exit_code 300 "$TARGET_DIR/UnInstall.exe" /q)
expect_eq "$code" 3010 "removal with a restart asked for"
expect_eq "$(grep -c . "$work/restart-uninstall.log")" 14 "DPInst runs of that removal"
expect_nothing_left "removal with a restart asked for"

# A driver package refused.
export STANDIN_EXIT=0x80010000
STANDIN_LOG=$(win_path "$work/refused-install.log")
code=$(exit_code 300 "$TAVRIX_BIN/Tavrix.exe" /q)
expect_eq "$code" 1603 "installation with a package refused"
# Unfinished: nothing that reads the record takes the drivers as installed.
reg_has_value "$RECORD_KEY" UninstallString || fail "refused package: no record"
! reg_has_value "$RECORD_KEY" Version || fail "refused package: the record says installed"
clean_installation
unset STANDIN_EXIT
install_quietly install.log
export STANDIN_EXIT=0x80010000
STANDIN_LOG=$(win_path "$work/refused-uninstall.log")
code=$(exit_code 300 "$TARGET_DIR/UnInstall.exe" /q)
expect_eq "$code" 1603 "removal with a package refused"
reg_has_value "$RECORD_KEY" UninstallString || fail "refused removal: the record is gone"
[ -e "$TARGET_DIR/UnInstall.exe" ] || fail "refused removal: the uninstaller is gone"
# An upgrade whose removal of the installed version is refused ends with that failure, and the
# installed version stays as the refusal left it: whole, recorded and removable.
files_before=$(cd "$TARGET_DIR" && find . | sort)
STANDIN_LOG=$(win_path "$work/refused-upgrade.log")
code=$(exit_code 300 "$TAVRIX_BIN/Tavrix.exe" /q)
expect_eq "$code" 1603 "upgrade over a refused removal"
reg_has_value "$RECORD_KEY" Version || fail "refused upgrade: the record was changed"
expect_eq "$(cd "$TARGET_DIR" && find . | sort)" "$files_before" "files after a refused upgrade"
unset STANDIN_EXIT
code=$(exit_code 300 "$TARGET_DIR/UnInstall.exe" /q)
expect_eq "$code" 0 "removal repeated after a refusal"
expect_nothing_left "removal repeated after a refusal"
clean_installation
