#!/usr/bin/env bash
# Runs one of the Linux real-window tests on 7down.exe under wine: the same
# window, pixels, keys, boxes and file bytes are expected.
#   run_window_test.sh <tests/linux/test_x.sh> <7down.exe> <prefix> <output-dir> [dpi]
# A dpi other than 96 (the prefix's desktop density) wants a prefix of its own.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/wine_lib.sh"
test=${1:?usage: $0 <test script> <7down.exe> <prefix> <output-dir>}
SEVENDOWN_EXE=$(readlink -f "${2:?}")
export SEVENDOWN_EXE
prefix=$(wine_pool_prefix "${3:?}")
out=${4:?}
dpi=${5:-96}
# For a test that runs at more than one.
export WINE_DPI=$dpi
# The tests start the game a second or two after the server: it waits for it.
WINESERVER_PERSIST=5
wine_prefix "$prefix" "$dpi"
status=0
"$test" "$here/wine_game.sh" "$out" || status=$?
wine_stop
# A test that gave wine a new screen ended our server for it and left one
# it did not start, which would keep that screen for the next test: it ends
# through the prefix, with everything of it.
wineserver -k 2>/dev/null || true
exit "$status"
