#!/usr/bin/env bash
# Redraws skins/Orbel/**.png and skins/OrbelUnInstall/**.png, and the dialog previews in
# build/art-preview/. A TrueType font for the previews' texts may be given as the first argument.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$root/build/artgen"
cmake -S "$root/tools/artgen" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 >/dev/null
args=("$root/skins" --preview "$root/build/art-preview")
if [ $# -ge 1 ]; then
  args+=(--font "$1")
fi
"$build/artgen" "${args[@]}"
echo "skins redrawn; previews in build/art-preview/"
