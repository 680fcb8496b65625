#!/usr/bin/env bash
# SIGTERM, SIGHUP and SIGINT end the program in order, as "Ende" with OK
# does, on the menu, during play and while a box is open: status 0 and
# "H.score" written with the rows of that run. A signal the game was started
# with ignored (SIGHUP under nohup, SIGINT in a shell's background job)
# stays ignored.
source "$(dirname "$0")/lib.sh"
window_test "$@"
start_display

# ends_in_order <signal> <where>: "H.score" rows of the run in $rows.
ends_in_order() {
  kill -s "$1" "$GAME_PID"
  wait_gone "SIG$1 $2"
  [ "$EXIT_STATUS" = 0 ] || fail "SIG$1 $2: exit status $EXIT_STATUS"
  [ -f "$WORK/run/H.score" ] || fail "SIG$1 $2: no H.score written"
  rows=$("$(dirname "$0")/scores.py" "$WORK/run/H.score")
}

# fresh_game [low]: a start without "H.score", or with ten rows at level 0;
# none of the three signals ignored.
fresh_game() {
  rm -f "$WORK/run/H.score"
  [ "${1:-}" = low ] && low_scores
  start_game env --default-signal=TERM,HUP,INT
  focus_game
}

# stays_ignored <signal> <how started...>: the signal changes nothing, and
# SIGTERM (or, when that is the one ignored, SIGHUP) still ends the game in
# order.
stays_ignored() {
  local signal=$1 ender=TERM
  shift
  [ "$signal" = TERM ] && ender=HUP
  rm -f "$WORK/run/H.score"
  start_game "$@"
  focus_game
  kill -s "$signal" "$GAME_PID"
  sleep 1
  kill -0 "$GAME_PID" 2>/dev/null || { wait_exit; fail "SIG$signal ended a game started ignoring it ($*): status $EXIT_STATUS"; }
  play_from_menu
  type_text 7
  keys Down
  ends_in_order "$ender" "after an ignored SIG$signal"
  [ "$(grep -c $'^Kelvo\t' <<<"$rows")" = 10 ] || fail "SIG$ender after an ignored SIG$signal: not the ten default rows: $rows"
  log "SIG$signal ignored at start ($*) stays ignored; SIG$ender still ends in order"
}

stays_ignored HUP nohup
stays_ignored INT env --ignore-signal=INT   # as a shell's background job gets it
stays_ignored TERM env --ignore-signal=TERM

for signal in TERM HUP INT; do
  # On the menu, after a game to level 4 whose name went into the table.
  fresh_game low
  game_to_level_4 "Sig$signal"
  ends_in_order "$signal" "on the menu"
  grep -qx "Sig$signal"$'\t4' <<<"$rows" || fail "SIG$signal on the menu: no row Sig$signal at level 4: $rows"
  [ "$(grep -c $'^Kelvo\t' <<<"$rows")" = 9 ] || fail "SIG$signal on the menu: not nine default rows: $rows"
  log "SIG$signal on the menu: status 0, the name of the run in H.score"

  # During play, on level 2.
  fresh_game
  play_from_menu
  type_text 7
  keys Down
  ends_in_order "$signal" "during play"
  [ "$(grep -c $'^Kelvo\t' <<<"$rows")" = 10 ] || fail "SIG$signal during play: not the ten default rows: $rows"
  log "SIG$signal during play: status 0, ten default rows in H.score"

  # While "Wirklich aufgeben?" is open.
  fresh_game
  play_from_menu
  keys Escape
  wait_box
  ends_in_order "$signal" "with a box open"
  [ "$(grep -c $'^Kelvo\t' <<<"$rows")" = 10 ] || fail "SIG$signal with a box open: not the ten default rows: $rows"
  log "SIG$signal with a box open: status 0, ten default rows in H.score"
done
