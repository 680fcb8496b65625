# shellcheck shell=bash
# The real-window helpers of lib.sh on a Wayland desktop: the game under
# weston (scripts/lib/wayland_session.sh) with SDL_VIDEODRIVER=wayland. The
# game's windows are no X windows: weston's scene graph says where each of
# them is and which is on top, and the pictures are taken of weston's X
# window and cut to that place; clicks and keys go to weston's X window,
# which hands them to the window under its pointer and to the focused one.
#   source wayland_lib.sh; window_test <path/to/7down> <output-dir>
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/wayland_session.sh"
# Mesa's CPU rasteriser draws the game's GL frames with a thread for every
# core; beside a full test run those threads only fight each other.
export LP_NUM_THREADS=${LP_NUM_THREADS:-1}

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
# window, so that its keys reach it. The areas lib.sh looks at in the
# game's device pixels, at the scale.
start_wayland() {
  SCALE=${1:-1}
  wayland_session_start "$OUT" "$SCALE" || fail "no weston"
  log "weston on $WAYLAND_DISPLAY (X display $DISPLAY) at scale $SCALE, layout ${WESTON_LAYOUT:-us}"
  xdotool mousemove 5 5
  NAME_AREA="$((720 * SCALE))x$((60 * SCALE))+0+$((150 * SCALE))"
}

# root_shot <name>: weston's X window (at the root's corner) as $OUT/<name>.png.
root_shot() {
  timeout 10 import -window root "$OUT/$1.png"
  echo "$OUT/$1.png"
}

# game_windows: the game's top-level windows, topmost first, one
# "<surface id> <x> <y> <width> <height>" a line: their client areas in the
# X window's pixels (weston's units times the scale). The frame libdecor
# draws around each is sub-surfaces of its own, not in the list.
game_windows() {
  weston_scene | awk -v pid="$GAME_PID" -v s="$SCALE" '
    /^\tView [0-9]+ \(/ {
      mine = index($0, "role xdg_toplevel, PID " pid ",") > 0
      id = $0; sub(/.*surface ID /, "", id); sub(/,.*/, "", id)
      next
    }
    mine && /^\t\tposition:/ {
      line = $0; gsub(/->/, " ", line); gsub(/[^-0-9]+/, " ", line)
      split(line, p, " ")
      print id, p[1] * s, p[2] * s, (p[3] - p[1]) * s, (p[4] - p[2]) * s
      mine = 0
    }'
}

# start_game [env arguments...]: the game on Wayland in $WORK/run; its
# window, once weston shows it with the game's first frame, in GAME_SURFACE
# and its client area (720·s x 340·s) in CLIENT_X, CLIENT_Y, CLIENT_W,
# CLIENT_H.
start_game() {
  mkdir -p "$WORK/run"
  (cd "$WORK/run" && exec env SDL_VIDEODRIVER=wayland env "$@" "$GAME" >"$OUT/game.stdout" 2>"$OUT/game.stderr") &
  GAME_PID=$!
  WINDOW=
  local windows='' file=''
  for _ in $(seq 600); do
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game exited at start: $(cat "$OUT/game.stderr")"
    windows=$(game_windows)
    if [ -n "$windows" ]; then
      [ "$(wc -l <<<"$windows")" = 1 ] || fail "the game opened more than one window at start: $windows"
      read -r GAME_SURFACE CLIENT_X CLIENT_Y CLIENT_W CLIENT_H <<<"$windows"
      break
    fi
    sleep 0.05
  done
  [ -n "$windows" ] || fail "no window of the game on weston"
  [ "${CLIENT_W}x$CLIENT_H" = "$((720 * SCALE))x$((340 * SCALE))" ] ||
    fail "a ${CLIENT_W}x$CLIENT_H window on weston, not $((720 * SCALE))x$((340 * SCALE))"
  WINDOW=wayland
  # Mapped with a buffer, which may come before the game's first frame: its
  # white paper.
  for _ in $(seq 300); do
    file=$(shot start)
    [ "$(pixel "$file" 1 1)" = "255,255,255" ] && return 0
    sleep 0.1
  done
  fail "the game's window shows no frame of the game (see $file)"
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
# last place it saw. weston hands the two moves on in their order.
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

# --- Message boxes: the game's other top-level windows -------------------

# boxes: game_windows without the game's own.
boxes() { game_windows | awk -v game="$GAME_SURFACE" '$1 != game'; }

boxes_open() { boxes | wc -l; }

# box_area: "W H X Y" of the open box's client area, empty when none.
box_area() { boxes | awk 'NR == 1 { print $4, $5, $2, $3 }'; }

# box_on_top: the open box is the topmost of the game's windows, as a modal
# box of the game's stays.
box_on_top() {
  local top
  top=$(game_windows | awk 'NR == 1 { print $1 }')
  [ -n "$top" ] && [ "$top" != "$GAME_SURFACE" ] && [ "$(boxes_open)" -ge 1 ]
}

box_shot() {
  local area w h x y
  area=$(box_area)
  [ -n "$area" ] || fail "no box to take a picture of"
  box_on_top || fail "the box is behind the game's window: $(game_windows | tr '\n' ';')"
  read -r w h x y <<<"$area"
  convert "$(root_shot boxes)" -crop "${w}x$h+$x+$y" +repage "$OUT/$1.png"
  echo "$OUT/$1.png"
}

# close_button: a click on the close button libdecor draws on the game's
# frame, at its right end above the client area.
close_button() {
  xdotool mousemove $((CLIENT_X + CLIENT_W - 17 * SCALE)) $((CLIENT_Y - 12 * SCALE))
  sleep 0.1
  xdotool click 1
  sleep 0.15
}

# enter_name_and_end <name>: lib.sh's, at the scale.
enter_name_and_end() {
  local s=$SCALE
  focus_game
  type_name "$1"
  TOP_MARK=$(top_mark)
  keys Return
  top_changes "for the score list"
  click_at $((360 * s)) $((272 * s)) # "Zurück"
  top_changes "for the menu"
  click_at $((360 * s)) $((255 * s)) # "Ende"
  answer_box Return
  wait_exit
  # shellcheck disable=SC2034  # read by the tests
  ROWS=$("$(dirname "${BASH_SOURCE[0]}")/scores.py" "$WORK/run/H.score")
}

# play_from_menu: lib.sh's, at the scale.
play_from_menu() {
  focus_game
  click_at $((360 * SCALE)) $((85 * SCALE)) # "Spielen"
  playing "after a click on Spielen"
}
