# shellcheck shell=bash
# Sourced by the tests of what ends the game in order on Windows, as the
# end signals do on Linux: on the menu after a game to level 4 and during
# play, status 0 and "H.score" written with that run's rows.
# ends_in_order <what> <name> <start> <end>: <start> starts the game
# ($GAME_PID, $WINDOW); <end> <where> asks it to end. On a failure the
# file named by $END_LOG, if any, is shown.

# The rows of the run's "H.score" in $ROWS, once the game has gone with
# status 0 (not in a subshell: the game is this shell's child).
scores_after_end() {
  wait_gone "$1"
  [ "$EXIT_STATUS" = 0 ] || fail "$1: exit status $EXIT_STATUS${END_LOG:+: $(cat "$END_LOG")}"
  [ -f "$WORK/run/H.score" ] || fail "$1: no H.score written"
  ROWS=$("$(dirname "$0")/../linux/scores.py" "$WORK/run/H.score")
}

ends_in_order() {
  local what=$1 name=$2 start=$3 end=$4
  rm -f "$WORK/run/H.score"
  low_scores
  "$start"
  focus_game
  game_to_level_4 "$name"
  "$end" "$what on the menu"
  scores_after_end "$what on the menu"
  grep -qx "$name"$'\t4' <<<"$ROWS" || fail "$what on the menu: no row $name at level 4: $ROWS"
  [ "$(grep -c $'^Kelvo\t' <<<"$ROWS")" = 9 ] || fail "$what on the menu: not nine default rows: $ROWS"
  log "$what on the menu: status 0, the name of the run in H.score"

  rm -f "$WORK/run/H.score"
  "$start"
  play_from_menu
  type_text 7
  keys Down
  "$end" "$what during play"
  scores_after_end "$what during play"
  [ "$(grep -c $'^Kelvo\t' <<<"$ROWS")" = 10 ] || fail "$what during play: not the ten default rows: $ROWS"
  log "$what during play: status 0, ten default rows in H.score"
}
