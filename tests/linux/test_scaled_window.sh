#!/usr/bin/env bash
# At Xft.dpi 192 (a 200 % desktop) the game's window is 1440 x 680 and shows
# docs/pictures/*@2x.png pixel for pixel: the menu, the score list, level 5
# (above its time bar) and the give-up box; a click on device pixel (720, 170)
# starts the game. SEVENDOWN_SCALE=1 keeps it 720 x 340 there, and so does a
# screen too small for the large window, whether the desktop's scale or the
# player's SEVENDOWN_SCALE=2 asks for it.
source "$(dirname "$0")/lib.sh"
window_test "$@"

# desktop <screen> <dpi>: a display of that size whose resources say that
# density, as a desktop's scaling setting does, among its other resources.
desktop() {
  # wine's desktop keeps the screen it was started on while its server
  # lasts: this prefix's server ends, and the next program starts another.
  on_wine && { wineserver -k 2>/dev/null || true; }
  x_session_stop
  XVFB_SCREEN=$1 start_display
  # Among the resources a desktop sets, which sort before it.
  printf '%s\n' 'Xcursor.size: 24' 'Xcursor.theme: Adwaita' 'Xft.antialias: 1' "Xft.dpi: $2" 'Xft.hinting: 1' |
    xrdb -merge
  xrdb -query | grep -q "Xft.dpi:[[:space:]]*$2" || fail "xrdb did not keep Xft.dpi"
}

desktop 1920x1080x24 192
xdotool mousemove 0 0
mkdir -p "$WORK/run"
cp "$TEST_DATA/before_game.H.score" "$WORK/run/H.score"
start_game
focus_game
[ "$(client_size "$WINDOW")" = 1440x680 ] || fail "client area $(client_size "$WINDOW") at 192 dpi"
log "client area 1440 x 680 at 192 dpi"

xdotool mousemove --window "$WINDOW" 720 170
same_picture shot menu menu@2x.png
click_at 720 340                 # "Highscore"
xdotool mousemove --window "$WINDOW" 2 2
same_picture shot scores scores@2x.png
click_at 720 544                 # "Zurück"
TOP_MARK=$(top_mark)
click_at 720 170                 # "Spielen"
xdotool mousemove --window "$WINDOW" 1400 40
pixel_becomes level1 0 677 0,0,0 || fail "the click at (720, 170) started no game"
top_changes "after the click at (720, 170)"
log "a click at device pixel (720, 170) starts the game"
levels_1_to_3
answered level_4
# The time bar (game rows 338-339) moves with the clock.
same_picture shot level5 level5@2x.png 1440x676+0+0
xdotool mousemove 0 0
keys Escape
wait_box
same_picture box_shot giveup-box giveup-box@2x.png
answer_box Escape
stop_pid "$GAME_PID"
wait_exit

SEVENDOWN_SCALE=1 start_game
[ "$(client_size "$WINDOW")" = 720x340 ] || fail "client area $(client_size "$WINDOW") with SEVENDOWN_SCALE=1"
log "SEVENDOWN_SCALE=1: 720 x 340 at 192 dpi"
stop_pid "$GAME_PID"
wait_exit

desktop 1024x768x24 192
start_game
[ "$(client_size "$WINDOW")" = 720x340 ] || fail "client area $(client_size "$WINDOW") on a 1024 x 768 screen"
log "a 1024 x 768 screen at 192 dpi: 720 x 340"
stop_pid "$GAME_PID"
wait_exit

# 1440 x 680 would leave a 1280 x 800 screen, and its frame's buttons with it.
desktop 1280x800x24 96
SEVENDOWN_SCALE=2 start_game
[ "$(client_size "$WINDOW")" = 720x340 ] || fail "client area $(client_size "$WINDOW") with SEVENDOWN_SCALE=2 on a 1280 x 800 screen"
log "SEVENDOWN_SCALE=2 on a 1280 x 800 screen: 720 x 340"
