#!/usr/bin/env bash
# A swear word typed during play ends the program with status 0, and
# "H.score" is written.
source "$(dirname "$0")/lib.sh"
window_test "$@"
start_display
start_playing
type_text dumm
answer_box Return                # "(ò.ó) ..."
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
[ -f "$WORK/run/H.score" ] || fail "no H.score written"
rows=$("$(dirname "$0")/scores.py" "$WORK/run/H.score")
[ "$(grep -c $'^Kelvo\t' <<<"$rows")" = 10 ] || fail "H.score is not the ten default rows: $rows"
log "status 0 and H.score written with the ten rows of the run"
