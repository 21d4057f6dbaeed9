# What an unelevated process of the user can plant does not steer the elevated programs, in both
# prefixes: an archive named as the old temporary package, held open for writing, changes
# nothing that is installed; the uninstaller's temp copy is started from a new private folder,
# never from a file that waits in the temp folder; the quiet uninstall removes nothing that a
# link in the install folder leads to, and the installer writes nothing through a link planted
# in a new install folder.
#
# How Wine 8 shows Unix symbolic links (measured): a link to a folder has the attributes of a
# folder and FILE_ATTRIBUTE_REPARSE_POINT (0x410); a link to a file looks like a plain file
# (no 0x400) and a dangling link is not there at all. CreateSymbolicLinkW ("mklink", "mklink /D")
# makes nothing and "mklink /J" fails, so the links below are Unix ones, to folders; a link to a
# file cannot be told from a file under Wine and is left out. Deleting a link also follows it:
# DeleteFileW removes the file a link names, RemoveDirectoryW the (empty) folder it names, and
# the shell's delete into the trash moves the target away; the link stays.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/install_common.sh"
# "Tavrix.exe /q" opens its window before it installs; the temp copy shows its dialog.
ensure_display

package="$TAVRIX_BIN/../package/driver_package.zip"

for prefix in $PREFIXES; do
    start_without_installation $prefix hardening-$prefix
    if [ $prefix = win64 ]; then arch=amd64; else arch=i386; fi
    temp_win=$(run_wine 60 "$TAVRIX_PROBE" system | tr -d '\r' | sed -n 's/^temp=//p')
    [[ "$temp_win" == *\\ ]] || fail "$prefix: temp folder [$temp_win]"
    unzip -q "$package" -d "$work/package"

    # --- An archive planted as %TEMP%\Orbel_Download.zip, held open for writing. ---
    # A valid package whose DPInst programs are text.
    cp -r "$work/package" "$work/planted"
    for dpinst in dpinst_x86.exe dpinst_x64.exe; do
        echo "planted $dpinst" >"$work/planted/$dpinst"
    done
    (cd "$work/planted" && zip -qr "$work/planted.zip" .)
    planted="$TEMP_DIR/Orbel_Download.zip"
    cp "$work/planted.zip" "$planted"
    # Wine's share modes live in its server: a file held open by a Unix process blocks no
    # Windows open and is never locked, so the holder stands for a process that may rewrite the
    # file at any moment, not for one that keeps the installer out. What is proved is that the
    # installer neither writes the file (it keeps its bytes) nor reads it (the installed files
    # are the build's).
    sleep 600 3<>"$planted" &
    holder=$!
    on_exit "kill $holder 2>/dev/null"
    install_quietly install.log
    cmp -s "$planted" "$work/planted.zip" || fail "$prefix: the planted archive was changed"
    expect_eq "$(readlink "/proc/$holder/fd/3")" "$(realpath "$planted")" \
        "$prefix: the planted archive held open"
    kill $holder
    wait $holder 2>/dev/null || true
    (cd "$work/package" && find . -type f) | while read -r member; do
        cmp -s "$work/package/$member" "$TARGET_DIR/$member" ||
            fail "$prefix: installed $member is not the build's"
    done
    rm -f "$planted"

    # --- The launcher's temp copy, with a program planted as %TEMP%\UnInstall.exe. ---
    # The stand-in writes a line to STANDIN_LOG whenever it is started.
    cp "$TAVRIX_BIN/standin.exe" "$TEMP_DIR/UnInstall.exe"
    touch -d '2015-08-04 00:00' "$TEMP_DIR/UnInstall.exe"
    windows_temp_dir=$(unix_path "$WINDOWS_TEMP")
    temp_folders_before=$(cd "$windows_temp_dir" && ls -d tvx* 2>/dev/null || true)
    STANDIN_LOG=$(win_path "$work/launcher.log")
    run_wine 120 "$TARGET_DIR/UnInstall.exe" &
    launcher=$!
    tries=0
    until [ -n "$(temp_copy_processes)" ]; do
        tries=$((tries + 1))
        [ $tries -le 100 ] || fail "$prefix: no temp copy was started with /u"
        sleep 0.05
    done
    copies=$(temp_copy_processes)
    expect_eq "$(wc -l <<<"$copies")" 1 "$prefix: temp copies running"
    copy_pid=$(awk '{ print $1 }' <<<"$copies")
    on_exit "kill $copy_pid 2>/dev/null"
    copy=$(sed -E 's/^[0-9]+ //; s/ \/u$//' <<<"$copies")
    copy_folder=${copy%\\*}
    # Below the Windows temp folder, never the user's.
    expect_eq "${copy_folder%\\*}\\" "$WINDOWS_TEMP" "$prefix: folder of the temp copy"
    expect_match "${copy_folder##*\\}" '^tvx[0-9a-f]{24}$' "$prefix: name of the copy's folder"
    expect_eq "${copy##*\\}" UnInstall.exe "$prefix: name of the temp copy"
    folder_dir=$(unix_path "$copy_folder")
    ! grep -qxF "${copy_folder##*\\}" <<<"$temp_folders_before" ||
        fail "$prefix: the copy went into a folder that was there before"
    expect_eq "$(ls -A "$folder_dir")" UnInstall.exe "$prefix: the private folder's contents"
    cmp -s "$folder_dir/UnInstall.exe" "$TARGET_DIR/UnInstall.exe" ||
        fail "$prefix: the temp copy is not the installed uninstaller"
    # Wine keeps no security descriptor for a file: it turns the DACL into Unix mode bits when
    # the folder is made (full control for groups in the user's token, such as Administrators,
    # gives the owner's and group's bits; Everyone gives the others' bits) and reads back one
    # made from those bits. Neither cacls nor icacls prints anything. What can be seen is that
    # nobody outside the owner and group was given access (a folder made with the default
    # descriptor reads "rwxr-xr-x").
    expect_eq "$(stat -c %A "$folder_dir" | cut -c8-10)" "---" \
        "$prefix: others' access to the private folder ($(stat -c %A "$folder_dir"))"
    cmp -s "$TEMP_DIR/UnInstall.exe" "$TAVRIX_BIN/standin.exe" ||
        fail "$prefix: the planted UnInstall.exe was changed"
    expect_eq "$(stat -c %Y "$TEMP_DIR/UnInstall.exe")" "$(date -d '2015-08-04 00:00' +%s)" \
        "$prefix: time of the planted UnInstall.exe"
    # The copy shows its dialog; Escape closes it.
    wait_for_window '^UnInstallDlg$' 30 || fail "$prefix: the temp copy showed no dialog"
    window=$(find_windows '^UnInstallDlg$' | head -n 1)
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    xdotool key Escape
    tries=0
    while kill -0 "$copy_pid" 2>/dev/null; do
        tries=$((tries + 1))
        [ $tries -le 100 ] || fail "$prefix: the temp copy's dialog did not close"
        sleep 0.1
    done
    wait $launcher || true
    [ ! -e "$folder_dir" ] || fail "$prefix: the temp copy's folder is left"
    [ ! -e "$work/launcher.log" ] ||
        fail "$prefix: a planted or installed program was started: $(cat "$work/launcher.log")"
    rm -f "$TEMP_DIR/UnInstall.exe"

    # --- Links in the install folder to folders outside it, for "UnInstall.exe /q". ---
    # First General\<arch> a link: its INF files could name any driver package of the system,
    # so no DPInst runs, and the run stops before it deletes anything, keeping its record.
    outside="$work/outside"
    mkdir -p "$outside/linked"
    mv "$TARGET_DIR/General/$arch" "$outside/general"
    ln -s "$outside/general" "$TARGET_DIR/General/$arch"
    STANDIN_LOG=$(win_path "$work/general-link.log")
    traced_run 120 "$TARGET_DIR/UnInstall.exe" /q
    expect_eq "$CODE" 1603 "$prefix: exit code with General\\$arch a link"
    [ ! -e "$work/general-link.log" ] || fail "$prefix: DPInst ran over a linked driver folder"
    expect_eq "$(trace_texts <<<"$TRACE" | grep -E '^(Skip|Remove) link: ')" \
        "Skip link: ${TARGET}General\\$arch" "$prefix: the linked driver folder"
    diff -r "$work/package/General/$arch" "$outside/general" >/dev/null ||
        fail "$prefix: the folder that General\\$arch links to was changed"
    expect_eq "$(reg_value "$RECORD_KEY" UninstallString)" "\"${TARGET}Uninstall.exe\"" \
        "$prefix: the record after a removal that met a linked driver folder"
    rm "$TARGET_DIR/General/$arch"
    mv "$outside/general" "$TARGET_DIR/General/$arch"

    # Then Win7 itself a link: the same, for a group that is not the first.
    mv "$TARGET_DIR/Win7" "$outside/win7"
    ln -s "$outside/win7" "$TARGET_DIR/Win7"
    STANDIN_LOG=$(win_path "$work/win7-link.log")
    traced_run 120 "$TARGET_DIR/UnInstall.exe" /q
    expect_eq "$CODE" 1603 "$prefix: exit code with Win7 a link"
    [ -z "$(grep -i 'Win7' "$work/win7-link.log" 2>/dev/null)" ] ||
        fail "$prefix: DPInst ran over the linked Win7 folder"
    expect_eq "$(trace_texts <<<"$TRACE" | grep -E '^(Skip|Remove) link: ')" \
        "Skip link: ${TARGET}Win7" "$prefix: the linked Win7 folder"
    expect_eq "$(reg_value "$RECORD_KEY" UninstallString)" "\"${TARGET}Uninstall.exe\"" \
        "$prefix: the record after a removal that met a linked Win7 folder"
    diff -r "$work/package/Win7" "$outside/win7" >/dev/null ||
        fail "$prefix: the folder that Win7 links to was changed"
    rm "$TARGET_DIR/Win7"
    mv "$outside/win7" "$TARGET_DIR/Win7"

    # "link", a link named only by entries added to the list, one through it and one for it.
    echo secret >"$outside/linked/secret.txt"
    ln -s "$outside/linked" "$TARGET_DIR/link"
    list="$TARGET_DIR/SeupFileList.Data"
    { head -c -2 "$list"
      printf '%s\0' "${TARGET}link\\secret.txt" "${TARGET}link\\" "" |
          iconv -f UTF-8 -t UTF-16LE; } >"$work/list"
    chmod u+w "$list"
    cat "$work/list" >"$list"
    attributes=$(run_wine 60 "$TAVRIX_PROBE" attributes "${TARGET}link" | tr -d '\r')
    expect_match "$attributes" '^00000410 ' "$prefix: attributes of a link to a folder"

    STANDIN_LOG=$(win_path "$work/uninstall.log")
    traced_run 120 "$TARGET_DIR/UnInstall.exe" /q
    expect_eq "$(cat "$outside/linked/secret.txt" 2>/dev/null)" secret "$prefix: linked secret.txt"
    expect_eq "$(trace_texts <<<"$TRACE" | grep -E '^(Skip|Remove) link: ' | sort -u)" \
        "$(printf '%s\n' "Remove link: ${TARGET}link" "Skip link: ${TARGET}link" | sort)" \
        "$prefix: links met by the uninstaller"
    # Wine's RemoveDirectoryW works on the folder a link names, not on the link: a folder that
    # holds files stays, and so does the link. The install folder cannot be emptied, so the run
    # fails and keeps its record.
    expect_eq "$CODE" 1603 "$prefix: exit code with links left in the install folder"
    expect_eq "$(reg_value "$RECORD_KEY" UninstallString)" "\"${TARGET}Uninstall.exe\"" \
        "$prefix: the record after a removal that left links"
    clean_installation

    # --- The install folder itself a link, for "Tavrix.exe /q": not even the list is written. ---
    mkdir -p "$outside/planted-target" "$(dirname "$TARGET_DIR")"
    ln -s "$outside/planted-target" "${TARGET_DIR%/}"
    STANDIN_LOG=$(win_path "$work/target-link.log")
    traced_run 120 "$TAVRIX_BIN/Tavrix.exe" /q
    expect_eq "$CODE" 1603 "$prefix: installation into a linked install folder"
    expect_eq "$(ls -A "$outside/planted-target")" "" "$prefix: the folder the install folder links to"
    rm "${TARGET_DIR%/}"
    clean_installation

    # --- A link planted as General in a new install folder, for "Tavrix.exe /q". ---
    mkdir -p "$TARGET_DIR" "$outside/planted-general"
    echo keep >"$outside/planted-general/keep.txt"
    ln -s "$outside/planted-general" "$TARGET_DIR/General"
    STANDIN_LOG=$(win_path "$work/link-install.log")
    traced_run 120 "$TAVRIX_BIN/Tavrix.exe" /q
    expect_eq "$(cd "$outside/planted-general" && find . | sort)" ".
./keep.txt" "$prefix: the folder that General links to"
    expect_eq "$(cat "$outside/planted-general/keep.txt")" keep "$prefix: keep.txt"
    expect_eq "$CODE" 1603 "$prefix: installation through a link"
    texts=$(trace_texts <<<"$TRACE")
    grep -qxF "解压路径经过链接: ${TARGET}General" <<<"$texts" ||
        fail "$prefix: installation through a link: trace: $texts"
    [ ! -e "$work/link-install.log" ] || fail "$prefix: DPInst ran after the extraction failed"
    ! reg_has_value "$RECORD_KEY" Version ||
        fail "$prefix: an installation through a link was recorded as complete"
    clean_installation
done
