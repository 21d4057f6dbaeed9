# Installing over an installation: the second "Tavrix.exe /q" finds the record, runs the first
# installation's uninstaller quietly and waits for it before it extracts, and ends with one clean
# installation.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/install_common.sh"
# "Tavrix.exe /q" opens its window before it installs.
ensure_display

start_without_installation "$MAIN_PREFIX" reinstall
install_quietly first.log
# A second name for one of the old installation's files: the file must be removed and made anew,
# not written over, so that afterwards the two names are two files.
old_file="$TARGET_DIR/General/i386/Kv_ADB.inf"
ln "$old_file" "$work/old-Kv_ADB.inf"

STANDIN_LOG=$(win_path "$work/second.log")
traced_run 300 "$TAVRIX_BIN/Tavrix.exe" /q
expect_eq "$CODE" 0 "exit code"
expected="InitWindow
SYSTEM_WIN10
开始安装.....
已经有旧版本
$(uninstall_traces)
$INSTALL_TRACES_FROM_PATH"
expect_eq "$(trace_texts <<<"$TRACE")" "$expected" "old version removed before the extraction"

runs=$(tr -d '\r' <"$work/second.log" | cut -f1,2)
expect_eq "$(grep -c '/Q /D /u' <<<"$runs")" 14 "driver removals of the old installation"
if [ "$MAIN_PREFIX" = win64 ]; then first_run='Dpinst_x64.exe	  /F /LM /SW /SA /PATH General\amd64'
else first_run='Dpinst_x86.exe	  /F /LM /SW /SA /PATH General\i386'; fi
expect_eq "$(sed -n '15p' <<<"$runs")" "$first_run" \
    "the new installation's first DPInst run comes after the removals"
expect_eq "$(wc -l <<<"$runs")" 16 "DPInst runs of the removal and the installation"
[ ! "$work/old-Kv_ADB.inf" -ef "$old_file" ] || fail "a file of the old installation was kept"
expect_complete_installation
