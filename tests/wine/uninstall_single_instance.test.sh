# A second uninstaller started while one runs ends at once with exit code 0 and removes nothing:
# the first one's semaphore "OrbelUnstallDlg" is still held after the second's start-up pause.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/install_common.sh"
# "Tavrix.exe /q" opens its window before it installs.
ensure_display

start_without_installation win32 uninstall-single-instance
install_quietly install.log

# Each DPInst run of the first uninstaller takes a while, so it holds its semaphore for seconds.
STANDIN_LOG=$(win_path "$work/uninstall.log")
cp "$TARGET_DIR/UnInstall.exe" "$work/UnInstall.exe"
STANDIN_SLEEP_MS=400 run_wine 300 "$TARGET_DIR/UnInstall.exe" /q &
first=$!
until [ -s "$work/uninstall.log" ]; do
    kill -0 $first 2>/dev/null || fail "the first uninstaller ended before its first DPInst run"
    sleep 0.1
done

set +e
second_trace=$(capture_trace 60 "$work/UnInstall.exe" /q)
second_code=$?
set -e
kill -0 $first 2>/dev/null || fail "the first uninstaller ended before the second was done"
wait $first || fail "first uninstaller's exit code"

expect_eq "$second_code" 0 "second uninstaller's exit code"
expect_eq "$(trace_texts <<<"$second_trace")" "" "second uninstaller's trace"
expect_eq "$(grep -c . "$work/uninstall.log")" 18 "DPInst runs of both uninstallers"
[ ! -e "$TARGET_DIR" ] || fail "the first uninstaller left the install folder"
