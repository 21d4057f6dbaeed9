# check_imports.sh OBJDUMP PROGRAM...: fails when a program imports a DLL that is not one of
# Windows' known DLLs. A known DLL is mapped from the system's own section at start-up; any other
# DLL the loader looks for in the program's folder first, where an unelevated user can plant one
# beside an installer in Downloads or an uninstaller's copy in the temp folder. Fails as well when
# a program is not marked terminal-server aware (a terminal server would give it a per-user
# Windows folder).
set -euo pipefail

objdump=$1
shift

# Listed under KnownDLLs in Windows 7 and in Windows 10/11 alike.
known_dlls=" advapi32.dll clbcatq.dll comdlg32.dll gdi32.dll imagehlp.dll imm32.dll kernel32.dll
 msctf.dll msvcrt.dll normaliz.dll nsi.dll ole32.dll oleaut32.dll psapi.dll rpcrt4.dll sechost.dll
 setupapi.dll shell32.dll shlwapi.dll user32.dll wldap32.dll ws2_32.dll "
known_dlls=${known_dlls//$'\n'/ }

status=0
for program in "$@"; do
    headers=$("$objdump" -p "$program")
    grep -q TERMINAL_SERVICE_AWARE <<<"$headers" || {
        echo "FAIL: $(basename "$program") is not marked terminal-server aware" >&2
        status=1
    }
    dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr -d '\r')
    # Every Windows program imports kernel32; without it the table was not read.
    grep -qix 'kernel32.dll' <<<"$dlls" || {
        echo "FAIL: $program: no import table read" >&2
        exit 1
    }
    while read -r dll; do
        if [[ "$known_dlls" != *" ${dll,,} "* ]]; then
            echo "FAIL: $(basename "$program") imports $dll, which is not a known DLL" >&2
            status=1
        fi
    done <<<"$dlls"
done
exit $status
