#!/usr/bin/env bash
# Started with standard input, output or error closed, the game still shows
# its white window and SIGTERM still ends it as it ends a game started with
# all three open: no file it opens (the X connection above all) takes the
# place of a standard descriptor. "H.score" is a directory, so the game has
# an error to tell at start-up.
source "$(dirname "$0")/lib.sh"
start_display

# run_with <redirections>: the status SIGTERM ends the game with in $EXIT_STATUS.
run_with() {
  rm -rf "$WORK/run/H.score"
  mkdir -p "$WORK/run/H.score"
  start_game bash -c "exec $1 \"\$@\"" closing
  file=$(shot "closed-${1//[^0-9]/}")
  for point in "0 0" "719 0" "20 150" "700 300"; do
    # shellcheck disable=SC2086
    [ "$(pixel "$file" $point)" = "255,255,255" ] || fail "with '$1': pixel $point is $(pixel "$file" $point), not white"
  done
  kill -TERM "$GAME_PID"
  wait_gone "SIGTERM with '$1'"
}

run_with ""
grep -q 'Cannot open "H.score"' "$OUT/game.stderr" || fail "no error told about H.score: $(cat "$OUT/game.stderr")"
expected=$EXIT_STATUS
log "all descriptors open: a white window, an error told, SIGTERM ends with status $expected"

for closed in "2>&-" "0<&- 2>&-" "0<&- 1>&- 2>&-"; do
  run_with "$closed"
  [ "$EXIT_STATUS" = "$expected" ] || fail "SIGTERM with '$closed': exit status $EXIT_STATUS, not $expected"
  log "with '$closed': a white window, and SIGTERM ends with status $expected"
done
