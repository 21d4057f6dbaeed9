# The installer's dialog at 150 % and 200 % display scale (system DPI 144 and 192, set with
# LogPixels): the installer's window size, and at 144 every page of both dialogs driven like a
# user, with screenshots.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/install_common.sh"
source "$(dirname "$0")/dialog_common.sh"
# A screen on which the 200 % window (1106 pixels wide) fits.
XVFB_SCREEN=1600x1200x24 ensure_display

TITLE=OrbelDownloadDlg

# A prefix of its own: a prefix's desktop keeps the screen size of the display it was first shown
# on, and the shared prefixes' is the other tests' smaller screen.
use_prefix "$MAIN_PREFIX"
export WINEPREFIX="$TAVRIX_WINE_ROOT/$MAIN_PREFIX-dpi"
export XDG_DATA_HOME="$TAVRIX_WINE_ROOT/xdg-$MAIN_PREFIX-dpi"
export XDG_CONFIG_HOME="$TAVRIX_WINE_ROOT/xdg-config-$MAIN_PREFIX-dpi"
make_prefix
on_exit stop_prefix
install_places
work="$TAVRIX_WINE_ROOT/work/dialog-dpi"
rm -rf "$work" && mkdir -p "$work"
export STANDIN_LOG
STANDIN_LOG=$(win_path "$work/standin.log")

DPI_KEY='HKCU\Control Panel\Desktop'
set_dpi() {
    DPI=$1
    wine reg add "$DPI_KEY" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 ||
        fail "setting LogPixels $1"
}
# at LENGTH: a length of the layout (96 DPI) at $DPI, rounded as the programs round it.
at() { echo $((($1 * DPI + 48) / 96)); }
# point X Y: a client point of the layout at $DPI.
point() { echo "$(at "$1") $(at "$2")"; }
# The pages are told apart at the scaled places of the 96-DPI tests' points.
page_point() { point "$@"; }

# expect_window_size WIDTH HEIGHT: the dialog's window measures that, give or take 2 pixels, as
# Windows has it.
expect_window_size() {
    local size WIDTH HEIGHT
    size=$(run_wine 30 "$TAVRIX_DIALOG_PROBE" size $TITLE | tr -d '\r')
    WIDTH=${size%x*}
    HEIGHT=${size#*x}
    [ $((WIDTH - $1)) -ge -2 ] && [ $((WIDTH - $1)) -le 2 ] &&
        [ $((HEIGHT - $2)) -ge -2 ] && [ $((HEIGHT - $2)) -le 2 ] ||
        fail "at $DPI DPI the window is ${WIDTH}x$HEIGHT, expected $1x$2"
}

# shot NAME [WIDTH HEIGHT]: a screenshot of the whole screen into the screenshots folder, and one
# of the dialog alone beside it (NAME-window.png); the size is the layout's, 553x371 by default.
shot() {
    screenshot "$SCREENSHOTS/$1.png"
    convert "$SCREENSHOTS/$1.png" -crop "$(at "${2:-553}")x$(at "${3:-371}")+$DLG_X+$DLG_Y" \
        +repage "$SCREENSHOTS/$1-window.png"
}

# 200 %: the window only.
set_dpi 192
run_wine 60 "$TAVRIX_BIN/Tavrix.exe" &
installer=$!
find_dialog $TITLE 60
expect_window_size 1106 742
shot_shows setup_page || fail "no setup page at 192 DPI"
xdotool windowfocus --sync "$DLG_WINDOW" 2>/dev/null || true
xdotool key Escape
wait_exit $installer 10
expect_eq "$EXIT_CODE" 0 "exit code at 192 DPI"

# 150 %: a whole installation.
set_dpi 144
export STANDIN_SLEEP_MS=6000
# In the Chinese locale, as the 96-DPI dialog tests run it: Wine then finds the full-width colon
# of "Version：" in a CJK font.
in_chinese_locale run_wine 300 "$TAVRIX_BIN/Tavrix.exe" &
installer=$!
find_dialog $TITLE 60
expect_window_size 830 557
shot install-setup-144
setup_page "$SCREENSHOTS/install-setup-144.png" || fail "the setup page is not shown at 144 DPI"

click_at $(point 276 298)
wait_until 20 shot_shows progress_page || fail "no progress page after Setup at 144 DPI"
sleep 3
shot install-progress-144
# The bar is 486 * 1.5 = 729 pixels long; some of it is filled after three seconds.
filled=$(bar_fill "$SCREENSHOTS/install-progress-144.png" $(at 33) $(at 486) $(at 329))
[ "$filled" -gt 0 ] && [ "$filled" -lt "$(at 486)" ] ||
    fail "the bar at 144 DPI shows $filled filled pixels"
expect_window_size 830 557

wait_until 120 shot_shows finish_page || fail "no finish page at 144 DPI"
shot install-finish-144
expect_result_colour "$SCREENSHOTS/install-finish-144.png" success "finish page at 144 DPI"
click_at $(point 276 308)
wait_exit $installer 30
expect_eq "$EXIT_CODE" 0 "exit code after Complete at 144 DPI"
window_gone $TITLE || fail "the window stayed after Complete"
expect_complete_installation

# The uninstaller at 144: its window, start page, progress and finish.
TITLE=UnInstallDlg
STANDIN_LOG=$(win_path "$work/uninstall.log")
export STANDIN_SLEEP_MS=1500
in_chinese_locale run_wine 300 "$TARGET_DIR/UnInstall.exe" &
launcher=$!
find_dialog $TITLE 60
# The pointer, left where "Complete" was, would show the button's tooltip.
xdotool mousemove 0 0
sleep 0.5
expect_window_size 828 521
shot uninstall-start-144 552 347
button_shown "$SCREENSHOTS/uninstall-start-144.png" || fail "no start page at 144 DPI"
click_at $(point 276 293)
xdotool mousemove 0 0
wait_until 20 shot_shows no_button || fail "no progress page after UnInstall at 144 DPI"
sleep 2
shot uninstall-progress-144 552 347
wait_until 120 shot_shows button_shown || fail "no finish page at 144 DPI"
shot uninstall-finish-144 552 347
expect_result_colour "$SCREENSHOTS/uninstall-finish-144.png" success "uninstaller at 144 DPI"
click_at $(point 276 293)
wait_until 20 window_gone $TITLE || fail "the uninstaller's window stayed after Complete"
wait_exit $launcher 30
expect_eq "$EXIT_CODE" 0 "uninstaller launcher's exit code at 144 DPI"
expect_nothing_left "after the uninstaller at 144 DPI"
