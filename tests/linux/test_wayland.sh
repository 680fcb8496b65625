#!/usr/bin/env bash
# On a Wayland desktop (weston) with SDL_VIDEODRIVER=wayland the game is the
# X11 game: a fixed 720 x 340 window showing docs/menu.png, docs/scores.png
# and level 5 pixel for pixel, at the output's scale 2 1440 x 680 showing the
# @2x pictures; with only WAYLAND_DISPLAY set it starts there too. Where
# Wayland cannot show a window (no GL), it runs on X11; where neither can,
# one line says what failed, and the status is 1.
source "$(dirname "$0")/wayland_lib.sh"
window_test "$@"

# pictures <suffix>: the menu with the pointer on "Spielen", the score list
# with it out of the way, and level 5 above its time bar, at the scale.
pictures() {
  local s=$SCALE suffix=$1
  hover_at $((360 * s)) $((85 * s))
  same_picture shot "menu$suffix" "menu$suffix.png"
  click_at $((360 * s)) $((170 * s)) # "Highscore"
  hover_at 2 2
  same_picture shot "scores$suffix" "scores$suffix.png"
  click_at $((360 * s)) $((272 * s)) # "Zurück"
  click_at $((360 * s)) $((85 * s)) # "Spielen"
  playing "after a click on Spielen"
  type_text 7
  keys Down
  solved
  type_text 42
  solved
  keys space space space space space space space space space space
  solved
  answered level_4
  hover_at $((700 * s)) $((20 * s))
  same_picture shot "level5$suffix" "level5$suffix.png" "$((720 * s))x$((338 * s))+0+0"
}

for scale in 1 2; do
  start_wayland "$scale"
  mkdir -p "$WORK/run"
  cp "$TEST_DATA/before_game.H.score" "$WORK/run/H.score"
  start_game
  log "a ${CLIENT_W}x$CLIENT_H window on weston at scale $scale"
  focus_game
  if [ "$scale" = 1 ]; then pictures ""; else pictures @2x; fi
  [ ! -s "$OUT/game.stderr" ] || fail "the game said: $(cat "$OUT/game.stderr")"
  stop_pid "$GAME_PID"
  wait_exit
  wayland_session_stop
done

# Only WAYLAND_DISPLAY: SDL finds no X server and takes Wayland.
start_wayland 1
start_game -u DISPLAY -u SDL_VIDEODRIVER
log "DISPLAY unset: the window on weston"
stop_pid "$GAME_PID"
wait_exit

# Wayland without GL: the game's window is an X window on weston's Xvfb.
(cd "$WORK/run" && exec env SDL_VIDEODRIVER=wayland __EGL_VENDOR_LIBRARY_FILENAMES=/dev/null "$GAME" \
  >"$OUT/game.stdout" 2>"$OUT/game.stderr") &
GAME_PID=$!
x11=
for _ in $(seq 600); do
  x11=$(xdotool search --pid "$GAME_PID" --name '^7Down$' 2>/dev/null | head -n1 || true)
  [ -n "$x11" ] && break
  kill -0 "$GAME_PID" 2>/dev/null || fail "the game without GL ended: $(cat "$OUT/game.stderr")"
  sleep 0.05
done
[ -n "$x11" ] || fail "without GL on Wayland, no X window"
grep -q '^7down: Wayland cannot show the window (.\+); on X11 instead$' "$OUT/game.stderr" ||
  fail "the move to X11 was not told: $(cat "$OUT/game.stderr")"
log "Wayland without GL: on X11, told in one line"
stop_pid "$GAME_PID"
wait_exit

# Neither: Wayland without GL and no X server.
(cd "$WORK/run" && exec env -u DISPLAY SDL_VIDEODRIVER=wayland __EGL_VENDOR_LIBRARY_FILENAMES=/dev/null "$GAME" \
  >"$OUT/game.stdout" 2>"$OUT/game.stderr") &
GAME_PID=$!
wait_gone "without GL and without X"
[ "$EXIT_STATUS" = 1 ] || fail "without GL and without X: status $EXIT_STATUS"
[ "$(grep -c . "$OUT/game.stderr")" = 1 ] || fail "not one line: $(cat "$OUT/game.stderr")"
grep -q '^7down: cannot start SDL: Wayland: .\+; X11: .\+$' "$OUT/game.stderr" ||
  fail "not what failed: $(cat "$OUT/game.stderr")"
log "neither: $(cat "$OUT/game.stderr")"
