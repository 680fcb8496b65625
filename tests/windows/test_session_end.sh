#!/usr/bin/env bash
# The end of the user's logon ends the game in order, as SIGTERM does on
# Linux: WM_QUERYENDSESSION then WM_ENDSESSION, on the menu after a game to
# level 4 and during play: status 0, "H.score" written with that run's rows.
#   test_session_end.sh <wine_game.sh> <output-dir>   (SEVENDOWN_END_SESSION: the helper exe)
source "$(dirname "$0")/../window/lib.sh"
window_test "$@"
start_display
helper=${SEVENDOWN_END_SESSION:?the end_session helper exe}

# session_ends <where>: "H.score" rows of the run in $rows.
session_ends() {
  wine "$helper" >"$OUT/helper.log" 2>&1 || fail "$1: the helper failed: $(cat "$OUT/helper.log")"
  wait_gone "session end $1"
  [ "$EXIT_STATUS" = 0 ] || fail "session end $1: exit status $EXIT_STATUS"
  [ -f "$WORK/run/H.score" ] || fail "session end $1: no H.score written"
  rows=$("$(dirname "$0")/../window/scores.py" "$WORK/run/H.score")
}

rm -f "$WORK/run/H.score"
low_scores
start_game
focus_game
game_to_level_4 Abmelden
session_ends "on the menu"
grep -qx $'Abmelden\t4' <<<"$rows" || fail "session end on the menu: no row Abmelden at level 4: $rows"
[ "$(grep -c $'^Kelvo\t' <<<"$rows")" = 9 ] || fail "session end on the menu: not nine default rows: $rows"
log "session end on the menu: status 0, the name of the run in H.score"

rm -f "$WORK/run/H.score"
start_game
focus_game
click_at 360 85
type_text 7
keys Down
session_ends "during play"
[ "$(grep -c $'^Kelvo\t' <<<"$rows")" = 10 ] || fail "session end during play: not the ten default rows: $rows"
log "session end during play: status 0, ten default rows in H.score"
