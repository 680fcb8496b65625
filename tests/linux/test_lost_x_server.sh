#!/usr/bin/env bash
# Losing the X server (the server killed, a logout) still saves the scores:
# the game runs its end handlers as on SIGHUP and ends with status 1, on the
# menu, during play and with a box open.
source "$(dirname "$0")/lib.sh"
window_test "$@"

# lose_display <signal> <where>: the server killed; the rows of "H.score" in $rows.
lose_display() {
  kill -s "$1" "$XVFB_PID"
  wait_gone "X server killed with SIG$1 $2"
  x_session_stop
  [ "$EXIT_STATUS" = 1 ] || fail "X server lost $2: exit status $EXIT_STATUS"
  [ -f "$WORK/run/H.score" ] || fail "X server lost $2: no H.score written"
  grep -q '^7down: lost the connection to the X server' "$OUT/game.stderr" ||
    fail "X server lost $2: not told: $(cat "$OUT/game.stderr")"
  rows=$("$(dirname "$0")/scores.py" "$WORK/run/H.score")
}

# fresh_game [low]: a new server, and the game on it without "H.score" or
# with ten rows at level 0.
fresh_game() {
  start_display
  rm -f "$WORK/run/H.score"
  [ "${1:-}" = low ] && low_scores
  start_game
  focus_game
}

# On the menu, after a game to level 4 whose name went into the table.
fresh_game low
game_to_level_4 Lost
lose_display TERM "on the menu"
grep -qx $'Lost\t4' <<<"$rows" || fail "X server lost on the menu: no row Lost at level 4: $rows"
[ "$(grep -c $'^Kelvo\t' <<<"$rows")" = 9 ] || fail "X server lost on the menu: not nine default rows: $rows"
log "X server killed on the menu: status 1, the name of the run in H.score"

# During play, on level 2; the server killed outright.
fresh_game
play_from_menu
type_text 7
keys Down
lose_display KILL "during play"
[ "$(grep -c $'^Kelvo\t' <<<"$rows")" = 10 ] || fail "X server lost during play: not the ten default rows: $rows"
log "X server killed during play: status 1, ten default rows in H.score"

# While "Wirklich aufgeben?" is open.
fresh_game
play_from_menu
keys Escape
wait_box
lose_display TERM "with a box open"
[ "$(grep -c $'^Kelvo\t' <<<"$rows")" = 10 ] || fail "X server lost with a box open: not the ten default rows: $rows"
log "X server killed with a box open: status 1, ten default rows in H.score"
