#!/usr/bin/env bash
# On weston at scale 2 a box is the game's modal window: it stays in front of
# the game's window and keeps the keyboard when the game's window is clicked,
# and what is done to the game's window meanwhile (a click on a button, its
# close button, keys) counts for nothing, then or after the box. The
# give-up box is docs/pictures/giveup-box@2x.png pixel for pixel.
source "$(dirname "$0")/wayland_lib.sh"
window_test "$@"
start_wayland 2
s=$SCALE
low_scores
start_game
focus_game

# at_the_game_meanwhile: a click on "Highscore", one on the game's close
# button and keys, all at the game's window while a box is open; the box
# stays the one open, in front.
at_the_game_meanwhile() {
  click_at $((360 * s)) $((170 * s)) # "Highscore"
  close_button
  type_text 42
  [ "$(boxes_open)" = 1 ] || fail "$(boxes_open) boxes open after the clicks at the game's window ($1)"
  box_on_top || fail "the box went behind the game's window ($1): $(game_windows | tr '\n' ';')"
}

# The menu's "Ende": "Wirklich beenden?", answered with Escape (Abbrechen).
click_at $((360 * s)) $((255 * s))
wait_box
at_the_game_meanwhile "on the menu"
answer_box Escape
# weston hands the pointer's move on after all that came before it: had the
# click on "Highscore" or the close button counted, the score list or
# another box would be in the way of the hovered menu.
hover_at $((360 * s)) $((85 * s))
same_picture shot menu@2x menu@2x.png
no_box "after the quit box and the clicks meanwhile"
log "the quit box kept the keys; the clicks at the game's window meanwhile counted for nothing"

play_from_menu
type_text 7
keys Down # level 1 solved: on level 2
solved
keys Escape
wait_box
same_picture box_shot giveup-box giveup-box@2x.png
at_the_game_meanwhile "on level 2"
answer_box Return # "Wirklich aufgeben?" OK
top_changes "for the name entry"
enter_name_and_end Bo
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
# Had the 42 typed meanwhile counted, level 2 would have been solved.
grep -qx $'Bo\t2' <<<"$ROWS" || fail "no row 'Bo' at level 2 in H.score: $ROWS"
log "the give-up box answered from the keyboard after the clicks at the game's window: level 2 in H.score"
