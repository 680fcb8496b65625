# Linux: POSIX files and process, ICU's UTF-8, fontconfig's font, and SDL on
# X11 (the frame wait on the connection, X errors, the Motif hints) or on
# Wayland (the frame wait on the compositor's connection, a lost compositor,
# the pixels through SDL's renderer), with a box as a window of its own.
# SDL2 and FreeType as Debian ships them.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# The window-manager hints SDL does not set.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
# The compositor's connection, to sleep on and to tell a lost one by.
pkg_check_modules(WAYLAND REQUIRED IMPORTED_TARGET wayland-client)
# Global: the tests hold the lower-case table against it.
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET GLOBAL icu-uc)
target_link_libraries(sevendown_sdl2 INTERFACE PkgConfig::SDL2)
target_link_libraries(sevendown_freetype INTERFACE PkgConfig::FREETYPE)

sevendown_platform(
  SYSTEM linux/files.cpp linux/process.cpp
  TEXT linux/utf8.cpp TEXT_LINKS PkgConfig::ICU
  FONT_MATCH linux/font_match.cpp FONT_MATCH_LINKS PkgConfig::FONTCONFIG
  WINDOW_SYSTEM linux/frame_wait.cpp linux/window_watch.cpp linux/scale.cpp linux/frame_hints.cpp
    linux/window_pixels.cpp desktop/box_host.cpp
  WINDOW_SYSTEM_LINKS PkgConfig::X11 PkgConfig::WAYLAND
  HEADERS linux/error_log.h linux/window_systems.h linux/xft_dpi.h)

# The program as it is, installed by packaging/.
macro(sevendown_platform_program program)
endmacro()
