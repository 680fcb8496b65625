#!/usr/bin/env bash
# The page in headless Chromium: builds build/web (scripts/build-web.sh,
# quick once its libraries are cached), installs the pinned driver and
# accessibility checker from the lock file, and runs page_test.js, storage_test.js, phone_test.js,
# visits_test.js, app_test.js and reader_test.js side by side against the
# page served on 127.0.0.1.
# First the page's lower case and glyphs against the desktop's, each side
# dumped by a program of the build trees (the page's in build/emscripten,
# the desktop's in the tree ctest runs from, built here).
#   tests/web/run.sh <build tree> <icu_lower_case_dump> <desktop_glyph_dump>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
tree=${1:?usage: $0 <build tree> <icu_lower_case_dump> <desktop_glyph_dump>}
icu_dump=${2:?} desktop_glyphs=${3:?}
source "$root/scripts/lib/setup.sh"
ensure_packages "${WEB_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"
command -v npm >/dev/null || ensure_packages nodejs npm
"$root/scripts/build-web.sh" >/dev/null
# Installed again only when the lock file changed.
if ! cmp -s "$here/package-lock.json" "$here/node_modules/.7down-lock.json" 2>/dev/null; then
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  cp "$here/package-lock.json" "$here/node_modules/.7down-lock.json"
fi
(cd "$root" && NODE_PATH=/usr/share/nodejs cmake --build --preset emscripten --target lower_case_dump glyph_dump >/dev/null)
cmake --build "$tree" --target icu_lower_case_dump desktop_glyph_dump >/dev/null
lower=$(mktemp -d)
trap 'rm -rf "$lower"' EXIT
# The page's lower case is ICU's, code point for code point.
"$icu_dump" >"$lower/icu.txt"
node --no-experimental-fetch "$root/build/emscripten/tests/web/lower_case_dump.js" >"$lower/web.txt"
if ! diff -q "$lower/icu.txt" "$lower/web.txt" >/dev/null; then
  echo "FAIL the page's lower case differs from ICU's in $(diff "$lower/icu.txt" "$lower/web.txt" | grep -c '^[<>]') lines:"
  diff "$lower/icu.txt" "$lower/web.txt" | head -5
  exit 1
fi
echo "ok   lower case as ICU's ($(wc -l <"$lower/icu.txt") code points changed)"
# The page's FreeType renders every glyph as the desktop's does, coverage
# byte for byte: of the whole font at 18 px, and of the font the page
# bundles, cut from it, at the sizes the page draws (the game's 18 px at
# scales 1 to 3).
# One line a glyph, with its size, so that a difference names both.
one_line() {
  awk '/^size / { if (glyph) print glyph; glyph = ""; size = $2; next }
    /^U\+/ { if (glyph) print glyph; glyph = size " px " $0; next }
    { glyph = glyph " " $0 } END { print glyph }'
}
# same_glyphs <font file> <pixel size...>
same_glyphs() {
  local font=$1
  "$desktop_glyphs" "$@" | one_line >"$lower/desktop-glyphs.txt"
  node --no-experimental-fetch "$root/build/emscripten/tests/web/glyph_dump.js" "$@" | one_line >"$lower/web-glyphs.txt"
  glyphs=$(wc -l <"$lower/desktop-glyphs.txt")
  if ! cmp -s "$lower/desktop-glyphs.txt" "$lower/web-glyphs.txt"; then
    echo "FAIL the page's FreeType renders $(diff "$lower/desktop-glyphs.txt" "$lower/web-glyphs.txt" | grep -c '^<') of $glyphs glyphs of $font otherwise:"
    diff "$lower/desktop-glyphs.txt" "$lower/web-glyphs.txt" | grep '^<' | cut -d' ' -f2-4 | head -10 | tr '\n' ' '
    echo
    exit 1
  fi
  echo "ok   the page's glyphs as the desktop's ($glyphs of $(basename "$(dirname "$font")")/$(basename "$font") at ${*:2} px)"
}
same_glyphs /usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf 18
same_glyphs "$root/build/emscripten/web-font/7DownSans-Regular.ttf" 18 36 54
cd "$here"
# Side by side, each with its own server, browser and profile; their
# reports one after another, in this order.
tests=(page_test.js storage_test.js phone_test.js visits_test.js app_test.js reader_test.js)
pids=()
for test in "${tests[@]}"; do
  node "$test" "$root/build/web" "$root/docs/pictures" "$root/tests/data" >"$lower/$test.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!tests[@]}"; do
  wait "${pids[$i]}" || status=1
  cat "$lower/${tests[$i]}.log"
done
exit "$status"
