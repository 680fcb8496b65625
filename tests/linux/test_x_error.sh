#!/usr/bin/env bash
# An X error in one request does not end the game: it is told on standard
# error in one line and the game goes on. The errors come from destroying
# the game's window behind its back, so every present (during play, where
# the time bar moves) and the window's own destruction at the end go to a
# window that is gone; SIGTERM still ends the game in order, at once.
# That storm does not flood the log: during play, over more than ten
# seconds of errors, five are told in full, then one line counts those of
# the ten seconds after, and one more at the end counts the rest.
export SEVENDOWN_CLOCK_SLOWDOWN=1  # the time bar moves at its real pace
source "$(dirname "$0")/lib.sh"
window_test "$@"
start_display

told() { grep -c '^7down: X error, going on: Bad\(Window\|Drawable\)' "$OUT/game.stderr" || true; }
counted() { grep -Eo '^7down: X errors, going on: [0-9]+ more in [0-9.]+ s, not told one by one; the last: Bad(Window|Drawable)' "$OUT/game.stderr" | awk '{ print $6 }' || true; }

for where in play menu; do
  rm -f "$WORK/run/H.score"
  start_game
  focus_game
  [ "$where" = play ] && play_from_menu
  xdotool windowclose "$WINDOW"
  WINDOW=   # nothing left to take a picture of
  sleep 1
  kill -0 "$GAME_PID" 2>/dev/null || { wait_exit; fail "$where: an X error ended the game: status $EXIT_STATUS, $(cat "$OUT/game.stderr")"; }
  if [ "$where" = play ]; then
    [ "$(told)" -gt 0 ] || fail "$where: no X error told: $(cat "$OUT/game.stderr")"
    # The time bar moves about twelve times a second, an error each time.
    sleep 12
    kill -0 "$GAME_PID" 2>/dev/null || { wait_exit; fail "$where: the storm of X errors ended the game: status $EXIT_STATUS"; }
    lines=$(grep -c '^7down: X error' "$OUT/game.stderr" || true)
    [ "$(told)" = 5 ] || fail "$where: $(told) X errors told in full over 13 s, not 5 ($lines lines in all)"
    read -ra counts <<<"$(counted | tr '\n' ' ')"
    [ ${#counts[@]} = 1 ] || fail "$where: ${#counts[@]} lines counting the untold errors after 13 s, not 1: $(tail -n3 "$OUT/game.stderr")"
    [ "${counts[0]}" -ge 50 ] || fail "$where: only ${counts[0]} errors counted in ten seconds of a storm"
    log "$where: 13 s of X errors in $lines lines: 5 in full, then ${counts[0]} counted in one"
  fi
  log "$where: the window destroyed from outside, $(told) X errors told, the game goes on"
  kill -TERM "$GAME_PID"
  wait_gone "$where: SIGTERM after the window was destroyed"
  if [ "$where" = play ]; then
    read -ra counts <<<"$(counted | tr '\n' ' ')"
    [ ${#counts[@]} = 2 ] && [ "${counts[1]}" -gt 0 ] ||
      fail "$where: the errors untold at the end not counted: $(tail -n3 "$OUT/game.stderr")"
    log "$where: at the end, ${counts[1]} more counted in one line"
  fi
  [ "$EXIT_STATUS" = 0 ] || fail "$where: SIGTERM after X errors: exit status $EXIT_STATUS, $(tail -n3 "$OUT/game.stderr")"
  [ "$("$(dirname "$0")/scores.py" "$WORK/run/H.score" | grep -c $'^Kelvo\t')" = 10 ] || fail "$where: not the ten default rows in H.score"
  [ "$(told)" -gt 0 ] || fail "$where: no X error told by the end: $(cat "$OUT/game.stderr")"
  log "$where: SIGTERM still ends in order: status 0, H.score written, $(told) X errors told"
done
