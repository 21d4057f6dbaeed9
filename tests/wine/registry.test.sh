# HKLM values through the Win32 platform: set, query (exact bytes, ERROR_MORE_DATA,
# ERROR_FILE_NOT_FOUND), delete; and where a 32-bit program's HKLM\SOFTWARE lands.
source "$(dirname "$0")/lib.sh"

for kind in $PREFIXES; do
    use_prefix "$kind"
    wine reg delete 'HKLM\SOFTWARE\TavrixProbe' /f /reg:32 >/dev/null 2>&1 || true
    run_wine 60 "$TAVRIX_PROBE" registry || fail "$kind: registry checks"
    expect_eq "$(reg_value 'HKLM\SOFTWARE\TavrixProbe' Probe)" "left behind" "$kind: value seen by reg"
    if reg_has_value 'HKLM\SOFTWARE\TavrixProbe' Text; then fail "$kind: deleted value still there"; fi
    if [ "$kind" = win64 ]; then
        wine reg query 'HKLM\SOFTWARE\Wow6432Node\TavrixProbe' /v Probe >/dev/null 2>&1 ||
            fail "win64: a 32-bit program's HKLM\\SOFTWARE is not under Wow6432Node"
    fi
done
