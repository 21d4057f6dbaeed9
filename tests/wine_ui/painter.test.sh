# The GDI painter's drawing, checked pixel by pixel in its offscreen buffer.
source "$(dirname "$0")/../wine/lib.sh"
source "$(dirname "$0")/skin_lib.sh"

use_prefix "$MAIN_PREFIX"
ensure_display
run_wine 60 "$TAVRIX_WINDOW_PROBE" painter || fail "painter checks failed"
