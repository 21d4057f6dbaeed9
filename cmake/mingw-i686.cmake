# Cross build of the 32-bit Windows programs (the product) with Debian's mingw-w64.
set(TAVRIX_MINGW_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain.cmake)
