#!/usr/bin/env bash
# A change of density, as when the window is dragged onto a screen of another:
# on a 200 % desktop the window is 1440 x 680; WM_DPICHANGED to 96 dpi makes
# it take the rectangle Windows suggests, a 720 x 340 client area showing
# docs/pictures/menu.png and docs/pictures/scores.png with clicks at the
# game's own pixels, and back at 192 dpi docs/pictures/scores@2x.png and
# docs/pictures/menu@2x.png with clicks at twice those. With SEVENDOWN_SCALE=2
# the window stays 1440 x 680 at 96 dpi: the player's scale, as it fits the
# screen.
#   test_dpi_change.sh <wine_game.sh> <output-dir>   (SEVENDOWN_DPI_CHANGE: the helper exe;
#   a prefix at 192 dpi)
source "$(dirname "$0")/../linux/lib.sh"
window_test "$@"
helper=${SEVENDOWN_DPI_CHANGE:?the dpi_change helper exe}
XVFB_SCREEN=1920x1080x24 start_display

# dpi_change <dpi> <scale>: the helper sends the change; the window has
# taken the suggested rectangle and the client area at that scale.
dpi_change() {
  wine "$helper" "$1" "$2" >"$OUT/helper.log" 2>&1 || fail "WM_DPICHANGED to $1 dpi: $(cat "$OUT/helper.log")"
  size_becomes "$WINDOW" "$((720 * $2))x$((340 * $2))" ||
    fail "client area $(client_size "$WINDOW") after WM_DPICHANGED to $1 dpi"
  log "WM_DPICHANGED to $1 dpi: $(head -n1 "$OUT/helper.log")"
}

mkdir -p "$WORK/run"
cp "$TEST_DATA/before_game.H.score" "$WORK/run/H.score"
xdotool mousemove 0 0
start_game
focus_game
[ "$(client_size "$WINDOW")" = 1440x680 ] || fail "client area $(client_size "$WINDOW") at 192 dpi"
log "client area 1440 x 680 at 192 dpi"

dpi_change 96 1
xdotool mousemove --window "$WINDOW" 360 85
sleep 0.3
same_picture shot menu menu.png
click_at 360 170                 # "Highscore"
xdotool mousemove --window "$WINDOW" 1 1
sleep 0.3
same_picture shot scores scores.png

dpi_change 192 2
xdotool mousemove --window "$WINDOW" 2 2
sleep 0.3
same_picture shot scores2x scores@2x.png
click_at 720 544                 # "Zurück"
xdotool mousemove --window "$WINDOW" 720 170
sleep 0.3
same_picture shot menu2x menu@2x.png
stop_pid "$GAME_PID"
wait_exit

SEVENDOWN_SCALE=2 start_game
dpi_change 96 2
log "SEVENDOWN_SCALE=2: 1440 x 680 at 96 dpi"
