# Fresh 32-bit and 64-bit Wine prefixes for this test run, made side by side.
source "$(dirname "$0")/lib.sh"

mkdir -p "$TAVRIX_WINE_ROOT"
prepare_chinese_locale
(use_prefix win32 && make_prefix) &
win32=$!
(use_prefix win64 && make_prefix) &
win64=$!
wait $win32 || fail "win32 prefix"
wait $win64 || fail "win64 prefix"
