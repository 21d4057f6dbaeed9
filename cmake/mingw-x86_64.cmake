# Cross build of the 64-bit Windows programs with Debian's mingw-w64: the same sources as the
# 32-bit product, for 64-bit Wine on machines that cannot run 32-bit programs.
set(TAVRIX_MINGW_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain.cmake)
