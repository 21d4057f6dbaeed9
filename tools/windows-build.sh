# Sourced by the scripts that run a Windows build under Wine: sets TAVRIX_ARCH (as given, else x86
# where 32-bit Wine runs and x64 elsewhere; exported) and WINDOWS_BUILD, its build folder below
# the repository folder $1.
if [ -z "${TAVRIX_ARCH:-}" ]; then
    TAVRIX_ARCH=x86
    if [ -n "$(bash "$1/tools/wine32-reason.sh")" ]; then TAVRIX_ARCH=x64; fi
fi
export TAVRIX_ARCH
WINDOWS_BUILD=$1/build/windows
[ "$TAVRIX_ARCH" = x86 ] || WINDOWS_BUILD=$1/build/windows-x64
