# The page's font: SEVENDOWN_WEB_FONT cut to the characters the game can
# draw and renamed (scripts/make_web_font.py), cut again when a source it
# reads the game's texts from changes, comes or goes.
set(SEVENDOWN_FONTTOOLS_PYTHON "/usr/bin/python3" CACHE FILEPATH "The Python Debian's python3-fonttools is for")
# Cached, so that the benchmarks' folder links its programs with it too.
# Named for the family it is renamed to: its licence reserves the original's
# name for the original.
set(SEVENDOWN_WEB_FONT_CUT "${CMAKE_BINARY_DIR}/web-font/7DownSans-Regular.ttf" CACHE INTERNAL "The page's font")
# Left by a tree built before the rename.
file(REMOVE ${CMAKE_BINARY_DIR}/web-font/LiberationSans-Regular.ttf)
set(script ${CMAKE_SOURCE_DIR}/scripts/make_web_font.py)
execute_process(COMMAND ${SEVENDOWN_FONTTOOLS_PYTHON} ${script} --folders OUTPUT_VARIABLE folders
                COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" folders "${folders}")
set(texts)
foreach(folder ${folders})
  file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/src/${folder}/*.h)
  list(APPEND texts ${found})
endforeach()
# The list itself, rewritten only when it changes: a source gone cuts again
# too.
list(JOIN texts "\n" listed)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/web-font/sources.txt CONTENT "${listed}\n")
add_custom_command(OUTPUT ${SEVENDOWN_WEB_FONT_CUT}
  COMMAND ${SEVENDOWN_FONTTOOLS_PYTHON} ${script} ${SEVENDOWN_WEB_FONT} ${CMAKE_SOURCE_DIR}/src ${SEVENDOWN_WEB_FONT_CUT}
  DEPENDS ${script} ${SEVENDOWN_WEB_FONT} ${texts} ${CMAKE_BINARY_DIR}/web-font/sources.txt
  COMMENT "Cutting the page's font to the game's characters" VERBATIM)
add_custom_target(sevendown_web_font DEPENDS ${SEVENDOWN_WEB_FONT_CUT})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
