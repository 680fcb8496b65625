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

# The page around the program; beside it the tools the tests and benchmarks
# build from the same objects. A macro: it makes targets in src/.
macro(sevendown_platform_program program)
  sevendown_web_page(${program})
  # The page's lower case, for tests/web/run.sh to hold against ICU's.
  add_executable(lower_case_dump EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/tests/web/lower_case_dump.cpp)
  target_include_directories(lower_case_dump PRIVATE ${SEVENDOWN_INCLUDE_ROOTS}/platform)
  target_link_libraries(lower_case_dump PRIVATE sevendown_text)
  # The page's FreeType, glyph by glyph, for tests/web/run.sh to hold
  # against the desktop's; run by node on the machine's files.
  add_executable(glyph_dump EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/tests/web/glyph_dump.cpp)
  target_link_libraries(glyph_dump PRIVATE sevendown_freetype)
  target_link_options(glyph_dump PRIVATE -sNODERAWFS=1)
  # What ASYNCIFY costs a frame: the same objects linked with it and without
  # (scripts/bench-web-asyncify.sh).
  foreach(variant asyncify plain)
    set(target web_frame_bench_${variant})
    add_executable(${target} EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/bench/web_frame_bench.cpp)
    target_include_directories(${target} PRIVATE ${SEVENDOWN_INCLUDE_ROOTS}/game ${PROJECT_SOURCE_DIR}/tests/sdl)
    target_link_libraries(${target} PRIVATE sevendown_game sevendown_kit_sdl sevendown_sdl2)
    sevendown_web_program(${target})
    set(out ${CMAKE_BINARY_DIR}/bench-web/${variant})
    set_target_properties(${target} PROPERTIES OUTPUT_NAME web_frame_bench RUNTIME_OUTPUT_DIRECTORY ${out})
    target_link_options(${target} PRIVATE "SHELL:--post-js ${PROJECT_SOURCE_DIR}/bench/web_frame_bench.post.js")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/bench/web_frame_bench.post.js)
    configure_file(${PROJECT_SOURCE_DIR}/bench/web_frame_bench.html ${out}/index.html COPYONLY)
  endforeach()
  target_link_options(web_frame_bench_asyncify PRIVATE -sASYNCIFY)
endmacro()
