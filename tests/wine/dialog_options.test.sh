# The installer's dialog with a skin that has every control the dialog handles: the setup
# options and the agreement with their window heights, the agreement tick that enables "Setup",
# the folder chooser (cancelled, then a folder chosen), and an installation into that folder.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/install_common.sh"
source "$(dirname "$0")/dialog_common.sh"
ensure_display

TITLE=OrbelDownloadDlg
# Client points of the test skin's controls and the colours they show.
SETUP="85 120"
OPTIONS="220 120"
AGREEMENT="340 120"
TICK="460 120"
CHOOSER="480 160"
PAGES="276 400"   # the agreement (red) or setup-options (blue) page, below the compact height
RED=255,0,0
BLUE=0,0,255
TICKED=0,192,0
UNTICKED=128,128,128
FINISH_BUTTON=0,96,0
FINISH_CORNER="30 105"  # inside "Complete", away from its text

start_without_installation "$MAIN_PREFIX" dialog-options

# colour_at X Y: "r,g,b" of a client point of the dialog now.
colour_at() {
    screenshot "$work/state.png"
    rgb "$work/state.png" $((DLG_X + $1)) $((DLG_Y + $2))
}
window_height() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$DLG_WINDOW")"
    echo "$HEIGHT"
}
# shows_colour X Y RGB, has_height HEIGHT: conditions to wait for.
shows_colour() { [ "$(colour_at "$1" "$2")" = "$3" ]; }
has_height() { [ "$(window_height)" = "$1" ]; }
# click_expect X Y HEIGHT: a click, then the window's height once it has settled.
click_expect() {
    click_at "$1" "$2"
    wait_until 5 has_height "$3" || true
    expect_eq "$(window_height)" "$3" "window height after a click at $1,$2"
}
chooser_shown() { [ -n "$(find_windows '^Browse for Folder$')" ]; }
chooser_gone() { ! chooser_shown; }
# open_chooser: a click on the chooser button; waits for the chooser and activates it.
open_chooser() {
    click_at $CHOOSER
    wait_until 20 chooser_shown || fail "no folder chooser"
    sleep 1
    CHOOSER_WINDOW=$(find_windows '^Browse for Folder$' | head -n 1)
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$CHOOSER_WINDOW")"
    CHOOSER_X=$X CHOOSER_Y=$Y CHOOSER_WIDTH=$WIDTH CHOOSER_HEIGHT=$HEIGHT
    # A click on the blank top of the chooser gives it the keyboard; its tree has the focus.
    xdotool mousemove $((X + 20)) $((Y + 20)) click 1
    sleep 0.5
}
# close_chooser ok|cancel: a click on the chooser's button.
close_chooser() {
    local from_right=55
    [ "$1" = ok ] && from_right=151
    xdotool mousemove $((CHOOSER_X + CHOOSER_WIDTH - from_right)) \
        $((CHOOSER_Y + CHOOSER_HEIGHT - 20)) click 1
    wait_until 10 chooser_gone || fail "the chooser stayed after $1"
}

# An empty folder to choose among the folders of drive C:. The default folder exists, so that
# the chooser opens with drive C: unfolded (Wine's chooser goes no deeper).
CHOSEN='C:\tavrix-choice\'
rm -rf "$(unix_path "$CHOSEN")" && mkdir -p "$(unix_path "$CHOSEN")"
DEFAULT_DIR=$(unix_path "$(program_files)\\Nuvaro\\Nuvaro_Driver")
mkdir -p "$DEFAULT_DIR"

# Outside the Chinese locale of the other tests: the chooser's title and folder names are then
# the English ones this test looks for.
run_wine 300 "$TAVRIX_OPTIONS_INSTALLER" &
installer=$!
find_dialog $TITLE 60
expect_eq "$(window_height)" 347 "height at the start"

# Setup options shown, hidden; the agreement; the options again after the agreement.
click_expect $OPTIONS 450
expect_eq "$(colour_at $PAGES)" "$BLUE" "setup options page"
expect_eq "$(colour_at $OPTIONS)" "$TICKED" "setup options option after showing"
click_expect $OPTIONS 347
expect_eq "$(colour_at $OPTIONS)" "$UNTICKED" "setup options option after hiding"
click_expect $OPTIONS 450
click_expect $AGREEMENT 531
expect_eq "$(colour_at $PAGES)" "$RED" "agreement page"
expect_eq "$(colour_at $OPTIONS)" "$UNTICKED" "the agreement unticks the setup options"
click_expect $OPTIONS 450
expect_eq "$(colour_at $PAGES)" "$BLUE" "setup options page after the agreement"
click_expect $OPTIONS 347

# Without the agreement ticked "Setup" starts nothing; ticked again it is enabled.
click_at $TICK
wait_until 5 shows_colour $TICK "$UNTICKED" || fail "the agreement tick did not clear"
click_at $SETUP
sleep 2
expect_eq "$(colour_at $OPTIONS)" "$UNTICKED" "the setup page after Setup without agreement"
click_at $TICK
wait_until 5 shows_colour $TICK "$TICKED" || fail "the agreement tick did not set"

# The chooser cancelled changes nothing; then the empty folder is chosen, found by typing the
# start of its name in the chooser's tree.
open_chooser
xdotool type --delay 100 tavrix
close_chooser cancel
open_chooser
xdotool type --delay 100 tavrix
sleep 0.5
screenshot "$work/chooser.png"
close_chooser ok

# "Setup" installs into the chosen folder.
click_at $SETUP
wait_until 120 shows_colour $FINISH_CORNER "$FINISH_BUTTON" || fail "no finish page"
click_at $SETUP
wait_exit $installer 30
expect_eq "$EXIT_CODE" 0 "exit code after Complete"

TARGET=$CHOSEN
TARGET_DIR=$(unix_path "$TARGET")
expect_complete_installation
expect_eq "$(wc -l <"$work/standin.log")" 2 "stand-in runs"
[ -z "$(ls -A "$DEFAULT_DIR")" ] || fail "files were installed into the default folder"
clean_installation
chmod -R u+w "$TARGET_DIR" && rm -rf "$TARGET_DIR"
