#!/usr/bin/env bash
# An X error in one request does not end the game: it is told on standard
# error in one line and the game goes on. The errors come from destroying
# the game's window behind its back, so every present (during play, where
# the time bar moves) and the window's own destruction at the end go to a
# window that is gone; SIGTERM still ends the game in order, at once.
source "$(dirname "$0")/lib.sh"
window_test "$@"
start_display

told() { grep -c '^7down: X error, going on: Bad\(Window\|Drawable\)' "$OUT/game.stderr" || true; }

for where in play menu; do
  rm -f "$WORK/run/H.score"
  start_game
  focus_game
  [ "$where" = play ] && click_at 360 85   # "Spielen"
  xdotool windowclose "$WINDOW"
  WINDOW=   # nothing left to take a picture of
  sleep 1
  kill -0 "$GAME_PID" 2>/dev/null || { wait_exit; fail "$where: an X error ended the game: status $EXIT_STATUS, $(cat "$OUT/game.stderr")"; }
  if [ "$where" = play ]; then
    [ "$(told)" -gt 0 ] || fail "$where: no X error told: $(cat "$OUT/game.stderr")"
  fi
  log "$where: the window destroyed from outside, $(told) X errors told, the game goes on"
  kill -TERM "$GAME_PID"
  wait_gone "$where: SIGTERM after the window was destroyed"
  [ "$EXIT_STATUS" = 0 ] || fail "$where: SIGTERM after X errors: exit status $EXIT_STATUS, $(tail -n3 "$OUT/game.stderr")"
  [ "$("$(dirname "$0")/scores.py" "$WORK/run/H.score" | grep -c $'^Kelvo\t')" = 10 ] || fail "$where: not the ten default rows in H.score"
  [ "$(told)" -gt 0 ] || fail "$where: no X error told by the end: $(cat "$OUT/game.stderr")"
  log "$where: SIGTERM still ends in order: status 0, H.score written, $(told) X errors told"
done
