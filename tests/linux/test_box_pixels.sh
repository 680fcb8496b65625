#!/usr/bin/env bash
# The give-up box (Escape in level 1) and the error box of a truncated
# "H.score" are, pixel for pixel, docs/pictures/giveup-box.png and
# docs/pictures/error-box.png: the pictures the page's boxes are held against.
# BOX_PICTURES=<dir> writes this run's there instead (scripts/screenshots.sh
# does, into docs/pictures).
source "$(dirname "$0")/lib.sh"
window_test "$@"

# same_box <name>: the open box's client area against docs/pictures/<name>.png.
same_box() {
  local file
  file=$(box_shot "$1")
  if [ -n "${BOX_PICTURES:-}" ]; then
    cp "$file" "$BOX_PICTURES/$1.png"
    return 0
  fi
  local differ
  differ=$(compare -metric AE "$PICTURES/$1.png" "$file" null: 2>&1) || true
  [ "$differ" = 0 ] || fail "$differ pixels of the $1 differ from docs/pictures/$1.png (see $file)"
  log "the $1 is docs/pictures/$1.png, pixel for pixel"
}

start_display
# The pointer away from where the boxes open: a hovered button looks otherwise.
xdotool mousemove 0 0
start_playing
xdotool mousemove --window "$WINDOW" 700 20
sleep 0.2
xdotool key Escape
wait_box
same_box giveup-box
answer_box Escape
stop_pid "$GAME_PID"
wait_exit

head -c 50 "$TEST_DATA/before_game.H.score" >"$WORK/run/H.score"
start_game
for _ in $(seq 50); do
  [ -n "$(box_id)" ] && break
  sleep 0.1
done
wait_box
same_box error-box
