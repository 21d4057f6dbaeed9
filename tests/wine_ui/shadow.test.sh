# The drop-shadow window following a dialog through show, move, minimise, hide and destruction.
source "$(dirname "$0")/../wine/lib.sh"
source "$(dirname "$0")/skin_lib.sh"

use_prefix "$MAIN_PREFIX"
ensure_display
run_wine 60 "$TAVRIX_WINDOW_PROBE" shadow || fail "shadow checks failed"
