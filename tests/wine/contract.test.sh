# The platform contract against the Win32 platform: every case passes, or is skipped with the
# reason where Wine does not show what Windows documents (those run natively against the model).
source "$(dirname "$0")/lib.sh"
: "${TAVRIX_CONTRACT_RUNNER:?}"

use_prefix "$MAIN_PREFIX"
clear_scratch() {
    rm -rf "$WINEPREFIX/drive_c/TavrixContract"
    find "$WINEPREFIX/drive_c/users" -maxdepth 6 -name TavrixContract -prune -exec rm -rf {} +
}
clear_scratch
wine reg delete 'HKLM\SOFTWARE\TavrixContract' /f /reg:32 >/dev/null 2>&1 || true
status=0
out=$(run_wine 300 "$TAVRIX_CONTRACT_RUNNER" | tr -d '\r') || status=$?
echo "$out"
[ -n "$out" ] || fail "no case ran"
[ $status -eq 0 ] || fail "$(grep -c '^FAIL' <<<"$out") contract expectations broken"
clear_scratch
