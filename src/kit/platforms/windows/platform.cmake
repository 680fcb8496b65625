# Windows: its own files, process, UTF-8 and font lookup, and SDL on the
# Windows driver (the frame wait on a waitable timer, the session's end, the
# game's window as its boxes' owner) with a box as a window of its own.
# SDL2 and FreeType through their CMake packages, static: one program that
# needs no DLL beside it (scripts/build-windows.sh builds them).
find_package(SDL2 CONFIG REQUIRED)
find_package(Freetype REQUIRED)
target_link_libraries(sevendown_sdl2 INTERFACE SDL2::SDL2-static)
target_link_libraries(sevendown_freetype INTERFACE Freetype::Freetype)

sevendown_platform(
  SYSTEM windows/files.cpp windows/process.cpp
  TEXT windows/utf8.cpp
  FONT_MATCH windows/font_match.cpp
  WINDOW_SYSTEM windows/frame_wait.cpp windows/window_watch.cpp windows/scale.cpp windows/frame_hints.cpp
    windows/game_window.cpp windows/window_dpi.cpp desktop/box_host.cpp desktop/window_pixels.cpp
  WINDOW_SYSTEM_LINKS sevendown_system sevendown_window_scale winmm
  HEADERS windows/end_request.h windows/folder_path.h windows/game_window.h windows/window_dpi.h)

# The program as Windows runs it. A macro: enable_language sets its
# variables in the caller's scope.
macro(sevendown_platform_program program)
  # A GUI program (no console window), everything linked in: it imports
  # only Windows' own DLLs.
  set_target_properties(${program} PROPERTIES WIN32_EXECUTABLE ON)
  target_link_options(${program} PRIVATE -static)
  # The manifest, the icon and the version information, a resource
  # compiled in.
  enable_language(RC)
  set(SEVENDOWN_ICON ${PROJECT_SOURCE_DIR}/packaging/windows/7down.ico)
  set(SEVENDOWN_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/7down.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/7down.manifest.in ${SEVENDOWN_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/7down.rc.in ${CMAKE_CURRENT_BINARY_DIR}/7down.rc @ONLY)
  target_sources(${program} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/7down.rc)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/7down.rc
    PROPERTIES OBJECT_DEPENDS "${SEVENDOWN_ICON};${SEVENDOWN_MANIFEST}")
endmacro()
