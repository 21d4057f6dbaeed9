# "Tavrix.exe /q" with a package that holds a folder and a file of Chinese names (stored in UTF-8
# with the flag, as the build packs them) writes them under those names and lists them; the
# installed uninstaller removes them with everything else.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/install_common.sh"
# "Tavrix.exe /q" makes a window (never shown) before it installs.
ensure_display

folder='说明'
file='说明/驱动说明.txt'

for prefix in $PREFIXES; do
    start_without_installation $prefix names-$prefix
    code=$(exit_code 300 "$TAVRIX_NAMES_INSTALLER" /q)
    expect_eq "$code" 0 "$prefix: exit code of the installation"
    expect_eq "$(cat "$TARGET_DIR/$file")" "驱动说明" "$prefix: the file under its Chinese name"
    expect_eq "$(file_list_entries | grep -cxF -e "$TARGET$folder/" -e "$TARGET$file")" 2 \
        "$prefix: both names in the file list"

    code=$(exit_code 300 "$TARGET_DIR/UnInstall.exe" /q)
    expect_eq "$code" 0 "$prefix: exit code of the removal"
    [ ! -e "$TARGET_DIR/$folder" ] || fail "$prefix: the Chinese folder is left"
    expect_nothing_left "$prefix: after the removal"
done
