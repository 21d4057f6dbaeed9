#!/usr/bin/env bash
# check_stub_size.sh STUB_SIZE_SCRIPT WINDOWS_BUILD_DIR LIMIT: fails when either program's stub
# (its size without the archives it carries) reaches LIMIT bytes.
set -euo pipefail
line=$(bash "$1" "$2")
echo "$line"
limit=$3
for program in installer uninstaller; do
    size=$(sed -n "s/.*\b$program=\([0-9]*\).*/\1/p" <<<"$line")
    [ -n "$size" ] || { echo "FAIL: no size for the $program in [$line]"; exit 1; }
    [ "$size" -lt "$limit" ] || { echo "FAIL: the $program's stub is $size bytes, not under $limit"; exit 1; }
done
