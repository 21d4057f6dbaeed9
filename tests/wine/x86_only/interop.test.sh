# One installation whichever build made it, in a 64-bit prefix: the x64 uninstaller removes an
# installation of the x86 programs; the x86 installer installs over one of the x64 programs (its
# recorded x64 uninstaller removes it first) and the x64 uninstaller removes the result. Each
# leaves nothing, and every driver that DPInst installed is removed.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/../install_common.sh"
: "${TAVRIX_X64_BIN:?}"
[ -x "$TAVRIX_X64_BIN/UnInstall.exe" ] || fail "no x64 build in $TAVRIX_X64_BIN"
ensure_display
x86_bin=$TAVRIX_BIN

# uninstall_with_x64 WHAT: the installed uninstaller replaced by the x64 one, run quietly.
uninstall_with_x64() {
    cp "$TAVRIX_X64_BIN/UnInstall.exe" "$TARGET_DIR/UnInstall.exe"
    STANDIN_LOG=$(win_path "$work/$1-uninstall.log")
    expect_eq "$(exit_code 300 "$TARGET_DIR/UnInstall.exe" /q)" 0 "$1: x64 uninstaller's exit code"
    expect_nothing_left "$1"
    cat "$work"/$1-*.log >"$work/$1-all.log"
    expect_eq "$(unremoved_drivers "$work/$1-all.log")" "" "$1: drivers left installed"
}

start_without_installation win64 interop
TAVRIX_BIN=$x86_bin install_quietly x86-install.log
uninstall_with_x64 x86

TAVRIX_BIN=$TAVRIX_X64_BIN install_quietly x64-install.log
TAVRIX_BIN=$x86_bin install_quietly x64-reinstall.log
expect_complete_installation
uninstall_with_x64 x64
