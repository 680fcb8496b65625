#!/usr/bin/env bash
# Started with standard input, output or error closed, the game still shows
# its white window and SIGTERM still ends it as it ends a game started with
# all three open: no file it opens (the X connection above all) takes the
# place of a standard descriptor. A directory named "H.score" makes the game
# tell an error on standard error and then show it in a box: that text must
# not go into the X connection either.
source "$(dirname "$0")/lib.sh"
window_test "$@"
start_display

# run_with <redirections>: a white window that SIGTERM ends with status 0,
# then the read error's box, answered, and status 255.
run_with() {
  rm -rf "$WORK/run/H.score"
  low_scores
  start_game bash -c "exec $1 \"\$@\"" closing
  file=$(shot "closed-${1//[^0-9]/}")
  for point in "0 0" "719 0" "20 150" "700 300"; do
    # shellcheck disable=SC2086
    [ "$(pixel "$file" $point)" = "255,255,255" ] || fail "with '$1': pixel $point is $(pixel "$file" $point), not white"
  done
  kill -TERM "$GAME_PID"
  wait_gone "SIGTERM with '$1'"
  [ "$EXIT_STATUS" = 0 ] || fail "SIGTERM with '$1': exit status $EXIT_STATUS, not 0"

  rm -f "$WORK/run/H.score"
  mkdir "$WORK/run/H.score"
  start_game bash -c "exec $1 \"\$@\"" closing
  answer_error_box read_error_line.png
  log "with '$1': a white window, SIGTERM ends with status 0; the read error's box, then status 255"
}

run_with ""
grep -qx 'Error reading from stream ("H.score": Is a directory)' "$OUT/game.stderr" ||
  fail "no error told about H.score: $(cat "$OUT/game.stderr")"
for closed in "2>&-" "0<&- 2>&-" "0<&- 1>&- 2>&-"; do
  run_with "$closed"
done
