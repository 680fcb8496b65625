#!/usr/bin/env bash
# Screenshots of the real program under Xvfb for the README: the menu, level 5
# with its formula, and the score list; and the give-up and error boxes the
# page's are held against, into docs/pictures. Builds the release game first.
#   scripts/screenshots.sh [output-dir]   (default: docs/pictures/)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/setup.sh"
ensure_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
# A relative output folder is the caller's, not the clone's.
out=$(readlink -f "${1:-$root/docs/pictures}")
cd "$root"
configure_and_build release
mkdir -p "$out"
# The time bar where it is 10 s into a real game.
export SEVENDOWN_CLOCK_SLOWDOWN=1
source "$root/tests/linux/lib.sh"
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
# The time bar's end moves a pixel every 83 ms, so a picture taken at once
# would land where the keys' timing left it. The game is stopped instead on
# the frame whose bar ends where it does 10 s into the game, as the 2x
# pictures' test holds it: every run then takes the same picture.
python3 - "$WINDOW" "$GAME_PID" 339 600 <<'HOLD' || fail "level 5 not held at its time bar's pixel"
import ctypes, os, signal, sys, time

window, pid, row, end = (int(a) for a in sys.argv[1:])
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XGetImage.restype = ctypes.c_void_p
x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                        ctypes.c_ulong, ctypes.c_int]
x.XGetPixel.restype = ctypes.c_ulong
x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
x.XDestroyImage.argtypes = [ctypes.c_void_p]
display = x.XOpenDisplay(None)
if not display:
    sys.exit("no display")

def bar_end():
    """The last dark column of the window's bottom row, -1 for none."""
    image = x.XGetImage(display, window, 0, row, 720, 1, 2**64 - 1, 2)  # all planes, ZPixmap
    try:
        return max((c for c in range(720) if (x.XGetPixel(image, c, 0) >> 8 & 0xFF) < 128), default=-1)
    finally:
        x.XDestroyImage(image)

deadline = time.monotonic() + 20
while time.monotonic() < deadline:
    seen = bar_end()
    if seen < end:
        sys.exit(f"the bar already ends at {seen}")
    if seen == end:
        os.kill(pid, signal.SIGSTOP)
        # What the game sent before it stopped reaches the screen.
        time.sleep(0.1)
        if bar_end() == end:
            sys.exit(0)
        os.kill(pid, signal.SIGCONT)
        sys.exit("the bar moved on before the game stopped")
    time.sleep(0.002)
sys.exit(f"the bar still ends at {seen}")
HOLD
import -window "$WINDOW" "$out/level5.png" || { kill -CONT "$GAME_PID"; fail "no picture of level 5"; }
kill -CONT "$GAME_PID"
BOX_PICTURES=$root/docs/pictures "$root/tests/linux/test_box_pixels.sh" "$root/build/release/src/7down" "$root/build/screenshots"
log "menu.png, scores.png and level5.png in $out; giveup-box.png and error-box.png in docs/pictures"
