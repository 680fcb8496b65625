#!/usr/bin/env bash
# What ASYNCIFY costs the page's frames: level 5 drawn whole, in headless
# Chromium, by the game linked with -sASYNCIFY (as the page is) and without,
# the objects and every other flag the same (bench/web_frame_bench.*); with
# the native repaint/level5 of frame_bench beside them where the benchmark
# library is installed. Not part of the tests.
#   scripts/bench-web-asyncify.sh [page loads of each, 6 by default]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/setup.sh"
runs=${1:-6}
ensure_packages "${WEB_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"
command -v npm >/dev/null || ensure_packages nodejs npm
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
cd "$root"
"$root/scripts/build-web.sh" >/dev/null
cmake --build --preset emscripten -j "$(nproc)" --target web_frame_bench_asyncify web_frame_bench_plain >/dev/null
web=$root/tests/web
if ! cmp -s "$web/package-lock.json" "$web/node_modules/.7down-lock.json" 2>/dev/null; then
  (cd "$web" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
  cp "$web/package-lock.json" "$web/node_modules/.7down-lock.json"
fi
native=()
if [ -z "$(missing_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${BENCH_PACKAGES[@]}")" ]; then
  cmake --preset bench >/dev/null
  cmake --build --preset bench -j "$(nproc)" --target frame_bench >/dev/null
  native=("$root/build/bench/bench/frame_bench")
else
  echo "(no native figure: scripts/bench.sh's packages are not all installed)"
fi
NODE_PATH=$web/node_modules node "$root/bench/web_frame_bench.js" "$root/build/emscripten/bench-web" "$runs" "${native[@]}"
