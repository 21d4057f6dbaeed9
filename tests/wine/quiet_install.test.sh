# "Tavrix.exe /q" in both prefixes: the whole sequence on the main thread, exit code 0, a
# complete installation, the trace texts in order and the stand-in runs of the XP class (Wine's
# kernel32 is version 10).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/install_common.sh"
# "Tavrix.exe /q" opens its window before it installs.
ensure_display

package_bytes=$(stat -c %s "$TAVRIX_BIN/../package/driver_package.zip")

expected_traces="InitWindow
System => XP
开始安装.....
$INSTALL_TRACES_FROM_PATH"

for prefix in win32 win64; do
    start_without_installation $prefix quiet-install-$prefix

    set +e
    trace=$(capture_trace 300 "$TAVRIX_BIN/Tavrix.exe" /q)
    code=$?
    set -e
    expect_eq "$code" 0 "$prefix: exit code"
    expect_eq "$(trace_texts <<<"$trace")" "$expected_traces" "$prefix: trace texts"
    expect_complete_installation "$package_bytes"

    if [ $prefix = win64 ]; then dpinst=dpinst_x64.exe arch=amd64; else dpinst=dpinst_x86.exe arch=i386; fi
    folder=${TARGET%\\}
    expected_runs="$dpinst	  /F /LM /SW /SA /PATH General\\$arch	$folder
umdf.exe	  /quiet /norestart 	$folder
wmfdist11.exe	  /quiet /norestart 	$folder
WindowsXP-KB959765-x86-CHS.exe	  /quiet /norestart 	$folder
$dpinst	  /F /LM /SW /SA /PATH XP_2K\\$arch	$folder"
    runs=$(tr -d '\r' <"$work/standin.log")
    expect_eq "${runs,,}" "${expected_runs,,}" "$prefix: DPInst and prerequisite runs"
done
