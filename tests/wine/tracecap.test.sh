# tracecap: the debugger strings of a program and of the child it starts, Chinese text through
# code page 936, in order, and the program's exit code.
source "$(dirname "$0")/lib.sh"

expected=$'parent before\n安装完成!\nDebugInfo in UnInstallDlg,on line 12: 删除临时文件!\nparent after'
for kind in $PREFIXES; do
    use_prefix "$kind"
    set +e
    out=$(capture_trace 120 "$TAVRIX_PROBE" trace-child 3)
    code=$?
    set -e
    expect_eq "$out" "$expected" "$kind: captured strings"
    expect_eq "$code" 3 "$kind: exit code of the program"
done

# Exceptions go back to the program: one it handles lets it run on, one it does not ends it
# (its exit code in full, as exitcode.exe reads tracecap's).
use_prefix "$MAIN_PREFIX"
traced_run 120 "$TAVRIX_PROBE" exceptions
expect_eq "$TRACE" $'exception handled by the program\nrunning on' "exceptions: captured strings"
expect_eq "$CODE" $((0xC0000005)) "exceptions: exit code of the crash"
