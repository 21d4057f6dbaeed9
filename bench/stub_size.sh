#!/usr/bin/env bash
# bench/stub_size.sh WINDOWS_BUILD_DIR: prints "stub installer=<bytes> uninstaller=<bytes>", each
# program's size less the archives it carries as "ZIP_RES" resources (driver package, skin), that
# is, the code, data and other resources the build itself produces.
set -euo pipefail
build=${1:?usage: bench/stub_size.sh WINDOWS_BUILD_DIR}

# stub PROGRAM_NAME SCRIPT_FOLDER: the program's bytes minus those of the files its resource
# scripts "<program>_zip_res_<id>.rc" name.
stub() {
    local program=$1 folder=$2 size script file
    size=$(stat -c %s "$build/bin/$program.exe")
    for script in "$build/$folder/${program}"_zip_res_*.rc; do
        [ -f "$script" ] || continue
        file=$(sed -n 's/^[0-9]* ZIP_RES "\(.*\)"$/\1/p' "$script")
        size=$((size - $(stat -c %s "$file")))
    done
    echo "$size"
}

echo "stub installer=$(stub Tavrix installer) uninstaller=$(stub UnInstall uninstaller)"
