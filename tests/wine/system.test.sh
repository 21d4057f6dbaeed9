# The facts the classification of Windows reads: IsWow64Process, kernel32's version, and the
# special folders of a 32-bit program.
source "$(dirname "$0")/lib.sh"

use_prefix win32
out=$(run_wine 60 "$TAVRIX_PROBE" system | tr -d '\r') || fail "win32: system checks: $out"
expect_match "$out" $'(^|\n)wow64=not-wow64\n' "win32: IsWow64Process"
expect_match "$out" $'\nkernel32=10\\.' "win32: kernel32 major version"
expect_match "$out" $'\nprogramfiles=C:\\\\Program Files\n' "win32: Program Files"
expect_match "$out" $'\nprograms=C:\\\\users\\\\[^\n]*\\\\Start Menu\\\\Programs\n' "win32: Programs"
expect_match "$out" $'\ntemp=[^\n]*\\\\\n' "win32: temp path ends in a backslash"

use_prefix win64
out=$(run_wine 60 "$TAVRIX_PROBE" system | tr -d '\r') || fail "win64: system checks: $out"
expect_match "$out" $'(^|\n)wow64=wow64\n' "win64: IsWow64Process"
expect_match "$out" $'\nkernel32=10\\.' "win64: kernel32 major version"
expect_match "$out" $'\nprogramfiles=C:\\\\Program Files \\(x86\\)\n' "win64: Program Files"

# The helpers' own view agrees.
expect_eq "$(program_files)" 'C:\Program Files (x86)' "win64: program_files helper"
expect_eq "$(unix_path 'C:\windows\system32\kernel32.dll')" \
    "$WINEPREFIX/drive_c/windows/system32/kernel32.dll" "unix_path"
[ -f "$(unix_path 'C:\windows\system32\kernel32.dll')" ] || fail "unix_path: no kernel32.dll"
