#!/usr/bin/env bash
# An X error in one request does not end the game: it is told on standard
# error in one line and the game goes on. The errors come from destroying
# the game's window behind its back during play, so every present and the
# window's own destruction at the end go to a window that is gone.
source "$(dirname "$0")/lib.sh"
start_display
start_game
focus_game
click_at 360 85                  # "Spielen": the time bar presents every few frames
xdotool windowclose "$WINDOW"
sleep 1
kill -0 "$GAME_PID" 2>/dev/null || { wait_exit; fail "an X error ended the game: status $EXIT_STATUS, $(cat "$OUT/game.stderr")"; }
grep -q '^7down: X error, going on: BadDrawable\|^7down: X error, going on: BadWindow' "$OUT/game.stderr" ||
  fail "no X error told: $(cat "$OUT/game.stderr")"
log "the window destroyed from outside: $(grep -c '^7down: X error' "$OUT/game.stderr") X errors told, the game goes on"
kill -TERM "$GAME_PID"
wait_gone "SIGTERM after X errors"
[ "$EXIT_STATUS" = 0 ] || fail "SIGTERM after X errors: exit status $EXIT_STATUS, $(tail -n3 "$OUT/game.stderr")"
[ "$("$(dirname "$0")/scores.py" "$WORK/run/H.score" | grep -c $'^Kelvo\t')" = 10 ] || fail "not the ten default rows in H.score"
log "SIGTERM still ends in order: status 0, H.score written"
