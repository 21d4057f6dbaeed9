# The display helpers: a window of a Windows program on Xvfb (or the given display), found by
# its title and seen on a screenshot.
source "$(dirname "$0")/lib.sh"

use_prefix "$MAIN_PREFIX"
ensure_display
work="$TAVRIX_WINE_ROOT/work/display"
rm -rf "$work" && mkdir -p "$work"
run_wine 120 "$TAVRIX_PROBE" window "Tavrix probe window" 6 &
probe=$!
wait_for_window "Tavrix probe window" 30 || fail "the window did not appear"
sleep 1
screenshot "$work/screen.png"
# Share of the screen in the window's fill colour: its client area is about 390x270 of 1024x768.
share=$(convert "$work/screen.png" -fill black +opaque 'rgb(0,128,255)' -fill white \
    -opaque 'rgb(0,128,255)' -colorspace gray -format '%[fx:mean]' info:)
awk -v s="$share" 'BEGIN { exit !(s > 0.05) }' || fail "window colour covers only $share of the screen"
# The probe closes its window after six seconds and ends.
wait $probe || fail "the probe failed"
