# The C++ runtime's dead ends (a length or range error, no memory, std::terminate) end a program
# at once with 1603, the code of a failed installation, and show no "Runtime Error" box.
source "$(dirname "$0")/lib.sh"
ensure_display
use_prefix "$MAIN_PREFIX"

for what in length range alloc terminate; do
    watch_windows
    code=$(exit_code 30 "$TAVRIX_PROBE" fatal $what)
    expect_no_window "fatal $what"
    expect_eq "$code" 1603 "exit code after a fatal $what error"
done
