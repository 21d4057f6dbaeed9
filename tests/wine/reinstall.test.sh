# Installing over an installation: the second "Tavrix.exe /q" finds the record, runs the first
# installation's uninstaller quietly and waits for it before it extracts, and ends with one clean
# installation.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/install_common.sh"
# "Tavrix.exe /q" opens its window before it installs.
ensure_display

start_without_installation win32 reinstall
install_quietly first.log
# A file the package does not hold must not survive the reinstall's removal of the old one.
echo stale >"$TARGET_DIR/General/i386/stale.sys"

STANDIN_LOG=$(win_path "$work/second.log")
set +e
trace=$(capture_trace 300 "$TAVRIX_BIN/Tavrix.exe" /q)
code=$?
set -e
expect_eq "$code" 0 "exit code"
expected="InitWindow
System => XP
开始安装.....
已经有旧版本
GetUnInstallPath
$TARGET
UnRegSoftware
DrvUnInstall
IsXPSystem
UnInstallXPDirver
DelAppFile
OK
$INSTALL_TRACES_FROM_PATH"
expect_eq "$(trace_texts <<<"$trace")" "$expected" "old version removed before the extraction"

runs=$(tr -d '\r' <"$work/second.log" | cut -f1,2)
expect_eq "$(grep -c '/Q /D /u' <<<"$runs")" 18 "driver removals of the old installation"
expect_eq "$(sed -n '19p' <<<"$runs")" "Dpinst_x86.exe	  /F /LM /SW /SA /PATH General\\i386" \
    "the new installation's first DPInst run comes after the removals"
[ ! -e "$TARGET_DIR/General/i386/stale.sys" ] || fail "a file of the old installation survived"
expect_complete_installation "$(stat -c %s "$TAVRIX_BIN/../package/driver_package.zip")"
