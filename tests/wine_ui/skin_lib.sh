# Helpers of the window layer's tests: skinview windows and their place
# on the screen, and colours sampled from screenshots and from the skins' artwork.

SKINVIEW="$TAVRIX_BIN/skinview.exe"
SKINS="$TAVRIX_SOURCE_DIR/skins"

# open_view ARGS...: starts skinview with ARGS and waits for its first paint. Sets VIEW_PID and
# VIEW_WINDOW, VIEW_X, VIEW_Y (screen position of the window's client origin).
open_view() {
    run_wine 60 "$SKINVIEW" "$@" &
    VIEW_PID=$!
    wait_for_window '^skinview$' 30 || fail "skinview $* showed no window"
    VIEW_WINDOW=$(find_windows '^skinview$' | head -n 1)
    view_position
    wait_painted
}

# wait_painted: waits (up to 20 s) until the view shows more than black, as an unpainted window
# does, then a little longer for the last repaints.
wait_painted() {
    local probe="$TAVRIX_WINE_ROOT/work/painted-probe.png" tries=0
    mkdir -p "$(dirname "$probe")"
    while :; do
        screenshot "$probe"
        [ "$(rgb "$probe" $((VIEW_X + 30)) $((VIEW_Y + 100)))" != "0,0,0" ] && break
        tries=$((tries + 1))
        [ $tries -le 100 ] || fail "the view was not painted"
        sleep 0.2
    done
    sleep 0.5
}

# view_position: refreshes VIEW_X and VIEW_Y.
view_position() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$VIEW_WINDOW")"
    VIEW_X=$X
    VIEW_Y=$Y
}

# close_view_with_key KEY: presses KEY in the view and waits for it to end; VIEW_RC is its exit
# code.
close_view_with_key() {
    xdotool windowfocus --sync "$VIEW_WINDOW" 2>/dev/null || true
    xdotool key "$1"
    VIEW_RC=0
    wait "$VIEW_PID" || VIEW_RC=$?
}

# rgb IMAGE X Y: "r,g,b" of a pixel; images with alpha are seen over white, as the dialogs'
# white root shows them.
rgb() {
    convert "$1" -background white -flatten -format \
        "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" \
        info:
}

# art_at IMAGE X Y: the colour of the skin image at X,Y (rounded down), "r,g,b".
art_at() {
    rgb "$1" "${2%.*}" "${3%.*}"
}

# expect_colour WHAT SCREENSHOT X Y EXPECTED TOLERANCE: the screenshot's pixel at client X,Y of
# the view is within TOLERANCE of EXPECTED ("r,g,b") in every channel.
expect_colour() {
    local what=$1 shot=$2 x=$3 y=$4 expected=$5 tolerance=$6
    local seen
    seen=$(rgb "$shot" $((VIEW_X + x)) $((VIEW_Y + y)))
    awk -v a="$seen" -v b="$expected" -v t="$tolerance" 'BEGIN {
        split(a, p, ","); split(b, q, ",");
        for (i = 1; i <= 3; i++) { d = p[i] - q[i]; if (d < 0) d = -d; if (d > t) exit 1 }
    }' || fail "$what: at $x,$y saw $seen, expected $expected (±$tolerance)"
}

# colon_glyphs IMAGE X Y W H: how many glyphs in that area of a line of dark text on a light
# ground are drawn as a colon: a narrow run of inked columns (at most half as wide as the line's
# tallest glyph is high) whose inked rows form exactly two dots, each at least two rows and at
# most a third of that height. A character the font lacks shows as a box: wider, and its edges
# are single rows.
colon_glyphs() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -colorspace Gray -threshold 75% -compress none pbm:- |
        awk '
        NR == 1 { next }
        NR == 2 { width = $1; height = $2; next }
        { for (i = 1; i <= NF; i++) { ink[n % width, int(n / width)] = $i; n++ } }
        END {
            # Glyphs: runs of columns holding ink; each glyph has its row groups.
            tallest = 0; glyphs = 0
            for (x = 0; x <= width; x++) {
                column = 0
                for (y = 0; y < height && x < width; y++) if (ink[x, y]) column = 1
                if (column && !open) { open = 1; first[glyphs] = x }
                if (!column && open) { open = 0; last[glyphs] = x - 1; glyphs++ }
            }
            for (g = 0; g < glyphs; g++) {
                groups[g] = 0; top = -1; longest[g] = 0; shortest[g] = height; run = 0
                for (y = 0; y <= height; y++) {
                    row = 0
                    for (x = first[g]; x <= last[g] && y < height; x++) if (ink[x, y]) row = 1
                    if (row) { if (!run) groups[g]++; run++; if (top < 0) top = y; bottom = y
                               if (run > longest[g]) longest[g] = run }
                    else { if (run && run < shortest[g]) shortest[g] = run; run = 0 }
                }
                span = bottom - top + 1
                if (span > tallest) tallest = span
            }
            count = 0
            for (g = 0; g < glyphs; g++)
                if (groups[g] == 2 && shortest[g] >= 2 && longest[g] * 3 <= tallest &&
                    (last[g] - first[g] + 1) * 2 <= tallest) count++
            print count
        }'
}
