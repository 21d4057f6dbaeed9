#!/usr/bin/env bash
# bench/run.sh BUILD_DIR: runs the benchmarks of a (bench preset) build. Each side-by-side
# comparison ends with a line "NAME ours=<MB/s> peer=<MB/s> ratio=<ours/peer> peak_kib=<growth>".
set -euo pipefail
build=${1:?usage: bench/run.sh BUILD_DIR}
work="$build/bench/work"
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
"$build/bench/extract_bench" "$work"
