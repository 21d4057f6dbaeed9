# CreateProcessW through the Win32 platform, with the stand-in in place of DPInst: exact
# command-line tail, working folder, waiting with a time-out; the stand-in's own contract and
# exitcode.exe's.
source "$(dirname "$0")/lib.sh"

use_prefix "$MAIN_PREFIX"
work="$TAVRIX_WINE_ROOT/work/launch"
rm -rf "$work" && mkdir -p "$work/pkg/Path" "$work/run here"
cp "$TAVRIX_BIN/standin.exe" "$work/pkg/dpinst_x86.exe"
cp "$TAVRIX_BIN/standin.exe" "$work/pkg/Path/WindowsXP-KB936929-SP3-x86.exe"
log="$work/standin.log"
export STANDIN_LOG
STANDIN_LOG=$(win_path "$log")

params=' /PATH "'$(win_path "$work/pkg")'\General\i386" /SE /SW  /SA'
out=$(run_wine 60 "$TAVRIX_PROBE" launch "$(win_path "$work/pkg/dpinst_x86.exe")" \
    "$(win_path "$work/run here")" "$params" | tr -d '\r') || fail "launch: $out"
expect_eq "$out" "ended" "waited for the stand-in"
# One blank between the program and the parameters, as ShellExecuteExW put it.
expect_eq "$(tail -n 1 "$log")" "dpinst_x86.exe	 $params	$(win_path "$work/run here")" \
    "stand-in line"

run_wine 60 "$TAVRIX_PROBE" launch "$(win_path "$work/pkg/Path/WindowsXP-KB936929-SP3-x86.exe")" \
    "$(win_path "$work/pkg")" " /quiet /norestart " >/dev/null || fail "second launch"
expect_eq "$(tail -n 1 "$log")" \
    "WindowsXP-KB936929-SP3-x86.exe	  /quiet /norestart 	$(win_path "$work/pkg")" \
    "prerequisite line"

out=$(STANDIN_SLEEP_MS=4000 run_wine 60 "$TAVRIX_PROBE" launch \
    "$(win_path "$work/pkg/dpinst_x86.exe")" "" "/late" 500 | tr -d '\r') || true
expect_eq "$out" "not ended" "a wait shorter than the run times out"
if run_wine 60 "$TAVRIX_PROBE" launch "$(win_path "$work/pkg/missing.exe")" "" "" >/dev/null; then
    fail "launching a missing program reported success"
fi

# A start without waiting, then ExitProcess: the started program runs on.
set +e
run_wine 60 "$TAVRIX_PROBE" relaunch "$(win_path "$work/pkg/dpinst_x86.exe")" "/u"
code=$?
set -e
expect_eq "$code" 7 "ExitProcess code"
tries=0
until grep -q '	 /u	' "$log"; do
    tries=$((tries + 1))
    [ $tries -le 100 ] || fail "the program started without waiting did not run"
    sleep 0.1
done

# The stand-in itself: exit code in decimal or hexadecimal, all 32 bits of it (as exitcode.exe
# reads them), default log in %TEMP%.
for exit in 3:3 3010:3010 0x40000000:1073741824 0x80010000:2147549184; do
    code=$(STANDIN_EXIT=${exit%:*} exit_code 60 "$work/pkg/dpinst_x86.exe" /x)
    expect_eq "$code" "${exit#*:}" "STANDIN_EXIT=${exit%:*}"
done
set +e
STANDIN_EXIT=3010 run_wine 60 "$work/pkg/dpinst_x86.exe" /x
code=$?
set -e
expect_eq "$code" 194 "Unix status of a Wine program: the low byte of 3010"
unset STANDIN_LOG
run_wine 60 "$work/pkg/dpinst_x86.exe" || fail "stand-in without STANDIN_LOG"
temp_log=$(find "$WINEPREFIX/drive_c/users" -path '*/Temp/standin.log' | head -n 1)
[ -n "$temp_log" ] || fail "no standin.log in %TEMP%"
expect_match "$(tail -n 1 "$temp_log")" '^dpinst_x86.exe	' "default log line"

# exitcode.exe: a program it cannot start; one that runs too long is ended together with the
# programs it started (the stand-in below tracecap never writes its line).
set +e
run_wine 60 "$TAVRIX_BIN/exitcode.exe" "$(win_path "$work/pkg/missing.exe")" >/dev/null 2>&1
code=$?
out=$(EXITCODE_TIMEOUT_MS=1000 STANDIN_SLEEP_MS=3000 run_wine 60 "$TAVRIX_BIN/exitcode.exe" \
    "$TAVRIX_BIN/tracecap.exe" "$work/pkg/dpinst_x86.exe" /slow | tr -d '\r')
timed_out=$?
set -e
expect_eq "$code" 127 "exitcode.exe with a missing program"
expect_eq "$timed_out:$out" "124:exit=timeout" "exitcode.exe after its time-out"

# The delayed run above finishes after the probe gave up on it.
sleep 4
expect_eq "$(grep -c '/late' "$log")" 1 "the delayed stand-in still ran"
expect_eq "$(grep -c '/slow' "$log" || true)" 0 "the stand-in ended by exitcode.exe's time-out"
