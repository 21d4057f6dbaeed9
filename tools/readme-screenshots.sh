#!/usr/bin/env bash
# Renews the README's screenshots in doc/: runs the dialog tests under Wine (which save every
# page they reach in build/windows/screenshots/) and cuts the dialogs out of the screen.
# Builds nothing: `make screenshots` does.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
shots="$root/build/windows/screenshots"
cd "$root"
ctest --preset windows -R 'wine_(prefixes|dialog_install|dialog_uninstall)$'

# cut SCREENSHOT NAME: the dialog (everything but the black screen around it) as doc/NAME.png.
cut() {
    convert "$shots/$1" -bordercolor black -border 1 -fuzz 2% -trim +repage \
        -strip -define png:compression-level=9 "$root/doc/$2.png"
    echo "doc/$2.png"
}
mkdir -p "$root/doc"
cut install-setup.png installer
cut install-finish-success.png installer-finished
cut uninstall-start.png uninstaller
