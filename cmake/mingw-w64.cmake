# Cross-building for 64-bit Windows with Debian's MinGW-w64. The posix thread
# model: the win32 one has no std::thread in GCC 12.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(SEVENDOWN_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SEVENDOWN_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SEVENDOWN_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${SEVENDOWN_MINGW}-windres)
set(CMAKE_AR ${SEVENDOWN_MINGW}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${SEVENDOWN_MINGW}-gcc-ranlib-posix CACHE FILEPATH "")
set(CMAKE_FIND_ROOT_PATH /usr/${SEVENDOWN_MINGW})
# SDL2 and FreeType as scripts/build-windows.sh builds them.
get_filename_component(SEVENDOWN_WINDOWS_DEPS ${CMAKE_CURRENT_LIST_DIR}/../build/windows-deps/prefix ABSOLUTE)
list(APPEND CMAKE_FIND_ROOT_PATH ${SEVENDOWN_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# wine runs what ctest starts.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
