# The template a new platform starts from: every seam stubbed with the
# simplest honest answer, and a line on what a real one must do
# (kit/platforms/README.md). CI builds the whole game on it (the template
# preset), so it can never fall behind the headers; SDL2 and FreeType as on
# Linux.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
target_link_libraries(sevendown_sdl2 INTERFACE PkgConfig::SDL2)
target_link_libraries(sevendown_freetype INTERFACE PkgConfig::FREETYPE)

sevendown_platform(
  SYSTEM template/files.cpp template/process.cpp
  TEXT template/utf8.cpp
  FONT_MATCH template/font_match.cpp
  WINDOW_SYSTEM template/frame_wait.cpp template/window_watch.cpp template/scale.cpp template/frame_hints.cpp
    template/box_host.cpp template/window_pixels.cpp)

macro(sevendown_platform_program program)
endmacro()
