#!/usr/bin/env bash
# Installs what the builds and tests need on a Debian 12 machine. Quick when all is present.
# 32-bit Wine (wine32:i386) is installed only where the kernel runs 32-bit programs; where it
# cannot be had, the x86 programs' Wine tests are skipped with the reason and the x64 build's run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

packages=(
  cmake make g++ clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev libstb-dev zlib1g-dev
  g++-mingw-w64-i686 g++-mingw-w64-x86-64 libz-mingw-w64-dev
  wine wine64
  xvfb xauth xdotool x11-apps imagemagick
  unzip zip 7zip libarchive-tools python3 osslsigncode openssl fonts-wqy-microhei
  locales
)
kernel_refuses_32bit=$(bash "$here/wine32-reason.sh" --kernel)
[ -n "$kernel_refuses_32bit" ] || packages+=(wine32:i386)

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "missing packages: ${missing[*]} (run as root to install them)" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if [ -z "$kernel_refuses_32bit" ] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  dpkg --add-architecture i386
fi
# One index that fails to download (a mirror being synced) must not stop the rest: what the
# other indexes hold still installs, and a package that cannot be had is named below.
apt-get update -qq || {
  echo "note: apt-get update failed for an index; trying once more" >&2
  sleep 5
  apt-get update -qq || echo "note: apt-get update failed again; using the indexes it got" >&2
}

needed=() optional=()
for p in "${missing[@]}"; do
  if [ "$p" = wine32:i386 ]; then optional+=("$p"); else needed+=("$p"); fi
done
if [ ${#needed[@]} -gt 0 ] &&
  ! apt-get install -y -qq --no-install-recommends "${needed[@]}" >/dev/null; then
  for p in "${needed[@]}"; do
    installed "$p" || apt-get install -y -qq --no-install-recommends "$p" >/dev/null ||
      { echo "cannot install $p" >&2; exit 1; }
  done
fi
# 32-bit Wine must match the amd64 Wine libraries; with the security suite's i386 index missing,
# only the release's versions of both form an installable set.
if [ ${#optional[@]} -gt 0 ]; then
  apt-get install -y -qq --no-install-recommends "${optional[@]}" >/dev/null 2>&1 ||
    apt-get install -y -qq --no-install-recommends -t bookworm wine wine64 libwine \
      "${optional[@]}" >/dev/null 2>&1 ||
    echo "note: 32-bit Wine cannot be installed today; the x86 programs' Wine tests will be" \
      "skipped and the x64 build's run" >&2
fi
