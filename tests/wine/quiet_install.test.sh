# "Tavrix.exe /q" in both prefixes: exit code 0, no window on the display at any time, a complete
# installation, the trace texts in order and the stand-in runs of the Windows 10 class (Wine's
# kernel32 is version 10): General, then Win7, and no prerequisite installer.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/install_common.sh"
# "Tavrix.exe /q" makes a window (never shown) before it installs.
ensure_display


expected_traces="InitWindow
SYSTEM_WIN10
开始安装.....
$INSTALL_TRACES_FROM_PATH"

for prefix in $PREFIXES; do
    start_without_installation $prefix quiet-install-$prefix

    watch_windows
    traced_run 300 "$TAVRIX_BIN/Tavrix.exe" /q
    expect_no_window "$prefix: quiet installation"
    expect_eq "$CODE" 0 "$prefix: exit code"
    expect_eq "$(trace_texts <<<"$TRACE")" "$expected_traces" "$prefix: trace texts"
    expect_complete_installation

    if [ $prefix = win64 ]; then dpinst=dpinst_x64.exe arch=amd64; else dpinst=dpinst_x86.exe arch=i386; fi
    folder=${TARGET%\\}
    expected_runs="$dpinst	  /F /LM /SW /SA /PATH General\\$arch	$folder
$dpinst	  /F /LM /SW /SA /PATH Win7\\$arch	$folder"
    runs=$(tr -d '\r' <"$work/standin.log")
    expect_eq "${runs,,}" "${expected_runs,,}" "$prefix: DPInst runs"
done
