# DLLs planted where an unelevated user can write: beside the installer in a download folder,
# in the temp folder (the current folder of the uninstaller runs here) and in the install folder.
# The planted DLL exports what the programs used from VERSION, MSIMG32 and COMCTL32 and, when a
# process loads it, adds a line "<program><TAB><how>" to "<its path>.loaded". Wine prefers its own
# DLLs; the override makes it search as Windows does, the program's folder first.
#
# The installer, the installed uninstaller's launcher and its temp copy, and the quiet uninstall
# load none of them, and end with 0. One exception is Wine's own: its user32 imports version.dll,
# so with the override every program that uses user32 loads a version.dll planted beside it, as
# an import of another DLL (on Windows user32 is a known DLL, whose imports come from the system
# folder). The ways of dll_search_win.h are checked one by one, and a load with the default
# search must take the planted DLLs (else the planting proved nothing).
source "$(dirname "$0")/../wine/lib.sh"
source "$(dirname "$0")/../wine/install_common.sh"
: "${TAVRIX_PLANTED_DLL:?}" "${TAVRIX_DLL_SEARCH_PROBE:?}"
# "Tavrix.exe /q" opens its window before it installs; the launcher's temp copy shows its dialog.
ensure_display
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;version,msimg32,comctl32=n,b"
planted_names=(version.dll msimg32.dll comctl32.dll)

# plant FOLDER: the planted DLL under each name in FOLDER.
plant() {
    local name
    for name in "${planted_names[@]}"; do cp "$TAVRIX_PLANTED_DLL" "$1/$name"; done
}

# markers FOLDER... [FIND TESTS]: the markers in and below the folders. A marker is named as the
# program spelled the DLL ("MSIMG32.DLL.loaded").
markers() {
    find "$@" -iname '*.dll.loaded' 2>/dev/null || true
}

unplant() {
    local name marker
    for name in "${planted_names[@]}"; do rm -f "$1/$name"; done
    markers "$1" -maxdepth 1 | while read -r marker; do rm -f "$marker"; done
}

# expect_no_load WHAT: no planted DLL was loaded, anywhere in the prefix or the work folder, but
# for Wine's user32's own import of version.dll. The markers go.
expect_no_load() {
    local marker line report=""
    while read -r marker; do
        [ -n "$marker" ] || continue
        while IFS= read -r line; do
            line=${line%$'\r'}
            if [[ "${marker,,}" == */version.dll.loaded && "$line" == *$'\t'"imported by another DLL" ]]; then
                continue
            fi
            report+=" $(basename "$marker" .loaded) in ${marker%/*}: ${line//$'\t'/ }; "
        done <"$marker"
        rm -f "$marker"
    done <<<"$(markers "$WINEPREFIX/drive_c" "$work")"
    [ -z "$report" ] || fail "$1: planted DLLs loaded:$report"
}

# expect_loaded_all FOLDER WHAT: every DLL planted in FOLDER was loaded; the markers go.
expect_loaded_all() {
    local name marker
    for name in "${planted_names[@]}"; do
        marker=$(markers "$1" -maxdepth 1 -iname "$name.loaded")
        [ -n "$marker" ] || fail "$2: $name was not taken from the program's folder"
        rm -f "$marker"
    done
}

# temp_copy_running: an uninstaller runs with "/u" in the current prefix (Wine names a process by
# its command line, "C:\...\UnInstall.exe /u").
temp_copy_running() {
    local pid args
    while read -r pid args; do
        grep -qzxF "WINEPREFIX=$WINEPREFIX" "/proc/$pid/environ" 2>/dev/null && return 0
    done < <(ps -eo pid=,args= | grep -iE '^ *[0-9]+ C:.*\\UnInstall\.exe /u$' || true)
    return 1
}

for prefix in $PREFIXES; do
    start_without_installation $prefix dll-planting-$prefix
    downloads="$work/Downloads"
    mkdir -p "$downloads"
    cp "$TAVRIX_BIN/Tavrix.exe" "$TAVRIX_DLL_SEARCH_PROBE" "$downloads/"
    probe_name=$(basename "$TAVRIX_DLL_SEARCH_PROBE")
    probe="$downloads/$probe_name"
    plant "$downloads"
    plant "$TEMP_DIR"
    on_exit "unplant '$TEMP_DIR'; rm -f '$TEMP_DIR/$probe_name'"

    # The planting works: the default search takes the program's folder first, here and in the
    # temp folder.
    (cd "$downloads" && run_wine 60 "$probe" plain "${planted_names[@]}" >/dev/null)
    expect_loaded_all "$downloads" "$prefix: default search beside the program"
    cp "$probe" "$TEMP_DIR/"
    (cd "$TEMP_DIR" && run_wine 60 "$TEMP_DIR/$probe_name" plain "${planted_names[@]}" >/dev/null)
    expect_loaded_all "$TEMP_DIR" "$prefix: default search in the temp folder"
    rm -f "$TEMP_DIR/$probe_name"

    for way in hardened system; do
        out=$(cd "$downloads" && run_wine 60 "$probe" $way "${planted_names[@]}" | tr -d '\r') ||
            fail "$prefix: $way: not all from the system folder: $out"
        expect_no_load "$prefix: $way"
    done
    # LoadSystemDll is not answered by a planted DLL of the same name that is loaded already.
    out=$(cd "$downloads" && run_wine 60 "$probe" shadowed "${planted_names[@]}" | tr -d '\r') ||
        fail "$prefix: LoadSystemDll took the loaded planted DLL: $out"
    expect_loaded_all "$downloads" "$prefix: shadowed"

    code=$(cd "$downloads" && exit_code 300 "$downloads/Tavrix.exe" /q)
    expect_no_load "$prefix: Tavrix.exe /q"
    expect_eq "$code" 0 "$prefix: exit code of Tavrix.exe /q"
    [ -e "$TARGET_DIR/UnInstall.exe" ] || fail "$prefix: no UnInstall.exe installed"
    plant "$TARGET_DIR"

    # Launcher mode: the installed uninstaller starts its temp copy with "/u", whose dialog is
    # closed with Escape (pressed again when it came before the dialog had the focus); the
    # launcher waits for it and ends with its 1602 (66 in Wine's status).
    (cd "$TEMP_DIR" && run_wine 60 "$TARGET_DIR/UnInstall.exe") &
    launcher=$!
    wait_for_window '^UnInstallDlg$' 30 || fail "$prefix: the temp copy showed no dialog"
    temp_copy_running || fail "$prefix: the dialog is not the temp copy's"
    tries=0
    while temp_copy_running; do
        if [ $((tries % 10)) -eq 0 ]; then
            [ $tries -lt 100 ] || fail "$prefix: the temp copy's dialog did not close"
            window=$(find_windows '^UnInstallDlg$' | head -n 1)
            [ -z "$window" ] || xdotool windowfocus --sync "$window" 2>/dev/null || true
            xdotool key Escape
        fi
        tries=$((tries + 1))
        sleep 0.1
    done
    status=0
    wait $launcher || status=$?
    expect_eq "$status" 66 "$prefix: launcher's exit code"
    expect_no_load "$prefix: UnInstall.exe launcher and its temp copy"

    code=$(cd "$TEMP_DIR" && exit_code 300 "$TARGET_DIR/UnInstall.exe" /q)
    expect_no_load "$prefix: UnInstall.exe /q"
    expect_eq "$code" 0 "$prefix: exit code of UnInstall.exe /q"
    ! record_exists || fail "$prefix: the record is left after UnInstall.exe /q"

    unplant "$TEMP_DIR"
    clean_installation
done
