#!/usr/bin/env bash
# On weston with SDL_VIDEODRIVER=wayland: the close button on libdecor's frame
# during play asks "Wirklich aufgeben?", and the game goes on to the name
# entry, the score list and "Ende", H.score holding the row; a compositor
# killed during play still saves the scores, and the game ends with status 1.
source "$(dirname "$0")/wayland_lib.sh"
window_test "$@"

start_wayland 1
low_scores
start_game
focus_game
play_from_menu
type_text 7
keys Down                        # level 1 solved: on level 2
solved
close_button
wait_box
same_picture box_shot giveup-box giveup-box.png
answer_box Return                # "Wirklich aufgeben?" OK
top_changes "for the name entry"
log "the close button asked to give up"
enter_name_and_end Wa
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
grep -qx $'Wa\t2' <<<"$ROWS" || fail "no row 'Wa' at level 2 in H.score: $ROWS"
[ "$(grep -c $'^Kelvo\t0$' <<<"$ROWS")" = 9 ] || fail "not the nine rows before: $ROWS"
log "the name entry took the level reached (2) into H.score, the nine rows before kept"

# The compositor killed during play, on level 2.
rm -f "$WORK/run/H.score"
start_game
focus_game
play_from_menu
type_text 7
keys Down
solved
kill -s TERM "$WESTON_PID"
wait_gone "weston killed during play"
[ "$EXIT_STATUS" = 1 ] || fail "compositor lost: exit status $EXIT_STATUS"
grep -q '^7down: lost the connection to the Wayland compositor; saving and ending$' "$OUT/game.stderr" ||
  fail "compositor lost: not told: $(cat "$OUT/game.stderr")"
rows=$("$(dirname "$0")/scores.py" "$WORK/run/H.score")
[ "$(grep -c $'^Kelvo\t' <<<"$rows")" = 10 ] || fail "compositor lost: not the ten default rows: $rows"
log "weston killed during play: status 1, ten default rows in H.score"
