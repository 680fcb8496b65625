# The browser build: where scripts/build-web.sh's cache of SDL2 and FreeType
# is, and the page around the game.
set(SEVENDOWN_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH "SDL2 and FreeType built for the web")
set(SEVENDOWN_WEB_OUT "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page goes")
set(SEVENDOWN_WEB_FONT "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf" CACHE FILEPATH "The font the bundled one is cut from")
set(SEVENDOWN_WEB_FONT_LICENCE "/usr/share/doc/fonts-liberation2/copyright" CACHE FILEPATH "Its licence")
include(${CMAKE_CURRENT_LIST_DIR}/font.cmake)

# The imports of bridge.h that give the tab back, as ASYNCIFY must know
# them: those tagged "// waits".
set(SEVENDOWN_WEB_BRIDGE ${CMAKE_CURRENT_LIST_DIR}/bridge.h)
file(STRINGS ${SEVENDOWN_WEB_BRIDGE} waiting REGEX "^[^/]*\\(.*\\);  // waits$")
list(TRANSFORM waiting REPLACE "^[^(]*[ *]([A-Za-z0-9_]+)\\(.*$" "\\1")
if(NOT waiting)
  message(FATAL_ERROR "${SEVENDOWN_WEB_BRIDGE} tags no import as waiting")
endif()
list(JOIN waiting "," waiting)
# Global: the tests and benchmarks link their programs from their own folders.
set_property(GLOBAL PROPERTY SEVENDOWN_WEB_WAITS "${waiting}")
# Those alone are instrumented that bridge.h names as on the stack under a
# wait ("// waits in: "), one a line of ASYNCIFY_ONLY's response file.
file(STRINGS ${SEVENDOWN_WEB_BRIDGE} waitingIn REGEX "^// waits in: ")
list(TRANSFORM waitingIn REPLACE "^// waits in: " "")
if(NOT waitingIn)
  message(FATAL_ERROR "${SEVENDOWN_WEB_BRIDGE} names no function as waiting in")
endif()
list(JOIN waitingIn "\n" waitingIn)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/asyncify_only.txt CONTENT "${waitingIn}\n")
set_property(GLOBAL PROPERTY SEVENDOWN_WEB_WAITING_IN ${CMAKE_BINARY_DIR}/asyncify_only.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SEVENDOWN_WEB_BRIDGE})

# The page's program around the game, all but ASYNCIFY (which the
# benchmark of its cost leaves out once). The font is the kit's "system"
# font at /fonts.
function(sevendown_web_program target)
  set(here ${CMAKE_SOURCE_DIR}/src/kit/platforms/web)
  get_property(waits GLOBAL PROPERTY SEVENDOWN_WEB_WAITS)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sFORCE_FILESYSTEM=1 -sEXPORTED_RUNTIME_METHODS=FS
    # Only ever a page's main thread: the service worker is a file of its own.
    -sENVIRONMENT=web
    # The smaller allocator: some 8 KB less of wasm.
    -sMALLOC=emmalloc
    # The kit's own waits, beside emscripten's.
    -sASYNCIFY_IMPORTS=${waits}
    # Binaryen would inline every function called once: main became the whole
    # game, and ASYNCIFY winds that back into the stack at every frame (a
    # sixth more of the idle menu's time between its timer and its wait).
    -sBINARYEN_EXTRA_PASSES=--one-caller-inline-max-function-size=100
    "SHELL:--js-library ${here}/bridge.js"
    "SHELL:--preload-file ${SEVENDOWN_WEB_FONT_CUT}@/fonts/7DownSans-Regular.ttf")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${here}/bridge.js ${SEVENDOWN_WEB_FONT_CUT})
  add_dependencies(${target} sevendown_web_font)
endfunction()

function(sevendown_web_page target)
  # The product page around the program, beside the other platforms'
  # packaging.
  set(here ${CMAKE_SOURCE_DIR}/packaging/web)
  sevendown_web_program(${target})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SEVENDOWN_WEB_OUT})
  # The page's timer calls each frame; a box and a save block the game:
  # ASYNCIFY, for those waits alone, gives the tab back meanwhile.
  get_property(waitingIn GLOBAL PROPERTY SEVENDOWN_WEB_WAITING_IN)
  target_link_options(${target} PRIVATE -sASYNCIFY -sASYNCIFY_ONLY=@${waitingIn})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${waitingIn})
  configure_file(${here}/index.html ${SEVENDOWN_WEB_OUT}/index.html COPYONLY)
  configure_file(${here}/page.js ${SEVENDOWN_WEB_OUT}/page.js COPYONLY)
  # The game's icon: the drawing, the Windows icon for what asks for
  # /favicon.ico, and its 256-px image for a phone's home screen.
  configure_file(${CMAKE_SOURCE_DIR}/packaging/7down.svg ${SEVENDOWN_WEB_OUT}/7down.svg COPYONLY)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/7down.ico ${SEVENDOWN_WEB_OUT}/favicon.ico COPYONLY)
  execute_process(COMMAND python3 ${here}/icon_png.py ${CMAKE_SOURCE_DIR}/packaging/windows/7down.ico
                          ${SEVENDOWN_WEB_OUT}/apple-touch-icon.png COMMAND_ERROR_IS_FATAL ANY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${here}/icon_png.py)
  # Installed as an app: the manifest, and its icons drawn from the game's
  # drawing (rsvg-convert).
  configure_file(${here}/manifest.webmanifest ${SEVENDOWN_WEB_OUT}/manifest.webmanifest COPYONLY)
  set(icons ${SEVENDOWN_WEB_OUT}/icon-192.png ${SEVENDOWN_WEB_OUT}/icon-512.png ${SEVENDOWN_WEB_OUT}/icon-maskable-512.png)
  add_custom_command(OUTPUT ${icons}
    COMMAND python3 ${here}/make_icons.py ${CMAKE_SOURCE_DIR}/packaging/7down.svg ${here}/manifest.webmanifest
            ${SEVENDOWN_WEB_OUT}
    DEPENDS ${here}/make_icons.py ${CMAKE_SOURCE_DIR}/packaging/7down.svg ${here}/manifest.webmanifest VERBATIM)
  add_custom_target(${target}_icons DEPENDS ${icons})
  add_dependencies(${target} ${target}_icons)
  # The font's licence, after what was changed in it, as the licence asks of
  # a modified font.
  set(licence ${SEVENDOWN_WEB_OUT}/7DownSans-LICENSE.txt)
  # Its old name, in a page built before the rename: the worker would list it.
  file(REMOVE ${SEVENDOWN_WEB_OUT}/LiberationSans-LICENSE.txt)
  add_custom_command(OUTPUT ${licence}
    COMMAND ${SEVENDOWN_FONTTOOLS_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/make_web_font.py --licence ${SEVENDOWN_WEB_FONT}
            ${SEVENDOWN_WEB_FONT_LICENCE} ${licence}
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/make_web_font.py ${SEVENDOWN_WEB_FONT} ${SEVENDOWN_WEB_FONT_LICENCE} VERBATIM)
  add_custom_target(${target}_font_licence DEPENDS ${licence})
  add_dependencies(${target} ${target}_font_licence)
  configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${SEVENDOWN_WEB_OUT}/LICENSE.txt COPYONLY)
  # Offline: the service worker names the build by its files' digests, so it
  # is written after everything else, at every build (a changed page.js
  # relinks nothing).
  add_custom_target(${target}_worker
    COMMAND python3 ${here}/make_worker.py ${here}/sw.js ${SEVENDOWN_WEB_OUT}
    DEPENDS ${here}/make_worker.py ${here}/sw.js VERBATIM)
  add_dependencies(${target}_worker ${target})
endfunction()
