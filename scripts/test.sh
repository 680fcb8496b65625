#!/usr/bin/env bash
# Sets up, builds (debug, AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs every test: unit tests on the fake kit (the slowest of them under the
# label soak), the SDL back end headless, and the real program in a real
# window under Xvfb with openbox, the browser build in headless Chromium
# (label web, tests/web/run.sh), and 7down.exe cross-built for Windows and
# tested under wine (label windows). The ci preset also checks that the C++
# sources match .clang-format.
#   scripts/test.sh [preset] [ctest arguments...]   preset: debug (default) or ci
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/setup.sh"
preset=${1:-debug}
shift || true
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${WEB_PACKAGES[@]}" "${WEB_TEST_PACKAGES[@]}"
cd "$root"
fuzzer=$root/build/fuzz/tests/load_scores_fuzz
plain_save_loop=$root/build/plain/tests/save_loop
configure_and_build "$preset" -DSEVENDOWN_FUZZER="$fuzzer" -DSEVENDOWN_PLAIN_SAVE_LOOP="$plain_save_loop"

# Some tests need trees of their own, built only when the ctest arguments
# select them: the score-file fuzzer needs clang, and loading and saving under
# a memory limit need the save tool without sanitizers, which never throw
# std::bad_alloc.
selected=$(ctest --preset "$preset" --show-only=json-v1 "$@" |
  python3 -c 'import json, sys; print("\n".join(t["name"] for t in json.load(sys.stdin)["tests"]))')
if grep -qx 'fuzz\.load_scores' <<<"$selected"; then configure_and_build fuzz; fi
if grep -qE '^save_loop\.out_of_memory_while_(loading|saving)$' <<<"$selected"; then configure_and_build plain; fi

status=0
if [ "$preset" = ci ]; then "$root/scripts/check_format.sh" || status=$?; fi
ctest --preset "$preset" -j 2 "$@" || status=$?

# The Windows build and its tests under wine (label windows), in a tree of
# their own: on a whole run, or when the ctest arguments name that label.
if [ $# -eq 0 ] || grep -qw windows <<<"$*"; then
  "$root/scripts/build-windows.sh" && ctest --preset windows -L windows || status=$?
fi
exit "$status"
