#!/usr/bin/env bash
# Sixty seconds after "Spielen" the game times out and leads to the name
# entry with the level reached.
export SEVENDOWN_CLOCK_SLOWDOWN=1  # the real minute
source "$(dirname "$0")/lib.sh"
window_test "$@"
start_display
low_scores
start_game
# From before the click, so that the wait can only seem longer than the
# game's minute; a busy machine may show the box some seconds late, a clock
# that ran a quarter slow or fast would still fail.
started=$(date +%s)
play_from_menu
for _ in $(seq 900); do
  [ "$(boxes_open)" -ge 1 ] && break
  sleep 0.1
done
waited=$(($(date +%s) - started))
[ "$waited" -ge 59 ] && [ "$waited" -le 75 ] || fail "the time-out came after ${waited} s"
answer_box Return                # "Sorry, die Zeit ist abgelaufen!"
top_changes "for the name entry"
log "the time-out came after about 60 s"
enter_name_and_end T
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
grep -qx $'T\t1' <<<"$ROWS" || fail "no row 'T' at level 1 in H.score: $ROWS"
log "the name entry after the time-out stored level 1"
