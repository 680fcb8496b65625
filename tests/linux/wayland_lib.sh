# shellcheck shell=bash
# The real-window helpers of lib.sh on a Wayland desktop: the game under
# weston (scripts/lib/wayland_session.sh) with SDL_VIDEODRIVER=wayland. The
# game's windows are no X windows: the pictures are taken of weston's X
# window and cut to the game's client area, which is found on weston's black
# as the largest white rectangle; clicks and keys go to weston's X window,
# which hands them to the window under its pointer and to the focused one.
#   source wayland_lib.sh; window_test <path/to/7down> <output-dir>
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/wayland_session.sh"

cleanup() {
  local status=$?
  xdotool keyup Escape Return 2>/dev/null || true
  stop_pid "$GAME_PID"
  wayland_session_stop
  rm -rf "$WORK"
  if [ $status -eq 0 ]; then log "passed"; else log "screenshots and logs kept in $OUT"; fi
  exit $status
}

# start_wayland [scale]: weston at that output scale (1), its pointer in its
# window, so that its keys reach it.
start_wayland() {
  SCALE=${1:-1}
  wayland_session_start "$OUT" "$SCALE" || fail "no weston"
  log "weston on $WAYLAND_DISPLAY (X display $DISPLAY) at scale $SCALE"
  xdotool mousemove 5 5
}

# root_shot <name>: weston's X window (at the root's corner) as $OUT/<name>.png.
root_shot() {
  timeout 10 import -window root "$OUT/$1.png"
  echo "$OUT/$1.png"
}

# white_area <file>: the largest white rectangle's "W H X Y": eroded first,
# so that the white title on the frame's bar is not taken with it.
white_area() {
  convert "$1" -fill black +opaque white -morphology Erode Square:5 -trim \
    -format '%[fx:w+10] %[fx:h+10] %[fx:page.x-5] %[fx:page.y-5]' info: 2>/dev/null
}

# start_game [env arguments...]: the game on Wayland in $WORK/run, its
# client area (720·s x 340·s, white) found in CLIENT_X, CLIENT_Y, CLIENT_W,
# CLIENT_H.
start_game() {
  mkdir -p "$WORK/run"
  (cd "$WORK/run" && exec env SDL_VIDEODRIVER=wayland env "$@" "$GAME" >"$OUT/game.stdout" 2>"$OUT/game.stderr") &
  GAME_PID=$!
  WINDOW=
  local file area=''
  for _ in $(seq 300); do
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game exited at start: $(cat "$OUT/game.stderr")"
    file=$(root_shot start)
    area=$(white_area "$file")
    read -r CLIENT_W CLIENT_H CLIENT_X CLIENT_Y <<<"${area:-0 0 0 0}"
    [ "$CLIENT_W" = $((720 * SCALE)) ] && [ "$CLIENT_H" = $((340 * SCALE)) ] && break
    sleep 0.1
  done
  [ "$CLIENT_W" = $((720 * SCALE)) ] || fail "no ${SCALE}x game window on weston: white area $area (see $file)"
  WINDOW=wayland
  sleep 0.3 # first frames
}

# shot <name>: the game's client area as $OUT/<name>.png.
shot() {
  local file
  file=$(root_shot "$1-screen")
  convert "$file" -crop "${CLIENT_W}x$CLIENT_H+$CLIENT_X+$CLIENT_Y" +repage "$OUT/$1.png"
  echo "$OUT/$1.png"
}

# The pointer to a device pixel of the game's client area.
point_at() { xdotool mousemove $((CLIENT_X + $1)) $((CLIENT_Y + $2)); }

# hover_at <x> <y>: the game's pointer there, then weston's out of the game's
# window: weston draws its cursor into the pictures, and the game keeps the
# last place it saw.
hover_at() {
  point_at "$1" "$2"
  sleep 0.2
  xdotool mousemove 2 2
}

click_at() {
  point_at "$1" "$2"
  sleep 0.1
  xdotool click 1
  sleep 0.15
}

# weston gives the keys to the window it activated; a click on the game's
# lower edge (nothing of the game's there) activates it.
focus_game() {
  click_at 5 $((CLIENT_H - 3))
}

# --- Message boxes: another white window, in front of the game's -----------

# box_area: "W H X Y" of the box's client area where one is open, else empty:
# a white area inside the game's, or beside it, that is not the game's.
box_area() {
  local file area
  file=$(root_shot boxes)
  # The game's own area blacked out, what is left is the box's.
  convert "$file" -fill black -draw "rectangle $CLIENT_X,$CLIENT_Y $((CLIENT_X + CLIENT_W - 1)),$((CLIENT_Y + CLIENT_H - 1))" \
    "$OUT/boxes-rest.png"
  area=$(white_area "$OUT/boxes-rest.png")
  read -r w h _ _ <<<"${area:-0 0 0 0}"
  [ "${w:-0}" -gt 40 ] && [ "${h:-0}" -gt 40 ] && echo "$area"
  return 0
}

# weston places the box beside the game's window (its placement of a new
# window is the same in every run of it).
boxes_open() { [ -n "$(box_area)" ] && echo 1 || echo 0; }

box_shot() {
  local area w h x y
  area=$(box_area)
  [ -n "$area" ] || fail "no box to take a picture of"
  read -r w h x y <<<"$area"
  convert "$OUT/boxes.png" -crop "${w}x$h+$x+$y" +repage "$OUT/$1.png"
  echo "$OUT/$1.png"
}

# close_button: a click on the close button libdecor draws on the game's
# frame, at its right end above the client area (scale 1).
close_button() {
  xdotool mousemove $((CLIENT_X + CLIENT_W - 17)) $((CLIENT_Y - 12))
  sleep 0.1
  xdotool click 1
  sleep 0.15
}
