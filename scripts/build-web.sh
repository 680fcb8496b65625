#!/usr/bin/env bash
# Builds the game for the browser into build/web/: index.html, 7down.js,
# 7down.wasm and 7down.data (7Down Sans: Liberation Sans cut to the
# game's characters, and renamed). SDL2 and FreeType come from Debian's source packages, patched
# as Debian ships them, compiled with Debian's Emscripten into static
# libraries cached under build/web-deps/ (and, for another clone, in the
# user's cache: scripts/lib/deps_cache.sh); a second run rebuilds only the
# game.
#   scripts/build-web.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/setup.sh"
source "$root/scripts/lib/debian_source.sh"
source "$root/scripts/lib/deps_cache.sh"
ensure_packages "${WEB_PACKAGES[@]}"
# One build at a time: the tests call this while scripts/test.sh may still
# be running it; the second waits, then finds nothing to do.
mkdir -p "$root/build"
exec 8>"$root/build/web-build.lock"
flock 8

deps=$root/build/web-deps
mkdir -p "$deps"
# This machine's node may not be Debian's: emcc's optimiser needs Debian's
# node modules (acorn) all the same.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=$(nproc)

# --- SDL2 ----------------------------------------------------------------------
# Its own sources compiled directly with the configuration it ships for
# Emscripten: its CMake configure would run some 300 checks at a second each.
# Both libraries for size: the page fetches them at every first visit. What
# SDL is built as is kept beside it, as FreeType's flags are.
sdl_recipe="-Oz, no sound, joystick, sensor, power, loadso or GL"
build_sdl() {
  local out=$deps/sdl2
  [ -f "$out/lib/libSDL2.a" ] && [ "$(cat "$out/flags" 2>/dev/null)" = "$sdl_recipe" ] && return 0
  debian_source libsdl2 "$deps/src/sdl2" >/dev/null
  local src=$deps/src/sdl2 obj=$deps/sdl2-obj
  rm -rf "$obj" && mkdir -p "$obj" "$out/lib" "$out/include"
  cp "$src"/include/*.h "$out/include/"
  # Without what the page never asks of SDL: sound, joysticks, sensors,
  # power, loading libraries, and GL, as the page draws its own pixels.
  sed -e 's/^#define SDL_AUDIO_DRIVER_EMSCRIPTEN 1$/#define SDL_AUDIO_DISABLED 1/' \
    -e 's/^#define SDL_JOYSTICK_EMSCRIPTEN 1$/#define SDL_JOYSTICK_DISABLED 1/' \
    -e 's/^#define SDL_SENSOR_DUMMY 1$/#define SDL_SENSOR_DISABLED 1/' \
    -e 's/^#define SDL_POWER_EMSCRIPTEN 1$/#define SDL_POWER_DISABLED 1/' \
    -e 's/^#define SDL_LOADSO_DLOPEN 1$/#define SDL_LOADSO_DISABLED 1/' \
    -e '/^#define SDL_AUDIO_DRIVER_\(DISK\|DUMMY\) 1$/d' \
    -e '/^#define SDL_VIDEO_\(RENDER_OGL_ES2\|OPENGL_ES2\|OPENGL_EGL\) 1$/d' \
    "$src/include/SDL_config_emscripten.h" >"$out/include/SDL_config.h"
  local dropped
  dropped=$(grep -c 'DISABLED 1$' "$out/include/SDL_config.h")
  [ "$dropped" -ge 9 ] || { echo "SDL_config_emscripten.h is not as expected" >&2; return 1; }
  local files=()
  mapfile -t files < <(cd "$src" && ls src/*.c src/atomic/*.c src/audio/*.c src/audio/emscripten/*.c \
    src/audio/disk/*.c src/audio/dummy/*.c src/cpuinfo/*.c src/events/*.c src/file/*.c src/haptic/*.c \
    src/haptic/dummy/*.c src/hidapi/*.c src/joystick/*.c src/joystick/emscripten/*.c src/joystick/virtual/*.c \
    src/libm/*.c src/locale/*.c src/locale/emscripten/*.c src/misc/*.c src/misc/emscripten/*.c src/power/*.c \
    src/power/emscripten/*.c src/render/*.c src/render/software/*.c src/render/opengles2/*.c src/sensor/*.c \
    src/sensor/dummy/*.c src/stdlib/*.c src/thread/*.c src/thread/generic/*.c src/timer/*.c \
    src/timer/unix/*.c src/video/*.c src/video/yuv2rgb/*.c src/video/emscripten/*.c src/video/dummy/*.c \
    src/filesystem/emscripten/*.c src/loadso/dummy/SDL_sysloadso.c 2>/dev/null)
  printf '%s\n' "${files[@]}" | xargs -P "$jobs" -I{} sh -c \
    'emcc -Oz -c "$2/$1" -I"$3/include" -I"$2/include" -I"$2/src" -DUSING_GENERATED_CONFIG_H -o "$4/$(echo "$1" | tr / _).o"' \
    _ {} "$src" "$out" "$obj"
  emar rcs "$out/lib/libSDL2.a" "$obj"/*.o
  echo "$sdl_recipe" >"$out/flags"
}

# --- FreeType --------------------------------------------------------------------
# FreeType's rasteriser flattens curves one way where SSE2 is (as on the
# desktop's x86-64) and another elsewhere, which moves the edge pixels of
# some glyphs by a grey level: with SSE2 on wasm SIMD the page's glyphs are
# the desktop's, byte for byte.
freetype_cflags="-Oz -msimd128 -msse2"
# Of its modules only what the kit's TrueType font loads, hints and renders
# through: its ftmodule.h in the build tree, which comes first.
freetype_modules="autofit_module tt_driver psnames_module sfnt_module ft_smooth_renderer"
freetype_flags="$freetype_cflags $freetype_modules"
build_freetype() {
  local out=$deps/freetype
  [ -f "$out/lib/libfreetype.a" ] && [ "$(cat "$out/flags" 2>/dev/null)" = "$freetype_flags" ] && return 0
  debian_source freetype "$deps/src/freetype" >/dev/null
  local build=$deps/freetype-build
  rm -rf "$build" "$out"
  mkdir -p "$build/include/freetype/config"
  grep -E "^FT_USE_MODULE\( [A-Za-z_]+, (${freetype_modules// /|})_class \)$" \
    "$deps/src/freetype/include/freetype/config/ftmodule.h" >"$build/include/freetype/config/ftmodule.h"
  [ "$(wc -l <"$build/include/freetype/config/ftmodule.h")" -eq 5 ] ||
    { echo "FreeType's ftmodule.h is not as expected" >&2; return 1; }
  emcmake cmake -S "$deps/src/freetype" -B "$build" -DCMAKE_BUILD_TYPE=MinSizeRel -DCMAKE_C_FLAGS_MINSIZEREL=-DNDEBUG -DBUILD_SHARED_LIBS=OFF \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON -DCMAKE_C_FLAGS="$freetype_cflags" -DCMAKE_INSTALL_PREFIX="$out" \
    >"$deps/freetype-configure.log"
  cmake --build "$build" -j "$jobs" >/dev/null
  cmake --install "$build" >/dev/null
  echo "$freetype_flags" >"$out/flags"
}

# Both at once from the user's cache, or built and kept there.
if [ "$(cat "$deps/sdl2/flags" 2>/dev/null)" != "$sdl_recipe" ] || [ "$(cat "$deps/freetype/flags" 2>/dev/null)" != "$freetype_flags" ]; then
  cached=$(deps_cache_dir web-deps "$(sha256sum <"${BASH_SOURCE[0]}")" "$(emcc --version | head -n1)" \
    "libsdl2 $(debian_source_version libsdl2)" "freetype $(debian_source_version freetype)")
  if deps_cache_take "$cached/sdl2" "$deps/sdl2" && deps_cache_take "$cached/freetype" "$deps/freetype"; then
    echo "SDL2 and FreeType from $cached"
  fi
  build_sdl
  build_freetype
  deps_cache_keep "$deps/sdl2" "$cached/sdl2"
  deps_cache_keep "$deps/freetype" "$cached/freetype"
fi

# --- The game ----------------------------------------------------------------------
cd "$root"
cmake --preset emscripten -DSEVENDOWN_WEB_DEPS="$deps" >/dev/null
cmake --build --preset emscripten -j "$jobs"
echo "build/web: $(cd build/web && ls index.html 7down.js 7down.wasm 7down.data | tr '\n' ' ')"
