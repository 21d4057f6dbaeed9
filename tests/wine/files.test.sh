# Files, folders, searches, attributes, ANSI conversion (code page 936) and ZIP_RES resources
# through the Win32 platform; the shell operation's refusal of unsafe paths.
source "$(dirname "$0")/lib.sh"

use_prefix "$MAIN_PREFIX"
work="$TAVRIX_WINE_ROOT/work/files"
rm -rf "$work" && mkdir -p "$work/guards"
in_chinese_locale run_wine 60 "$TAVRIX_PROBE" files "$(win_path "$work")" ||
    fail "file checks"
run_wine 60 "$TAVRIX_PROBE" resource "$(win_path "$TAVRIX_PROBE_RESOURCE")" ||
    fail "resource checks"
run_wine 60 "$TAVRIX_PROBE" shell-guards "$(win_path "$work/guards")" || fail "shell guards"
