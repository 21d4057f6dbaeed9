# A layout's whole-window opacity under Wine: "alpha" makes the window layered with that alpha.
source "$(dirname "$0")/../wine/lib.sh"
source "$(dirname "$0")/skin_lib.sh"

use_prefix "$MAIN_PREFIX"
ensure_display
run_wine 60 "$TAVRIX_WINDOW_PROBE" opacity || fail "opacity checks failed"
