# The facts the classification of Windows reads: IsWow64Process, kernel32's version, and the
# special folders of a 32-bit program (which the x64 build asks for as such).
source "$(dirname "$0")/lib.sh"

for kind in $PREFIXES; do
    use_prefix "$kind"
    out=$(run_wine 60 "$TAVRIX_PROBE" system | tr -d '\r') || fail "$kind: system checks: $out"
    if [ "$kind" = win32 ]; then
        expect_match "$out" $'(^|\n)wow64=not-wow64\n' "win32: IsWow64Process"
        expect_match "$out" $'\nprogramfiles=C:\\\\Program Files\n' "win32: Program Files"
    else
        expect_match "$out" $'(^|\n)wow64=wow64\n' "win64: IsWow64Process"
        expect_match "$out" $'\nprogramfiles=C:\\\\Program Files \\(x86\\)\n' "win64: Program Files"
    fi
    expect_match "$out" $'\nkernel32=10\\.' "$kind: kernel32 major version"
    expect_match "$out" $'\nprograms=C:\\\\users\\\\[^\n]*\\\\Start Menu\\\\Programs\n' "$kind: Programs"
    expect_match "$out" $'\ntemp=[^\n]*\\\\\n' "$kind: temp path ends in a backslash"
done

# The helpers' own view agrees.
expect_eq "$(program_files)" 'C:\Program Files (x86)' "win64: program_files helper"
expect_eq "$(unix_path 'C:\windows\system32\kernel32.dll')" \
    "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" "unix_path"
[ -f "$(unix_path 'C:\windows\system32\kernel32.dll')" ] || fail "unix_path: no kernel32.dll"
