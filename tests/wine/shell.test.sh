# The shell's side: a shortcut written and resolved, delete to the trash (also of the running
# program's own file), copy over an existing file.
source "$(dirname "$0")/lib.sh"

for kind in $PREFIXES; do
    use_prefix "$kind"
    work="$TAVRIX_WINE_ROOT/work/shell-$kind"
    rm -rf "$work" "$XDG_DATA_HOME/Trash" && mkdir -p "$work/links"
    echo "payload" >"$work/target.exe"
    out=$(run_wine 60 "$TAVRIX_PROBE" link "$(win_path "$work/target.exe")" \
        "$(win_path "$work/links/UnInstall.lnk")" | tr -d '\r') || fail "$kind: link: $out"
    expect_eq "$out" "target=$(win_path "$work/target.exe")" "$kind: link target"
    [ -s "$work/links/UnInstall.lnk" ] || fail "$kind: no link file"

    echo "old" >"$work/copy.exe"
    run_wine 60 "$TAVRIX_PROBE" shell copy "$(win_path "$work/target.exe")" \
        "$(win_path "$work/copy.exe")" >/dev/null || fail "$kind: copy"
    expect_eq "$(cat "$work/copy.exe")" "payload" "$kind: copy overwrote"

    mkdir -p "$work/folder/inner" && echo x >"$work/folder/inner/file.txt"
    for victim in target.exe folder; do
        run_wine 60 "$TAVRIX_PROBE" shell delete "$(win_path "$work/$victim")" >/dev/null ||
            fail "$kind: delete $victim"
        [ ! -e "$work/$victim" ] || fail "$kind: $victim not deleted"
        [ -e "$XDG_DATA_HOME/Trash/files/$victim" ] || fail "$kind: $victim not in the trash"
    done
    if run_wine 60 "$TAVRIX_PROBE" shell delete "$(win_path "$work/missing.txt")" >/dev/null; then
        fail "$kind: deleting a missing file reported success"
    fi

    cp "$TAVRIX_PROBE" "$work/UnInstall.exe"
    run_wine 60 "$work/UnInstall.exe" delete-self || fail "$kind: a program deleting its own file"
    [ ! -e "$work/UnInstall.exe" ] || fail "$kind: the program's own file is still there"
done
