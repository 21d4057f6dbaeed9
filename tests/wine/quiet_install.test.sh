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

# The user's own part of the environment (HKCU\Environment) names folders of theirs; the
# programs started elevated get the machine's search path and temp folder instead.
user_environment() {
    saved_tmp=$(wine reg query 'HKCU\Environment' /v TMP | tr -d '\r' |
        sed -n 's/^ *TMP *REG_SZ *//p')
    wine reg add 'HKCU\Environment' /v PATH /t REG_EXPAND_SZ /d 'C:\users\Public\bin' /f
    wine reg add 'HKCU\Environment' /v TMP /d 'C:\users\Public\tmp' /f
}
restore_environment() {
    wine reg delete 'HKCU\Environment' /v PATH /f
    wine reg add 'HKCU\Environment' /v TMP /d "$saved_tmp" /f
}

for prefix in $PREFIXES; do
    start_without_installation $prefix quiet-install-$prefix

    user_environment >/dev/null 2>&1
    export STANDIN_ENV_LOG=$(win_path "$work/standin-env.log")
    watch_windows
    traced_run 300 "$TAVRIX_BIN/Tavrix.exe" /q
    restore_environment >/dev/null 2>&1
    unset STANDIN_ENV_LOG
    environments=$(tr -d '\r' <"$work/standin-env.log")
    ! grep -qi 'public' <<<"$environments" || fail "$prefix: DPInst ran with the user's folders"
    expect_eq "$(grep -ci '^TEMP=C:\\windows\\temp	TMP=C:\\windows\\temp	' <<<"$environments")" 2 \
        "$prefix: DPInst runs in the Windows temp folder"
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
