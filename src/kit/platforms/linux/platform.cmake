# Linux: POSIX files and process, ICU's UTF-8, fontconfig's font, and SDL on
# X11 (the frame wait on the connection, X errors, the Motif hints) with a
# box as a window of its own. SDL2 and FreeType as Debian ships them.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# The window-manager hints SDL does not set.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
# Global: the tests hold the lower-case table against it.
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET GLOBAL icu-uc)
target_link_libraries(sevendown_sdl2 INTERFACE PkgConfig::SDL2)
target_link_libraries(sevendown_freetype INTERFACE PkgConfig::FREETYPE)

add_library(sevendown_system STATIC kit/platforms/linux/files.cpp kit/platforms/linux/process.cpp)
target_include_directories(sevendown_system PRIVATE ${SEVENDOWN_INCLUDE_ROOTS}/platform)

# Lower case from the same table as everywhere; ICU for UTF-8 only.
add_library(sevendown_text STATIC kit/lower_case/lower_case.cpp kit/platforms/linux/utf8.cpp)
target_include_directories(sevendown_text PRIVATE ${SEVENDOWN_INCLUDE_ROOTS}/platform ${SEVENDOWN_INCLUDE_ROOTS}/kit)
target_link_libraries(sevendown_text PRIVATE PkgConfig::ICU)

add_library(sevendown_font_match STATIC kit/platforms/linux/font_match.cpp)
target_include_directories(sevendown_font_match PRIVATE ${SEVENDOWN_INCLUDE_ROOTS}/platform)
target_link_libraries(sevendown_font_match PRIVATE PkgConfig::FONTCONFIG)

sevendown_include_root(x11 kit/platforms/linux/error_log.h)
add_library(sevendown_window_system STATIC
  kit/platforms/linux/frame_wait.cpp kit/platforms/linux/window_watch.cpp kit/platforms/linux/frame_hints.cpp kit/platforms/linux/scale.cpp
  kit/platforms/desktop/box_host.cpp kit/platforms/desktop/window_pixels.cpp)
target_include_directories(sevendown_window_system
  PRIVATE ${SEVENDOWN_INCLUDE_ROOTS}/platform ${SEVENDOWN_INCLUDE_ROOTS}/sdl ${SEVENDOWN_INCLUDE_ROOTS}/x11)
target_link_libraries(sevendown_window_system PRIVATE sevendown_sdl2 PkgConfig::X11)

# The program as it is, installed by packaging/.
macro(sevendown_platform_program program)
endmacro()
