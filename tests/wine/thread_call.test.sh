# A worker's request to the window's thread: it runs there and the worker waits for it; a request
# to a window that is gone comes back at once without running; a forged one runs nothing.
source "$(dirname "$0")/lib.sh"
ensure_display
use_prefix "$MAIN_PREFIX"
out=$(run_wine 60 "$TAVRIX_DIALOG_PROBE" thread-call | tr -d '\r') || fail "thread call probe: $out"
expect_eq "$out" "live window: ended=1 delivered=1 on_window_thread=1
same thread: delivered=1
forged request: answered=0
window gone: ended=1 delivered=0 ran=0" "probe lines"
