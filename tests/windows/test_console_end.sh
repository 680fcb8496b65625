#!/usr/bin/env bash
# Ctrl+C on the console the game was started from ends it in order, as
# SIGINT does on Linux: on the menu after a game to level 4 and during play,
# status 0, "H.score" written with that run's rows. The helper owns the
# console, starts the game on it and presses Ctrl+C once told to.
#   test_console_end.sh <wine_game.sh> <output-dir>   (SEVENDOWN_CONSOLE_END: the helper exe)
source "$(dirname "$0")/../linux/lib.sh"
source "$(dirname "$0")/orderly_end.sh"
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
  for _ in $(seq 600); do
    WINDOW=$(xdotool search --name '^7Down$' 2>/dev/null | sort -n | head -n1 || true)
    [ -n "$WINDOW" ] && break
    kill -0 "$GAME_PID" 2>/dev/null || fail "the helper ended at start: $(cat "$OUT/helper.stderr")"
    sleep 0.05
  done
  [ -n "$WINDOW" ] || fail "no window named 7Down"
  sleep 0.3
}

# press_ctrl_c <where>: the helper presses Ctrl+C on its console.
press_ctrl_c() { touch "$WORK/go"; }

END_LOG=$OUT/helper.stderr
ends_in_order Ctrl+C Strg start_on_console press_ctrl_c
