#!/usr/bin/env bash
# A desktop density far past the largest scale (the prefix's LogPixels,
# 10000 or 0x7fffffff, where the system's icons and title bars are
# thousands or hundreds of millions of pixels) opens the window at the
# largest scale that fits the screen, shown, on the screen and drawn:
# 1440 x 680 on 1920 x 1080, showing docs/menu@2x.png, with the exe's icon
# at the largest scale's sizes (48 and 96 px). A close request during play
# reaches the game (at 0x7fffffff the window has no title bar) and opens the
# give-up box at 2x, centred over the game's window. Before, the exe died
# at start of wine's X error for an icon too large for one request; and at
# 0x7fffffff the window came out 1440 x 1, far below the screen.
#   test_huge_density.sh <wine_game.sh> <output-dir>   (a prefix at WINE_DPI)
source "$(dirname "$0")/../linux/lib.sh"
window_test "$@"
dpi=${WINE_DPI:?the prefix\'s density}
XVFB_SCREEN=1920x1080x24 start_display

# on_screen <what> <window>: its client area lies within the screen.
on_screen() {
  local x y w h
  read -r x y w h <<<"$(box_geometry "$2")"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1920 ] && [ $((y + h)) -le 1080 ] ||
    fail "$1 at $x,$y ${w}x$h is not on the 1920 x 1080 screen"
}

mkdir -p "$WORK/run"
cp "$TEST_DATA/before_game.H.score" "$WORK/run/H.score"
xdotool mousemove 0 0
start_game
size_becomes "$WINDOW" 1440x680 || fail "client area $(client_size "$WINDOW") at $dpi dpi"
xwininfo -id "$WINDOW" | grep -q 'Map State: IsViewable' || fail "the window is not shown: $(xwininfo -id "$WINDOW")"
on_screen "the client area" "$WINDOW"
log "client area 1440 x 680 at $dpi dpi, shown on the screen"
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

click_at 720 170                 # "Spielen"
xdotool mousemove 0 0
pixel_becomes level1 0 677 0,0,0 || fail "the click at (720, 170) started no game"
wmctrl -i -c "$WINDOW"
wait_box
same_picture box_shot giveup-box giveup-box@2x.png
box=$(box_id)
on_screen "the give-up box" "$box"
read -r gx gy gw gh <<<"$(box_geometry "$WINDOW")"
read -r bx by bw bh <<<"$(box_geometry "$box")"
dx=$((2 * bx + bw - 2 * gx - gw))
dy=$((2 * by + bh - 2 * gy - gh))
[ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] || fail "box at $bx,$by ${bw}x$bh is not centred on $gx,$gy ${gw}x$gh"
log "a close request during play: the give-up box at 2x, centred over the game's window"
answer_box Escape
kill -0 "$GAME_PID" 2>/dev/null || fail "Escape on the give-up box ended the game"
stop_pid "$GAME_PID"
wait_exit
