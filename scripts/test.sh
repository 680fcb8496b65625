#!/usr/bin/env bash
# Sets up, builds (debug, AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs every test: unit tests on the fake kit (the slowest of them under the
# label soak), the SDL back end headless, and the real program in a real
# window under Xvfb with openbox.
#   scripts/test.sh [preset] [ctest arguments...]   preset: debug (default) or ci
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/setup.sh"
preset=${1:-debug}
shift || true
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
cd "$root"
# The score-file fuzzer needs clang, so it has a tree of its own; ctest runs it.
configure_and_build fuzz
# So does the save tool without sanitizers, which never throw std::bad_alloc.
configure_and_build plain
configure_and_build "$preset" -DSEVENDOWN_FUZZER="$root/build/fuzz/tests/load_scores_fuzz" \
  -DSEVENDOWN_PLAIN_SAVE_LOOP="$root/build/plain/tests/save_loop"
ctest --preset "$preset" -j 2 "$@"
