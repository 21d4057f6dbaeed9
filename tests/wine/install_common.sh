# Helpers shared by the installation tests: the installation's places in a prefix, a clean
# slate, and the checks of a complete installation.

RECORD_KEY='HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Nuvaro_Driver'

# install_places: sets TARGET (Windows path, ending in a backslash), TARGET_DIR (Unix path),
# PROGRAMS (every user's Start-menu Programs folder, where the shortcut goes), USER_PROGRAMS (the
# user's own, where earlier versions put it), TEMP_DIR (Unix path of the user's temp folder) and
# WINDOWS_TEMP (Windows path of the Windows temp folder, where the uninstaller's copy goes).
install_places() {
    local facts
    facts=$(run_wine 60 "$TAVRIX_PROBE" system | tr -d '\r') || fail "system facts: $facts"
    TARGET="$(program_files)\\Nuvaro\\Nuvaro_Driver\\"
    TARGET_DIR=$(unix_path "$TARGET")
    PROGRAMS=$(sed -n 's/^commonprograms=//p' <<<"$facts")
    USER_PROGRAMS=$(sed -n 's/^programs=//p' <<<"$facts")
    WINDOWS_TEMP="$(sed -n 's/^windows=//p' <<<"$facts")\\Temp\\"
    TEMP_DIR=$(unix_path "$(sed -n 's/^temp=//p' <<<"$facts")")
}

# temp_copy_processes: "PID ARGS" of each uninstaller running with "/u" from the temp folder in
# the current prefix (Wine names a process by its command line: "C:\...\UnInstall.exe /u").
temp_copy_processes() {
    local pid args
    ps -eo pid=,args= | grep -iE '^ *[0-9]+ C:.*\\Temp\\.*UnInstall\.exe /u$' |
        while read -r pid args; do
            ! grep -qzxF "WINEPREFIX=$WINEPREFIX" "/proc/$pid/environ" 2>/dev/null ||
                echo "$pid $args"
        done || true
}

# clean_installation: removes every trace of an earlier installation from the prefix.
clean_installation() {
    wine reg delete "$RECORD_KEY" /f /reg:32 >/dev/null 2>&1 || true
    rm -rf "$(unix_path "$(program_files)\\Nuvaro")" "$(unix_path "$PROGRAMS\\Nuvaro")" \
        "$(unix_path "$USER_PROGRAMS\\Nuvaro")"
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

# left_over: what of an installation is still there (install folder, record key, Start-menu
# folder), one line each; nothing when all of it is gone.
left_over() {
    [ ! -e "$TARGET_DIR" ] || echo "install folder left: $(ls -A "$TARGET_DIR" | tr '\n' ' ')"
    ! record_exists || echo "the record's key is left"
    [ ! -e "$(unix_path "$PROGRAMS\\Nuvaro")" ] || echo "Start-menu folder left"
}

# expect_nothing_left WHAT: no install folder, no record key, no Start-menu folder.
expect_nothing_left() {
    local left
    left=$(left_over)
    [ -z "$left" ] || fail "$1: ${left//$'\n'/; }"
}

# unremoved_drivers LOG: the driver folders that a DPInst run in the stand-in's LOG installed
# ("/PATH General\i386") and no later run removed ('/u "...\General\i386\x.inf"'), one per line.
unremoved_drivers() {
    [ -e "$1" ] || return 0
    tr -d '\r' <"$1" | cut -f2 | awk '
        { line = tolower($0) }
        match(line, /\/path +"?[^ "]+/) {
            folder = substr(line, RSTART, RLENGTH)
            sub(/^\/path +"?/, "", folder)
            installed[folder] = NR
            next
        }
        / \/u / {
            for (folder in installed)
                if (index(line, "\\" folder "\\")) removed[folder] = NR
        }
        END { for (folder in installed) if (removed[folder] < installed[folder]) print folder }'
}

# Our programs as the process list shows them: the Windows command line of a program that a
# Windows program started, the path given to "wine" of one started from here.
INSTALLER='[\\/]tavrix\.exe( |$)'
UNINSTALLER='[\\/]uninstall\.exe( |$)'
DPINST_PROGRAMS='[\\/]dpinst_x(86|64)\.exe( |$)'
OUR_PROGRAMS='[\\/](tavrix|uninstall|dpinst_x86|dpinst_x64)\.exe( |$)'

# our_pids REGEX: the Unix process ids of this prefix's Windows programs whose command line
# matches REGEX (extended, any case); not those that start another one (exitcode, tracecap), whose
# command lines name it too. Other prefixes run programs of the same names, so a process counts
# only with this prefix in its environment.
our_pids() {
    local pid args
    ps -eww -o pid=,args= | grep -iE -- "$1" | while read -r pid args; do
        [[ "$args" =~ ^(\"?[A-Za-z]:\\|/) ]] || continue
        [[ ! "${args,,}" =~ [\\/](exitcode|tracecap)\.exe ]] || continue
        if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null |
            grep -xF -e "WINEPREFIX=$WINEPREFIX" -e "XDG_DATA_HOME=$XDG_DATA_HOME" >/dev/null; then
            echo "$pid"
        fi
    done || true
}

# wait_for_end REGEX SECONDS: waits until no program of this prefix matches REGEX; false after
# SECONDS.
wait_for_end() {
    local tries=0
    while [ -n "$(our_pids "$1")" ]; do
        tries=$((tries + 1))
        [ $tries -le $(($2 * 10)) ] || return 1
        sleep 0.1
    done
}

# kill_now REGEX: ends this prefix's programs that match REGEX at once, as TerminateProcess does
# (SIGKILL of the Unix process: the server closes its handles and abandons its mutexes; what it
# started runs on), and waits until they are gone. Fails after 10 s.
kill_now() {
    local pids
    pids=$(our_pids "$1")
    [ -z "$pids" ] || kill -9 $pids 2>/dev/null || true
    wait_for_end "$1" 10 || fail "$1 still runs after SIGKILL"
}

now_ms() {
    echo $((${EPOCHREALTIME/./} / 1000))
}

# start_quiet PROGRAM LOG [SLEEP_MS]: starts "PROGRAM /q" in the background (QUIET_PID, started
# at QUIET_START_MS), the stand-in logging to LOG (a Unix path) and sleeping SLEEP_MS in each run.
start_quiet() {
    STANDIN_LOG=$(win_path "$2")
    DPINST_SEEN=" "
    QUIET_START_MS=$(now_ms)
    STANDIN_SLEEP_MS=${3:-0} wine "$1" /q </dev/null >/dev/null 2>&1 &
    QUIET_PID=$!
}

# kill_when REGEX COMMAND...: polls COMMAND while the program of start_quiet runs; once it is
# true, ends it and the programs matching REGEX (kill_now). Then waits for the DPInst runs they
# started. Sets KILLED (yes, or no when the program had ended first) and KILL_MS (since its
# start).
kill_when() {
    local pattern=$1
    shift
    KILLED=yes
    until "$@"; do
        if ! kill -0 "$QUIET_PID" 2>/dev/null; then
            KILLED=no
            break
        fi
        [ $(($(now_ms) - QUIET_START_MS)) -le 300000 ] || fail "no moment to kill in 300 s: $*"
        sleep 0.01
    done
    KILL_MS=$(($(now_ms) - QUIET_START_MS))
    kill -0 "$QUIET_PID" 2>/dev/null || KILLED=no
    if [ $KILLED = yes ]; then
        # "wine" execs the program's loader: the process started is the program's, also before
        # its command line shows in the process list.
        kill -9 "$QUIET_PID" 2>/dev/null || true
        wait "$QUIET_PID" 2>/dev/null || true
        kill_now "$pattern"
    fi
    wait "$QUIET_PID" 2>/dev/null || true
    if ! wait_for_end "$DPINST_PROGRAMS" 10; then
        end_half_made "$DPINST_PROGRAMS"
        wait_for_end "$DPINST_PROGRAMS" 50 || fail "DPInst still runs a minute after the kill"
    fi
}

# end_half_made REGEX: Wine hands a new process its start-up data from its starter; one whose
# starter was killed inside CreateProcessW waits for that for good (one thread, blocked reading a
# pipe), where Windows would have started it or not at all. It has run none of its own code:
# ends those of this prefix's programs that match REGEX, as if they had never started, and says
# so on standard error.
end_half_made() {
    local pid
    for pid in $(our_pids "$1"); do
        if [ "$(awk '/^Threads:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)" = 1 ] &&
            [ "$(cat "/proc/$pid/wchan" 2>/dev/null)" = anon_pipe_read ]; then
            echo "note: ended a process that Wine left half-made: $(ps -o args= -p "$pid")" >&2
            kill -9 "$pid" 2>/dev/null || true
        fi
    done
}

# Moments for kill_when. past MS: MS since the start of start_quiet. dpinst_started N: N DPInst
# runs of this prefix were seen since then (each must last a while: SLEEP_MS). log_lines N LOG:
# the stand-in's LOG has N lines or more.
past() {
    [ $(($(now_ms) - QUIET_START_MS)) -ge "$1" ]
}
dpinst_started() {
    local pid
    for pid in $(our_pids "$DPINST_PROGRAMS"); do
        [[ "$DPINST_SEEN" == *" $pid "* ]] || DPINST_SEEN+="$pid "
    done
    [ "$(wc -w <<<"$DPINST_SEEN")" -ge "$1" ]
}
log_lines() {
    [ -e "$2" ] && [ "$(grep -c . "$2")" -ge "$1" ]
}

# repair_interrupted LOG: after a run that was ended half-way, what the record's uninstaller
# ("UnInstall.exe /q", the stand-in logging to LOG) leaves. Sets REPAIR to how it went: "no
# record", "repaired" (exit 0), "reinstalled" (the record named no uninstaller that is there, as
# for a moment right after the installer began its record: "Tavrix.exe /q" then the recorded
# uninstaller), or what failed ("exit N", "reinstall exit N"); PROBLEMS to what is left afterwards
# (nothing when all of it is gone).
repair_interrupted() {
    local uninstaller code drivers
    STANDIN_LOG=$(win_path "$1")
    REPAIR=repaired
    if ! record_exists; then
        REPAIR="no record"
    else
        uninstaller=$(reg_value "$RECORD_KEY" UninstallString) || uninstaller=
        uninstaller=${uninstaller#\"}
        uninstaller=${uninstaller%\"}
        # The record names "Uninstall.exe"; Windows finds "UnInstall.exe" by that name.
        if [ -z "$uninstaller" ] ||
            ! ls -A "$(unix_path "${uninstaller%\\*}")" 2>/dev/null |
            grep -ixF "${uninstaller##*\\}" >/dev/null; then
            REPAIR=reinstalled
            code=$(exit_code 300 "$TAVRIX_BIN/Tavrix.exe" /q) || code=failed
            [ "$code" = 0 ] || REPAIR="reinstall exit $code"
            uninstaller=$(reg_value "$RECORD_KEY" UninstallString) || uninstaller=missing
            uninstaller=${uninstaller#\"}
            uninstaller=${uninstaller%\"}
        fi
        # Its log beside LOG tells what failed.
        code=$(exit_code 300 "$uninstaller" /q /log "$(win_path "${1%.log}-repair.txt")") ||
            code=failed
        if [ "$code" != 0 ] && [[ "$REPAIR" != "reinstall exit"* ]]; then REPAIR="exit $code"; fi
    fi
    PROBLEMS=$(left_over)
    drivers=$(unremoved_drivers "$1")
    [ -z "$drivers" ] ||
        PROBLEMS+="${PROBLEMS:+$'\n'}drivers not removed: $(tr '\n' ' ' <<<"$drivers")"
}

# expect_repaired_by_recorded_uninstaller WHAT LOG: the record names an uninstaller that is there;
# with /q it ends with 0, removes every driver installed so far (the stand-in's LOG) and leaves
# nothing.
expect_repaired_by_recorded_uninstaller() {
    repair_interrupted "$2"
    expect_eq "$REPAIR" repaired "$1: the record's uninstaller"
    [ -z "$PROBLEMS" ] || fail "$1: ${PROBLEMS//$'\n'/; }"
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

# expect_complete_installation: the record, the file list, the files with their attributes, the
# shortcut, and no temporary archive.
expect_complete_installation() {
    # The package's members unpacked, in KiB rounded up.
    local unpacked
    unpacked=$(unzip -l "$TAVRIX_BIN/../package/driver_package.zip" | tail -n 1 | awk '{print $1}')
    expect_eq "$(reg_value "$RECORD_KEY" DisplayName)" "Nuvaro_Driver" "DisplayName"
    expect_eq "$(reg_value "$RECORD_KEY" DisplayIcon)" "\"${TARGET}UnInstall.exe\",0" "DisplayIcon"
    expect_eq "$(reg_value "$RECORD_KEY" UninstallString)" "\"${TARGET}Uninstall.exe\"" \
        "UninstallString"
    expect_eq "$(reg_value "$RECORD_KEY" QuietUninstallString)" "\"${TARGET}Uninstall.exe\" /q" \
        "QuietUninstallString"
    expect_eq "$(reg_value "$RECORD_KEY" InstallLocation)" "$TARGET" "InstallLocation"
    expect_eq "$(reg_value "$RECORD_KEY" InstallDate)" "$(date +%Y%m%d)" "InstallDate"
    expect_eq "$(reg_value "$RECORD_KEY" NoModify)" "0x1" "NoModify"
    expect_eq "$(reg_value "$RECORD_KEY" NoRepair)" "0x1" "NoRepair"
    expect_eq "$(reg_value "$RECORD_KEY" DisplayVersion)" "V2.6.6.2" "DisplayVersion"
    expect_eq "$(reg_value "$RECORD_KEY" Publisher)" \
        "Nuvaro Communication Equipment Co. Ltd." "Publisher"
    expect_eq "$(reg_value "$RECORD_KEY" EstimatedSize)" \
        "$(printf '0x%x' $(((unpacked + 1023) / 1024)))" "EstimatedSize"
    expect_eq "$(reg_value "$RECORD_KEY" Version)" "0xa" "Version"
    local values
    values=$(wine reg query "$RECORD_KEY" /reg:32 | tr -d '\r' | grep -cE '^ +[A-Za-z]+ +REG_')
    expect_eq "$values" 12 "number of record values"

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
