# The installer's dialog as a screen reader and a keyboard user meet it under Xvfb: the client
# object lists the page's controls in tab order with their roles, names and places; the default
# action of "Setup" starts the installation as a click does; Tab then Return presses the page's
# button, with the focus cue showing only after the keyboard was used, and a reader's WinEvent
# hook hears focus, page switches and progress. Also the uninstaller's skin as a reader finds it,
# and a client object held after its window and controls are gone (in the probe's own process).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/install_common.sh"
source "$(dirname "$0")/dialog_common.sh"
ensure_display

TITLE=OrbelDownloadDlg

# cue_pixels IMAGE LEFT TOP WIDTH: how many pixels of a row of the dialog have the focus cue's
# cream (FFF4E3), which neither the brown button faces nor their white text have.
cue_pixels() {
    convert "$1" -crop "${4}x1+$((DLG_X + $2))+$((DLG_Y + $3))" -depth 8 txt:- |
        sed -n 's/^[0-9]*,[0-9]*: *(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/p' |
        awk '$1 >= 245 && $2 >= 232 && $2 <= 252 && $3 >= 212 && $3 <= 240 { n++ } END { print n + 0 }'
}
# The top edge of the cue inside "Setup" (211..341 x 278..318), inside "Complete" (288..328) and
# inside the title bar's buttons (494..515 and 520..541 x 10..32).
SETUP_CUE_ROW="217 281 118"
MIN_CUE_ROW="499 13 11"
CLOSE_CUE_ROW="525 13 11"
COMPLETE_CUE_ROW="217 291 118"

# children: the client object's children, one "ROLE|NAME|VALUE|STATES|ACTION|PLACE" line each.
children() {
    run_wine 30 "$TAVRIX_ACCESS_PROBE" list $TITLE | tr -d '\r'
}
# child_line NAME: the line of the child named NAME.
child_line() {
    children | awk -F'|' -v name="$1" '$2 == name'
}
has_progress_bar() {
    children | grep -q '^progress bar|'
}

start_without_installation "$MAIN_PREFIX" accessibility
export STANDIN_SLEEP_MS=2000

run_wine 60 "$TAVRIX_ACCESS_PROBE" lifetime >"$work/lifetime.txt" ||
    fail "client object of a window that is gone: $(tr -d '\r' <"$work/lifetime.txt")"

# A reader's view of the setup page.
run_wine 300 "$TAVRIX_BIN/Tavrix.exe" &
installer=$!
find_dialog $TITLE 60
tree=$(children)
echo "$tree" >"$work/setup-tree.txt"
expect_eq "$(cut -d'|' -f1,2,5 <<<"$tree")" "push button|Minimize|Press
push button|Close|Press
push button|Setup|Press
text|NUVARO USB Driver Setup V2.6.6.2|
text|Version：V2.6.6.2|
text|Copyright (C) NUVARO. All rights reserved.|" "the setup page's children"
expect_match "$(child_line Setup | cut -d'|' -f4)" '(^|\+)focusable($|\+)' "Setup's states"
expect_eq "$(child_line Setup | cut -d'|' -f6)" "$((DLG_X + 211)),$((DLG_Y + 278)),130x40" \
    "Setup's place on the screen"
screenshot "$SCREENSHOTS/access-setup.png"
# "Minimize" has the focus from the start, but no cue until the keyboard is used.
expect_eq "$(cue_pixels "$SCREENSHOTS/access-setup.png" $MIN_CUE_ROW)" 0 "a focus cue at start"

# Its default action starts the installation: the progress page, then the finish page.
run_wine 30 "$TAVRIX_ACCESS_PROBE" press $TITLE Setup || fail "the default action of Setup"
wait_until 20 has_progress_bar || fail "no progress bar among the children after Setup"
shot_shows progress_page || fail "no progress page after the default action of Setup"
expect_eq "$(child_line Setup)" "" "Setup listed on the progress page"
wait_until 120 shot_shows finish_page || fail "no finish page"
expect_eq "$(child_line Complete | cut -d'|' -f1,5)" "push button|Press" "Complete on the finish page"
# The focus moved on to "Complete"; without keyboard use it shows no cue. Then the mouse.
screenshot "$work/finish-mouse.png"
expect_eq "$(cue_pixels "$work/finish-mouse.png" $COMPLETE_CUE_ROW)" 0 "a focus cue without keys"
click_at $INSTALL_COMPLETE_BUTTON
wait_exit $installer 30
expect_eq "$EXIT_CODE" 0 "exit code after Complete"
expect_eq "$(wc -l <"$work/standin.log")" 2 "stand-in runs (one installation)"

# The keyboard alone: Tab twice from "Minimize" reaches "Setup", whose cue shows; Return presses
# it; on the finish page the focus has moved on to "Complete" and Return closes the dialog.
clean_installation
: >"$work/standin.log"
run_wine 300 "$TAVRIX_BIN/Tavrix.exe" &
installer=$!
find_dialog $TITLE 60
# A reader's hook on the window's events meanwhile.
run_wine 120 "$TAVRIX_ACCESS_PROBE" events $TITLE 100 >"$work/events.txt" &
events=$!
wait_until 20 grep -q ready "$work/events.txt" || fail "no WinEvent hook"
xdotool windowfocus --sync "$DLG_WINDOW" 2>/dev/null || true
xdotool key Tab
sleep 0.5
screenshot "$work/close-focus.png"
[ "$(cue_pixels "$work/close-focus.png" $CLOSE_CUE_ROW)" -ge 8 ] ||
    fail "no focus cue on the close button after Tab"
xdotool key Tab
sleep 0.5
screenshot "$SCREENSHOTS/access-setup-focus.png"
[ "$(cue_pixels "$SCREENSHOTS/access-setup-focus.png" $SETUP_CUE_ROW)" -ge 100 ] ||
    fail "no focus cue on Setup after Tab"
expect_match "$(child_line Setup | cut -d'|' -f4)" '(^|\+)focused($|\+)' "Setup focused after Tab"
xdotool key Return
wait_until 20 shot_shows progress_page || fail "no progress page after Tab and Return"
wait_until 120 shot_shows finish_page || fail "no finish page after the keyboard's Setup"
sleep 0.5
screenshot "$SCREENSHOTS/access-finish-focus.png"
[ "$(cue_pixels "$SCREENSHOTS/access-finish-focus.png" $COMPLETE_CUE_ROW)" -ge 100 ] ||
    fail "no focus cue on Complete"
xdotool windowfocus --sync "$DLG_WINDOW" 2>/dev/null || true
xdotool key Return
wait_exit $installer 30
expect_eq "$EXIT_CODE" 0 "exit code after Return on Complete"
window_gone $TITLE || fail "the window stayed after Return on Complete"
expect_eq "$(wc -l <"$work/standin.log")" 2 "stand-in runs of the keyboard's installation"

# The reader heard the focus go to "Close" (child 2) and "Setup" (child 3), the page switches,
# and the bar (child 4 of the progress page) advance.
wait_exit $events 30
events_heard=$(tr -d '\r' <"$work/events.txt")
for event in "focus 2" "focus 3" "reorder 0" "value 4"; do
    grep -qx "$event" <<<"$events_heard" || fail "no WinEvent \"$event\": $(tr '\n' ';' <<<"$events_heard")"
done

# The uninstaller's skin (shown by skinview) as a reader finds it; the default action of its close
# button ends the window as a click does, with result 1.
run_wine 60 "$TAVRIX_BIN/skinview.exe" uninstaller 0 &
view=$!
wait_for_window '^skinview$' 30 || fail "skinview showed no window"
view_listed() { [ "$(run_wine 30 "$TAVRIX_ACCESS_PROBE" list skinview | wc -l)" -ge 5 ]; }
wait_until 20 view_listed || fail "skinview's page is not listed"
expect_eq "$(run_wine 30 "$TAVRIX_ACCESS_PROBE" list skinview | tr -d '\r' | cut -d'|' -f1,2,5)" \
    "push button|Minimize|Press
push button|Close|Press
push button|UnInstall|Press
text|NuVARO USB Driver Setup V2.2.0|
text|Version:V2.2.0|" "the uninstaller's start page"
run_wine 30 "$TAVRIX_ACCESS_PROBE" press skinview Close || fail "the default action of Close"
wait_exit $view 20
expect_eq "$EXIT_CODE" 1 "skinview's result after the default action of Close"

# The uninstaller's own dialog ("UnInstall.exe /u") reads the same; the default action of its
# close button ends it as the user closing it does (1602, 66 in Wine's status).
run_wine 60 "$TAVRIX_BIN/UnInstall.exe" /u &
dialog=$!
wait_for_window '^UnInstallDlg$' 30 || fail "UnInstall.exe /u showed no dialog"
dialog_listed() { [ "$(run_wine 30 "$TAVRIX_ACCESS_PROBE" list UnInstallDlg | wc -l)" -ge 5 ]; }
wait_until 20 dialog_listed || fail "the uninstaller's start page is not listed"
expect_match "$(run_wine 30 "$TAVRIX_ACCESS_PROBE" list UnInstallDlg | tr -d '\r' | cut -d'|' -f1,2,5)" \
    $'(^|\n)push button\\|UnInstall\\|Press(\n|$)' "UnInstall.exe /u as a reader finds it"
run_wine 30 "$TAVRIX_ACCESS_PROBE" press UnInstallDlg Close || fail "the dialog's Close"
wait_exit $dialog 20
expect_eq "$EXIT_CODE" 66 "UnInstall.exe /u after the default action of Close"
