# Helpers shared by the installation tests: the installation's places in a prefix, a clean
# slate, and the checks of a complete installation.

RECORD_KEY='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Nuvaro_Driver'

# install_places: sets TARGET (Windows path, ending in a backslash), TARGET_DIR (Unix path),
# PROGRAMS (Windows Start-menu Programs folder) and TEMP_DIR (Unix temp folder).
install_places() {
    local facts
    facts=$(run_wine 60 "$TAVRIX_PROBE" system | tr -d '\r') || fail "system facts: $facts"
    TARGET="$(program_files)\\Nuvaro\\Nuvaro_Driver\\"
    TARGET_DIR=$(unix_path "$TARGET")
    PROGRAMS=$(sed -n 's/^programs=//p' <<<"$facts")
    TEMP_DIR=$(unix_path "$(sed -n 's/^temp=//p' <<<"$facts")")
}

# clean_installation: removes every trace of an earlier installation from the prefix.
clean_installation() {
    wine reg delete "$RECORD_KEY" /f /reg:32 >/dev/null 2>&1 || true
    rm -rf "$(unix_path "$(program_files)\\Nuvaro")" "$(unix_path "$PROGRAMS\\Nuvaro")"
    rm -f "$TEMP_DIR/Orbel_Download.zip"
}

# start_without_installation PREFIX NAME: PREFIX in use with no installation in it, an empty work
# folder $TAVRIX_WINE_ROOT/work/NAME as `work`, and the stand-in logging to $work/standin.log
# (STANDIN_LOG, exported).
start_without_installation() {
    use_prefix "$1"
    install_places
    clean_installation
    work="$TAVRIX_WINE_ROOT/work/$2"
    rm -rf "$work" && mkdir -p "$work"
    export STANDIN_LOG
    STANDIN_LOG=$(win_path "$work/standin.log")
}

# install_quietly LOG: "Tavrix.exe /q" with the stand-in logging to $work/LOG; fails unless it
# exits with 0.
install_quietly() {
    STANDIN_LOG=$(win_path "$work/$1")
    local code
    code=$(exit_code 300 "$TAVRIX_BIN/Tavrix.exe" /q)
    expect_eq "$code" 0 "exit code of the quiet installation"
}

# record_exists: true while the installation record's key is there (values or not).
record_exists() {
    wine reg query "$RECORD_KEY" /reg:32 >/dev/null 2>&1
}

# expect_nothing_left WHAT: no install folder, no record key, no Start-menu folder.
expect_nothing_left() {
    [ ! -e "$TARGET_DIR" ] || fail "$1: install folder left: $(ls -A "$TARGET_DIR")"
    ! record_exists || fail "$1: the record's key is left"
    [ ! -e "$(unix_path "$PROGRAMS\\Nuvaro")" ] || fail "$1: Start-menu folder left"
}

# file_list_entries: the entries of the installation's file list, one per line.
file_list_entries() {
    iconv -f UTF-16LE -t UTF-8 "$TARGET_DIR/SeupFileList.Data" | tr '\0' '\n' | sed '/^$/d'
}

# The installer's texts from the take-over of the target folder to the end of a run on the
# Windows 10 class (Wine's kernel32 is version 10).
INSTALL_TRACES_FROM_PATH='获取安装路径....
释放Zip包到临时文件夹
检查安装路径！
解压zip包到目标路径！
创建快捷方式!
删除临时文件!
安装驱动程序!
检查是否是XP系统
安装Win7驱动！
注册软件信息
安装完成!'

# The uninstaller's texts of a removal on the Windows 10 class, from the record's reading to the
# end; the line after GetUnInstallPath is the install folder.
uninstall_traces() {
    echo "GetUnInstallPath
$TARGET
DrvUnInstall
IsXPSystem
UnInstall Win7 Dirver
DelAppFile
UnRegSoftware
OK"
}

# trace_texts: keeps the installer's and uninstaller's own debugger lines, with the trace
# prefix "DebugInfo in UNIT,on line N: " taken off.
trace_texts() {
    # "t" ends the cycle of a trace line, so that its text is not printed a second time when it
    # is also one of the unformatted texts.
    tr -d '\r' | sed -n -e 's/^DebugInfo in [A-Za-z]*,on line [0-9]*: //p;t' \
        -e '/^System => XP$/p' -e '/^SYSTEM_[A-Z0-9]*$/p' -e '/^安装驱动程序!$/p' -e '/^InitWindow$/p'
}

# expect_complete_installation PACKAGE_BYTES: the record, the file list, the files with their
# attributes, the shortcut, and no temporary archive.
expect_complete_installation() {
    local package_bytes=$1
    expect_eq "$(reg_value "$RECORD_KEY" DisplayName)" "Nuvaro_Driver" "DisplayName"
    expect_eq "$(reg_value "$RECORD_KEY" DisplayIcon)" "${TARGET}Nuvaro_Driver.ico" "DisplayIcon"
    expect_eq "$(reg_value "$RECORD_KEY" UninstallString)" "${TARGET}Uninstall.exe" \
        "UninstallString"
    expect_eq "$(reg_value "$RECORD_KEY" DisplayVersion)" "V2.6.6.2" "DisplayVersion"
    expect_eq "$(reg_value "$RECORD_KEY" Publisher)" \
        "Nuvaro Communication Equipment Co. Ltd." "Publisher"
    expect_eq "$(reg_value "$RECORD_KEY" EstimatedSize)" \
        "$(printf '0x%x' $((package_bytes / 1024)))" "EstimatedSize"
    expect_eq "$(reg_value "$RECORD_KEY" Version)" "0xa" "Version"
    local values
    values=$(wine reg query "$RECORD_KEY" /reg:32 | tr -d '\r' | grep -cE '^ +[A-Za-z]+ +REG_')
    expect_eq "$values" 7 "number of record values"

    local entries
    entries=$(file_list_entries)
    # The uninstaller and the two DPInst programs are listed under the name they are written
    # under first too, which is gone once they are renamed.
    expect_eq "$(wc -l <<<"$entries")" 92 "file list entries"
    expect_eq "$(grep -c '\.partial$' <<<"$entries")" 3 "entries of programs written whole"
    expect_eq "$(grep -c '/$' <<<"$entries")" 10 "folder entries"
    expect_eq "$(grep -cvF "$TARGET" <<<"$entries" || true)" 0 "entries outside the target"
    expect_eq "$(tail -c 4 "$TARGET_DIR/SeupFileList.Data" | od -An -tx1 | tr -d ' \n')" \
        "00000000" "file list ends in four zero bytes"

    # Every listed file exists, read-only and archived as the package's members are stored.
    local files attributes
    mapfile -t files < <(grep -v -e '/$' -e '\.partial$' <<<"$entries" | tr '/' '\\')
    attributes=$(run_wine 120 "$TAVRIX_PROBE" attributes "${files[@]}" | tr -d '\r')
    expect_eq "$(grep -c '^ffffffff' <<<"$attributes" || true)" 0 "missing installed files"
    local line bits
    while read -r line; do
        bits=$((16#${line%% *}))
        (( (bits & 0x21) == 0x21 )) || fail "not read-only and archived: $line"
    done <<<"$attributes"

    local link="$PROGRAMS\\Nuvaro\\Nuvaro_Dirver\\UnInstall.lnk"
    local resolved
    resolved=$(run_wine 60 "$TAVRIX_PROBE" resolve "$link" | tr -d '\r') || fail "no shortcut"
    expect_eq "${resolved,,}" "target=${TARGET,,}uninstall.exe" "shortcut target"
    [ ! -e "$TEMP_DIR/Orbel_Download.zip" ] || fail "Orbel_Download.zip left in the temp folder"
}
