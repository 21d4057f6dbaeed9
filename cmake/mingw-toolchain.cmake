# Cross build of the Windows programs with Debian's mingw-w64, for the processor that the
# including toolchain file names in TAVRIX_MINGW_PROCESSOR (i686 or x86_64).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${TAVRIX_MINGW_PROCESSOR})
set(tavrix_mingw_triple ${TAVRIX_MINGW_PROCESSOR}-w64-mingw32)
set(CMAKE_C_COMPILER ${tavrix_mingw_triple}-gcc)
set(CMAKE_CXX_COMPILER ${tavrix_mingw_triple}-g++)
set(CMAKE_RC_COMPILER ${tavrix_mingw_triple}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${tavrix_mingw_triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Link zlib statically: the programs ship without DLLs of their own.
set(ZLIB_USE_STATIC_LIBS ON)
set(ZLIB_LIBRARY /usr/${tavrix_mingw_triple}/lib/libz.a)
set(ZLIB_INCLUDE_DIR /usr/${tavrix_mingw_triple}/include)
