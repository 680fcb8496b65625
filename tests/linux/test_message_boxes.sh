#!/usr/bin/env bash
# The game's messages in the kit's own boxes, one picture of each kind: a
# hint (information icon, three lines) answered with a click on OK, the
# give-up question (warning icon) closed through the window manager, which
# cancels it, and the swear-word message (ò, ó, ö) answered with Enter.
source "$(dirname "$0")/lib.sh"
window_test "$@"
start_display
start_playing

type_text nein                   # level 1's hint
wait_box
box=$(box_id)
read -r _ _ bw bh <<<"$(box_geometry "$box")"
file=$(box_shot hint_box)
# The information icon at 20,20 (32 px): blue disc, white "i".
[ "$(pixel "$file" 36 24)" = "30,100,200" ] || fail "no blue disc: $(pixel "$file" 36 24)"
[ "$(pixel "$file" 36 39)" = "255,255,255" ] || fail "no white i: $(pixel "$file" 36 39)"
for line in 0 1 2; do
  has_ink "$file" "$((bw - 88))x21+68+$((20 + 21 * line))" || fail "no text on line $line"
done
top=$((bh - 53))
read -ra row <<<"$(dark_columns "$file" $((top + 6)))"
[ ${#row[@]} -eq 6 ] || fail "not the one focused OK button on row $((top + 6)): ${row[*]}"
log "hint: information icon, three lines, one OK button (${bw}x$bh)"
xdotool mousemove --window "$box" $((bw / 2)) $((top + 16)) click 1
sleep 0.3
no_box "after a click on OK"
kill -0 "$GAME_PID" 2>/dev/null || fail "the program ended"
log "a click on OK answered it"

focus_game
keys Escape                      # "Wirklich aufgeben?"
wait_box
box=$(box_id)
file=$(box_shot give_up_box)
[ "$(pixel "$file" 29 45)" = "245,180,0" ] || fail "no amber triangle: $(pixel "$file" 29 45)"
[ "$(pixel "$file" 36 36)" = "32,32,32" ] || fail "no dark mark: $(pixel "$file" 36 36)"
wmctrl -i -c "$box"
sleep 0.3
no_box "after closing the box"
log "the give-up question, warning icon, closed through the window manager"

focus_game
type_text dumm                   # still playing: the swear-word filter
wait_box
box=$(box_id)
read -r _ _ bw bh <<<"$(box_geometry "$box")"
file=$(box_shot swear_box)
[ "$(pixel "$file" 36 24)" = "30,100,200" ] || fail "no information icon"
for line in 0 1 2; do
  has_ink "$file" "$((bw - 88))x21+68+$((20 + 21 * line))" || fail "no text on line $line"
done
# The long middle line reaches the right margin: the box is sized to it.
has_ink "$file" "20x21+$((bw - 40))+41" || fail "the box is wider than its longest line"
! has_ink "$file" "19x$((bh - 2))+$((bw - 19))+1" || fail "ink in the right margin"
log "the swear-word message in a box sized to its longest line (${bw}x$bh)"
answer_box Return
wait_gone "after the swear-word message"
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
log "Enter answered it; status 0"
