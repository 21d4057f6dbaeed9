# Helpers of the dialog tests: a program's window on the Xvfb display, clicks at client points,
# pixel colours of screenshots, and where the pages show their buttons and progress bars.

SCREENSHOTS="$TAVRIX_BIN/../screenshots"
mkdir -p "$SCREENSHOTS" "$TAVRIX_WINE_ROOT/work"

# Client points of the skins' controls, from the layouts' rectangles.
INSTALL_SETUP_BUTTON="276 298"       # "Setup" 211..341 x 278..318
INSTALL_COMPLETE_BUTTON="276 308"    # "Complete" 211..341 x 288..328
INSTALL_BAR="33 486 329"             # left, width, middle row of "InstallProgress"
INSTALL_CLOSE_BUTTON="530 21"        # the title bar's "closebtn" 520..541 x 10..32
UNINSTALL_START_BUTTON="276 293"     # "UnInstall" and "Complete" 210..342 x 272..315
UNINSTALL_BAR="32 487 306"

# The pages, told apart by the dark button faces at a few client points (96-DPI points: a test
# at another scale redefines page_point to scale them).
page_point() { echo "$1 $2"; }
setup_page() { is_dark "$1" $(page_point 216 283); }
finish_page() { is_dark "$1" $(page_point 216 320) && ! is_dark "$1" $(page_point 216 283); }
progress_page() { ! is_dark "$1" $(page_point 216 283) && ! is_dark "$1" $(page_point 216 320); }
# The uninstaller's "UnInstall" or "Complete" button is on its page, or (no_button) not.
button_shown() { is_dark "$1" $(page_point 214 276); }
no_button() { ! button_shown "$1"; }

# find_dialog TITLE SECONDS: waits for the window and its first paint; sets DLG_WINDOW, DLG_X,
# DLG_Y (screen position of the client origin; the window has no frame).
find_dialog() {
    wait_for_window "^$1\$" "$2" || fail "no window $1"
    DLG_WINDOW=$(find_windows "^$1\$" | head -n 1)
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$DLG_WINDOW")"
    DLG_X=$X
    DLG_Y=$Y
    local probe="$TAVRIX_WINE_ROOT/work/dialog-probe.png" tries=0
    until screenshot "$probe" && [ "$(rgb "$probe" $((DLG_X + 20)) $((DLG_Y + 20)))" != "0,0,0" ]; do
        tries=$((tries + 1))
        [ $tries -le 100 ] || fail "$1 was not painted"
        sleep 0.2
    done
    sleep 0.5
}

# click_at X Y: a left click at a client point of the dialog.
click_at() {
    xdotool mousemove $((DLG_X + $1)) $((DLG_Y + $2)) click 1
}

# rgb IMAGE X Y: "r,g,b" of a screen pixel.
rgb() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r+0.5)],%[fx:int(255*p{$2,$3}.g+0.5)],%[fx:int(255*p{$2,$3}.b+0.5)]" info:
}

# is_dark IMAGE X Y: true when the client pixel is a dark colour (button face, bar fill) rather
# than the pages' light background.
is_dark() {
    local c
    c=$(rgb "$1" $((DLG_X + $2)) $((DLG_Y + $3)))
    awk -v c="$c" 'BEGIN { split(c, p, ","); exit !((p[1] + p[2] + p[3]) / 3 < 180) }'
}

# bar_fill IMAGE LEFT WIDTH ROW: how many pixels of the bar's row are filled (dark).
bar_fill() {
    convert "$1" -crop "${3}x1+$((DLG_X + $2))+$((DLG_Y + $4))" -depth 8 txt:- |
        sed -n 's/^[0-9]*,[0-9]*: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' |
        awk '($1 + $2 + $3) / 3 < 180 { n++ } END { print n + 0 }'
}

# red_pixels IMAGE: how many pixels of the dialog are a strong red.
red_pixels() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$DLG_WINDOW")"
    convert "$1" -crop "${WIDTH}x${HEIGHT}+${DLG_X}+${DLG_Y}" -depth 8 txt:- |
        sed -n 's/^[0-9]*,[0-9]*: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' |
        awk '$1 >= 150 && $2 <= 90 && $3 <= 90 { n++ } END { print n + 0 }'
}

# expect_result_colour IMAGE success|restart|failure WHAT: red text on the failure page only.
expect_result_colour() {
    local red
    red=$(red_pixels "$1")
    if [ "$2" = failure ]; then
        [ "$red" -ge 40 ] || fail "$3: the result is not red ($red red pixels)"
    else
        [ "$red" -lt 10 ] || fail "$3: red on the page ($red red pixels)"
    fi
}

# wait_until SECONDS COMMAND...: polls COMMAND every half second.
wait_until() {
    local seconds=$1 tries=0
    shift
    until "$@"; do
        tries=$((tries + 1))
        [ $tries -le $((seconds * 2)) ] || return 1
        sleep 0.5
    done
}

# window_gone TITLE: true when no window of that name is on the display.
window_gone() {
    ! xdotool search --name "^$1\$" >/dev/null 2>&1
}

# wait_exit PID SECONDS: waits for a background program; sets EXIT_CODE (124 after the time).
wait_exit() {
    local pid=$1 seconds=$2 tries=0
    while kill -0 "$pid" 2>/dev/null; do
        tries=$((tries + 1))
        if [ $tries -gt $((seconds * 10)) ]; then
            kill "$pid" 2>/dev/null || true
            EXIT_CODE=124
            return 0
        fi
        sleep 0.1
    done
    EXIT_CODE=0
    wait "$pid" || EXIT_CODE=$?
}

# shot_shows CHECK: a screenshot now, and CHECK (a function taking the image) applied to it.
shot_shows() {
    local shot="$TAVRIX_WINE_ROOT/work/dialog-state.png"
    screenshot "$shot"
    "$1" "$shot"
}

# escape_while_dpinst_runs CODE TITLE PAGE_CHECK BUTTON_X BUTTON_Y PROGRAM [ARGS...]: starts the
# dialog program with a DPInst stand-in that takes 15 s (logging to $work/escape.log), presses its
# start button and waits for the progress page (PAGE_CHECK, see shot_shows), then presses Escape:
# the program ends at once with CODE (the low byte Wine's status keeps), its window goes, and the
# DPInst run finishes by itself.
escape_while_dpinst_runs() {
    local code=$1 title=$2 page=$3 x=$4 y=$5
    shift 5
    STANDIN_LOG=$(win_path "$work/escape.log")
    export STANDIN_SLEEP_MS=15000
    run_wine 120 "$@" &
    local program=$!
    find_dialog "$title" 60
    click_at "$x" "$y"
    wait_until 20 shot_shows "$page" || fail "no progress page before Escape"
    sleep 3
    xdotool windowfocus --sync "$DLG_WINDOW" 2>/dev/null || true
    xdotool key Escape
    wait_exit $program 10
    expect_eq "$EXIT_CODE" "$code" "exit code after Escape during a DPInst run"
    window_gone "$title" || fail "the window stayed after Escape"
    wait_until 30 test -s "$work/escape.log" || fail "the running DPInst did not finish"
    # It logs just before it ends; its file cannot be deleted until it has.
    wait_for_end "$DPINST_PROGRAMS" 30 || fail "the running DPInst did not end"
    unset STANDIN_SLEEP_MS
}
