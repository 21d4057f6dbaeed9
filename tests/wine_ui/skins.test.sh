# Both dialogs' skins, page by page, as skinview shows them: colours sampled from screenshots
# against the artwork at the places the layouts give the controls.
source "$(dirname "$0")/../wine/lib.sh"
source "$(dirname "$0")/skin_lib.sh"

use_prefix "$MAIN_PREFIX"
ensure_display
SHOTS="$TAVRIX_WINE_ROOT/work/wine_ui_skins"
rm -rf "$SHOTS" && mkdir -p "$SHOTS"

# check_page NAME ART PAGE_IMAGE BUTTON_RECT|- PROGRESS_RECT|- ARGS...
#   ART: skin folder; PAGE_IMAGE: the page's background (drawn unscaled at 0,40);
#   rectangles as "left top right bottom" in client pixels; ARGS: skinview's arguments.
check_page() {
    local name=$1 art=$2 page_image=$3 button=$4 progress=$5
    shift 5
    open_view "$@"
    local shot="$SHOTS/$name.png"
    screenshot "$shot"

    # Title bar: its image stretched over 553x40 (552x40), sampled right of the title text.
    local title="$SKINS/$art/TitleBkg.png"
    expect_colour "$name title bar" "$shot" 460 6 "$(art_at "$title" 455 4.5)" 24

    # Page background, unscaled below the title bar.
    local page="$SKINS/$art/$page_image"
    expect_colour "$name page" "$shot" 30 100 "$(art_at "$page" 30 60)" 4
    expect_colour "$name page" "$shot" 500 200 "$(art_at "$page" 500 160)" 4

    # The version's colon (full-width in the installer's skin: drawn from a linked CJK font).
    if [ "$page_image" = AppVersionBkgImage.png ]; then
        expect_eq "$(colon_glyphs "$shot" $((VIEW_X + 150)) $((VIEW_Y + 196)) 250 50)" 1 \
            "$name: colons drawn in the version"
    fi

    if [ "$button" != - ]; then
        read -r l t r b <<<"$button"
        local face="$SKINS/$art/Btn/OemInfoBtnNormal.png"
        # Inside, away from the centred text: the normal image stretched over the button.
        local fx fy
        fx=$(awk -v l="$l" -v r="$r" 'BEGIN { print 10 * 174 / (r - l) }')
        fy=$(awk -v t="$t" -v b="$b" 'BEGIN { print ((b - t) / 2) * 60 / (b - t) }')
        expect_colour "$name button face" "$shot" $((l + 10)) $(((t + b) / 2)) \
            "$(art_at "$face" "$fx" "$fy")" 30
        # Just outside each side: the page background.
        local mx=$(((l + r) / 2)) my=$(((t + b) / 2))
        expect_colour "$name left of button" "$shot" $((l - 2)) $my "$(art_at "$page" $((l - 2)) $((my - 40)))" 4
        expect_colour "$name right of button" "$shot" $((r + 1)) $my "$(art_at "$page" $((r + 1)) $((my - 40)))" 4
        expect_colour "$name above button" "$shot" $mx $((t - 2)) "$(art_at "$page" $mx $((t - 42)))" 4
        expect_colour "$name below button" "$shot" $mx $((b + 1)) "$(art_at "$page" $mx $((b + 1 - 40)))" 4
    fi

    if [ "$progress" != - ]; then
        read -r l t r b <<<"$progress"
        local my=$(((t + b) / 2))
        local fore="$SKINS/$art/ProgressFore.png" back="$SKINS/$art/ProgressBkg.png"
        # At 50 the left half is filled, the right half shows the track.
        expect_colour "$name progress fill" "$shot" $((l + 60)) $my "$(art_at "$fore" 60 6)" 30
        expect_colour "$name progress track" "$shot" $((r - 60)) $my \
            "$(art_at "$back" $((r - l - 60)) 6)" 30
        expect_colour "$name left of progress" "$shot" $((l - 2)) $my "$(art_at "$page" $((l - 2)) $((my - 40)))" 4
        expect_colour "$name right of progress" "$shot" $((r + 1)) $my "$(art_at "$page" $((r + 1)) $((my - 40)))" 4
    fi

    close_view_with_key Escape
    expect_eq "$VIEW_RC" 1 "$name: Escape gives the modal result 1"
}

check_page installer-0 Orbel AppVersionBkgImage.png "211 278 341 318" - installer 0
check_page installer-1 Orbel Install.png - "33 323 519 336" installer 1 50
check_page installer-2 Orbel AppVersionBkgImage.png "211 288 341 328" - installer 2
check_page uninstaller-0 OrbelUnInstall AppVersionBkgImage.png "210 272 342 315" - uninstaller 0
check_page uninstaller-1 OrbelUnInstall Install.png - "32 300 519 312" uninstaller 1 50
check_page uninstaller-2 OrbelUnInstall AppVersionBkgImage.png "210 272 342 315" - uninstaller 2
echo "screenshots in $SHOTS"
