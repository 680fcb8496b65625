#!/usr/bin/env bash
# Screenshots of the real program under Xvfb for the README: the menu, level 5
# with its formula, and the score list; and the give-up and error boxes the
# page's are held against, into tests/data. Builds the release game first.
#   scripts/screenshots.sh [output-dir]   (default: docs/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/setup.sh"
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
# A relative output folder is the caller's, not the clone's.
out=$(readlink -f "${1:-$root/docs}")
cd "$root"
configure_and_build release
mkdir -p "$out"
source "$root/tests/window/lib.sh"
window_test "$root/build/release/src/7down" "$root/build/screenshots"

start_display
mkdir -p "$WORK/run"
cp "$root/tests/data/before_game.H.score" "$WORK/run/H.score"
start_game
focus_game
xdotool mousemove --window "$WINDOW" 360 85
sleep 0.3
import -window "$WINDOW" "$out/menu.png"
click_at 360 170                  # "Highscore"
sleep 0.3
import -window "$WINDOW" "$out/scores.png"
click_at 360 272                  # "Zurück"
click_at 360 85                   # "Spielen"
xdotool mousemove --window "$WINDOW" 700 20
type_text 7
keys Down
type_text 42
keys space space space space space space space space space space
keys Up Up Down Down Left Right Left Right
type_text ba
sleep 0.3
import -window "$WINDOW" "$out/level5.png"
BOX_PICTURES=$root/tests/data "$root/tests/window/test_box_pixels.sh" "$root/build/release/src/7down" "$root/build/screenshots"
log "menu.png, scores.png and level5.png in $out; giveup-box.png and error-box.png in tests/data"
