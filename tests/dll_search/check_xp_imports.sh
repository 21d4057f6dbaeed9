# check_xp_imports.sh OBJDUMP EXPORT_LISTS PROGRAM...: fails when a program imports a function
# that Windows XP / Server 2003 does not export. EXPORT_LISTS holds one file per DLL
# ("kernel32.txt": the names, one a line); the loader refuses a program that imports anything
# else before any code runs, so a function newer than XP must be looked up at run time.
set -euo pipefail

objdump=$1
lists=$2
shift 2
# The lists lie in the shared folder beside the repository; a checkout without it cannot judge.
[ -f "$lists/kernel32.txt" ] || { echo "SKIP: no export lists in $lists" >&2; exit 77; }

status=0
for program in "$@"; do
    # "DLL Name: X" opens a DLL's part of the table; its functions follow as
    # "<thunk> <hint> <name>" lines.
    imports=$("$objdump" -p "$program" | tr -d '\r' | awk '
        /^[[:space:]]*DLL Name:/ { dll = tolower($3); next }
        /^[[:space:]]*$/ { dll = "" }
        dll != "" && NF == 3 && $1 ~ /^[0-9a-f]+$/ && $2 ~ /^[0-9]+$/ { print dll, $3 }')
    [ -n "$imports" ] || { echo "FAIL: $program: no imports read" >&2; exit 1; }
    while read -r dll name; do
        list="$lists/${dll%.dll}.txt"
        [ -f "$list" ] || continue  # a DLL without a list is not judged
        if ! grep -qxF "$name" "$list"; then
            echo "FAIL: $(basename "$program") imports $dll!$name, which Windows XP lacks" >&2
            status=1
        fi
    done <<<"$imports"
done
exit $status
