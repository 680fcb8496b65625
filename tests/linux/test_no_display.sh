#!/usr/bin/env bash
# Without a display to show its window on, the game says so in one line and
# ends with status 1 at once, rather than running on SDL's offscreen driver
# where nobody sees it. A video driver chosen on purpose (dummy, as the
# headless tests do) still runs the game.
source "$(dirname "$0")/lib.sh"
window_test "$@"

# A display number no server has.
free=
for n in $(seq 90 199); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { free=$n; break; }
done
[ -n "$free" ] || fail "no free display number"

# no_window <expected line> <env arguments...>
no_window() {
  local expected=$1
  shift
  mkdir -p "$WORK/run"
  local start
  start=$(date +%s%N)
  (cd "$WORK/run" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@" "$GAME" \
    >"$OUT/game.stdout" 2>"$OUT/game.stderr") &
  GAME_PID=$!
  wait_gone "$*"
  local took=$((($(date +%s%N) - start) / 1000000))
  [ "$EXIT_STATUS" = 1 ] || fail "$*: exit status $EXIT_STATUS"
  grep -qxF "$expected" "$OUT/game.stderr" || fail "$*: no line '$expected' in: $(cat "$OUT/game.stderr")"
  [ "$(grep -c '^7down' "$OUT/game.stderr")" = 1 ] || fail "$*: not one line of ours: $(cat "$OUT/game.stderr")"
  [ ! -e "$WORK/run/H.score" ] || fail "$*: H.score written without a window"
  log "${*:-no display variables}: status 1 after $took ms, '$expected'"
}

no_window "7down: cannot open a window: no display (DISPLAY is not set)"
no_window "7down: cannot open a window: no display (cannot connect to the X server at DISPLAY=:$free)" DISPLAY=":$free"
no_window "7down: cannot open a window: no display (DISPLAY is not set, nor to WAYLAND_DISPLAY=7down-none)" \
  WAYLAND_DISPLAY=7down-none XDG_RUNTIME_DIR="$WORK"

# Chosen on purpose: the dummy driver runs the game, and SIGTERM ends it.
(cd "$WORK/run" && exec env -u DISPLAY SDL_VIDEODRIVER=dummy "$GAME" >"$OUT/game.stdout" 2>"$OUT/game.stderr") &
GAME_PID=$!
sleep 1
kill -0 "$GAME_PID" 2>/dev/null || { wait_exit; fail "the dummy driver ended the game: status $EXIT_STATUS, $(cat "$OUT/game.stderr")"; }
kill -TERM "$GAME_PID"
wait_gone "SIGTERM on the dummy driver"
[ "$EXIT_STATUS" = 0 ] || fail "SIGTERM on the dummy driver: exit status $EXIT_STATUS"
[ -f "$WORK/run/H.score" ] || fail "SIGTERM on the dummy driver: no H.score"
log "SDL_VIDEODRIVER=dummy: the game runs, and SIGTERM ends it in order"
