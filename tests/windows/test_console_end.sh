#!/usr/bin/env bash
# Ctrl+C on the console the game was started from ends it in order, as
# SIGINT does on Linux: on the menu after a game to level 4 and during play,
# status 0, "H.score" written with that run's rows. The helper owns the
# console, starts the game on it and presses Ctrl+C once told to.
#   test_console_end.sh <wine_game.sh> <output-dir>   (SEVENDOWN_CONSOLE_END: the helper exe)
source "$(dirname "$0")/../window/lib.sh"
window_test "$@"
start_display
helper=${SEVENDOWN_CONSOLE_END:?the console_end helper exe}
exe=$(winepath -w "${SEVENDOWN_EXE:?the exe under test}")
go=$(winepath -w "$WORK")'\go'

# start_on_console: the helper, whose status is the game's, in $GAME_PID;
# the game's window in $WINDOW.
start_on_console() {
  mkdir -p "$WORK/run"
  rm -f "$WORK/go"
  (cd "$WORK/run" && exec wine "$helper" "$exe" "$go" >"$OUT/helper.stdout" 2>"$OUT/helper.stderr") &
  GAME_PID=$!
  WINDOW=
  for _ in $(seq 200); do
    WINDOW=$(xdotool search --name '^7Down$' 2>/dev/null | sort -n | head -n1 || true)
    [ -n "$WINDOW" ] && break
    kill -0 "$GAME_PID" 2>/dev/null || fail "the helper ended at start: $(cat "$OUT/helper.stderr")"
    sleep 0.05
  done
  [ -n "$WINDOW" ] || fail "no window named 7Down"
  sleep 0.3
}

# ctrl_c_ends <where>: "H.score" rows of the run in $rows.
ctrl_c_ends() {
  touch "$WORK/go"
  wait_gone "Ctrl+C $1"
  [ "$EXIT_STATUS" = 0 ] || fail "Ctrl+C $1: exit status $EXIT_STATUS: $(cat "$OUT/helper.stderr")"
  [ -f "$WORK/run/H.score" ] || fail "Ctrl+C $1: no H.score written"
  rows=$("$(dirname "$0")/../window/scores.py" "$WORK/run/H.score")
}

rm -f "$WORK/run/H.score"
low_scores
start_on_console
focus_game
game_to_level_4 Strg
ctrl_c_ends "on the menu"
grep -qx $'Strg\t4' <<<"$rows" || fail "Ctrl+C on the menu: no row Strg at level 4: $rows"
[ "$(grep -c $'^Kelvo\t' <<<"$rows")" = 9 ] || fail "Ctrl+C on the menu: not nine default rows: $rows"
log "Ctrl+C on the menu: status 0, the name of the run in H.score"

rm -f "$WORK/run/H.score"
start_on_console
focus_game
click_at 360 85
type_text 7
keys Down
ctrl_c_ends "during play"
[ "$(grep -c $'^Kelvo\t' <<<"$rows")" = 10 ] || fail "Ctrl+C during play: not the ten default rows: $rows"
log "Ctrl+C during play: status 0, ten default rows in H.score"
