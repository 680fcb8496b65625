#!/usr/bin/env bash
# Builds 7down.exe for 64-bit Windows on Debian: the cross compiler, SDL2 and
# FreeType from Debian's source packages (Debian's patches applied) built as
# static libraries into build/windows-deps (a second run reuses them, and
# another clone takes them from the user's cache, scripts/lib/deps_cache.sh),
# then the game with the windows preset.
#   scripts/build-windows.sh [cmake configure arguments...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/setup.sh"
source "$root/scripts/lib/debian_source.sh"
source "$root/scripts/lib/deps_cache.sh"
ensure_packages "${WINDOWS_PACKAGES[@]}"
# One build at a time: the tests call this while scripts/test.sh may still
# be running it; the second waits, then finds nothing to do.
mkdir -p "$root/build"
exec 8>"$root/build/windows-build.lock"
flock 8
jobs=$(nproc)
deps=$root/build/windows-deps
prefix=$deps/prefix
mingw=x86_64-w64-mingw32

cross_cmake() {
  cmake -G "Unix Makefiles" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
}

cached=
if [ ! -e "$prefix/.sdl2-done" ] || [ ! -e "$prefix/.freetype-done" ]; then
  cached=$(deps_cache_dir windows-deps "$(cat "${BASH_SOURCE[0]}" "$root/cmake/mingw-w64.cmake" | sha256sum)" \
    "$("$mingw-gcc" --version | head -n1)" "libsdl2 $(debian_source_version libsdl2)" \
    "freetype $(debian_source_version freetype)")
  deps_cache_take "$cached" "$prefix" && echo "SDL2 and FreeType from $cached"
fi
if [ ! -e "$prefix/.sdl2-done" ]; then
  version=$(debian_source libsdl2 "$deps/src/libsdl2")
  echo "SDL2 from Debian's source package $version"
  cross_cmake -S "$deps/src/libsdl2" -B "$deps/build-sdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    >"$deps/configure-sdl2.log" 2>&1 || { tail -n 20 "$deps/configure-sdl2.log" >&2; exit 1; }
  cmake --build "$deps/build-sdl2" -j "$jobs" >"$deps/build-sdl2.log" 2>&1 || { tail -n 20 "$deps/build-sdl2.log" >&2; exit 1; }
  cmake --install "$deps/build-sdl2" >/dev/null
  echo "$version" >"$prefix/.sdl2-done"
fi
if [ ! -e "$prefix/.freetype-done" ]; then
  version=$(debian_source freetype "$deps/src/freetype")
  echo "FreeType from Debian's source package $version"
  cross_cmake -S "$deps/src/freetype" -B "$deps/build-freetype" -DBUILD_SHARED_LIBS=OFF \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    >"$deps/configure-freetype.log" 2>&1 || { tail -n 20 "$deps/configure-freetype.log" >&2; exit 1; }
  cmake --build "$deps/build-freetype" -j "$jobs" >"$deps/build-freetype.log" 2>&1 || { tail -n 20 "$deps/build-freetype.log" >&2; exit 1; }
  cmake --install "$deps/build-freetype" >/dev/null
  echo "$version" >"$prefix/.freetype-done"
fi
# Their licences go with them, for the player's copy.
mkdir -p "$prefix/licences"
[ -e "$prefix/licences/SDL2.txt" ] || cp "$deps/src/libsdl2/LICENSE.txt" "$prefix/licences/SDL2.txt"
[ -e "$prefix/licences/FreeType.txt" ] || cp "$deps/src/freetype/docs/FTL.TXT" "$prefix/licences/FreeType.txt"
[ -z "$cached" ] || deps_cache_keep "$prefix" "$cached"
echo "SDL2 $(cat "$prefix/.sdl2-done"), FreeType $(cat "$prefix/.freetype-done") in $prefix"

cd "$root"
cmake --preset windows "$@" >/dev/null
cmake --build --preset windows -j "$jobs"

# What a player gets: the exe (stripped), a German read-me, the game's
# licence and the licences of what is linked in.
stage=$root/build/windows/dist/7down
rm -rf "$stage" && mkdir -p "$stage/Lizenzen" "$root/dist"
"$mingw-strip" -o "$stage/7down.exe" "$root/build/windows/src/7down.exe"
# Windows' editors want CRLF.
sed 's/$/\r/' "$root/packaging/windows/LIESMICH.txt" >"$stage/LIESMICH.txt"
sed 's/$/\r/' "$root/LICENSE" >"$stage/Lizenzen/7Down.txt"
cp "$prefix/licences/SDL2.txt" "$prefix/licences/FreeType.txt" "$stage/Lizenzen/"
cp /usr/share/doc/mingw-w64-common/copyright "$stage/Lizenzen/MinGW-w64.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/Lizenzen/GCC-Laufzeit.txt"
sed -n '/^\/\/ Copyright (C) 2000/,/^\/\/ Dmitry Bolkhovityanov\.$/s|^// \{0,1\}||p' \
  "$root/src/kit/sdl/generated/builtin_font_rows.cpp" >"$stage/Lizenzen/Eingebaute-Schrift.txt"
rm -f "$root/dist/7down-windows-x64.zip"
(cd "$stage/.." && cmake -E tar cf "$root/dist/7down-windows-x64.zip" --format=zip 7down)
echo "dist/7down-windows-x64.zip: $(stat -c %s "$root/dist/7down-windows-x64.zip") bytes"
