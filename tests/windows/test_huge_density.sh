#!/usr/bin/env bash
# A desktop density far past the largest scale (LogPixels 10000, where the
# system's icons and title bars are thousands of pixels) opens the window
# at the largest scale that fits the screen, shown and drawn: 1440 x 680 on
# 1920 x 1080, showing docs/menu@2x.png, with the exe's icon at the largest
# scale's sizes (48 and 96 px). Before, the exe died at start of wine's X
# error for an icon too large for one request.
#   test_huge_density.sh <wine_game.sh> <output-dir>   (a prefix at 10000 dpi)
source "$(dirname "$0")/../linux/lib.sh"
window_test "$@"
XVFB_SCREEN=1920x1080x24 start_display

mkdir -p "$WORK/run"
cp "$TEST_DATA/before_game.H.score" "$WORK/run/H.score"
xdotool mousemove 0 0
start_game
size_becomes "$WINDOW" 1440x680 || fail "client area $(client_size "$WINDOW") at 10000 dpi"
xwininfo -id "$WINDOW" | grep -q 'Map State: IsViewable' || fail "the window is not shown: $(xwininfo -id "$WINDOW")"
log "client area 1440 x 680 at 10000 dpi, shown"
focus_game
xdotool mousemove --window "$WINDOW" 720 170
same_picture shot menu menu@2x.png
sizes=$(xprop -id "$WINDOW" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | python3 -c '
import sys
values = [int(v) for v in sys.stdin.read().split("=", 1)[1].replace(",", " ").split()]
sizes, at = [], 0
while at + 2 <= len(values):
    sizes.append("%dx%d" % (values[at], values[at + 1]))
    at += 2 + values[at] * values[at + 1]
print(" ".join(sorted(sizes, key=lambda s: int(s.split("x")[0]))))') || fail "cannot read _NET_WM_ICON"
[ "$sizes" = "48x48 96x96" ] || fail "the window's icons: $sizes"
log "the window's icon in 48 and 96 px"
stop_pid "$GAME_PID"
wait_exit
