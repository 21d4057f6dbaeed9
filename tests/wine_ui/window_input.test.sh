# A skinned window under the mouse: dragging by the caption band moves it, the close button
# lights up under the mouse and ends the window with result 1, and a skin without its layout is
# fatal with exit code 1.
source "$(dirname "$0")/../wine/lib.sh"
source "$(dirname "$0")/skin_lib.sh"

use_prefix "$MAIN_PREFIX"
ensure_display
SHOTS="$TAVRIX_WINE_ROOT/work/wine_ui_input"
rm -rf "$SHOTS" && mkdir -p "$SHOTS"

# Drag by the page background (inside the caption band, no button under it).
open_view installer 0
start_x=$VIEW_X
start_y=$VIEW_Y
xdotool mousemove $((VIEW_X + 100)) $((VIEW_Y + 150))
sleep 0.3
xdotool mousedown 1
for step in 1 2 3 4 5 6; do
    xdotool mousemove $((VIEW_X + 100 + step * 10)) $((VIEW_Y + 150 + step * 5))
    sleep 0.1
done
xdotool mouseup 1
sleep 0.5
view_position
screenshot "$SHOTS/dragged.png"
expect_eq "$((VIEW_X - start_x)),$((VIEW_Y - start_y))" "60,30" "the drag moves the window"

# Hovering the close button shows its hot image and, after a while, its tooltip.
xdotool mousemove $((VIEW_X + 530)) $((VIEW_Y + 21))
sleep 1.5
screenshot "$SHOTS/hover.png"
hot=$(art_at "$SKINS/Orbel/Btn/MsgCloseHot.png" 3 11)
expect_colour "hot close button" "$SHOTS/hover.png" 523 21 "$hot" 30

# The close button ends the modal run with result 1.
xdotool click 1
rc=0
wait "$VIEW_PID" || rc=$?
expect_eq "$rc" 1 "the close button gives the modal result 1"

# An archive without the layout: the fatal message box, then exit code 1.
run_wine 60 "$SKINVIEW" nolayout &
VIEW_PID=$!
wait_for_window '^Quill$' 30 || fail "no message box for a skin without layout"
sleep 1
screenshot "$SHOTS/nolayout.png"
box=$(find_windows '^Quill$' | head -n 1)
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
rc=0
wait "$VIEW_PID" || rc=$?
expect_eq "$rc" 1 "a skin without layout ends with exit code 1"
echo "screenshots in $SHOTS"
