# The browser: files in the page's memory kept in IndexedDB, the tab's
# clock and end, UTF-8 by hand, the bundled font, and SDL on the one canvas
# (the frame wait that hands the tab back, a box drawn over the game's
# frame, no window manager). SDL2 and FreeType from scripts/build-web.sh's
# cache; the page around the game in web.cmake.
include(${CMAKE_CURRENT_LIST_DIR}/web.cmake)
target_include_directories(sevendown_sdl2 INTERFACE ${SEVENDOWN_WEB_DEPS}/sdl2/include)
target_link_libraries(sevendown_sdl2 INTERFACE ${SEVENDOWN_WEB_DEPS}/sdl2/lib/libSDL2.a)
target_include_directories(sevendown_freetype INTERFACE ${SEVENDOWN_WEB_DEPS}/freetype/include/freetype2)
target_link_libraries(sevendown_freetype INTERFACE ${SEVENDOWN_WEB_DEPS}/freetype/lib/libfreetype.a)

sevendown_platform(
  SYSTEM web/files.cpp web/process.cpp
  # No ICU in the browser: the lower-case table made from its data.
  TEXT web/utf8.cpp
  FONT_MATCH web/font_match.cpp
  WINDOW_SYSTEM web/frame_wait.cpp web/window_watch.cpp web/scale.cpp web/frame_hints.cpp web/box_host.cpp
    web/window_pixels.cpp
  HEADERS web/bridge.h web/asked_save.h)

# The page around the program.
macro(sevendown_platform_program program)
  sevendown_web_page(${program})
endmacro()
