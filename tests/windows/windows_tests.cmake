# The Windows build's tests, run under wine (label windows): the logic and the
# kit's platform-free half on Windows' C runtime, the Windows seams, and the
# real 7down.exe in a window. GoogleTest from Debian's sources, built with
# the cross compiler.
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_CURRENT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

add_library(sevendown_fake_kit STATIC fake/fake_kit.cpp)
target_include_directories(sevendown_fake_kit PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(sevendown_fake_kit PUBLIC sevendown_kit_base gtest)

# The unit tests that need no POSIX system calls of their own; the files and
# processes of Windows are tested by windows/*_test.cpp.
file(GLOB UNIT_TEST_SOURCES CONFIGURE_DEPENDS unit/*.cpp)
list(REMOVE_ITEM UNIT_TEST_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/unit/posix_files_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/unit/kit_process_test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/unit/score_table_test.cpp)
file(GLOB WINDOWS_TEST_SOURCES CONFIGURE_DEPENDS windows/*_test.cpp)
add_executable(unit_tests ${UNIT_TEST_SOURCES} ${WINDOWS_TEST_SOURCES} ${PROJECT_SOURCE_DIR}/src/kit/sdl/font_lookup.cpp
  ${PROJECT_SOURCE_DIR}/src/kit/platforms/windows/window_dpi.cpp)
target_link_libraries(unit_tests PRIVATE sevendown_game sevendown_fake_kit sevendown_window_scale gtest_main)
target_include_directories(unit_tests PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(unit_tests PRIVATE SEVENDOWN_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
target_link_options(unit_tests PRIVATE -static)

add_test(NAME windows.imports COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/check_imports.sh $<TARGET_FILE:7down>)
set_tests_properties(windows.imports PROPERTIES LABELS windows TIMEOUT 30)
add_test(NAME windows.resources COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/check_resources.sh $<TARGET_FILE:7down>
  ${PROJECT_SOURCE_DIR}/packaging/windows/7down.ico ${PROJECT_VERSION})
set_tests_properties(windows.resources PROPERTIES LABELS windows TIMEOUT 30)

# A pool of wine prefixes, one test in each at a time: ctest hands a test
# its slot of the resource "wine" (the test preset's resource file, written
# here), and the test takes the prefix of that slot (wine_lib.sh). Two
# slots on a small machine, three on a large one (a prefix is 700 MB); the
# prefixes are made side by side by the first test.
# nproc, as the cores this build may use (a CPU mask or a container's limit).
execute_process(COMMAND nproc OUTPUT_VARIABLE SEVENDOWN_CORES OUTPUT_STRIP_TRAILING_WHITESPACE)
if(SEVENDOWN_CORES GREATER_EQUAL 8)
  set(SEVENDOWN_WINE_SLOTS 3)
else()
  set(SEVENDOWN_WINE_SLOTS 2)
endif()
set(slots "")
foreach(slot RANGE 1 ${SEVENDOWN_WINE_SLOTS})
  list(APPEND slots "{ \"id\": \"${slot}\", \"slots\": 1 }")
endforeach()
list(JOIN slots ", " slots)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/wine-slots.json
  "{ \"version\": { \"major\": 1, \"minor\": 0 }, \"local\": [ { \"wine\": [ ${slots} ] } ] }\n")
set(SEVENDOWN_WINE_PREFIX ${CMAKE_CURRENT_BINARY_DIR}/wine-prefix)
add_test(NAME windows.prefix COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine_run.sh ${SEVENDOWN_WINE_PREFIX} --prepare
  ${SEVENDOWN_WINE_SLOTS})
set_tests_properties(windows.prefix PROPERTIES LABELS windows TIMEOUT 300 FIXTURES_SETUP wine_prefix)

# Without the soak cases (tests/CMakeLists.txt).
add_test(NAME windows.unit_tests COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/wine_run.sh ${SEVENDOWN_WINE_PREFIX}
  $<TARGET_FILE:unit_tests> --gtest_filter=-${SOAK_TESTS})
set_tests_properties(windows.unit_tests PROPERTIES LABELS windows TIMEOUT 300 FIXTURES_REQUIRED wine_prefix
  RESOURCE_GROUPS wine:1)

# What a player who is not root meets (files they may not read, folders they
# may not write): wine as nobody, in a prefix of its own.
add_test(NAME windows.unit_tests_as_other_user COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/as_other_user.sh
  $<TARGET_FILE:unit_tests> ${SEVENDOWN_WINE_PREFIX})
set_tests_properties(windows.unit_tests_as_other_user PROPERTIES LABELS windows TIMEOUT 300)

# The Linux real-window tests that hold on Windows, on the exe under wine:
# the window, its pixels, a whole game and its H.score byte for byte, the
# boxes, the keypad, the font's path, a damaged H.score, the close button,
# the 60-second clock run out (a minute of real time), the window's icon.
# Where wine's X11 driver differs (the X focus of a box, the first motion
# into it, the type of the box's window, the icon's sizes) the tests say so.
# Left out: what is X11's or POSIX's (signals, a lost X server, X errors, no
# display, file-size limits, closed descriptors).
set(SEVENDOWN_WINDOWS_WINDOW_TESTS window_opens whole_game truncated_scores close_button_gives_up
  message_boxes box_is_modal keypad font_files swear_word_ends quit_box box_without_window_manager time_out
  window_icon unwritable_folder)
foreach(name ${SEVENDOWN_WINDOWS_WINDOW_TESTS})
  add_test(NAME windows.test_${name} COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/run_window_test.sh
    ${CMAKE_CURRENT_SOURCE_DIR}/linux/test_${name}.sh $<TARGET_FILE:7down> ${SEVENDOWN_WINE_PREFIX}
    ${CMAKE_CURRENT_BINARY_DIR}/window-output)
  set_tests_properties(windows.test_${name} PROPERTIES LABELS windows TIMEOUT 300 FIXTURES_REQUIRED wine_prefix
    RESOURCE_GROUPS wine:1)
endforeach()

# The end of the user's logon, sent by a helper as Windows would.
add_executable(end_session windows/end_session.cpp)
target_link_options(end_session PRIVATE -static)
add_test(NAME windows.test_session_end COMMAND ${CMAKE_COMMAND} -E env SEVENDOWN_END_SESSION=$<TARGET_FILE:end_session>
  ${CMAKE_CURRENT_SOURCE_DIR}/windows/run_window_test.sh ${CMAKE_CURRENT_SOURCE_DIR}/windows/test_session_end.sh
  $<TARGET_FILE:7down> ${SEVENDOWN_WINE_PREFIX} ${CMAKE_CURRENT_BINARY_DIR}/window-output)
set_tests_properties(windows.test_session_end PROPERTIES LABELS windows TIMEOUT 300 FIXTURES_REQUIRED wine_prefix
  RESOURCE_GROUPS wine:1)

# Ctrl+C on the console the game was started from, pressed by a helper that
# starts the game on a console of its own.
add_executable(console_end windows/console_end.cpp)
target_link_options(console_end PRIVATE -static -municode)
add_test(NAME windows.test_console_end COMMAND ${CMAKE_COMMAND} -E env SEVENDOWN_CONSOLE_END=$<TARGET_FILE:console_end>
  ${CMAKE_CURRENT_SOURCE_DIR}/windows/run_window_test.sh ${CMAKE_CURRENT_SOURCE_DIR}/windows/test_console_end.sh
  $<TARGET_FILE:7down> ${SEVENDOWN_WINE_PREFIX} ${CMAKE_CURRENT_BINARY_DIR}/window-output)
set_tests_properties(windows.test_console_end PROPERTIES LABELS windows TIMEOUT 300 FIXTURES_REQUIRED wine_prefix
  RESOURCE_GROUPS wine:1)

# SIGINT from outside (kill -INT, or Ctrl+C in the terminal that started
# wine): the game has no console there, which wine's own delivery needs.
add_test(NAME windows.test_interrupt COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/run_window_test.sh
  ${CMAKE_CURRENT_SOURCE_DIR}/windows/test_interrupt.sh $<TARGET_FILE:7down> ${SEVENDOWN_WINE_PREFIX}
  ${CMAKE_CURRENT_BINARY_DIR}/window-output)
set_tests_properties(windows.test_interrupt PROPERTIES LABELS windows TIMEOUT 300 FIXTURES_REQUIRED wine_prefix
  RESOURCE_GROUPS wine:1)

# On a 200 % desktop (a prefix of its own at 192 dpi): the 2x window and its
# pictures, SEVENDOWN_SCALE=1, screens too small for it; and a change of
# density sent by a helper as Windows would when the window is dragged onto
# a screen of another.
set(SEVENDOWN_WINE_PREFIX_192 ${CMAKE_CURRENT_BINARY_DIR}/wine-prefix-192)
add_test(NAME windows.test_scaled_window COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/run_window_test.sh
  ${CMAKE_CURRENT_SOURCE_DIR}/linux/test_scaled_window.sh $<TARGET_FILE:7down> ${SEVENDOWN_WINE_PREFIX_192}
  ${CMAKE_CURRENT_BINARY_DIR}/window-output 192)
add_executable(dpi_change windows/dpi_change.cpp)
target_link_options(dpi_change PRIVATE -static)
add_test(NAME windows.test_dpi_change COMMAND ${CMAKE_COMMAND} -E env SEVENDOWN_DPI_CHANGE=$<TARGET_FILE:dpi_change>
  ${CMAKE_CURRENT_SOURCE_DIR}/windows/run_window_test.sh ${CMAKE_CURRENT_SOURCE_DIR}/windows/test_dpi_change.sh
  $<TARGET_FILE:7down> ${SEVENDOWN_WINE_PREFIX_192} ${CMAKE_CURRENT_BINARY_DIR}/window-output 192)
set_tests_properties(windows.test_scaled_window windows.test_dpi_change PROPERTIES LABELS windows TIMEOUT 300
  RESOURCE_LOCK wine-192)

# Desktops far past the largest scale (LogPixels 10000, and 0x7fffffff where
# the system's own frame is taller than any window), each in a prefix of its
# own: the largest scale that fits, shown on the screen.
foreach(dpi 10000 2147483647)
  set(name windows.test_huge_density_${dpi})
  add_test(NAME ${name} COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/windows/run_window_test.sh
    ${CMAKE_CURRENT_SOURCE_DIR}/windows/test_huge_density.sh $<TARGET_FILE:7down>
    ${CMAKE_CURRENT_BINARY_DIR}/wine-prefix-${dpi} ${CMAKE_CURRENT_BINARY_DIR}/window-output/${dpi}-dpi ${dpi})
  set_tests_properties(${name} PROPERTIES LABELS windows TIMEOUT 300 COST 30 RESOURCE_LOCK wine-${dpi})
endforeach()

# A change of density while a box is open: the box's own window's, and the
# game's window's, on a 100 % desktop.
add_test(NAME windows.test_box_dpi_change COMMAND ${CMAKE_COMMAND} -E env
  SEVENDOWN_DPI_CHANGE=$<TARGET_FILE:dpi_change> ${CMAKE_CURRENT_SOURCE_DIR}/windows/run_window_test.sh
  ${CMAKE_CURRENT_SOURCE_DIR}/windows/test_box_dpi_change.sh $<TARGET_FILE:7down> ${SEVENDOWN_WINE_PREFIX}
  ${CMAKE_CURRENT_BINARY_DIR}/window-output)
set_tests_properties(windows.test_box_dpi_change PROPERTIES LABELS windows TIMEOUT 300 FIXTURES_REQUIRED wine_prefix
  RESOURCE_GROUPS wine:1)

# The longest first: the real minute of the clock run out, then what waits
# on wine's start in a new prefix.
set_tests_properties(windows.test_time_out PROPERTIES COST 70)
set_tests_properties(windows.test_scaled_window windows.test_dpi_change windows.unit_tests_as_other_user
  PROPERTIES COST 30)
